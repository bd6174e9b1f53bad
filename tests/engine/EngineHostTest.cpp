// The built plug-in played end to end by the tavo-host command, as a user renders it: the pitch of
// A4, MasterP, and the demo phrase measured like a musician would (level, clipping, DC, clicks).
#include "EngineHarness.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
struct Rendered
{
    bool ok = false;
    double rate = 0.0;
    Stereo audio;
};

/** Runs `tavo-host render` on the built plug-in with `options` and reads the WAV back. */
Rendered hostRender(const std::string& options)
{
    char folder[] = "/tmp/tavo-engine-XXXXXX";
    Rendered result;
    if (!mkdtemp(folder))
        return result;
    const std::string wav = std::string(folder) + "/out.wav";
    const std::string command =
        std::string("'") + TAVO_HOST_EXE + "' render '" + TAVOLX_SO + "' '" + wav + "' --quiet " + options;
    if (std::system(command.c_str()) != 0)
        return result;
    SF_INFO info{};
    if (SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info))
    {
        std::vector<float> frames(size_t(info.frames) * size_t(info.channels));
        const sf_count_t read = sf_readf_float(file, frames.data(), info.frames);
        sf_close(file);
        if (info.channels == 2 && read == info.frames)
        {
            for (sf_count_t i = 0; i < read; ++i)
            {
                result.audio.left.push_back(frames[size_t(2 * i)]);
                result.audio.right.push_back(frames[size_t(2 * i + 1)]);
            }
            result.rate = info.samplerate;
            result.ok = true;
        }
    }
    std::remove(wav.c_str());
    rmdir(folder);
    return result;
}

/** The demo phrase's options: every line of the file that is not a comment. */
std::string demoOptions()
{
    std::ifstream file(DEMO_PHRASE);
    std::string line, options;
    while (std::getline(file, line))
        if (!line.empty() && line[0] != '#')
        {
            const size_t space = line.find(' ');
            options += " " + line.substr(0, space) + " '" + line.substr(space + 1) + "'";
        }
    return options;
}

const char* const kPureTone = " --set Brighter1=0 --set Brighter2=0 --set Modulation1=0 --set Modulation2=0"
                              " --set Chorus=0 --set Ratio=0.5 --set Breath=0 --set BellowsMode=0";
} // namespace

TEST(EngineThroughHost, KeyA4SoundsAt440HzAndMasterPRaisesItASemitone)
{
    struct Case
    {
        const char* options;
        double hz;
    };
    for (const Case& c :
         {Case{"", 440.0}, Case{" --set MasterP=1", 466.1637615}, Case{" --rate 48000", 440.0}})
    {
        const Rendered r = hostRender(std::string("--notes 69:0:1 --tail 0.2") + kPureTone + c.options);
        ASSERT_TRUE(r.ok) << c.options;
        EXPECT_NEAR(zeroCrossingFrequency(r.audio.left, r.rate, size_t(0.2 * r.rate), size_t(0.95 * r.rate)),
                    c.hz, 0.05)
            << c.options;
    }
}

TEST(EngineThroughHost, TheDemoPhraseIsCleanAndAudible)
{
    const Rendered r = hostRender(demoOptions());
    ASSERT_TRUE(r.ok);
    ASSERT_GT(r.audio.size(), size_t(10 * r.rate));
    for (const std::vector<float>* channel : {&r.audio.left, &r.audio.right})
    {
        const float top = peak(*channel);
        EXPECT_LT(top, 0.9f);  // headroom, no clipping
        EXPECT_GT(top, 0.15f); // and clearly audible
        EXPECT_LT(std::fabs(mean(*channel)), 1e-4);
        EXPECT_GT(rms(*channel, size_t(6.5 * r.rate), size_t(8.0 * r.rate)), 0.02); // the held chord
        // The reverb's tail dies away after the final chord's release.
        EXPECT_GT(rms(*channel, size_t(8.6 * r.rate), size_t(8.8 * r.rate)),
                  10 * rms(*channel, size_t(10.5 * r.rate), size_t(10.9 * r.rate)));
    }
}
