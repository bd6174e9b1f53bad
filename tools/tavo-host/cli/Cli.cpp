/*
 * Sub-commands use these helpers to parse their command lines into Args, build HostOptions from
 * the shared options, load and open a plug-in, and print aligned text tables. The command path is
 * parseCommand, which calls parseArgs and then checks the positional count. The loading path is
 * loadPluginFromArgs, which calls hostOptionsFrom and then loadPlugin, which calls
 * PluginInstance::load followed by open(). Every failure is printed here through error or
 * usageError, so callers only return the exit code they get back through their out-parameter.
 */
#include "Cli.h"

#include "HostFiles.h"
#include "MidiSequence.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <strings.h>

namespace cli
{

// The vector holds every occurrence in order, so the last one wins: "--rate 48000 --rate 96000"
// gives "96000". A flag stores "", so value() of a given flag returns "" rather than the fallback;
// use has() to test flags.
std::string Args::value(const std::string& name, const std::string& fallback) const
{
    auto it = values.find(name);
    return it == values.end() || it->second.empty() ? fallback : it->second.back();
}

std::vector<std::string> Args::all(const std::string& name) const
{
    auto it = values.find(name);
    // Returns a copy of every value in command-line order, or an empty vector when the option was
    // never given.
    return it == values.end() ? std::vector<std::string>() : it->second;
}

void error(const std::string& message)
{
    std::fprintf(stderr, "tavo-host: %s\n", message.c_str());
}

int usageError(const Command& command, const std::string& message)
{
    error(message);
    std::fprintf(stderr, "usage: tavo-host %s\n       tavo-host %s --help for the options\n",
                 command.synopsis, command.name);
    return kExitUsage;
}

void printCommandHelp(const Command& command, FILE* out)
{
    std::fprintf(out, "usage: tavo-host %s\n\n%s\n", command.synopsis, command.summary);
    // Options text may be null or empty, and then nothing more is printed.
    if (command.options && *command.options)
        std::fprintf(out, "\n%s", command.options);
}

bool parseArgs(const Command& command, const std::vector<std::string>& args,
               const std::vector<OptionSpec>& specs, Args& parsed)
{
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        // Help is only noted and parsing goes on, so an unknown option after --help still fails
        // before any help is printed.
        if (arg == "-h" || arg == "--help")
        {
            parsed.help = true;
            continue;
        }
        // Everything after a bare "--" is positional, even words that begin with dashes.
        if (arg == "--")
        {
            parsed.positional.insert(parsed.positional.end(), args.begin() + static_cast<long>(i) + 1,
                                     args.end());
            break;
        }
        // Anything shorter than three characters or not starting with "--" is positional,
        // including "-" and single-dash words other than -h.
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0)
        {
            parsed.positional.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2);
        std::string value;
        bool inlineValue = false;
        // The split is at the first '=', so "--set=gain=0.5" gives the name "set" and the value
        // "gain=0.5".
        size_t equals = name.find('=');
        if (equals != std::string::npos)
        {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            inlineValue = true;
        }
        auto spec =
            std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& s) { return name == s.name; });
        // Options are matched by exact name; there are no prefixes or abbreviations.
        if (spec == specs.end())
        {
            usageError(command, "unknown option --" + name + " for " + command.name);
            return false;
        }
        if (!spec->takesValue)
        {
            if (inlineValue)
            {
                usageError(command, "option --" + name + " takes no value");
                return false;
            }
            // A flag records an empty value, so has() sees it and repeating it adds entries.
            parsed.values[name].push_back("");
            continue;
        }
        if (!inlineValue)
        {
            // The next argument is taken as the value even when it starts with "--", so in
            // "--chunk --help" the value is "--help".
            if (i + 1 >= args.size())
            {
                usageError(command, "option --" + name + " needs a value");
                return false;
            }
            value = args[++i];
        }
        parsed.values[name].push_back(value);
    }
    return true;
}

