// The host library against small probe plug-ins: loading and its failures, the host
// callback's answers and records, and where the audio loop puts each MIDI event.
#include "BlockRenderer.h"
#include "VstPlugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace vsthost;

namespace
{

// Loads the plug-in with the given options. A failed load is recorded as a non-fatal failure that
// shows the loader's message. Whatever load returned, possibly null, is still handed back, which
// is why every caller asserts on the pointer before using it.
std::unique_ptr<PluginInstance> loadProbe(const char* path, HostOptions options = HostOptions())
{
    LoadError error;
    std::string message;
    auto plugin = PluginInstance::load(path, options, error, message);
    EXPECT_EQ(error, LoadError::None) << message;
    return plugin;
}

// Each row must fail in three ways at once: load returns null, the error code matches, and the
// message contains the row's fragment. Checking all three catches a failure that is reported under
// the wrong code.
TEST(PluginLoading, FailuresAreNamed)
{
    const std::string textFile = ::testing::TempDir() + "/not-a-library.so";
    // The temporary stream is flushed and closed at the end of this statement, so the file exists
    // and holds text before the first load tries it.
    std::ofstream(textFile) << "just text\n";
    HostOptions oldHost;
    // The probe's entry point asks audioMasterVersion and returns null on 0, so a host reporting
    // version 0 makes even the working probe give NoInstance.
    oldHost.hostVersion = 0;
    struct Case
    {
        std::string path;
        HostOptions options;
        LoadError expected;
        const char* inMessage;
    } cases[] = {
        {"/nonexistent/plugin.so", HostOptions(), LoadError::FileMissing, "no such file"},
        {textFile, HostOptions(), LoadError::NotSharedLibrary, "not a loadable shared library"},
        {PROBE_NO_ENTRY, HostOptions(), LoadError::NoEntryPoint, "no VST 2.4 entry point"},
        {PROBE_NO_INSTANCE, HostOptions(), LoadError::NoInstance, "returned no instance"},
        {PROBE_BAD_MAGIC, HostOptions(), LoadError::BadMagic, "bad magic (0x4e6f7065"},
        {PROBE_OK, oldHost, LoadError::NoInstance, "returned no instance"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The error is reset to None for each row, so a load that fails without setting the error
        // shows up as a mismatch.
        LoadError error = LoadError::None;
        std::string message;
        EXPECT_EQ(PluginInstance::load(c.path, c.options, error, message), nullptr);
        EXPECT_EQ(error, c.expected) << loadErrorText(error);
        // The bad-magic row only checks that the message starts printing the magic in hex; the
        // text after that fragment is not pinned.
        EXPECT_NE(message.find(c.inMessage), std::string::npos) << message;
    }
}

TEST(PluginLoading, EntryPointNamedMainIsFound)
{
    LoadError error;
    std::string message;
    // The library is opened on its own here so that entryName can report which exported symbol was
    // used as the entry point.
    auto library = PluginLibrary::open(PROBE_ENTRY_MAIN, error, message);
    ASSERT_NE(library, nullptr) << message;
    EXPECT_EQ(library->entryName(), "main");
    auto plugin = PluginInstance::create(library, HostOptions(), error, message);
    ASSERT_NE(plugin, nullptr) << message;
    // The probe builds its uniqueID with vstFourCC('P','r','b','e'), and fourCharText turns it
    // back into the same four characters.
    EXPECT_EQ(fourCharText(plugin->effect()->uniqueID), "Prbe");
}

TEST(PluginLoading, InstancesOfOneLibraryLiveSideBySide)
{
    LoadError error;
    std::string message;
    auto library = PluginLibrary::open(PROBE_OK, error, message);
    ASSERT_NE(library, nullptr) << message;
    auto a = PluginInstance::create(library, HostOptions(), error, message);
    auto b = PluginInstance::create(library, HostOptions(), error, message);
    // After the test drops its handle, the setParameter calls below still run code inside the
    // library, so this only passes if each instance holds its own reference.
    library.reset(); // the instances keep the library loaded
    ASSERT_TRUE(a && b);
    // Different values in the two instances prove each one has its own state rather than sharing
    // it.
    a->setParameter(0, 0.25f);
    b->setParameter(0, 0.75f);
    EXPECT_EQ(a->getParameter(0), 0.25f);
    EXPECT_EQ(b->getParameter(0), 0.75f);
}

TEST(HostCallback, RecordsWhatThePluginReports)
{
    auto plugin = loadProbe(PROBE_OK);
    ASSERT_NE(plugin, nullptr);
    // resume sends effMainsChanged with a nonzero value. The probe answers by calling
    // audioMasterWantMidi with value 1, which fills wantMidi.
    plugin->resume(); // the probe asks for MIDI when resumed
    // On effEditIdle the probe calls BeginEdit(1), Automate(1, 0.25), EndEdit(1) and
    // SizeWindow(640, 480) in that order. Each expectation below matches one of these calls.
    plugin->dispatch(effEditIdle);
    HostRecord record = plugin->record();
    EXPECT_EQ(record.wantMidi, 1);
    ASSERT_EQ(record.automations.size(), 1u);
    EXPECT_EQ(record.automations[0].index, 1);
    EXPECT_EQ(record.automations[0].value, 0.25f);
    EXPECT_EQ(record.beginEdits, std::vector<int32_t>{1});
    EXPECT_EQ(record.endEdits, std::vector<int32_t>{1});
    ASSERT_EQ(record.windowSizes.size(), 1u);
    EXPECT_EQ(record.windowSizes[0], std::make_pair(640, 480));
}

TEST(HostCallback, AnswersLikeAHost)
{
    HostOptions options;
    options.sampleRate = 48000.0;
    options.blockSize = 256;
    auto plugin = loadProbe(PROBE_OK, options);
    ASSERT_NE(plugin, nullptr);
    AEffect* effect = plugin->effect();
    // Asked exactly as the plug-in asks: through the callback it was given, with its record.
    audioMasterCallback master = PluginInstance::callback();
    char text[kVstMaxVendorStrLen + 8];
    // Filling the buffer with 'x' means EXPECT_STREQ only passes if the host writes a terminator
    // after its vendor text.
    std::memset(text, 'x', sizeof text);
    struct Ask
    {
        int32_t opcode;
        const char* what;
        intptr_t expected;
    } asks[] = {{audioMasterVersion, nullptr, 2400},       {audioMasterGetSampleRate, nullptr, 48000},
                {audioMasterGetBlockSize, nullptr, 256},   {audioMasterGetCurrentProcessLevel, nullptr, 1},
                {audioMasterCanDo, "sendVstMidiEvent", 1}, {audioMasterCanDo, "sizeWindow", 1},
                {audioMasterCanDo, "somethingNew", 0}};
    for (const Ask& a : asks)
    {
        SCOPED_TRACE(a.opcode);
        // The const_cast is needed because the callback takes void*. Rows whose what is null pass
        // a null pointer, as a plug-in does for plain queries.
        EXPECT_EQ(master(effect, a.opcode, 0, 0, const_cast<char*>(a.what), 0.0f), a.expected);
    }
    EXPECT_EQ(master(effect, audioMasterGetVendorString, 0, 0, text, 0.0f), 1);
    EXPECT_STREQ(text, "Tavo");
    // audioMasterGetTime returns the address of the host's time record as an integer. Its
    // sampleRate must follow the options, and its tempo must be marked valid.
    auto* time =
        reinterpret_cast<const VstTimeInfo*>(master(effect, audioMasterGetTime, 0, 0, nullptr, 0.0f));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->sampleRate, 48000.0);
    EXPECT_TRUE(time->flags & kVstTempoValid);
}

// Each note-on must come out at its exact frame whatever the block size, including events on
// block boundaries and several in one block. The probe reads the list during processReplacing.
TEST(BlockRendering, EventsLandOnTheirExactFrame)
{
    const double rate = 44100.0;
    // The frames sit on and around the edges of 64- and 512-frame blocks, near 1000, and at 4095
    // and 4096, so some events fall on a block's first or last frame.
    const int64_t noteFrames[] = {0, 1, 63, 64, 65, 511, 512, 513, 1000, 1001, 1002, 4095, 4096};
    MidiSequence sequence;
    for (size_t i = 0; i < sizeof noteFrames / sizeof noteFrames[0]; ++i)
    {
        // Added out of order: the renderer sorts.
        int64_t frame = noteFrames[sizeof noteFrames / sizeof noteFrames[0] - 1 - i];
        // Each note-on time is frame / 44100 seconds, and its key is 20 + frame % 100, for example
        // frame 513 gives key 33. The note-off at the same time is counted as sent but leaves no
        // mark, because the probe only marks status 0x90 with nonzero velocity.
        sequence.add(static_cast<double>(frame) / rate, 0x90, 0, static_cast<uint8_t>(20 + frame % 100), 100);
        sequence.add(static_cast<double>(frame) / rate, 0x80, 0, 1, 0);
    }
    // Block size 1 gives every event its own block, 7 divides none of the edges, and 8192 is
    // larger than the whole 5000-frame render.
    for (int32_t block : {1, 7, 64, 512, 1000, 8192})
    {
        SCOPED_TRACE(block);
        HostOptions options;
        options.blockSize = block;
        // A fresh instance per block size restarts the probe's last-sample-position check, so the
        // first block is not compared with the previous run.
        auto plugin = loadProbe(PROBE_OK, options);
        ASSERT_NE(plugin, nullptr);
        std::vector<float> marks, keys;
        BlockRenderer renderer(*plugin);
        ASSERT_TRUE(renderer.render(sequence, 5000,
                                    [&](const float* const* ch, int32_t channels, int32_t frames)
                                    {
                                        EXPECT_EQ(channels, 2);
                                        // No block is larger than the configured size, and the
                                        // last one may be shorter.
                                        EXPECT_LE(frames, block);
                                        marks.insert(marks.end(), ch[0], ch[0] + frames);
                                        keys.insert(keys.end(), ch[1], ch[1] + frames);
                                        return true;
                                    }));
        ASSERT_EQ(marks.size(), 5000u);
        // 26 is 13 note-ons plus 13 note-offs, all before frame 5000.
        EXPECT_EQ(renderer.eventsSent(), 26);
        std::vector<int64_t> found;
        for (size_t f = 0; f < marks.size(); ++f)
        {
            // The probe writes -1 at a block's frame 0 when the host's samplePos did not move
            // forward since the previous block.
            EXPECT_GE(marks[f], 0.0f) << "the transport did not advance before frame " << f;
            if (marks[f] > 0.0f)
            {
                found.push_back(static_cast<int64_t>(f));
                // Multiplying back by 127 recovers the key, which must equal 20 + f % 100 because
                // the key was built from the same frame.
                EXPECT_FLOAT_EQ(keys[f] * 127.0f, static_cast<float>(20 + f % 100));
            }
        }
        EXPECT_EQ(found, std::vector<int64_t>(std::begin(noteFrames), std::end(noteFrames)));
    }
}

TEST(BlockRendering, EventsAtOrPastTheEndAreNotSent)
{
    auto plugin = loadProbe(PROBE_OK);
    ASSERT_NE(plugin, nullptr);
    MidiSequence sequence;
    // 99/44100 s is frame 99, the last of a 100-frame render; 100/44100 s is frame 100, one past
    // the end, so it is never sent.
    sequence.add(99.0 / 44100.0, 0x90, 0, 60, 100);
    sequence.add(100.0 / 44100.0, 0x90, 0, 61, 100);
    BlockRenderer renderer(*plugin);
    int64_t frames = 0;
    EXPECT_TRUE(renderer.render(sequence, 100,
                                [&](const float* const*, int32_t, int32_t n)
                                {
                                    frames += n;
                                    return true;
                                }));
    // The blocks handed to the sink add up to exactly the requested length.
    EXPECT_EQ(frames, 100);
    EXPECT_EQ(renderer.eventsSent(), 1);
}

TEST(BlockRendering, SinkCanStopTheRender)
{
    auto plugin = loadProbe(PROBE_OK);
    ASSERT_NE(plugin, nullptr);
    int blocks = 0;
    BlockRenderer renderer(*plugin);
    EXPECT_FALSE(renderer.render(MidiSequence(), 44100,
                                 [&](const float* const*, int32_t, int32_t) { return ++blocks < 3; }));
    EXPECT_EQ(blocks, 3);
}

TEST(Texts, FlagsCategoryAndFourCharacters)
{
    // The names come out in the library's fixed order, not the order of the bits in the argument.
    EXPECT_EQ(flagNames(effFlagsIsSynth | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsHasEditor),
              "has-editor, can-replacing, program-chunks, synth");
    EXPECT_EQ(flagNames(0), "none");
    // Unknown bits are listed as "other" followed by their hex value; zero gives "none".
    EXPECT_EQ(flagNames(1 << 20), "other 0x100000");
    EXPECT_EQ(categoryName(kPlugCategSynth), "synth");
    EXPECT_EQ(categoryName(-3), "invalid (-3)");
    EXPECT_EQ(fourCharText(vstFourCC('T', 'A', 'v', 'o')), "TAvo");
    // Bytes that are not printable show as '?', so the result keeps exactly four characters.
    EXPECT_EQ(fourCharText(0x41000142), "A??B");
}

} // namespace
