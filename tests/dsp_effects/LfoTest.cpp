/*
 * Tests the LFOx oscillator by ticking it one sample at a time and checking its output and exposed
 * state (phase, step, held value, fade) against numbers derived from its rate, waveform number and
 * seed. The helpers build an oscillator with waveform, rate and seed, run it for a count of ticks,
 * and measure periods from upward crossings of a level. The tests cover the constructed and init
 * state, the rate setters, each waveform's shape, period and range, seeded randomness, sync with a
 * phase offset, the fade-in and the flushing of tiny outputs to zero.
 */
#include "LFOxx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Advances the oscillator in place, so a later call continues from where this one stopped.
std::vector<float> run(LFOx& lfo, int n)
{
    std::vector<float> out(n);
    for (float& v : out)
        v = lfo.tick();
    return out;
}

// The default seed of 7 makes the random waveforms give the same sequence on every run unless a
// test passes its own seed.
LFOx makeLfo(int waveform, float hz, uint64_t seed = 7)
{
    LFOx lfo(seed);
    lfo.setWaveform(waveform);
    lfo.setPureRate(hz);
    return lfo;
}

/** Mean distance in samples between the positive-going crossings of a level. */
double meanPeriod(const std::vector<float>& v, float level)
{
    // Indices of the samples where the signal first reaches the level from below.
    std::vector<int> ups;
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i - 1] < level && v[i] >= level)
            ups.push_back(static_cast<int>(i));
    // With fewer than two crossings no period can be measured, and 0 fails any period expectation.
    if (ups.size() < 2)
        return 0.0;
    // Averages over the crossings between the first and the last. For example, crossings at 10,
    // 451 and 892 give (892 - 10) / 2 = 441.
    return static_cast<double>(ups.back() - ups.front()) / (ups.size() - 1);
}
} // namespace

TEST(LFOx, ConstructedStateAndInit)
{
    LFOx lfo;
    EXPECT_EQ(lfo.getPhase(), -1.0f);
    EXPECT_EQ(lfo.getWaveform(), 2);
    EXPECT_EQ(lfo.getSR(), 44100.0f);
    EXPECT_EQ(lfo.getWalkGain(), 5.0f);
    EXPECT_EQ(lfo.getFade(), 1.0f);
    lfo.setWaveform(4);
    lfo.setPureRate(3.0f);
    lfo.tick();
    // Init resets the waveform to 2 and clears the step and output, not only the phase: waveform 4
    // and a 3 Hz rate had been set and ticked just before.
    lfo.init();
    EXPECT_EQ(lfo.getPhase(), -1.0f);
    EXPECT_EQ(lfo.getStep(), 0.0f);
    EXPECT_EQ(lfo.getWaveform(), 2);
    EXPECT_EQ(lfo.getOutput(), 0.0f);
}

TEST(LFOx, RateSetters)
{
    LFOx lfo;
    lfo.setPureRate(1.0f);
    // A period covers four units of phase, so 1 Hz at 44100 gives a step of 4 / 44100, and 100 Hz
    // gives 441 samples per period.
    EXPECT_FLOAT_EQ(lfo.getStep(), 4.0f / 44100.0f);
    EXPECT_FLOAT_EQ(lfo.getWalkCoefficient(), 6.2831855f / 44100.0f * 12.5f);
    EXPECT_FLOAT_EQ(lfo.getWalkGain(),
                    (1.2837f * 0.5f + 19.0f) / (0.001495f * 0.25f + 0.1275f * 0.5f + 1.0f));
    lfo.setPureRate(0.0f); // held at 1e-11 Hz
    EXPECT_GT(lfo.getStep(), 0.0f);
    // A very large rate leaves the walk's cutoff capped at 6500 Hz.
    lfo.setPureRate(1e6f);
    EXPECT_FLOAT_EQ(lfo.getWalkCoefficient(), 6.2831855f / 44100.0f * 6500.0f);

    // Rate 0 maps to the maximum divided by... the minimum frequency 1/6 Hz, and rate 1 to 100 Hz.
    // The divisor 6 / 600 = 1/100 turns the 1/6 Hz step into the 100 Hz step.
    lfo.setMaxMinFreq(100, 6);
    lfo.setRate(0.0f); // 1/6 Hz
    EXPECT_FLOAT_EQ(lfo.getStep(), 4.0f / (44100.0f * 6.0f));
    lfo.setRate(1.0f); // 100 Hz
    EXPECT_FLOAT_EQ(lfo.getStep(), 4.0f / (44100.0f * 6.0f / 600.0f));
    // A divisor of zero or below is replaced by 1.
    lfo.setMaxMinFreq(100, 0);
    EXPECT_EQ(lfo.getMinDivisor(), 1.0f);
    lfo.setMaxMinFreq(100, -3);
    EXPECT_EQ(lfo.getMinDivisor(), 1.0f);

    lfo.setSR(0.0f); // not a rate: ignored
    EXPECT_EQ(lfo.getSR(), 44100.0f);
    lfo.setSR(48000.0f);
    EXPECT_FLOAT_EQ(lfo.getWalkCoefficient(), 6.2831855f / 48000.0f * 200.0f);
}