bool parseCommand(const Command& command, const std::vector<std::string>& args,
                  const std::vector<OptionSpec>& specs, size_t minPositional, size_t maxPositional,
                  Args& parsed, int& exitCode)
{
    // Preset to the usage code so every error return below reports 2; only the help path changes
    // it to 0.
    exitCode = kExitUsage;
    if (!parseArgs(command, args, specs, parsed))
        return false;
    if (parsed.help)
    {
        printCommandHelp(command, stdout);
        exitCode = kExitOk;
        return false;
    }
    if (parsed.positional.size() < minPositional)
        return usageError(command, "missing arguments"), false;
    // The message quotes the first surplus argument, which sits at index maxPositional.
    if (parsed.positional.size() > maxPositional)
        return usageError(command, "unexpected argument \"" + parsed.positional[maxPositional] + "\""), false;
    return true;
}

std::vector<OptionSpec> pluginOptionSpecs()
{
    return {{"rate", true}, {"block", true}, {"host-version", true}};
}

bool hostOptionsFrom(const Command& command, const Args& args, vsthost::HostOptions& options)
{
    double number;
    // Each option is checked only when given; otherwise the HostOptions default stays.
    if (args.has("rate"))
    {
        if (!vsthost::parseNumber(args.value("rate"), number) || number < 8000.0 || number > 384000.0)
            return usageError(command, "--rate must be a sample rate in Hz, 8000..384000"), false;
        options.sampleRate = number;
    }
    if (args.has("block"))
    {
        // The floor comparison rejects fractions such as "512.5". The range is checked before the
        // cast, so the value always fits in int32_t.
        if (!vsthost::parseNumber(args.value("block"), number) || number < 1 || number > 65536 ||
            number != std::floor(number))
            return usageError(command, "--block must be a whole number of frames, 1..65536"), false;
        options.blockSize = static_cast<int32_t>(number);
    }
    if (args.has("host-version"))
    {
        // Zero is accepted here and passed on as the host version.
        if (!vsthost::parseNumber(args.value("host-version"), number) || number < 0 || number > 1e6 ||
            number != std::floor(number))
            return usageError(command, "--host-version must be a whole number such as 2400 or 0"), false;
        options.hostVersion = static_cast<int32_t>(number);
    }
    return true;
}

std::unique_ptr<vsthost::PluginInstance> loadPlugin(const std::string& path,
                                                    const vsthost::HostOptions& options)
{
    vsthost::LoadError kind;
    std::string message;
    std::unique_ptr<vsthost::PluginInstance> plugin =
        vsthost::PluginInstance::load(path, options, kind, message);
    if (!plugin)
    {
        error(message);
        return nullptr;
    }
    // open() runs only after a successful load, so every plug-in returned here has been opened.
    plugin->open();
    return plugin;
}

std::unique_ptr<vsthost::PluginInstance> loadPluginFromArgs(const Command& command, const Args& parsed,
                                                            size_t pluginArg, int& exitCode)
{
    vsthost::HostOptions options;
    // Bad host options are usage errors (2); from here on a failed load reports 1.
    exitCode = kExitUsage;
    if (!hostOptionsFrom(command, parsed, options))
        return nullptr;
    exitCode = kExitFailure;
    return loadPlugin(parsed.positional[pluginArg], options);
}

bool findParameter(vsthost::PluginInstance& plugin, const std::string& text, int32_t& index,
                   std::string& message)
{
    double number;
    const int32_t count = plugin.numParameters();
    // Text that parses as a number is always an index and is never looked up as a name. With 3
    // parameters, "3" fails with "outside 0..2"; with none, any index fails with "0..-1".
    if (vsthost::parseNumber(text, number))
    {
        if (number != std::floor(number) || number < 0 || number >= count)
        {
            message = "parameter index " + text + " is outside 0.." + std::to_string(count - 1);
            return false;
        }
        index = static_cast<int32_t>(number);
        return true;
    }
    // Names are compared case-insensitively in index order, so when names repeat the lowest index
    // wins.
    for (int32_t i = 0; i < count; ++i)
        if (strcasecmp(plugin.parameterName(i).c_str(), text.c_str()) == 0)
        {
            index = i;
            return true;
        }
    message = "no parameter named \"" + text + "\"";
    return false;
}

bool parseParameterValue(const std::string& text, float& value)
{
    double number;
    // Both ends of the 0..1 range are accepted.
    if (!vsthost::parseNumber(text, number) || number < 0.0 || number > 1.0)
        return false;
    value = static_cast<float>(number);
    return true;
}

