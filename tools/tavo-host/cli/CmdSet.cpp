// tavo-host set: sets parameters and shows each one before and after.
#include "Commands.h"

namespace cli
{

namespace
{
// Gives the plug-in's float value, followed by its display text and label in parentheses when
// either is non-empty, for example VALUE (440 Hz). The label's leading space is added only when a
// label exists.
std::string shown(vsthost::PluginInstance& plugin, int32_t index)
{
    std::string display = plugin.parameterDisplay(index);
    std::string label = plugin.parameterLabel(index);
    std::string text = formatValue(plugin.getParameter(index));
    if (!display.empty() || !label.empty())
        text += " (" + display + (label.empty() ? "" : " " + label) + ")";
    return text;
}

int run(const std::vector<std::string>& args)
{
    Args parsed;
    int exitCode;
    // At least three positionals are required (the plug-in plus one ID and VALUE), with no upper
    // limit.
    if (!parseCommand(kSetCommand, args, pluginOptionSpecs(), 3, SIZE_MAX, parsed, exitCode))
        return exitCode;
    // The plug-in path followed by whole pairs always gives an odd count.
    if (parsed.positional.size() % 2 != 1)
        return usageError(kSetCommand, "every parameter ID needs a VALUE");
    auto plugin = loadPluginFromArgs(kSetCommand, parsed, 0, exitCode);
    if (!plugin)
        return exitCode;

    std::vector<std::vector<std::string>> rows = {{"#", "name", "before", "after"}};
    // Pairs are handled in order. A bad ID or value ends the command with the usage code before
    // the table is printed, even though earlier pairs have already been set.
    for (size_t i = 1; i + 1 < parsed.positional.size(); i += 2)
    {
        int32_t index;
        float value;
        std::string message;
        if (!findParameter(*plugin, parsed.positional[i], index, message))
            return error(message), kExitUsage;
        if (!parseParameterValue(parsed.positional[i + 1], value))
            return error("value \"" + parsed.positional[i + 1] + "\" must be a number 0..1"), kExitUsage;
        // The value is read just before setting it, so when a parameter is named twice, its second
        // before equals its first after.
        std::string before = shown(*plugin, index);
        plugin->setParameter(index, value);
        rows.push_back({std::to_string(index), plugin->parameterName(index), before, shown(*plugin, index)});
    }
    printTable(rows, {true, false, false, false}, stdout);
    return kExitOk;
}
} // namespace

const Command kSetCommand = {
    "set", "set PLUGIN.so ID VALUE [ID VALUE ...]",
    "Set parameters (ID is an index or a parameter name, VALUE is 0..1) and show them before and after.",
    "Options:\n"
    "  --rate HZ          sample rate given to the plug-in (default 44100)\n"
    "  --block FRAMES     block size given to the plug-in (default 512)\n"
    "  --host-version N   version the host reports (default 2400)\n"
    "\nThe instance ends with the command; to keep the settings, use chunk save --set ID=VALUE.\n",
    run};

} // namespace cli