TEST(LFOx, SineTriangleOfTheBellows)
{
    LFOx lfo = makeLfo(4, 1.0f);
    // Ticking steps the phase up from -1 before the sine of 1.6 times the phase is taken.
    const float step = 4.0f / 44100.0f;
    EXPECT_FLOAT_EQ(lfo.tick(), static_cast<float>(std::sin(1.6f * (-1.0f + step))));
    const std::vector<float> v = run(lfo, 5 * 44100);
    // The sine of 1.6 p peaks at p = pi / 3.2, inside the swing, so the rounded tops
    // reach 1 and dip to sin(1.6) = 0.9996 at the turns.
    float top = -2.0f, bottom = 2.0f;
    for (float x : v)
    {
        top = std::fmax(top, x);
        bottom = std::fmin(bottom, x);
    }
    EXPECT_NEAR(top, 1.0f, 1e-6f);
    EXPECT_NEAR(bottom, -1.0f, 1e-6f);
    LFOx phase = makeLfo(4, 1.0f);
    float previous = -1.0f;
    // 22048 steps of 4 / 44100 take the phase from -1 to about 0.99982, the last value below 1, so
    // the next tick is the turn.
    for (int i = 0; i < 22048; ++i)
    {
        phase.tick();
        ASSERT_GT(phase.getPhase(), previous) << i;
        previous = phase.getPhase();
    }
    EXPECT_LT(previous, 1.0f);
    EXPECT_NEAR(phase.tick(), std::sin(1.6f * previous), 1e-6f); // the turn repeats the phase
    EXPECT_NEAR(phase.getPhase(), previous, 1e-6f);
    phase.tick();
    EXPECT_LT(phase.getPhase(), previous);
    // one period per second, within the float rounding of the accumulated phase
    EXPECT_NEAR(meanPeriod(v, 0.0f), 44100.0, 8.0);
}

TEST(LFOx, PeriodsOfThePeriodicWaveforms)
{
    // 100 Hz: step 4/441. Sample and hold changes twice per period of the others.
    struct Case
    {
        int waveform;
        float level; // a level crossed upwards once per period
        double samples;
    } cases[] = {
        {0, 0.0f, 441.0}, {1, 0.9f, 441.0}, {2, 0.9f, 441.0},
        {3, 0.5f, 441.0}, {4, 0.0f, 441.0}, {10, 0.0f, 441.0},
    };
    for (const Case& c : cases)
    {
        LFOx lfo = makeLfo(c.waveform, 100.0f);
        const std::vector<float> v = run(lfo, 44100);
        EXPECT_NEAR(meanPeriod(v, c.level), c.samples, 2.5) << c.waveform;
    }
    for (int waveform : {6, 8, 9})
    {
        LFOx lfo = makeLfo(waveform, 100.0f);
        run(lfo, 10);
        int changes = 0;
        float held = lfo.getHeld();
        for (int i = 0; i < 44100; ++i)
        {
            lfo.tick();
            if (lfo.getHeld() != held)
                ++changes;
            held = lfo.getHeld();
        }
        EXPECT_NEAR(changes, waveform == 6 ? 200 : 100, 2) << waveform;
    }
}

