// The built plug-in played end to end by the tavo-host command, as a user renders it: the pitch of
// A4, MasterP, and the demo phrase measured like a musician would (level, clipping, DC, clicks).
#include "EngineHarness.h"
#include "EngineBandLevels.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

namespace
{
// --- the sound of every factory preset ---
// A fixed phrase at 44.1 kHz (a chord built up note by note, a melody note after it, the bass held
// beyond the slow sines' wrap, the release into the tail), measured in octave bands every quarter second on
// both channels. The levels are stored in data/preset-fingerprints.txt; a changed constant of the sound
// changes them. A deliberate change of the sound regenerates the file in the same commit:
//     bash scripts/update-fingerprints.sh
const char* const kFingerprintPhrase = " --notes C3:0:4.6:90,E4:0.25:1.5:80,G4:0.5:1.5:100,C5:0.75:1.25:110,"
                                       "A4:1.5:2.0:100 --tail 1.0";
const std::vector<double> kOctaves = {44.0,   88.0,   177.0,  354.0,   707.0,
                                      1414.0, 2828.0, 5657.0, 11314.0, 22050.0};
constexpr double kFloor = -100.0;    // dB: quieter bands count as this
constexpr double kTolerance = 0.002; // dB: the render is exact, the band sums nearly so

/** Band levels (dB, held at kFloor) per quarter second, left channel then right. */
std::vector<double> fingerprint(const Stereo& audio, double rate)
{
    std::vector<double> levels;
    const auto quarter = size_t(0.25 * rate);
    for (const std::vector<float>* channel : {&audio.left, &audio.right})
        for (size_t from = 0; from + quarter <= channel->size(); from += quarter)
            for (double level : bandLevels(*channel, rate, from, from + quarter, kOctaves))
                levels.push_back(std::max(kFloor, level));
    return levels;
}
} // namespace

TEST(EngineThroughHost, FingerprintOfEveryFactoryPresetsSound)
{
    std::vector<std::filesystem::path> presets;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FACTORY_PRESETS))
        if (entry.path().extension() == ".yaml")
            presets.push_back(entry.path());
    std::sort(presets.begin(), presets.end());
    ASSERT_GE(presets.size(), 29u);

    std::map<std::string, std::vector<double>> measured;
    for (const auto& path : presets)
    {
        const Rendered r = hostRender("--chunk '" + path.string() + "'" + kFingerprintPhrase);
        ASSERT_TRUE(r.ok) << path;
        ASSERT_EQ(r.rate, 44100.0);
        measured[path.stem().string()] = fingerprint(r.audio, r.rate);
    }

    if (std::getenv("TAVO_UPDATE_FINGERPRINTS"))
    {
        std::ofstream file(FINGERPRINTS);
        file << "# Band levels in dB of every factory preset's sound; written by the engine_host_tests\n"
                "# fingerprint test with TAVO_UPDATE_FINGERPRINTS=1.\n";
        char number[32];
        for (const auto& [name, levels] : measured)
        {
            file << name << ":";
            for (double level : levels)
            {
                std::snprintf(number, sizeof number, " %.4f", level);
                file << number;
            }
            file << "\n";
        }
        ASSERT_TRUE(file.good());
        GTEST_SKIP() << "fingerprints written to " << FINGERPRINTS;
    }

    std::ifstream file(FINGERPRINTS);
    ASSERT_TRUE(file) << FINGERPRINTS;
    std::map<std::string, std::vector<double>> stored;
    std::string line;
    while (std::getline(file, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t colon = line.find(':');
        std::istringstream numbers(line.substr(colon + 1));
        std::vector<double>& levels = stored[line.substr(0, colon)];
        for (double level; numbers >> level;)
            levels.push_back(level);
    }
    EXPECT_EQ(stored.size(), measured.size());
    for (const auto& [name, levels] : measured)
    {
        SCOPED_TRACE(name);
        const auto found = stored.find(name);
        ASSERT_NE(found, stored.end());
        ASSERT_EQ(found->second.size(), levels.size());
        double worst = 0.0;
        for (size_t i = 0; i < levels.size(); ++i)
            worst = std::max(worst, std::fabs(levels[i] - found->second[i]));
        EXPECT_LE(worst, kTolerance) << "largest band difference in dB";
    }
}
