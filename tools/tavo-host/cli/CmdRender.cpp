// tavo-host render: plays MIDI into the plug-in and writes what it gives back as a WAV file.
#include "Commands.h"

#include "BlockRenderer.h"
#include "HostFiles.h"
#include "MidiSequence.h"

#include <unistd.h>

#include <cmath>

namespace cli
{

namespace
{
// The true entries are the options that run and buildSequence read with value or all. The three
// false ones are only tested with has.
std::vector<OptionSpec> renderSpecs()
{
    std::vector<OptionSpec> specs = pluginOptionSpecs();
    for (const char* name : {"midi", "notes", "cc", "bend", "program", "pressure", "channel", "tail",
                             "length", "format", "set", "chunk"})
        specs.push_back({name, true});
    specs.push_back({"program-chunk", false});
    specs.push_back({"progress", false});
    specs.push_back({"quiet", false});
    return specs;
}

/** The longest render, "86400". */
std::string maxSecondsText()
{
    // The 0 passed to formatValue gives the whole-number text used in every length error. The
    // static_assert at the end ties this constant to the "86400" in the help text.
    return formatValue(vsthost::kMaxRenderSeconds, 0);
}

/** Builds the event list from --midi and the command-line lists; false after printing the error. */
bool buildSequence(const Args& parsed, vsthost::MidiSequence& sequence, int& exitCode)
{
    // exitCode is preset to the usage code, so every usage-error return below leaves it. Only a
    // MIDI file that cannot be read switches it to kExitFailure.
    exitCode = kExitUsage;
    // --channel is parsed as a number and must be a whole value from 1 to 16, so "0" and "2.5" are
    // refused. The value is stored zero-based: 1 becomes 0 and 16 becomes 15. The same channel
    // applies to every list option.
    double channelNumber = 1;
    if (parsed.has("channel") &&
        (!vsthost::parseNumber(parsed.value("channel"), channelNumber) || channelNumber < 1 ||
         channelNumber > 16 || channelNumber != std::floor(channelNumber)))
        return usageError(kRenderCommand, "--channel must be 1..16"), false;
    const uint8_t channel = static_cast<uint8_t>(channelNumber - 1);
    std::string message;
    for (const std::string& path : parsed.all("midi"))
    {
        if (!sequence.loadMidiFile(path, message))
            return error(message), exitCode = kExitFailure, false;
        // Each file is checked as it is read, before the lists are added, so an event past the
        // longest render is this file's. Like a time in a list, it is refused even with --length.
        if (sequence.endSeconds() > vsthost::kMaxRenderSeconds)
            return usageError(kRenderCommand,
                              path + ": its events last " + formatValue(sequence.endSeconds(), 1) +
                                  " s, longer than a render may (" + maxSecondsText() + " s)"),
                   false;
    }
    // Each list adder has the same signature (text, channel, message), so one table of member
    // pointers drives all five list options.
    typedef bool (vsthost::MidiSequence::*AddList)(const std::string&, uint8_t, std::string&);
    static const struct
    {
        const char* option;
        AddList add;
    } kLists[] = {{"notes", &vsthost::MidiSequence::addNotes},
                  {"cc", &vsthost::MidiSequence::addControllers},
                  {"bend", &vsthost::MidiSequence::addPitchBends},
                  {"program", &vsthost::MidiSequence::addProgramChanges},
                  {"pressure", &vsthost::MidiSequence::addChannelPressures}};
    // Options are applied in table order, and each option's repeats in command-line order. The
    // first bad list stops the command with a message that names its option, as in "--cc: ...".
    for (const auto& list : kLists)
        for (const std::string& text : parsed.all(list.option))
            if (!(sequence.*list.add)(text, channel, message))
                return usageError(kRenderCommand, std::string("--") + list.option + ": " + message), false;
    // Sorting happens once, after every file and list has been added.
    sequence.sort();
    return true;
}

// When the option is absent, seconds keeps the caller's default. A given value must lie in
// 0..kMaxRenderSeconds, so --tail 0 is accepted and --length 0 asks for zero frames. The function
// returns false after printing, and run maps that to kExitUsage.
bool parseSeconds(const Args& parsed, const char* option, double& seconds)
{
    if (!parsed.has(option))
        return true;
    if (!vsthost::parseNumber(parsed.value(option), seconds) || seconds < 0.0 ||
        seconds > vsthost::kMaxRenderSeconds)
        return usageError(kRenderCommand,
                          std::string("--") + option + " must be seconds, 0.." + maxSecondsText()),
               false;
    return true;
}

// Prints render progress to standard error. Whether it prints is decided by the caller, and
// whether standard error is a terminal is checked once, at construction.
class ProgressLine
{
  public:
    ProgressLine(bool enabled, double rate)
        : m_enabled(enabled), m_terminal(::isatty(STDERR_FILENO) != 0), m_rate(rate)
    {
    }
    void update(int64_t done, int64_t total)
    {
        // A zero-frame render has total 0 and prints nothing, which avoids dividing by zero.
        if (!m_enabled || total <= 0)
            return;
        // A terminal gets one line rewritten at every percent; a log gets a line per 10 %.
        int step = m_terminal ? 1 : 10;
        // The percentage is rounded down to the step. For example, 33075 of 88200 frames gives
        // 3307500 / 88200 = 37, which shows as 37 on a terminal and is held at 30 in a log.
        int percent = static_cast<int>(100 * done / total) / step * step;
        // m_lastPercent starts at -1, so the first call always prints, even at 0 %.
        if (percent == m_lastPercent)
            return;
        m_lastPercent = percent;
        // Times are frame counts divided by the rate. On a terminal, "\r" rewrites the same line
        // and the newline comes only once done reaches total; in a log, every line ends with a
        // newline.
        std::fprintf(stderr, "%sRendering %3d%%  %s / %s s%s", m_terminal ? "\r" : "", percent,
                     formatValue(static_cast<double>(done) / m_rate, 1).c_str(),
                     formatValue(static_cast<double>(total) / m_rate, 1).c_str(),
                     !m_terminal || done >= total ? "\n" : "");
        std::fflush(stderr);
    }

