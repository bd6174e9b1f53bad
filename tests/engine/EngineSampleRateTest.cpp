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

namespace
{
void chord(EngineHarness& engine, bool on)
{
    for (int key : {48, 60, 64, 67})
        on ? engine.noteOn(0, key) : engine.noteOff(0, key);
}

/** A host's rate change: suspend, the rate, resume. */
void changeRate(EngineHarness& engine, double rate)
{
    engine.synth.suspend();
    engine.synth.setSampleRate(float(rate));
    engine.synth.resume();
    engine.rate = engine.synth.getSampleRate();
}

size_t notFinite(const Stereo& out)
{
    size_t count = 0;
    for (size_t i = 0; i < out.size(); ++i)
        count += !std::isfinite(out.left[i]) || !std::isfinite(out.right[i]);
    return count;
}
} // namespace

TEST(EngineSampleRate, RatesItDoesNotPlayAtAreRefused)
{
    const float refused[] = {0.0f, -44100.0f, NAN,     INFINITY,  -INFINITY, 1.0f,
                             6.0f, 157.0f,    7999.0f, 768001.0f, 1e12f,     3.4e38f};
    EngineHarness engine(Random::kDefaultSeed, 48000.0f);
    const int reloads = engine.links.reloads;
    for (float rate : refused)
    {
        engine.synth.setSampleRate(rate);
        EXPECT_EQ(engine.synth.getSampleRate(), 48000.0) << rate;
    }
    EXPECT_EQ(engine.links.reloads, reloads) << "a refused rate changes nothing";
    for (double rate : {DspEngine::kLowestSampleRate, DspEngine::kHighestSampleRate})
    {
        engine.synth.setSampleRate(float(rate));
        EXPECT_EQ(engine.synth.getSampleRate(), rate);
    }
}

TEST(EngineSampleRate, TheLowestAndHighestRatesPlayInTune)
{
    for (int key : {45, 69, 81})
    {
        double level44 = 0.0;
        for (double rate :
             {double(kVoicingRate), DspEngine::kLowestSampleRate, DspEngine::kHighestSampleRate})
        {
            EngineHarness engine(Random::kDefaultSeed, float(rate));
            engine.pureTone();
            engine.noteOn(0, key);
            const Stereo out = engine.renderSeconds(1.0, 512);
            ASSERT_EQ(notFinite(out), 0u) << rate;
            const auto from = size_t(0.5 * rate);
            EXPECT_NEAR(zeroCrossingFrequency(out.left, rate, from, out.size()) / keyFrequency(key), 1.0,
                        2e-4)
                << rate << " Hz, key " << key;
            const double level = rms(out.left, from);
            if (rate == kVoicingRate)
                level44 = level;
            EXPECT_NEAR(20.0 * std::log10(level / level44), 0.0, 3.0) << rate << " Hz, key " << key;
        }
    }
}

// A host may send any rate in any order (absurd ones included): afterwards a sane rate plays as a
// fresh instance does.
TEST(EngineSampleRate, AfterAnySequenceOfRatesItPlaysAsAFreshInstance)
{
    EngineHarness fresh;
    chord(fresh, true);
    const Stereo expected = fresh.renderSeconds(1.0, 512);
    const double expectedLevel = rms(expected.left, expected.size() / 10);

    const std::vector<std::vector<double>> sequences = {
        {1.0, 44100.0},
        {6.0, 3.4e38, NAN, 0.0, 44100.0},
        {8000.0, 768000.0, 1e12, 2.0, 44100.0},
        {768000.0, 1.0, 8000.0, 11025.0, 44100.0},
    };
    for (bool play : {false, true})
        for (const std::vector<double>& sequence : sequences)
        {
            EngineHarness engine;
            for (double rate : sequence)
            {
                changeRate(engine, rate);
                if (play && rate != sequence.back())
                {
                    chord(engine, true);
                    EXPECT_EQ(notFinite(engine.renderSeconds(0.5, 512)), 0u) << rate;
                    chord(engine, false);
                }
                engine.renderSeconds(2.0, 512);
            }
            ASSERT_EQ(engine.synth.getSampleRate(), 44100.0);
            chord(engine, true);
            const Stereo out = engine.renderSeconds(1.0, 512);
            ASSERT_EQ(notFinite(out), 0u) << sequence.front() << ", played " << play;
            if (!play)
            {
                // Nothing played in between: the very same samples.
                for (size_t i = 0; i < out.size(); ++i)
                    ASSERT_EQ(out.left[i], expected.left[i]) << sequence.front() << ": sample " << i;
            }
            else
            {
                // Notes played in between have moved the random phases and the bellows on (a
                // chord played again at 44.1 kHz alone differs as much): the same level.
                EXPECT_NEAR(20.0 * std::log10(rms(out.left, out.size() / 10) / expectedLevel), 0.0, 1.0)
                    << sequence.front();
            }
        }
}
