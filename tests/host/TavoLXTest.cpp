// TavoLX.so as a host sees it: loaded through the host library in this process, and driven
// through the tavo-host command.
#include "BlockRenderer.h"
#include "HostTestSupport.h"
#include "VstPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <regex>
#include <sstream>

using namespace vsthost;

namespace
{

// Several tests depend on this count: the numParams check, every per-parameter loop and the 48
// lines of the info table. The ids 40 and 46 used below must also stay inside it.
const int32_t kExpectedParameters = 47; // what a host must see

// The plug-in keeps user folders and preferences under these; each run gets its own.
class IsolatedHome : public ::testing::Environment
{
  public:
    // Runs once before any test and overwrites each variable (third argument 1), so the plug-in's
    // folders and preferences land in a new temporary folder that is removed at exit.
    void SetUp() override
    {
        std::string dir = hosttest::makeTempDir();
        ASSERT_FALSE(dir.empty());
        ::setenv("HOME", dir.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    }
};
// googletest takes ownership of the environment. The pointer is kept only so that registration
// happens during static initialisation, before any test runs.
const auto* const kHome = ::testing::AddGlobalTestEnvironment(new IsolatedHome);

// A failed load is only an expectation failure here and returns null, so every caller asserts on
// the result. A loaded instance is opened before it is returned.
std::unique_ptr<PluginInstance> loadTavo(HostOptions options = HostOptions())
{
    LoadError error;
    std::string message;
    auto plugin = PluginInstance::load(TAVOLX_SO, options, error, message);
    EXPECT_NE(plugin, nullptr) << message;
    if (plugin)
        plugin->open();
    return plugin;
}

// Every test of this fixture gets its own freshly loaded and opened instance.
class TavoLX : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_plugin = loadTavo();
        ASSERT_NE(m_plugin, nullptr);
    }
    std::unique_ptr<PluginInstance> m_plugin;
};

// With a host version of 0 the plug-in gives no instance, and the load reports NoInstance rather
// than some other error.
TEST(TavoLXLoading, OldHostGetsNoInstance)
{
    HostOptions oldHost;
    oldHost.hostVersion = 0;
    LoadError error;
    std::string message;
    EXPECT_EQ(PluginInstance::load(TAVOLX_SO, oldHost, error, message), nullptr);
    EXPECT_EQ(error, LoadError::NoInstance) << message;
}

// The unique id must equal the four characters 'TAvo' packed by vstFourCC. Each required flag is
// checked on its own, so a failure names the one that is missing.
TEST_F(TavoLX, Identity)
{
    const AEffect* e = m_plugin->effect();
    EXPECT_EQ(e->magic, kEffectMagic);
    EXPECT_EQ(e->numPrograms, 1);
    EXPECT_EQ(e->numParams, kExpectedParameters);
    EXPECT_EQ(e->numInputs, 0);
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_EQ(fourCharText(e->uniqueID), "TAvo");
    EXPECT_EQ(e->uniqueID, vstFourCC('T', 'A', 'v', 'o'));
    for (int32_t flag : {effFlagsIsSynth, effFlagsCanReplacing, effFlagsProgramChunks, effFlagsHasEditor})
        EXPECT_TRUE(e->flags & flag) << flagNames(flag) << " missing from " << flagNames(e->flags);
    EXPECT_NE(e->processReplacing, nullptr);
    EXPECT_EQ(m_plugin->category(), kPlugCategSynth) << categoryName(m_plugin->category());
    EXPECT_EQ(m_plugin->effectName(), "Tavo LX");
    EXPECT_EQ(m_plugin->productString(), "Tavo LX");
    EXPECT_FALSE(m_plugin->vendorString().empty());
    EXPECT_EQ(m_plugin->vendorVersion(), 1);
    EXPECT_EQ(m_plugin->dispatch(effGetNumMidiInputChannels), 1);
    EXPECT_EQ(m_plugin->dispatch(effGetNumMidiOutputChannels), 0);
}