TEST(LFOx, ShapesStayInTheirRanges)
{
    struct Case
    {
        int waveform;
        float low, high;
    } cases[] = {
        {0, -1.0f, 1.0f}, {1, -1.0f, 1.0f}, {2, -1.0f, 1.0f},  {3, -1.0f, 1.0f},
        {4, -1.0f, 1.0f}, {5, -5.0f, 5.0f}, {6, -1.0f, 1.0f},  {7, -5.0f, 5.0f},
        {8, -1.0f, 1.0f}, {9, -1.0f, 1.0f}, {10, -1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        LFOx lfo = makeLfo(c.waveform, 7.0f, 99);
        for (float x : run(lfo, 44100))
        {
            ASSERT_GE(x, c.low) << c.waveform;
            ASSERT_LE(x, c.high) << c.waveform;
        }
    }
}

TEST(LFOx, RampsAndSquaresFollowTheirPhase)
{
    // Rising ramp with a step of 1 wraps on reaching 2.
    LFOx ramp = makeLfo(1, 11025.0f);
    EXPECT_EQ(ramp.getStep(), 1.0f);
    EXPECT_EQ(ramp.tick(), 0.0f);
    EXPECT_EQ(ramp.tick(), 0.5f);
    EXPECT_EQ(ramp.tick(), -1.0f);

    LFOx falling = makeLfo(3, 11025.0f);
    EXPECT_EQ(falling.tick(), 1.0f); // -1 - 1 = -2: wraps to 2
    EXPECT_EQ(falling.tick(), 0.5f);

    // Rounded square: the wrapping tick gives 0.8 times the previous output, phase 0.
    LFOx square = makeLfo(2, 100.0f);
    float previous = 0.0f;
    for (int i = 0; i < 2000; ++i)
    {
        const float before = square.getPhase();
        const float x = square.tick();
        // The wrap is recognised as a phase of exactly 0 just after one above 1.9.
        if (square.getPhase() == 0.0f && before > 1.9f)
        {
            EXPECT_NEAR(x, 0.8 * previous + 0.0, 1e-6) << i;
            const float next = square.tick();
            EXPECT_NEAR(next, 0.8f + 0.2f * std::sin(3.1415927f * square.getPhase()), 1e-6f);
            break;
        }
        // outward: 0.8 + 0.2 sin(pi p) in the first half, -0.8 + .. in the second
        const float base = square.getPhase() <= 1.0f ? 0.8f : -0.8f;
        EXPECT_NEAR(x, base + 0.2f * std::sin(3.1415927f * square.getPhase()), 1e-6f);
        previous = x;
    }
    LFOx inward = makeLfo(10, 100.0f);
    // Ticks into the first half, where sin(pi p + pi) is negative, so the output falls below the
    // 0.8 level. Near p = 0.5 it is about 0.6.
    while (inward.getPhase() < 0.5f)
        inward.tick();
    const float x = inward.tick();
    EXPECT_NEAR(x, 0.8f + 0.2f * std::sin(3.1415927f * inward.getPhase() + 3.1415927f), 1e-6f);
    EXPECT_LT(x, 0.7f); // the inward square dips inside its level
}

TEST(LFOx, RandomShapes)
{
    // Sample and hold: constant between wraps, each new value drawn at the wrap.
    LFOx sh = makeLfo(6, 100.0f, 3);
    const std::vector<float> v = run(sh, 2000);
    int distinct = 1;
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i] != v[i - 1])
            ++distinct;
    // The held value changes every 441 / 2 = 220.5 samples, so 2000 samples hold about 9 distinct
    // runs.
    EXPECT_NEAR(distinct, 2000 / 220.5, 2);

    // Wobbly steps: 0.8 h plus or minus 0.2 sin(pi + pi p / 4), away from zero.
    LFOx steps = makeLfo(9, 100.0f, 3);
    run(steps, 300);
    const float w = steps.tick();
    const float h = steps.getHeld();
    const float wobble = 0.2f * std::sin(3.1415927f + 3.1415927f * steps.getPhase() / 4.0f);
    // The wobble's sign follows the held value, pushing the output away from zero on either side.
    EXPECT_NEAR(w, h > 0 ? 0.8f * h + wobble : 0.8f * h - wobble, 1e-6f);

    // The smoothed forms move less from sample to sample than the raw ones.
    auto roughness = [](int waveform)
    {
        LFOx lfo = makeLfo(waveform, 50.0f, 11);
        const std::vector<float> s = run(lfo, 44100);
        double sum = 0.0;
        for (size_t i = 1; i < s.size(); ++i)
            sum += std::fabs(s[i] - s[i - 1]);
        return sum;
    };
    // Each smoothed form (7, 8) must move less in total than its raw counterpart (5, 6). The last
    // check shows the walk is not flat.
    EXPECT_LT(roughness(7), roughness(5));
    EXPECT_LT(roughness(8), roughness(6));
    EXPECT_GT(roughness(5), 0.0);
}

