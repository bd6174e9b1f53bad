// The tavo-host command line: every wrong use ends with a clear message and a non-zero exit.
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

TEST(CommandLine, MistakesAndFailuresAreReported)
{
    const std::string dir = hosttest::makeTempDir();
    const std::string textFile = dir + "/text.so";
    std::ofstream(textFile) << "not a library\n";
    const std::string wav = dir + "/out.wav";
    // Broken MIDI files: a chunk cut short, lengths far beyond the file, a time of five bytes.
    const std::string header = hosttest::midiHeader(0, 1, 96);
    const std::string note = std::string("\x00\x90\x3c\x64", 4);
    const struct
    {
        const char* name;
        std::string bytes;
    } midiFiles[] = {
        {"truncated.mid", header + hosttest::midiTrack(note).substr(0, 12)},
        {"huge-chunk.mid", header + "MTrk\xff\xff\xff\xf0" + note},
        {"huge-meta.mid", header + hosttest::midiTrack(std::string("\x00\xff\x03\xff\xff\xff\x7f", 7))},
        {"bad-time.mid", header + hosttest::midiTrack("\x80\x80\x80\x80\x01" + note)},
        {"no-header.mid", hosttest::midiTrack(note)},
    };
    for (const auto& file : midiFiles)
        ASSERT_TRUE(hosttest::writeBytes(dir + "/" + file.name, file.bytes));
    struct Case
    {
        std::vector<std::string> args;
        int exitCode;
        const char* inError;
    } cases[] = {
        {{}, 2, "usage: tavo-host COMMAND"},
        {{"frob"}, 2, "unknown command \"frob\""},
        {{"info"}, 2, "missing arguments"},
        {{"info", PROBE_OK, "extra"}, 2, "unexpected argument \"extra\""},
        {{"info", PROBE_OK, "--bogus"}, 2, "unknown option --bogus"},
        {{"info", "/nonexistent/x.so"}, 1, "no such file"},
        {{"info", textFile}, 1, "not a loadable shared library"},
        {{"info", PROBE_NO_ENTRY}, 1, "no VST 2.4 entry point"},
        {{"info", PROBE_NO_INSTANCE}, 1, "returned no instance"},
        {{"info", PROBE_BAD_MAGIC}, 1, "bad magic"},
        {{"info", PROBE_OK, "--host-version", "0"}, 1, "returned no instance"},
        {{"info", PROBE_OK, "--rate", "12abc"}, 2, "--rate must be"},
        {{"set", PROBE_OK, "0"}, 2, "missing arguments"},
        {{"set", PROBE_OK, "0", "0.5", "1"}, 2, "every parameter ID needs a VALUE"},
        {{"set", PROBE_OK, "2", "0.5"}, 2, "outside 0..1"},
        {{"set", PROBE_OK, "Volume", "0.5"}, 2, "no parameter named \"Volume\""},
        {{"set", PROBE_OK, "0", "1.5"}, 2, "must be a number 0..1"},
        {{"set", PROBE_OK, "0", "nan"}, 2, "must be a number 0..1"},
        {{"chunk", "frob", PROBE_OK, "x"}, 2, "unknown action \"frob\""},
        {{"chunk", "save", PROBE_OK, dir + "/c"}, 1, "does not keep its state as a chunk"},
        {{"render", PROBE_OK, wav}, 2, "nothing to play"},
        {{"render", PROBE_OK, wav, "--notes", "60:1:0"}, 2, "--notes: bad item \"60:1:0\""},
        {{"render", PROBE_OK, wav, "--length", "1", "--format", "8"}, 2, "--format must be"},
        {{"render", PROBE_OK, wav, "--length", "1", "--channel", "17"}, 2, "--channel must be 1..16"},
        {{"render", PROBE_OK, wav, "--midi", textFile}, 1, "not a readable standard MIDI file"},
        {{"render", PROBE_OK, wav, "--midi", dir + "/truncated.mid"},
         1,
         "claims 8 bytes but the file has 4 left"},
        {{"render", PROBE_OK, wav, "--midi", dir + "/huge-chunk.mid"}, 1, "claims 4294967280 bytes"},
        {{"render", PROBE_OK, wav, "--midi", dir + "/huge-meta.mid"}, 1, "claims 268435455 bytes"},
        {{"render", PROBE_OK, wav, "--midi", dir + "/bad-time.mid"}, 1, "longer than four bytes"},
        {{"render", PROBE_OK, wav, "--midi", dir + "/no-header.mid"}, 1, "no MIDI file header"},
        {{"render", PROBE_OK, wav, "--length", "1", "--set", "0=2"}, 2, "must be a number 0..1"},
        {{"render", PROBE_OK, dir + "/missing/out.wav", "--length", "1"},
         1,
         "cannot create a temporary file"},
    };
    for (const Case& c : cases)
    {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        hosttest::ToolResult result = hosttest::runTool(TAVO_HOST_EXE, c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find(c.inError), std::string::npos) << result.err;
    }
    // No failed render leaves a file, whole or partial, behind.
    EXPECT_EQ(hosttest::filesIn(dir),
              (std::vector<std::string>{"bad-time.mid", "huge-chunk.mid", "huge-meta.mid", "no-header.mid",
                                        "text.so", "truncated.mid"}));
}

