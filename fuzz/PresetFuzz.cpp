// Random bytes through the preset reading path, as a host chunk and as a preset file, with the
// instrument's own parameter table. Whatever reads as a program must write back as text that
// reads as the same program.
#include "FuzzSupport.h"

#include "Parameters.h"
#include "Platform.h"
#include "Program.h"
#include "ProgramFactory.h"
#include "VstSynth.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

/** The engine's table of parameters, as the plug-in defines it. */
struct InstrumentParameters : Parameters
{
    InstrumentParameters()
    {
        VstSynth engine;
        engine.defineParameters(*this);
    }
};

/** Reads the text back and checks it gives the same text again. */
void checkRoundTrip(ProgramFactory& factory, const Program& program)
{
    if (program.getName().find_first_not_of(" \t\r\n\f\v") == std::string::npos)
        return; // blank names are never saved
    const std::string text = factory.getYamlForProgram(&program, true);
    if (text.empty())
        std::abort();
    Program* back = factory.loadYamlChunk(text.data(), text.size());
    if (!back)
        std::abort();
    const std::string again = factory.getYamlForProgram(back, true);
    delete back;
    if (again != text)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static InstrumentParameters parameters;
    static fuzzsupport::ScratchFolder folder;
    static const std::string filePath = folder.path() + "/preset.yaml";
    Platform::Logger log;
    ProgramFactory factory(parameters, "TavoLX", "1.0.0", log);

    const char* text = reinterpret_cast<const char*>(data);
    if (Program* program = factory.loadYamlChunk(text, size))
    {
        checkRoundTrip(factory, *program);
        delete program;
    }

    // Every eighth input also as a file (a file read is slower).
    if (size > 0 && (data[0] & 7) == 0)
    {
        fuzzsupport::writeFile(filePath, data, size);
        if (Program* program = factory.loadYamlPreset(filePath))
            delete program;
    }
    return 0;
}
