// The instrument keeps its times at every sample rate: the bellows, the release and the retrigger
// fade last as long in seconds, measured from the output at 44.1, 48, 88.2, 96 and 192 kHz against
// 44.1 kHz. Its spectrum at every rate: EngineSampleRateBandsTest.cpp.
#include "EngineHarness.h"
#include "VoicingRate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{
/** Frequency of the bellows LFO, measured from the auto-pan (mode "only pan 2") of a pure tone. */
double bellowsRate(double rate)
{
    EngineHarness engine(Random::kDefaultSeed, float(rate));
    engine.pureTone();
    engine.set({{kBellowsMode, 0.85f}, {kBellowsRate, 0.35f}});
    engine.noteOn(0, 69);
    const Stereo out = engine.renderSeconds(6.0);
    // Left = (2 - r) s, right = r s with r = 1 + 0.32 lfo: per millisecond, the LFO's value is
    // (right - left)(right + left) / (0.64 (right + left)^2).
    std::vector<float> lfo;
    const size_t window = size_t(rate / 1000.0);
    for (size_t start = size_t(0.3 * rate); start + window <= out.size(); start += window)
    {
        double cross = 0.0, sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
        {
            const double total = double(out.right[i]) + out.left[i];
            cross += (double(out.right[i]) - out.left[i]) * total;
            sum += total * total;
        }
        lfo.push_back(float(cross / (0.64 * sum)));
    }
    return zeroCrossingFrequency(lfo, 1000.0, 0, lfo.size());
}

/** Seconds from the note-off until the level is 60 dB below the held note (A5, pure tone). */
double releaseTime(double rate)
{
    EngineHarness engine(Random::kDefaultSeed, float(rate));
    engine.pureTone();
    const auto off = int64_t(0.5 * rate);
    engine.noteOn(0, 81);
    engine.noteOff(off, 81);
    const Stereo out = engine.renderSeconds(0.7);
    const auto period = size_t(std::lround(2.0 * rate / keyFrequency(81))); // two periods
    const double held = rms(out.left, size_t(off) - 8 * period, size_t(off));
    const auto hop = size_t(rate / 20000.0);
    for (size_t at = size_t(off); at + period <= out.size(); at += hop)
        if (rms(out.left, at, at + period) < held * 1e-3)
            return double(at + period / 2 - size_t(off)) / rate;
    return 1.0;
}

/** Seconds that a sounding note's envelope fades before the attack when its key is struck again. */
double retriggerFade(double rate)
{
    EngineHarness engine(Random::kDefaultSeed, float(rate));
    engine.noteOn(0, 60, 127);
    engine.renderSeconds(0.2);
    engine.noteOn(0, 60, 127);
    int fading = 0;
    for (int n = 0; n < int(0.05 * rate); ++n)
    {
        engine.render(1, 1);
        fading += engine.synth.getAmpEnvelope(0).getState() == ADSR::kFade;
    }
    return fading / rate;
}

} // namespace

TEST(EngineSampleRate, BellowsReleaseAndRetriggerKeepTheirTimes)
{
    const double lfo44 = bellowsRate(kVoicingRate), release44 = releaseTime(kVoicingRate),
                 fade44 = retriggerFade(kVoicingRate);
    EXPECT_NEAR(lfo44, 12.0 * 0.35 * 0.35, 0.03);
    for (double rate : kEngineTestRates)
    {
        const double lfo = bellowsRate(rate), release = releaseTime(rate), fade = retriggerFade(rate);
        std::printf("%6.0f Hz: bellows LFO %.3f Hz, release to -60 dB %.1f ms\n", rate, lfo,
                    1000.0 * release);
        EXPECT_NEAR(lfo / lfo44, 1.0, 0.02) << rate;
        EXPECT_NEAR(release / release44, 1.0, 0.02) << rate;
        EXPECT_NEAR(fade / fade44, 1.0, 0.02) << rate; // 100 samples at 44.1 kHz
    }
}