TEST(LFOx, RandomSequenceFollowsTheSeed)
{
    LFOx a = makeLfo(5, 20.0f, 42), b = makeLfo(5, 20.0f, 42), c = makeLfo(5, 20.0f, 43);
    const std::vector<float> va = run(a, 1000), vb = run(b, 1000), vc = run(c, 1000);
    EXPECT_EQ(va, vb);
    EXPECT_NE(va, vc);
    // init keeps the generator running: the next walk differs from a fresh start
    a.init();
    a.setWaveform(5);
    a.setPureRate(20.0f);
    EXPECT_NE(run(a, 1000), va);
    // Reseeding with the original seed before init reproduces the first sequence exactly.
    a.seedRandom(42);
    a.init();
    a.setWaveform(5);
    a.setPureRate(20.0f);
    EXPECT_EQ(run(a, 1000), va);
}

TEST(LFOx, WaveformNumbersOutsideTheRange)
{
    LFOx lfo;
    // Numbers above the last waveform are clamped to 10.
    lfo.setWaveform(11);
    EXPECT_EQ(lfo.getWaveform(), 10);
    lfo.setPureRate(5.0f);
    run(lfo, 10);
    const float last = lfo.getOutput();
    // Waveform -1 freezes the oscillator: ticks repeat the last output and sync leaves the phase
    // alone.
    lfo.setWaveform(-1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lfo.tick(), last);
    const float phase = lfo.getPhase();
    lfo.sync(10.0f); // frozen: no restart
    EXPECT_EQ(lfo.getPhase(), phase);
}

TEST(LFOx, SyncRestartsAtThePhaseOffset)
{
    struct Case
    {
        int waveform;
        float expectedPhase; // with offset 2 * 0.75 - 1 = 0.5 and t = 0
    } cases[] = {{0, 0.5f},  {4, 0.5f}, {2, 1.5f}, {10, 1.5f}, {1, 1.0f},
                 {3, -1.0f}, {6, 1.0f}, {8, 1.0f}, {9, 1.0f}};
    for (const Case& c : cases)
    {
        LFOx lfo = makeLfo(c.waveform, 10.0f);
        run(lfo, 17);
        lfo.setPhaze(0.75f);
        lfo.sync(0.0f);
        EXPECT_FLOAT_EQ(lfo.getPhase(), c.expectedPhase) << c.waveform;
    }
    LFOx walk = makeLfo(5, 10.0f);
    run(walk, 17);
    const float before = walk.getPhase();
    // The random walk ignores sync.
    walk.sync(3.0f);
    EXPECT_EQ(walk.getPhase(), before);
    LFOx lfo;
    // The phase offset is clamped to the range -1 to 1.
    lfo.setPhaze(7.0f);
    EXPECT_EQ(lfo.getPhaseOffset(), 1.0f);
    lfo.setPhaze(-7.0f);
    EXPECT_EQ(lfo.getPhaseOffset(), -1.0f);
}

TEST(LFOx, FadeInScalesBySquaredLevel)
{
    LFOx plain = makeLfo(0, 1.0f), faded = makeLfo(0, 1.0f);
    faded.startFade();
    // The fade level starts at 0.00001, so the first output is scaled by its square, 1e-10. The
    // level then rises by 0.01 per tick and reaches 1 after 100 ticks.
    EXPECT_NEAR(faded.tick(), plain.tick() * 1e-10f, 1e-14f);
    for (int i = 1; i < 100; ++i)
    {
        const float level = 0.00001f + 0.01f * i;
        EXPECT_NEAR(faded.tick(), plain.tick() * level * level, 1e-5f) << i;
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(faded.tick(), plain.tick());
    // A 0.5 s fade lasts about 22050 ticks: still short of 1 after 21900 and complete by 22200.
    faded.setFadeTime(0.5f);
    faded.startFade();
    run(faded, 21900);
    EXPECT_LT(faded.getFade(), 1.0f);
    run(faded, 300);
    EXPECT_GE(faded.getFade(), 1.0f);
}

TEST(LFOx, TinyOutputsAreGivenAsZero)
{
    LFOx lfo;
    lfo.setSR(1e38f); // a walk coefficient around 1e-35
    lfo.setWaveform(5);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(lfo.tick(), 0.0f);
    // The smoothing step also gives a tiny value as exactly zero.
    lfo.smoother();
    EXPECT_EQ(lfo.getOutput(), 0.0f);
}
