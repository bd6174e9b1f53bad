// tavo-host: a headless VST 2.4 host for the command line.
#include "Cli.h"
#include "Commands.h"

#include <cstring>

namespace
{
// A new command is one more entry here and its own source file.
const cli::Command* const kCommands[] = {&cli::kInfoCommand, &cli::kSetCommand, &cli::kChunkCommand,
                                         &cli::kRenderCommand, &cli::kEditorCommand};

void printUsage(FILE* out)
{
    std::fprintf(out, "usage: tavo-host COMMAND [ARGS...]\n\nA headless VST 2.4 host.\n\nCommands:\n");
    for (const cli::Command* command : kCommands)
        std::fprintf(out, "  %-8s %s\n", command->name, command->summary);
    std::fprintf(out, "\nRun tavo-host COMMAND --help for a command's arguments and options.\n");
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        printUsage(stderr);
        return cli::kExitUsage;
    }
    const char* name = argv[1];
    if (std::strcmp(name, "-h") == 0 || std::strcmp(name, "--help") == 0 || std::strcmp(name, "help") == 0)
    {
        printUsage(stdout);
        return cli::kExitOk;
    }
    for (const cli::Command* command : kCommands)
        if (std::strcmp(name, command->name) == 0)
            return command->run(std::vector<std::string>(argv + 2, argv + argc));
    cli::error(std::string("unknown command \"") + name + "\"");
    printUsage(stderr);
    return cli::kExitUsage;
}