bool applySetOptions(vsthost::PluginInstance& plugin, const std::vector<std::string>& assignments)
{
    // Assignments are applied in order and stop at the first bad one; the ones before it stay
    // applied to the plug-in.
    for (const std::string& assignment : assignments)
    {
        // The split is at the first '=', so a parameter name containing '=' cannot be addressed by
        // name.
        size_t equals = assignment.find('=');
        int32_t index;
        float value;
        std::string message;
        if (equals == std::string::npos)
        {
            error("--set needs ID=VALUE, got \"" + assignment + "\"");
            return false;
        }
        if (!findParameter(plugin, assignment.substr(0, equals), index, message))
        {
            error(message);
            return false;
        }
        if (!parseParameterValue(assignment.substr(equals + 1), value))
        {
            error("value \"" + assignment.substr(equals + 1) + "\" must be a number 0..1");
            return false;
        }
        plugin.setParameter(index, value);
    }
    return true;
}

bool readInputFile(const std::string& path, size_t limit, const char* what, std::vector<uint8_t>& data,
                   int& exitCode)
{
    std::string reason;
    exitCode = kExitFailure;
    switch (vsthost::readFile(path, limit, data, reason))
    {
    case vsthost::ReadResult::Read:
        return true;
    case vsthost::ReadResult::Failed:
        return error(path + ": " + reason), false;
    // A file over the limit counts as a usage error, because the command asked for more than the
    // host takes.
    case vsthost::ReadResult::TooLarge:
        exitCode = kExitUsage;
        return error(path + ": " + reason + ", more than the host takes as " + what), false;
    }
    // Reached only if readFile returns a value outside the three cases above.
    return false;
}

bool applyChunkFile(vsthost::PluginInstance& plugin, const std::string& path, bool program, size_t& size,
                    int& exitCode)
{
    std::vector<uint8_t> data;
    if (!readInputFile(path, vsthost::kMaxChunkFileSize, "a chunk file", data, exitCode))
        return false;
    // The size is set once the file has been read, before the plug-in is asked to take the chunk.
    size = data.size();
    // Only a zero answer counts as a refusal; any other value is taken as accepted.
    if (plugin.setChunk(data, program) == 0)
        return error(path + ": the plug-in refused the chunk"), false;
    return true;
}

std::string formatValue(double value, int decimals)
{
    char buffer[64];
    // to_chars uses no locale, so the decimal point is always '.': formatValue(0.5) gives "0.500".
    // A value too long for the 64-byte buffer prints as "?".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : "?";
}

void printTable(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& right, FILE* out)
{
    // Column widths are the longest cell of each column over all rows, header included; rows may
    // have different lengths.
    std::vector<size_t> widths;
    for (const auto& row : rows)
        for (size_t c = 0; c < row.size(); ++c)
        {
            if (widths.size() <= c)
                widths.push_back(0);
            widths[c] = std::max(widths[c], row[c].size());
        }
    for (const auto& row : rows)
    {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c)
        {
            std::string pad(widths[c] - row[c].size(), ' ');
            bool alignRight = c < right.size() && right[c];
            // A right-aligned cell gets its padding in front. A left-aligned cell is padded after
            // it only when it is not the last cell of its row.
            line += alignRight ? pad + row[c] : row[c] + (c + 1 < row.size() ? pad : "");
            if (c + 1 < row.size())
                line += "  ";
        }
        // Trailing spaces, for example from empty right-hand cells, are trimmed; a row of blanks
        // becomes an empty line because npos + 1 wraps to 0.
        line.erase(line.find_last_not_of(' ') + 1);
        std::fprintf(out, "%s\n", line.c_str());
    }
}

void printParameterTable(vsthost::PluginInstance& plugin, FILE* out)
{
    std::vector<std::vector<std::string>> rows = {{"#", "name", "value", "display", "label"}};
    for (int32_t i = 0; i < plugin.numParameters(); ++i)
        rows.push_back({std::to_string(i), plugin.parameterName(i), formatValue(plugin.getParameter(i)),
                        plugin.parameterDisplay(i), plugin.parameterLabel(i)});
    // The index and value columns are right-aligned and the text columns left-aligned.
    printTable(rows, {true, false, true, false, false}, out);
}

void printField(const char* label, const std::string& text, FILE* out)
{
    // The label is left-aligned in a 16-character field, so the texts of consecutive fields line
    // up.
    std::fprintf(out, "%-16s%s\n", label, text.c_str());
}

} // namespace cli
