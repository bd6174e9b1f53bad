// Shared pieces of the preset tests: a small parameter table and a library in an isolated user.
#pragma once

#include "Parameters.h"
#include "Platform.h"
#include "PresetManager.h"
#include "Program.h"
#include "ProgramFactory.h"
#include "TestSupport.h"

#include <string>
#include <vector>

namespace PresetTest
{

/** Four parameters; ids 0..3 named "Volume", "Tone Colour" (full name of "Tone"), "Tremolo",
    "Attack Time" (full name of "Attack"). */
class TestParameters : public Parameters
{
  public:
    TestParameters()
    {
        define(0, "Volume", 0.75f, "dB");
        define(1, "Tone", 0.5f, false)->setFullName("Tone Colour");
        define(2, "Tremolo", 0.0f, false);
        define(3, "Attack", 0.25f, "ms")->setFullName("Attack Time");
    }
};

/** A factory over the test table with its own log. */
struct FactoryFixture
{
    TestParameters parameters;
    Platform::Logger log;
    ProgramFactory factory{parameters, "TavoLX", "1.0.0", log};

    /** A handed-over program with the given name and values (ids in order). */
    Program* makeProgram(const std::string& name, const std::vector<float>& values)
    {
        Program* program = factory.startNewProgram();
        factory.takeProgram();
        program->setName(name);
        for (unsigned long id = 0; id < values.size(); ++id)
            program->setInitialParameterValue(id, values[id]);
        return program;
    }
};

/** The preset text for name and the four values as they are written. */
inline std::string presetText(const std::string& nameLine, const std::vector<std::string>& values)
{
    return "---\nPreset:\n  product: TavoLX\n  version: 1.0.0\n  format: 1\n  name: " + nameLine +
           "\nParams:\n  Volume: " + values[0] + "\n  Tone Colour: " + values[1] +
           "\n  Tremolo: " + values[2] + "\n  Attack Time: " + values[3] + "\n";
}

/** The text with every LF preceded by CR. */
inline std::string withCrLf(const std::string& text)
{
    std::string result;
    for (char c : text)
    {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

/** The text as a saved preset file holds it: the Windows build ends its lines with CR LF. */
inline std::string asSavedFile(const std::string& text)
{
#ifdef _WIN32
    return withCrLf(text);
#else
    return text;
#endif
}

inline std::string presetFile(const std::string& name, float volume)
{
    return "---\nPreset:\n  product: TavoLX\n  version: 1.0.0\n  format: 1\n  name: " + name +
           "\nParams:\n  Volume: " + std::to_string(volume) + "\n";
}

} // namespace PresetTest
