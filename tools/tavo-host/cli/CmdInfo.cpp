// tavo-host info: what a plug-in says about itself, and its parameter table.
#include "Commands.h"

#include <cstdio>

namespace cli
{

namespace
{
// Asks the plug-in each question in kQuestions order and joins positive answers with commas;
// negative answers follow after "; refuses", and a zero answer shows in neither list.
std::string canDoText(vsthost::PluginInstance& plugin)
{
    static const char* const kQuestions[] = {"receiveVstEvents",
                                             "receiveVstMidiEvent",
                                             "receiveVstTimeInfo",
                                             "sendVstEvents",
                                             "sendVstMidiEvent",
                                             "midiProgramNames",
                                             "bypass",
                                             "offline"};
    std::string yes, no;
    for (const char* question : kQuestions)
    {
        // The sign of the answer decides the list, so any positive or negative magnitude counts
        // the same.
        intptr_t answer = plugin.canDo(question);
        if (answer > 0)
            yes += (yes.empty() ? "" : ", ") + std::string(question);
        else if (answer < 0)
            no += (no.empty() ? "" : ", ") + std::string(question);
    }
    // For example, yes "bypass" and no "offline" give "bypass; refuses offline"; with no positive
    // answers the text starts with "-".
    return (yes.empty() ? "-" : yes) + (no.empty() ? "" : "; refuses " + no);
}

// Lists each output pin from index 0 up to numOutputs as index, quoted label and flags; a pin
// whose properties cannot be read is skipped without a gap marker.
std::string pinsText(vsthost::PluginInstance& plugin)
{
    std::string text;
    for (int32_t i = 0; i < plugin.effect()->numOutputs; ++i)
    {
        VstPinProperties pin{};
        if (!plugin.outputProperties(i, pin))
            continue;
        // Terminates the label inside the array so that appending it stops there even if the
        // plug-in filled every byte.
        pin.label[sizeof pin.label - 1] = '\0';
        std::string flags;
        if (pin.flags & kVstPinIsActive)
            flags += "active";
        // Flags are joined with a space, so an active stereo pin labelled L prints as 0 "L"
        // (active stereo).
        if (pin.flags & kVstPinIsStereo)
            flags += flags.empty() ? "stereo" : " stereo";
        text += (text.empty() ? "" : ", ") + std::to_string(i) + " \"" + pin.label + "\"" +
                (flags.empty() ? "" : " (" + flags + ")");
    }
    // "-" when there are no outputs or no pin could be read.
    return text.empty() ? "-" : text;
}

int run(const std::vector<std::string>& args)
{
    Args parsed;
    int exitCode;
    // On failure, parseCommand and loadPluginFromArgs leave the exit code to return in exitCode.
    if (!parseCommand(kInfoCommand, args, pluginOptionSpecs(), 1, 1, parsed, exitCode))
        return exitCode;
    auto plugin = loadPluginFromArgs(kInfoCommand, parsed, 0, exitCode);
    if (!plugin)
        return exitCode;

    const AEffect* effect = plugin->effect();
    char hex[16];
    // The cast to unsigned keeps a negative id at eight hex digits; "0x" plus eight digits and the
    // terminator fit in 16 bytes.
    std::snprintf(hex, sizeof hex, "0x%08x", static_cast<uint32_t>(effect->uniqueID));
    int32_t category = plugin->category();

    FILE* out = stdout;
    printField("Plug-in", parsed.positional[0], out);
    printField("Name", plugin->effectName(), out);
    printField("Vendor", plugin->vendorString(), out);
    printField("Product", plugin->productString(), out);
    printField("Vendor version", std::to_string(plugin->vendorVersion()), out);
    printField("Unique id", "'" + vsthost::fourCharText(effect->uniqueID) + "' (" + hex + ")", out);
    printField("Effect version", std::to_string(effect->version), out);
    printField("Category", vsthost::categoryName(category) + " (" + std::to_string(category) + ")", out);
    printField("Flags", vsthost::flagNames(effect->flags), out);
    printField("Inputs", std::to_string(effect->numInputs), out);
    printField("Outputs", std::to_string(effect->numOutputs), out);
    printField("Output pins", pinsText(*plugin), out);
    printField("Programs", std::to_string(effect->numPrograms), out);
    printField("Program", plugin->programName(), out);
    printField("Parameters", std::to_string(effect->numParams), out);
    printField("Can do", canDoText(*plugin), out);
    // A blank line separates the fields from the parameter table.
    std::fprintf(out, "\n");
    printParameterTable(*plugin, out);
    return kExitOk;
}
} // namespace

const Command kInfoCommand = {
    "info", "info PLUGIN.so", "Show a plug-in's identity, capabilities and parameter table.",
    "Options:\n"
    "  --rate HZ          sample rate given to the plug-in (default 44100)\n"
    "  --block FRAMES     block size given to the plug-in (default 512)\n"
    "  --host-version N   version the host reports (default 2400; 0 plays a pre-2.0 host)\n",
    run};

} // namespace cli
