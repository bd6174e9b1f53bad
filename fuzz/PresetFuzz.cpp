// Random bytes through the preset reading path, as a host chunk and as a preset file. Whatever
// reads as a program must write back as text that reads as the same program.
#include "Parameters.h"
#include "Platform.h"
#include "Program.h"
#include "ProgramFactory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

struct FuzzParameters : Parameters
{
    FuzzParameters()
    {
        define(0, "Volume", 0.3f, "dB");
        define(1, "Brighter1", 0.4f, false);
        define(2, "Tremolo", 0.0f, false)->setFullName("Tremolo Depth");
        define(3, "Reverb", 0.2f, false);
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
    static FuzzParameters parameters;
    static const std::string filePath =
        "/tmp/tavo-preset-fuzz-" + std::to_string(static_cast<long>(::getpid())) + ".yaml";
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
        if (FILE* file = std::fopen(filePath.c_str(), "wb"))
        {
            std::fwrite(data, 1, size, file);
            std::fclose(file);
            if (Program* program = factory.loadYamlPreset(filePath))
                delete program;
        }
    }
    return 0;
}