// canDo answers 1 for supported and -1 for unsupported. Matching is exact, so the near-miss
// "receiveVstMidiEvents" and the empty string are refused.
TEST_F(TavoLX, CanDoAnswers)
{
    struct Case
    {
        const char* what;
        intptr_t answer;
    } cases[] = {{"receiveVstEvents", 1},
                 {"receiveVstMidiEvent", 1},
                 {"receiveVstTimeInfo", 1},
                 {"sendVstMidiEvent", -1},
                 {"sendVstEvents", -1},
                 {"offline", -1},
                 {"bypass", -1},
                 {"", -1},
                 {"receiveVstMidiEvents", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(m_plugin->canDo(c.what), c.answer) << "\"" << c.what << "\"";
}

// The pin record is filled with 0x7e so that any byte the plug-in writes shows. Indices 0 to 5 are
// answered with the label ZRM, and the first two are stereo as well as active. Index 6 is refused
// and must leave the record untouched.
TEST_F(TavoLX, OutputPins)
{
    for (int32_t index = 0; index <= 6; ++index)
    {
        SCOPED_TRACE(index);
        VstPinProperties pin;
        std::memset(&pin, 0x7e, sizeof pin);
        bool answered = m_plugin->outputProperties(index, pin);
        if (index == 6)
        {
            EXPECT_FALSE(answered);
            EXPECT_EQ(pin.label[0], 0x7e) << "written although refused";
            continue;
        }
        ASSERT_TRUE(answered);
        EXPECT_STREQ(pin.label, "ZRM");
        int32_t expected = index <= 1 ? (kVstPinIsActive | kVstPinIsStereo) : kVstPinIsActive;
        EXPECT_EQ(pin.flags, expected);
    }
}

// Each text must end inside the host's field: nothing may be written past it.
TEST_F(TavoLX, TextsStayInsideTheirFields)
{
    // field is the byte count the host provides for that opcode: the name, vendor and product
    // lengths plus one for the terminator, and the program and parameter constants as they stand.
    struct Case
    {
        const char* what;
        int32_t opcode;
        int32_t index;
        size_t field; // bytes the host provides, terminator included
    } cases[] = {{"effect name", effGetEffectName, 0, kVstMaxEffectNameLen + 1},
                 {"vendor", effGetVendorString, 0, kVstMaxVendorStrLen + 1},
                 {"product", effGetProductString, 0, kVstMaxProductStrLen + 1},
                 {"program name", effGetProgramName, 0, kVstMaxProgNameLen},
                 {"program name indexed", effGetProgramNameIndexed, 0, kVstMaxProgNameLen}};
    // Three cases are added per parameter, so there are 5 + 3 × 47 = 146 cases in all.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (int32_t i = 0; i < kExpectedParameters; ++i)
    {
        all.push_back({"parameter name", effGetParamName, i, kVstMaxProgNameLen});
        all.push_back({"parameter label", effGetParamLabel, i, kVstMaxProgNameLen});
        all.push_back({"parameter display", effGetParamDisplay, i, kVstMaxParamStrLen});
    }
    for (const Case& c : all)
    {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.index));
        // 256 bytes of 0x7e. A terminator must appear within the first field bytes, and every byte
        // from field onward must still be 0x7e.
        unsigned char buffer[256];
        std::memset(buffer, 0x7e, sizeof buffer);
        if (c.opcode == effGetProgramNameIndexed)
            m_plugin->dispatch(c.opcode, c.index, -1, buffer);
        else
            m_plugin->dispatch(c.opcode, c.index, 0, buffer);
        const void* end = std::memchr(buffer, 0, c.field);
        ASSERT_NE(end, nullptr) << "no terminator inside the field";
        // Stops at the first stray byte, so one overrun is reported once.
        for (size_t i = c.field; i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], 0x7e) << "byte " << i << " written past the field";
    }
}

// Each value set must read back within a few float ulps, so no parameter may round or clamp 0, 1,
// 0.5 or 0.37. Every parameter must also have a name.
TEST_F(TavoLX, EveryParameterKeepsWhatTheHostSets)
{
    for (int32_t id = 0; id < kExpectedParameters; ++id)
    {
        SCOPED_TRACE(m_plugin->parameterName(id));
        for (float value : {0.0f, 1.0f, 0.5f, 0.37f})
        {
            m_plugin->setParameter(id, value);
            EXPECT_FLOAT_EQ(m_plugin->getParameter(id), value);
        }
        EXPECT_FALSE(m_plugin->parameterName(id).empty());
    }
}

