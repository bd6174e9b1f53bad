// The instrument sounds the same at every sample rate: the key click, the breath noise, the reverb
// and the filters keep their frequencies in Hz. Measured from the output's octave bands at 44.1,
// 48, 88.2, 96 and 192 kHz against 44.1 kHz.
#include "EngineHarness.h"
#include "EngineSpectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{
/** Band levels of a held chord (C4, E4, G4, C5) from 0.5 s to 2.5 s, left channel. */
std::vector<double> chordSpectrum(double rate, const std::vector<std::pair<int, float>>& settings)
{
    EngineHarness engine(Random::kDefaultSeed, float(rate));
    for (const auto& [id, value] : settings)
        engine.set(id, value);
    for (int key : {60, 64, 67, 72})
        engine.noteOn(0, key);
    const Stereo out = engine.renderSeconds(2.5);
    return bandLevels(out.left, rate, size_t(0.5 * rate), out.size(),
                      {44.0, 88.0, 177.0, 354.0, 707.0, 1414.0, 2828.0, 5657.0});
}
} // namespace

// The octave bands up to 5.7 kHz. Above, the reed voices' aliasing (their sines are not band-
// limited) and the bilinear warping of the sound box's low-pass near 22 kHz differ by rate.
TEST(EngineSampleRate, HeldChordHasTheSameSpectrum)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, float>> settings;
        double tolerance; // dB
    };
    // The defaults (bellows "mod pan 2", breath noise); then the key click and the largest space,
    // whose room modes move by the rounding of the scaled line lengths.
    const Case cases[] = {{"defaults", {}, 0.5},
                          {"click and reverb", {{kKeys, 0.8f}, {kReverbMix, 1.0f}}, 1.0}};
    for (const Case& c : cases)
    {
        const std::vector<double> reference = chordSpectrum(44100.0, c.settings);
        for (double rate : kEngineTestRates)
        {
            const std::vector<double> levels = chordSpectrum(rate, c.settings);
            double worst = 0.0;
            for (size_t band = 0; band < levels.size(); ++band)
                worst = std::max(worst, std::fabs(levels[band] - reference[band]));
            std::printf("%s, %6.0f Hz: largest band difference %.2f dB\n", c.name, rate, worst);
            EXPECT_LT(worst, c.tolerance) << c.name << " " << rate;
        }
    }
}
