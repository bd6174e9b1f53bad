// Our host against a plug-in built by others: Debian's amsynth, rendered through tavo-host.
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>

namespace
{
const char* const kAmsynth = "/usr/lib/vst/amsynth_vst.so";

double keyHz(int key)
{
    return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

class AmsynthRender : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        struct stat st;
        if (::stat(kAmsynth, &st) != 0)
            GTEST_SKIP() << kAmsynth << " is not installed (package amsynth)";
        m_dir = hosttest::makeTempDir();
        ASSERT_FALSE(m_dir.empty());
        // amsynth keeps its settings under the home folder; give it one of its own.
        ::setenv("HOME", m_dir.c_str(), 1);
        ::setenv("XDG_DATA_HOME", m_dir.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
        // amsynth 1.13 leaks a little per parameter; in the sanitizer build that is its fault,
        // not the host's, so leak checking is off for tavo-host here (other checks stay on).
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    }

    hosttest::ToolResult render(std::vector<std::string> args, hosttest::Audio& audio)
    {
        std::string wav = m_dir + "/out.wav";
        args.insert(args.begin(), {"render", kAmsynth, wav});
        hosttest::ToolResult result = hosttest::runTool(TAVO_HOST_EXE, args);
        if (result.exitCode == 0)
        {
            EXPECT_TRUE(hosttest::readAudio(wav, audio));
        }
        return result;
    }

    std::string m_dir;
};

// Two notes in turn, each measured over a steady stretch in its middle; the gap between them
// must be quiet (amsynth's default patch releases in half a millisecond), which shows that the
// note-off arrived. A semitone is 6 %, so 1.5 % finds a wrong key or octave for sure.
TEST_F(AmsynthRender, NotesFromTheCommandLineSoundAtTheirPitch)
{
    struct Case
    {
        const char* block;
        const char* rate;
    } cases[] = {{"512", "44100"}, {"64", "48000"}, {"1000", "44100"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("block ") + c.block + ", rate " + c.rate);
        hosttest::Audio audio;
        hosttest::ToolResult result = render({"--notes", "A3:0:1,64:1.2:2.2:90", "--block", c.block, "--rate",
                                              c.rate, "--tail", "0.3", "--format", "24"},
                                             audio);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        ASSERT_EQ(audio.channels, 2);
        const int rate = audio.rate;
        EXPECT_EQ(rate, std::atoi(c.rate));
        EXPECT_EQ(audio.frames(), static_cast<size_t>(std::lround(2.5 * rate)));
        std::vector<float> mono = audio.mono();
        const size_t window = static_cast<size_t>(rate / 10);
        EXPECT_NEAR(hosttest::fundamental(mono, rate, static_cast<size_t>(0.4 * rate), window), keyHz(57),
                    keyHz(57) * 0.015);
        EXPECT_NEAR(hosttest::fundamental(mono, rate, static_cast<size_t>(1.6 * rate), window), keyHz(64),
                    keyHz(64) * 0.015);
        EXPECT_GT(hosttest::rms(mono, static_cast<size_t>(0.4 * rate), window), 0.01);
        EXPECT_LT(hosttest::rms(mono, static_cast<size_t>(1.05 * rate), static_cast<size_t>(0.1 * rate)),
                  1e-3);
        EXPECT_LT(hosttest::rms(mono, static_cast<size_t>(2.3 * rate), static_cast<size_t>(0.1 * rate)),
                  1e-3);
    }
}

// A standard MIDI file: tempo map and ticks must come out as seconds.
TEST_F(AmsynthRender, StandardMidiFileIsPlayedInTime)
{
    std::string midi = m_dir + "/tune.mid";
    // 96 ticks per quarter note at the default 120 bpm: a quarter note is 0.5 s. Key 69 from
    // beat 1 to beat 3, key 76 from 4 to 6.
    const std::string events = hosttest::midiEvent(96, 0x90, 69, 100) +
                               hosttest::midiEvent(192, 0x80, 69, 0) +
                               hosttest::midiEvent(96, 0x90, 76, 100) + hosttest::midiEvent(192, 0x80, 76, 0);
    ASSERT_TRUE(hosttest::writeBytes(midi, hosttest::midiHeader(0, 1, 96) + hosttest::midiTrack(events)));
    hosttest::Audio audio;
    hosttest::ToolResult result = render({"--midi", midi, "--tail", "0.5"}, audio);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("4 MIDI events"), std::string::npos) << result.out;
    const int rate = audio.rate;
    std::vector<float> mono = audio.mono();
    const size_t window = static_cast<size_t>(rate / 10);
    EXPECT_LT(hosttest::rms(mono, 0, static_cast<size_t>(0.45 * rate)), 1e-4)
        << "sound before the first note";
    EXPECT_NEAR(hosttest::fundamental(mono, rate, static_cast<size_t>(0.9 * rate), window), 440.0,
                440.0 * 0.015);
    EXPECT_LT(hosttest::rms(mono, static_cast<size_t>(1.6 * rate), window), 1e-3) << "note 69 did not end";
    EXPECT_NEAR(hosttest::fundamental(mono, rate, static_cast<size_t>(2.4 * rate), window), keyHz(76),
                keyHz(76) * 0.015);
}

TEST_F(AmsynthRender, InfoShowsIdentityAndParameters)
{
    hosttest::ToolResult result = hosttest::runTool(TAVO_HOST_EXE, {"info", kAmsynth});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("Unique id       'amsy' (0x616d7379)"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Category        synth (2)"), std::string::npos);
    EXPECT_NE(result.out.find("can-replacing"), std::string::npos);
    EXPECT_NE(result.out.find("filter_cutoff"), std::string::npos);
}

} // namespace
