// The instrument sounds the same at every sample rate: the key click, the breath noise, the reverb
// and the filters keep their frequencies in Hz. Measured from the output's bands up to 15 kHz at
// 44.1, 48, 88.2, 96 and 192 kHz against 44.1 kHz.
#include "EngineHarness.h"
#include "EngineBandLevels.h"
#include "VoicingRate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{
/** Band edges of the held chord's spectrum: octaves from 44 Hz to 11.3 kHz, then up to 15 kHz. */
const std::vector<double> kChordBands = {44.0,   88.0,   177.0,  354.0,   707.0,
                                         1414.0, 2828.0, 5657.0, 11314.0, 15000.0};

/** Band levels of a held chord (C4, E4, G4, C5) from 0.5 s to 2.5 s, left channel. */
std::vector<double> chordSpectrum(double rate, const std::vector<std::pair<int, float>>& settings)
{
    EngineHarness engine(Random::kDefaultSeed, float(rate));
    for (const auto& [id, value] : settings)
        engine.set(id, value);
    for (int key : {60, 64, 67, 72})
        engine.noteOn(0, key);
    const Stereo out = engine.renderSeconds(2.5);
    return bandLevels(out.left, rate, size_t(0.5 * rate), out.size(), kChordBands);
}
} // namespace

// Every band up to 15 kHz within 0.5 dB of 44.1 kHz's. The sound box's low-pass keeps its
// 44.1 kHz response at every rate (designed at 44.1 kHz it loses up to 5 dB more at 15 kHz than the
// same corner designed at 96 kHz); the voices' modulation inputs act, and their combs read and feed
// back, after the times they have at 44.1 kHz (one sample there: a shorter time at a higher rate
// gave up to 3.5 dB more in the top band). Reads between samples keep the level up to 16 kHz (a
// polynomial through the same six samples lost 1 dB of the top band at 48 kHz), and so do the
// modulation inputs' read from the past samples only and the click and breath tables' playback (read
// between two samples they lost up to 0.7 dB of 11.3 to 15 kHz).
TEST(EngineSampleRate, HeldChordHasTheSameSpectrum)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, float>> settings;
    };
    // The defaults (bellows "mod pan 2", breath noise); then the key click and the largest space,
    // whose lines keep their delays in seconds (read between samples) and whose damping keeps its
    // 44.1 kHz response: with rounded lengths and damping one-poles designed per rate the room's
    // modes moved and 5.7 to 11.3 kHz was up to 2.2 dB off.
    const Case cases[] = {{"defaults", {}}, {"click and reverb", {{kKeys, 0.8f}, {kReverbMix, 1.0f}}}};
    constexpr double kTolerance = 0.5; // dB
    for (const Case& c : cases)
    {
        const std::vector<double> reference = chordSpectrum(kVoicingRate, c.settings);
        for (double rate : kEngineTestRates)
        {
            const std::vector<double> levels = chordSpectrum(rate, c.settings);
            std::printf("%s, %6.0f Hz, band differences (dB):", c.name, rate);
            for (size_t band = 0; band < levels.size(); ++band)
            {
                const double difference = levels[band] - reference[band];
                std::printf(" %+.2f", difference);
                EXPECT_LT(std::fabs(difference), kTolerance)
                    << c.name << " " << rate << " Hz, band from " << kChordBands[band] << " Hz";
            }
            std::printf("\n");
        }
    }
}