  private:
    bool m_enabled;
    bool m_terminal;
    double m_rate;
    int m_lastPercent = -1;
};

// Every option and event check runs before the plug-in is loaded, so a usage error never loads it.
// After loading, the chunk is applied, then --set, then the WAV is opened, the render runs, the
// plug-in is closed, the file is committed and the summary is printed.
int run(const std::vector<std::string>& args)
{
    Args parsed;
    int exitCode;
    // There must be exactly two positionals: the plug-in and OUT.wav.
    if (!parseCommand(kRenderCommand, args, renderSpecs(), 2, 2, parsed, exitCode))
        return exitCode;
    vsthost::WavFormat format = vsthost::WavFormat::Float32;
    if (parsed.has("format") && !vsthost::parseWavFormat(parsed.value("format"), format))
        return usageError(kRenderCommand, "--format must be float, 16 or 24");
    double tail = 1.0, length = 0.0;
    if (!parseSeconds(parsed, "tail", tail) || !parseSeconds(parsed, "length", length))
        return kExitUsage;
    vsthost::MidiSequence sequence;
    if (!buildSequence(parsed, sequence, exitCode))
        return exitCode;
    // With --length and no events the plug-in still renders for that length, with no MIDI sent.
    if (sequence.empty() && !parsed.has("length"))
        return usageError(kRenderCommand, "nothing to play: give --midi, --notes, ... or a --length");
    // Without --length the render runs to the last event plus the tail, and that sum is held to
    // the longest render as --length is.
    const double seconds = parsed.has("length") ? length : sequence.endSeconds() + tail;
    if (seconds > vsthost::kMaxRenderSeconds)
        return usageError(kRenderCommand, "the events last " + formatValue(sequence.endSeconds(), 1) +
                                              " s and the tail " + formatValue(tail, 1) +
                                              " s, longer than a render may (" + maxSecondsText() +
                                              " s): give a shorter --tail or a --length");
    auto plugin = loadPluginFromArgs(kRenderCommand, parsed, 0, exitCode);
    if (!plugin)
        return exitCode;
    const vsthost::HostOptions& options = plugin->options();
    // The frame count is rounded to the nearest frame.
    const int64_t totalFrames = std::llround(seconds * options.sampleRate);
    // The WAV gets one channel per plug-in output.
    const int32_t channels = plugin->effect()->numOutputs;
    if (channels < 1)
        return error("the plug-in has no audio outputs"), kExitFailure;
    size_t chunkSize;
    if (parsed.has("chunk") &&
        !applyChunkFile(*plugin, parsed.value("chunk"), parsed.has("program-chunk"), chunkSize, exitCode))
        return exitCode;
    // --set runs after the chunk, so a set value overrides what the chunk loaded.
    if (!applySetOptions(*plugin, parsed.all("set")))
        return kExitUsage;

    const std::string& outPath = parsed.positional[1];
    vsthost::WavWriter writer;
    std::string message;
    // The WAV header takes a whole rate, so the sample rate is rounded to the nearest integer.
    if (!writer.open(outPath, channels, static_cast<int>(std::lround(options.sampleRate)), format, message))
        return error(message), kExitFailure;
    // --progress forces the line on, even with --quiet. Otherwise the line shows only when
    // standard error is a terminal and --quiet is absent.
    ProgressLine progressLine(parsed.has("progress") || (!parsed.has("quiet") && ::isatty(STDERR_FILENO)),
                              options.sampleRate);
    vsthost::BlockRenderer renderer(*plugin);
    // Each block goes to writer.write. The writer and the final error share message, so a failed
    // write's text is what gets printed. The callback ignores its channel-count argument because
    // the writer was opened with channels.
    bool ok = renderer.render(
        sequence, totalFrames,
        [&](const float* const* data, int32_t, int32_t frames)
        { return writer.write(data, frames, message); },
        [&](int64_t done, int64_t total) { progressLine.update(done, total); });
    // The plug-in is closed whether or not the render succeeded. Only after that are the render
    // and the commit results checked.
    plugin->close();
    // When the render fails, commit is skipped by the short-circuit and message still holds the
    // render's error.
    if (!ok || !writer.commit(message))
        return error(message), kExitFailure;

    if (!parsed.has("quiet"))
    {
        float peak = writer.peak();
        printField("Rendered",
                   formatValue(seconds) + " s (" + std::to_string(totalFrames) + " frames) at " +
                       formatValue(options.sampleRate, 0) + " Hz in blocks of " +
                       std::to_string(options.blockSize),
                   stdout);
        printField("Events", std::to_string(renderer.eventsSent()) + " MIDI events", stdout);
        // The peak is shown in dBFS: 0.5 gives 20 × log10(0.5) ≈ -6.0 dBFS. A zero peak prints
        // "silence" instead of taking log10(0).
        printField("Peak", peak > 0.0f ? formatValue(20.0 * std::log10(peak), 1) + " dBFS" : "silence",
                   stdout);
        printField("Wrote",
                   outPath + " (" + std::to_string(channels) + " channels, " +
                       vsthost::wavFormatName(format) + ")",
                   stdout);
    }
    return kExitOk;
}
} // namespace

// This check keeps the "86400 s" in the help text, and maxSecondsText's comment, in step with the
// constant.
static_assert(vsthost::kMaxRenderSeconds == 86400.0, "the option help below names the longest render");

const Command kRenderCommand = {
    "render", "render PLUGIN.so OUT.wav [OPTIONS]",
    "Play MIDI into the plug-in and write its outputs to a WAV file.",
    "Events (times in seconds, lists separated by commas; may be repeated):\n"
    "  --midi FILE.mid        events of a standard MIDI file\n"
    "  --notes LIST           KEY:START:END[:VELOCITY], KEY 0..127 or a name (C4 = 60, F#3, Bb2),\n"
    "                         velocity 1..127 (default 100); e.g. \"60:0:1:100,E4:0.5:1.5\"\n"
    "  --cc LIST              CONTROLLER:TIME:VALUE, both 0..127; e.g. \"1:0:64,64:2:0\"\n"
    "  --bend LIST            TIME:AMOUNT, AMOUNT -1..1 of the bend range; e.g. \"0.5:1,1:0\"\n"
    "  --program LIST         TIME:PROGRAM, program change 0..127\n"
    "  --pressure LIST        TIME:PRESSURE, channel aftertouch 0..127\n"
    "  --channel N            MIDI channel 1..16 of the lists (default 1)\n"
    "Rendering:\n"
    "  --rate HZ              sample rate (default 44100)\n"
    "  --block FRAMES         frames per block (default 512)\n"
    "  --tail SECONDS         time rendered after the last event (default 1)\n"
    "  --length SECONDS       render exactly this long instead\n"
    "                         (a render, events and tail or --length, lasts at most 86400 s)\n"
    "  --format float|16|24   WAV sample format (default float)\n"
    "  --chunk FILE           load a state chunk first (--program-chunk for a program chunk)\n"
    "  --set ID=VALUE         set a parameter (index or name, 0..1) before playing; may be repeated\n"
    "  --progress             show the progress line even when standard error is not a terminal\n"
    "  --quiet                no progress line and no summary\n"
    "  --host-version N       version the host reports (default 2400)\n",
    run};

} // namespace cli