// What a command reads and how long a render lasts are bounded: a chunk file by 64 MiB, a MIDI
// file by 16 MiB, both read as streams so a device without end is refused too; a render, whether
// set by --length or by the last event and the tail, by a day (86400 s), and no event of a MIDI
// file may come later, as no time in a list may.
TEST(CommandLine, InputsAndRendersPastTheirLimitsAreRefused)
{
    const std::string dir = hosttest::makeTempDir();
    const std::string wav = dir + "/out.wav";
    const uint64_t chunkLimit = 64u << 20;
    ASSERT_TRUE(hosttest::makeSparseFile(dir + "/over.chunk", chunkLimit + 1));
    ASSERT_TRUE(hosttest::makeSparseFile(dir + "/limit.chunk", chunkLimit));
    // 480 ticks a quarter at 120 bpm: 960 ticks a second. Two of the longest delta times end the
    // note at 2 * 0x0FFFFFFF / 960 = 559240.5 s; 82944000 ticks end it at exactly 86400 s.
    const std::string header = hosttest::midiHeader(0, 1, 480);
    const std::string longFile = header + hosttest::midiTrack(hosttest::midiEvent(0x0FFFFFFF, 0x90, 60, 100) +
                                                              hosttest::midiEvent(0x0FFFFFFF, 0x80, 60, 0));
    ASSERT_EQ(longFile.size(), 40u);
    ASSERT_TRUE(hosttest::writeBytes(dir + "/long.mid", longFile));
    ASSERT_TRUE(hosttest::writeBytes(
        dir + "/day.mid", header + hosttest::midiTrack(hosttest::midiEvent(0, 0x90, 60, 100) +
                                                       hosttest::midiEvent(82944000, 0x80, 60, 0))));
    const std::string tooLong = " s, longer than a render may (86400 s)";
    struct Case
    {
        std::vector<std::string> args;
        int exitCode;
        std::string inError;
    } cases[] = {
        {{"--length", "1", "--chunk", "/dev/zero"},
         2,
         "/dev/zero: larger than 64 MiB, more than the host takes as a chunk file"},
        {{"--length", "1", "--chunk", dir + "/over.chunk", "--program-chunk"},
         2,
         dir + "/over.chunk: larger than 64 MiB"},
        // A file of exactly the limit is read whole and handed over (the probe keeps no chunks).
        {{"--length", "1", "--chunk", dir + "/limit.chunk"},
         1,
         dir + "/limit.chunk: the plug-in refused the chunk"},
        {{"--midi", "/dev/zero"}, 1, "/dev/zero: not a readable standard MIDI file: larger than 16 MiB"},
        {{"--midi", dir + "/long.mid"}, 2, dir + "/long.mid: its events last 559240.5" + tooLong},
        {{"--midi", dir + "/long.mid", "--length", "10"},
         2,
         dir + "/long.mid: its events last 559240.5" + tooLong},
        {{"--midi", dir + "/day.mid"}, 2, "the events last 86400.0 s and the tail 1.0" + tooLong},
        {{"--notes", "60:0:1", "--tail", "86400"}, 2, "the events last 1.0 s and the tail 86400.0" + tooLong},
        {{"--notes", "60:0:1", "--tail", "86401"}, 2, "--tail must be seconds, 0..86400"},
        {{"--length", "86401"}, 2, "--length must be seconds, 0..86400"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> args = {"render", PROBE_OK, wav};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string line;
        for (const std::string& a : args)
            line += a + " ";
        SCOPED_TRACE(line);
        hosttest::ToolResult result = hosttest::runTool(TAVO_HOST_EXE, args);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find(c.inError), std::string::npos) << result.err;
    }
    EXPECT_EQ(hosttest::filesIn(dir),
              (std::vector<std::string>{"day.mid", "limit.chunk", "long.mid", "over.chunk"}));

    // A file whose events end at the limit plays when the render stops in time.
    hosttest::ToolResult cut = hosttest::runTool(
        TAVO_HOST_EXE, {"render", PROBE_OK, wav, "--midi", dir + "/day.mid", "--length", "0.5"});
    EXPECT_EQ(cut.exitCode, 0) << cut.err;
    hosttest::Audio audio;
    ASSERT_TRUE(hosttest::readAudio(wav, audio));
    EXPECT_EQ(audio.frames(), 22050u);
}

TEST(CommandLine, HelpAndSetAnswerOnStandardOutput)
{
    for (const char* command : {"info", "set", "chunk", "render"})
    {
        SCOPED_TRACE(command);
        hosttest::ToolResult result = hosttest::runTool(TAVO_HOST_EXE, {command, "--help"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out.rfind(std::string("usage: tavo-host ") + command, 0), 0u) << result.out;
    }
    hosttest::ToolResult set = hosttest::runTool(TAVO_HOST_EXE, {"set", PROBE_OK, "gain", "0.5", "1", "1"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.out, "#  name  before           after\n"
                       "0  Gain  0.000 (-6.0 dB)  0.500 (-6.0 dB)\n"
                       "1  Mode  0.000 (on)       1.000 (on)\n");
}

} // namespace
