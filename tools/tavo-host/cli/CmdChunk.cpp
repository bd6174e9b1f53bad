// tavo-host chunk save|load: the plug-in's state as a host keeps it in a project.
#include "Commands.h"

#include "HostFiles.h"

namespace cli
{

namespace
{
// The plug-in options plus --set and --chunk, which take values, and the --program-chunk flag.
std::vector<OptionSpec> chunkSpecs()
{
    std::vector<OptionSpec> specs = pluginOptionSpecs();
    specs.push_back({"set", true});
    specs.push_back({"chunk", true});
    specs.push_back({"program-chunk", false});
    return specs;
}

/** Parses a save or load command line and loads a plug-in that keeps chunks; null with `exitCode`. */
std::unique_ptr<vsthost::PluginInstance> prepare(const std::vector<std::string>& args, Args& parsed,
                                                 int& exitCode)
{
    // The action word is still in args, so the three positionals are the action, the plug-in path
    // and the file.
    if (!parseCommand(kChunkCommand, args, chunkSpecs(), 3, 3, parsed, exitCode))
        return nullptr;
    // Rejected before any plug-in is loaded, so a misused load costs no library load.
    if (parsed.positional[0] == "load" && (parsed.has("set") || parsed.has("chunk")))
        return usageError(kChunkCommand, "--set and --chunk belong to chunk save"), nullptr;
    auto plugin = loadPluginFromArgs(kChunkCommand, parsed, 1, exitCode);
    // Checked after open, since only a created instance reports its flags; such a plug-in ends
    // with exit code 1.
    if (plugin && !plugin->hasChunks())
    {
        error("the plug-in does not keep its state as a chunk (no program-chunks flag)");
        exitCode = kExitFailure;
        return nullptr;
    }
    return plugin;
}

int save(const std::vector<std::string>& args)
{
    Args parsed;
    int exitCode;
    auto plugin = prepare(args, parsed, exitCode);
    if (!plugin)
        return exitCode;
    const bool program = parsed.has("program-chunk");
    size_t loaded;
    // The starting chunk goes in before the --set assignments, so those assignments override the
    // values from the chunk.
    if (parsed.has("chunk") && !applyChunkFile(*plugin, parsed.value("chunk"), program, loaded, exitCode))
        return exitCode;
    // A bad --set is reported as a usage error here.
    if (!applySetOptions(*plugin, parsed.all("set")))
        return kExitUsage;
    std::vector<uint8_t> data = plugin->getChunk(program);
    // Nothing is written when the plug-in returns no bytes.
    if (data.empty())
        return error("the plug-in gave an empty chunk"), kExitFailure;
    std::string message;
    const std::string& path = parsed.positional[2];
    // On failure the message is filled in by writeFileAtomically and printed as it is.
    if (!vsthost::writeFileAtomically(path, data, message))
        return error(message), kExitFailure;
    printField("Saved", std::to_string(data.size()) + " bytes (" + (program ? "program" : "bank") + " chunk)",
               stdout);
    printField("Program", plugin->programName(), stdout);
    printField("File", path, stdout);
    return kExitOk;
}

int load(const std::vector<std::string>& args)
{
    Args parsed;
    int exitCode;
    auto plugin = prepare(args, parsed, exitCode);
    if (!plugin)
        return exitCode;
    size_t size = 0;
    const bool program = parsed.has("program-chunk");
    // The file is the third positional, and it is handed to the freshly opened instance.
    if (!applyChunkFile(*plugin, parsed.positional[2], program, size, exitCode))
        return exitCode;
    printField("Loaded", std::to_string(size) + " bytes (" + (program ? "program" : "bank") + " chunk)",
               stdout);
    printField("Program", plugin->programName(), stdout);
    std::fprintf(stdout, "\n");
    // The table shows the parameters as the plug-in reports them after taking the chunk.
    printParameterTable(*plugin, stdout);
    return kExitOk;
}

int run(const std::vector<std::string>& args)
{
    // Dispatches on the first word only, and passes args on whole so prepare sees the action as
    // positional 0.
    if (!args.empty() && args[0] == "save")
        return save(args);
    if (!args.empty() && args[0] == "load")
        return load(args);
    // Help is also accepted in place of the action; "chunk save --help" reaches parseCommand
    // instead.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h"))
        return printCommandHelp(kChunkCommand, stdout), kExitOk;
    return usageError(kChunkCommand,
                      args.empty() ? "missing save or load" : "unknown action \"" + args[0] + "\"");
}
} // namespace

// The entry for the main command list; run handles both actions.
const Command kChunkCommand = {
    "chunk", "chunk save|load PLUGIN.so FILE",
    "Save the plug-in's state chunk to FILE, or load FILE into a fresh instance and show the result.",
    "Options:\n"
    "  --program-chunk    use the current program's chunk instead of the bank chunk\n"
    "  --set ID=VALUE     (save) set a parameter before saving; may be repeated\n"
    "  --chunk FILE       (save) start from the chunk in FILE, then apply --set\n"
    "  --rate HZ          sample rate given to the plug-in (default 44100)\n"
    "  --block FRAMES     block size given to the plug-in (default 512)\n"
    "  --host-version N   version the host reports (default 2400)\n",
    run};

} // namespace cli
