// tavo-host: a headless VST 2.4 host for the command line.
#include "Cli.h"
#include "Commands.h"

#include <cstring>

#ifdef _WIN32
#include "WinText.h" // Frameworks/Platform/Windows, header only

#include <windows.h>
#include <shellapi.h>
#endif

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

namespace
{
/** The arguments after the program's name, as UTF-8. */
std::vector<std::string> arguments(int argc, char** argv)
{
#ifdef _WIN32
    // The 8-bit arguments are in the system's code page: take the wide ones instead.
    (void)argc;
    (void)argv;
    std::vector<std::string> result;
    int count = 0;
    if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count))
    {
        for (int i = 1; i < count; ++i)
            result.push_back(WinText::utf8(wide[i]));
        ::LocalFree(wide);
    }
    return result;
#else
    return std::vector<std::string>(argv + 1, argv + argc);
#endif
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args = arguments(argc, argv);
    if (args.empty())
    {
        printUsage(stderr);
        return cli::kExitUsage;
    }
    const char* name = args[0].c_str();
    if (std::strcmp(name, "-h") == 0 || std::strcmp(name, "--help") == 0 || std::strcmp(name, "help") == 0)
    {
        printUsage(stdout);
        return cli::kExitOk;
    }
    for (const cli::Command* command : kCommands)
        if (std::strcmp(name, command->name) == 0)
            return command->run(std::vector<std::string>(args.begin() + 1, args.end()));
    cli::error(std::string("unknown command \"") + name + "\"");
    printUsage(stderr);
    return cli::kExitUsage;
}
