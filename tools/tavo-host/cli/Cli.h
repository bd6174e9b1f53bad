#pragma once
/*
 * The pieces the tavo-host commands share: the command table entry, option parsing, loading a
 * plug-in with a readable error, and the aligned tables printed for people.
 */
#include "VstPlugin.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cli
{

/** Exit codes. */
enum
{
    kExitOk = 0,
    kExitFailure = 1, // the plug-in or a file failed
    kExitUsage = 2,   // the command line was wrong or asked for more than the host takes
};

/** One sub-command; main.cpp lists them. */
struct Command
{
    const char* name;     // "info"
    const char* synopsis; // "info PLUGIN.so"
    const char* summary;  // one line for the command list
    const char* options;  // option help printed by `tavo-host NAME --help`, may be empty
    int (*run)(const std::vector<std::string>& args);
};

/** An option a command accepts: `--name VALUE`, `--name=VALUE` or, when !takesValue, `--name`. */
struct OptionSpec
{
    const char* name; // without the dashes
    bool takesValue;
};

/** Parsed command line of one command. */
struct Args
{
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>> values; // every value, in order
    bool help = false;

    bool has(const std::string& name) const { return values.count(name) != 0; }
    /** The last value given for `name`, or `fallback`. */
    std::string value(const std::string& name, const std::string& fallback = "") const;
    std::vector<std::string> all(const std::string& name) const;
};

/** Parses `args` against `specs`; false after printing the error (exit with kExitUsage). */
bool parseArgs(const Command& command, const std::vector<std::string>& args,
               const std::vector<OptionSpec>& specs, Args& parsed);
/**
 * Parses the command line and checks the positional count (`minPositional`..`maxPositional`).
 * False when the command must end now with `exitCode`: after --help (0) or an error (2).
 */
bool parseCommand(const Command& command, const std::vector<std::string>& args,
                  const std::vector<OptionSpec>& specs, size_t minPositional, size_t maxPositional,
                  Args& parsed, int& exitCode);
/** Prints `tavo-host SYNOPSIS` and the command's options to `out`. */
void printCommandHelp(const Command& command, FILE* out);
/** Prints "tavo-host: " and the message to standard error. */
void error(const std::string& message);
/** Reports a wrong command line and the synopsis; returns kExitUsage. */
int usageError(const Command& command, const std::string& message);

/** Options every command that loads a plug-in accepts. */
std::vector<OptionSpec> pluginOptionSpecs();
/** Host options from the command line (--rate, --block, --host-version); false after an error. */
bool hostOptionsFrom(const Command& command, const Args& args, vsthost::HostOptions& options);
/**
 * Reads the host options of `parsed` and loads the plug-in named by its positional argument
 * `pluginArg`; null after printing the error, with the command's `exitCode`.
 */
std::unique_ptr<vsthost::PluginInstance> loadPluginFromArgs(const Command& command, const Args& parsed,
                                                            size_t pluginArg, int& exitCode);
/** Loads, creates and opens the plug-in; null after printing the error. */
std::unique_ptr<vsthost::PluginInstance> loadPlugin(const std::string& path,
                                                    const vsthost::HostOptions& options);

/** Finds a parameter by index or by name (case-insensitive); false with `message` set. */
bool findParameter(vsthost::PluginInstance& plugin, const std::string& text, int32_t& index,
                   std::string& message);
/** Parses a normalised parameter value 0..1. */
bool parseParameterValue(const std::string& text, float& value);
/** Applies every `--set ID=VALUE`; false after printing the error. */
bool applySetOptions(vsthost::PluginInstance& plugin, const std::vector<std::string>& assignments);

/**
 * Reads the file at `path` whole when it holds at most `limit` bytes (`what` names such a file in
 * the message, "a chunk file"). False after printing the error, with `exitCode`: kExitUsage for a
 * larger file, else kExitFailure.
 */
bool readInputFile(const std::string& path, size_t limit, const char* what, std::vector<uint8_t>& data,
                   int& exitCode);

/**
 * Hands the chunk in `path` to `plugin`; `size` gets its bytes. False after printing the error,
 * with `exitCode`: kExitUsage for a file larger than vsthost::kMaxChunkFileSize, else kExitFailure.
 */
bool applyChunkFile(vsthost::PluginInstance& plugin, const std::string& path, bool program, size_t& size,
                    int& exitCode);

/** Rows of cells printed with aligned columns; a column is right-aligned when `right[c]`. */
void printTable(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& right, FILE* out);
/** The table of every parameter: index, name, value, display, label. */
void printParameterTable(vsthost::PluginInstance& plugin, FILE* out);
/** "Label" padded to the label column, then the text. */
void printField(const char* label, const std::string& text, FILE* out);
/** Value with three decimals, "C" conventions. */
std::string formatValue(double value, int decimals = 3);

} // namespace cli