// The out-of-table ids 47, 1000 and -1 must be ignored by setParameter, leaving every real
// parameter's value as it was. The reads on these ids only have to stay inside the tables; their
// results are discarded.
TEST_F(TavoLX, IdsOutsideTheTableAreIgnored)
{
    std::vector<float> before;
    for (int32_t id = 0; id < kExpectedParameters; ++id)
        before.push_back(m_plugin->getParameter(id));
    for (int32_t id : {kExpectedParameters, 1000, -1})
    {
        SCOPED_TRACE(id);
        m_plugin->setParameter(id, 0.123f);
        // Reading them must not reach outside the tables either (checked by the sanitizer build).
        (void)m_plugin->getParameter(id);
        (void)m_plugin->parameterName(id);
        (void)m_plugin->parameterLabel(id);
        (void)m_plugin->parameterDisplay(id);
    }
    for (int32_t id = 0; id < kExpectedParameters; ++id)
        EXPECT_EQ(m_plugin->getParameter(id), before[static_cast<size_t>(id)]) << id;
}

TEST_F(TavoLX, ChunkRestoresAFreshInstance)
{
    // Each parameter gets (id × 37 mod 101) / 100, which lies in 0..1 and differs between ids
    // because 37 and 101 share no factor. For example, id 3 gives 111 mod 101 = 10, so 0.10. A
    // chunk that dropped or swapped values would therefore show.
    for (int32_t id = 0; id < kExpectedParameters; ++id)
        m_plugin->setParameter(id, static_cast<float>((id * 37) % 101) / 100.0f);
    std::vector<uint8_t> chunk = m_plugin->getChunk();
    ASSERT_FALSE(chunk.empty());

    auto fresh = loadTavo();
    ASSERT_NE(fresh, nullptr);
    // setChunk answers 1 for the accepted chunk. After that, the program name and every value must
    // match the source instance within 1e-6.
    EXPECT_EQ(fresh->setChunk(chunk), 1);
    EXPECT_EQ(fresh->programName(), m_plugin->programName());
    for (int32_t id = 0; id < kExpectedParameters; ++id)
        EXPECT_NEAR(fresh->getParameter(id), m_plugin->getParameter(id), 1e-6) << m_plugin->parameterName(id);
}

// Create, play a note, close: a hundred times in one process, then the library itself is
// unloaded and loaded again a few times. The sanitizer build checks for leaks and bad frees.
TEST(TavoLXLifetime, ManyInstancesOneAfterAnother)
{
    LoadError error;
    std::string message;
    // One library handle serves a hundred instances. Each is created, opened, given two short
    // notes (0–5 ms and 2–10 ms), rendered and closed, and is destroyed at the end of its cycle.
    auto library = PluginLibrary::open(TAVOLX_SO, error, message);
    ASSERT_NE(library, nullptr) << message;
    MidiSequence notes;
    ASSERT_TRUE(notes.addNotes("60:0:0.005,64:0.002:0.01", 0, message)) << message;
    for (int cycle = 0; cycle < 100; ++cycle)
    {
        auto plugin = PluginInstance::create(library, HostOptions(), error, message);
        ASSERT_NE(plugin, nullptr) << "cycle " << cycle << ": " << message;
        plugin->open();
        BlockRenderer renderer(*plugin);
        bool finite = true;
        // The callback checks every sample of every channel it is handed for NaN or infinity.
        renderer.render(notes, 1024,
                        [&](const float* const* ch, int32_t channels, int32_t frames)
                        {
                            for (int32_t c = 0; c < channels; ++c)
                                for (int32_t i = 0; i < frames; ++i)
                                    finite = finite && std::isfinite(ch[c][i]);
                            return true;
                        });
        EXPECT_TRUE(finite) << "cycle " << cycle;
        // close is called before the instance goes out of scope at the end of the cycle.
        plugin->close();
    }
    // The test's library handle is dropped only after all its instances are gone. The following
    // loads go through loadTavo, which loads from the file path.
    library.reset();
    for (int cycle = 0; cycle < 5; ++cycle)
    {
        auto plugin = loadTavo();
        ASSERT_NE(plugin, nullptr);
        EXPECT_EQ(plugin->effectName(), "Tavo LX");
    }
}

// --- through the tavo-host command ---

TEST(TavoLXCommand, InfoPrintsIdentityAndTable)
{
    // The info command must exit with 0 and print each identity line with its exact padding.
    hosttest::ToolResult result = hosttest::runTool(TAVO_HOST_EXE, {"info", TAVOLX_SO});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* line :
         {"Name            Tavo LX\n", "Unique id       'TAvo' (0x5441766f)\n", "Category        synth (2)\n",
          "Inputs          0\n", "Outputs         2\n", "Programs        1\n", "Parameters      47\n"})
        EXPECT_NE(result.out.find(line), std::string::npos) << "missing: " << line << result.out;

    // A few rows of the table, as the plug-in answers them in this process.
    auto plugin = loadTavo();
    ASSERT_NE(plugin, nullptr);
    // The parameter table starts at the line beginning " #  name". Each line from there that ends
    // in a newline counts, one header plus one row per parameter, 48 in all.
    size_t table = result.out.find("\n #  name");
    ASSERT_NE(table, std::string::npos) << result.out;
    std::vector<std::string> lines;
    for (size_t pos = table + 1, end; (end = result.out.find('\n', pos)) != std::string::npos; pos = end + 1)
        lines.push_back(result.out.substr(pos, end - pos));
    ASSERT_EQ(lines.size(), 1u + kExpectedParameters);
    for (int32_t id : {0, 23, 46})
    {
        SCOPED_TRACE(id);
        const std::string& row = lines[static_cast<size_t>(id) + 1];
        char number[8];
        // Rows begin with the id right-aligned in two places and then two spaces, e.g. " 0  " and
        // "46  ".
        std::snprintf(number, sizeof number, "%2d  ", id);
        EXPECT_EQ(row.compare(0, std::strlen(number), number), 0) << row;
        // Each row must contain the name and display text that a freshly loaded instance in this
        // process gives.
        EXPECT_NE(row.find(plugin->parameterName(id)), std::string::npos) << row;
        EXPECT_NE(row.find(plugin->parameterDisplay(id)), std::string::npos) << row;
    }
}

TEST(TavoLXCommand, ChunkSaveThenLoadGivesTheSameState)
{
    std::string dir = hosttest::makeTempDir();
    std::string file = dir + "/state.chunk";
    hosttest::ToolResult saved = hosttest::runTool(
        TAVO_HOST_EXE, {"chunk", "save", TAVOLX_SO, file, "--set", "3=0.25", "--set", "40=0.75"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    hosttest::ToolResult loaded = hosttest::runTool(TAVO_HOST_EXE, {"chunk", "load", TAVOLX_SO, file});
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;

    // The loaded table equals the values of an instance given the same values by hand.
    auto plugin = loadTavo();
    ASSERT_NE(plugin, nullptr);
    plugin->setParameter(3, 0.25f);
    plugin->setParameter(40, 0.75f);
    EXPECT_NE(loaded.out.find("Program         " + plugin->programName() + "\n"), std::string::npos)
        << loaded.out;
    std::map<int, std::string> values; // id -> value column
    // Matches rows such as " 3  name   0.250": an optional space, the id, two spaces, the name
    // (shortest match), two or more spaces, then a d.ddd value followed by two spaces or the end
    // of the line.
    std::regex row(R"(^ ?(\d+)  .*?  +(\d\.\d{3})(  |$))");
    std::istringstream lines(loaded.out);
    for (std::string line; std::getline(lines, line);)
    {
        std::smatch m;
        if (std::regex_search(line, m, row))
            values[std::stoi(m[1])] = m[2];
    }
    // Exactly one matching row per parameter, so any other line that fitted the pattern would
    // break this count.
    ASSERT_EQ(values.size(), static_cast<size_t>(kExpectedParameters)) << loaded.out;
    for (int32_t id = 0; id < kExpectedParameters; ++id)
    {
        char expected[16];
        // The command prints three decimals, so the in-process value is formatted the same way and
        // compared as text.
        std::snprintf(expected, sizeof expected, "%.3f", plugin->getParameter(id));
        EXPECT_EQ(values[id], expected) << plugin->parameterName(id);
    }
}

// A chunk file past the limit (64 MiB) or an editor's events file past its own (16 MiB) is refused
// before anything is handed to the plug-in or saved, whether it is a file or a device without end.
TEST(TavoLXCommand, InputFilesPastTheirLimitsAreRefused)
{
    const std::string dir = hosttest::makeTempDir();
    const std::string over = dir + "/over.chunk";
    // (64 << 20) + 1 = 67108865 bytes, one past 64 MiB, made sparse so it takes no disk space.
    // /dev/zero never ends, so reading it must stop at the limit.
    ASSERT_TRUE(hosttest::makeSparseFile(over, (64u << 20) + 1));
    const std::string chunkLimit = ": larger than 64 MiB, more than the host takes as a chunk file";
    const std::string eventsLimit = ": larger than 16 MiB, more than the host takes as an events file";
    const struct
    {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"chunk", "load", TAVOLX_SO, "/dev/zero"}, "/dev/zero" + chunkLimit},
        {{"chunk", "load", TAVOLX_SO, over, "--program-chunk"}, over + chunkLimit},
        {{"chunk", "save", TAVOLX_SO, dir + "/saved.chunk", "--chunk", over}, over + chunkLimit},
        {{"editor", TAVOLX_SO, "--events", "/dev/zero", "--screenshot", dir + "/editor.png"},
         "/dev/zero" + eventsLimit},
    };
    // Each case must exit with code 2, name its limit on standard error and print nothing on
    // standard output.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        hosttest::ToolResult result = hosttest::runTool(TAVO_HOST_EXE, c.args);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
    // Nothing may have been written: neither saved.chunk nor editor.png exists, only the oversized
    // input.
    EXPECT_EQ(hosttest::filesIn(dir), std::vector<std::string>{"over.chunk"});
}

TEST(TavoLXCommand, RenderWritesTheOutputs)
{
    std::string dir = hosttest::makeTempDir();
    std::string wav = dir + "/notes.wav";
    // The last note ends at 0.75 s and the tail adds 0.25 s, so 1 s at 48000 Hz gives 48000 stereo
    // frames.
    hosttest::ToolResult result =
        hosttest::runTool(TAVO_HOST_EXE, {"render", TAVOLX_SO, wav, "--notes", "60:0:0.5,67:0.25:0.75:80",
                                          "--tail", "0.25", "--rate", "48000", "--format", "16"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    hosttest::Audio audio;
    ASSERT_TRUE(hosttest::readAudio(wav, audio));
    EXPECT_EQ(audio.rate, 48000);
    EXPECT_EQ(audio.channels, 2);
    EXPECT_EQ(audio.frames(), 48000u);
}

// The same notes from a MIDI file (with a tempo change and running status) and from the command
// line give the same audio, sample for sample. 128 ticks per quarter note make every time exact:
// a tick is 1/256 s at the starting 120 bpm and 1/512 s at 240 bpm from 1 s on.
TEST(TavoLXCommand, MidiFileAndNoteListRenderAlike)
{
    const std::string dir = hosttest::makeTempDir();
    const std::string midi = dir + "/phrase.mid";
    // The last item's braces make two characters, 64 and 0, not 64 zero bytes. Under the running
    // note-off status they are key 64 with velocity 0, 256 ticks (0.5 s at 240 bpm) after 1.5 s.
    const std::string events = hosttest::midiEvent(128, 0x90, 60, 100) +         // 0.5 s
                               hosttest::midiTempo(128, 250000) +                // 1 s: 240 bpm
                               hosttest::midiEvent(0, 0x90, 64, 90) +            // 1 s
                               hosttest::midiEvent(256, 0x80, 60, 0) +           // 1.5 s
                               hosttest::midiQuantity(256) + std::string{64, 0}; // 2 s, running status
    ASSERT_TRUE(hosttest::writeBytes(midi, hosttest::midiHeader(0, 1, 128) + hosttest::midiTrack(events)));
    hosttest::Audio fromFile, fromList;
    // Both runs write the same out.wav, and each is read back before the next run overwrites it.
    for (auto [source, audio] :
         {std::pair<std::vector<std::string>, hosttest::Audio*>{{"--midi", midi}, &fromFile},
          {{"--notes", "60:0.5:1.5:100,64:1:2:90"}, &fromList}})
    {
        std::vector<std::string> args = {"render", TAVOLX_SO, dir + "/out.wav", "--tail", "0.5", "--quiet"};
        args.insert(args.end(), source.begin(), source.end());
        hosttest::ToolResult result = hosttest::runTool(TAVO_HOST_EXE, args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        ASSERT_TRUE(hosttest::readAudio(dir + "/out.wav", *audio));
    }
    // The last event at 2 s plus the 0.5 s tail gives 2.5 s of frames, at whatever rate the file
    // records.
    EXPECT_EQ(fromFile.frames(), static_cast<size_t>(2.5 * fromFile.rate));
    // The audio must not be silent, so the equality below compares real sound.
    EXPECT_GT(hosttest::rms(fromFile.samples, 0, fromFile.samples.size()), 0.001);
    // The two float vectors must be exactly equal, length included.
    EXPECT_TRUE(fromFile.samples == fromList.samples);
}

} // namespace
