// Linear envelope: segment lengths at 44.1 kHz, velocity, retrigger fade and the modes the
// library offers beside the instrument's.
#include "ADSR.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Ticks until the state leaves `state` (the tick that changes it counts), at most `limit`.
int ticksIn(ADSR& env, int state, int limit = 1000000)
{
    int n = 0;
    // The limit bounds the loop when the envelope never leaves `state`, as a held sustain without
    // key-off would. The tick that changes the state is counted, so a segment that ends on its
    // first tick returns 1.
    while (env.getState() == state && n < limit)
    {
        env.tick();
        ++n;
    }
    return n;
}

// Brace lists in the tests give attack, decay, sustain, release and sensitivity in this order, so
// {0.01f, 0.2f, 0.4f, 0.01f, -1.0f} keeps the default sensitivity.
struct Settings
{
    float attack, decay, sustain, release; // control values as the engine passes them
    float velocitySensitivity;             // control value, or < 0 to leave it alone
};

ADSR makeEnvelope(const Settings& s)
{
    ADSR env;
    env.setAttackTime(s.attack);
    env.setDecayTime(s.decay);
    env.setSustainLevel(s.sustain);
    env.setReleaseTime(s.release);
    // Skipping the call keeps the default curve, under which the peak is the plain squared
    // velocity. That differs from an explicit sensitivity of 1, which gives 0.001 + 0.999 x the
    // squared velocity.
    if (s.velocitySensitivity >= 0.0f)
        env.setVelocity(s.velocitySensitivity);
    return env;
}
} // namespace

TEST(ADSR, SegmentLengthsOfTheInstrumentsEnvelopesAt44k)
{
    // At velocity 64 this is 0.50394^2 = 0.2540.
    const float kPeak64 = (64.0f / 127) * (64.0f / 127); // sensitivity 1: the squared velocity
    struct Case
    {
        const char* name;
        Settings settings;
        int velocity;
        // Expected tick counts as ticksIn returns them, checked within a tolerance.
        int attack, decay, release; // samples
        // Peak after key-on, and the sustain level reached at the end of the decay, which is the
        // sustain setting scaled by the peak.
        float peak, sustain;
    } cases[] = {
        // amplitude, bellows modes 1-10: 10 x 0.0755^2 = 0.0570 s = 2513.8 samples
        {"amplitude", {0.0755f, 0.0421f, 1.0f, 0.0421f, 1.0f}, 127, 2514, 1, 1094, 1.0f, 1.0f},
        // amplitude, bellows mode 0 at rate 0: 10 x 0.0455^2 = 0.0207 s = 913.0 samples
        {"amplitude mode 0", {0.0455f, 0.0421f, 1.0f, 0.0421f, 1.0f}, 127, 913, 1, 1094, 1.0f, 1.0f},
        // breath: 44.1 samples up, 0.4 s x 0.6 down, 0.0014 s from 0.4
        {"breath", {0.01f, 0.2f, 0.4f, 0.01f, -1.0f}, 127, 45, 10584, 25, 1.0f, 0.4f},
        {"breath at velocity 64",
         {0.01f, 0.2f, 0.4f, 0.01f, -1.0f},
         64,
         45,
         10584,
         25,
         kPeak64,
         0.4f * kPeak64},
    };
    for (const Case& c : cases)
    {
        ADSR env = makeEnvelope(c.settings);
        env.keyOn(c.velocity, 60);
        EXPECT_FLOAT_EQ(env.getPeak(), c.peak) << c.name;
        // ticksIn counts the tick that leaves the attack, so 913.0 samples may show as 913 or 914,
        // which the tolerance of 1 accepts.
        EXPECT_NEAR(ticksIn(env, ADSR::kAttack), c.attack, 1) << c.name;
        EXPECT_FLOAT_EQ(env.getLevel(), c.peak) << c.name;
        // Float steps summed over 10,000 samples drift by a few samples.
        EXPECT_NEAR(ticksIn(env, ADSR::kDecay), c.decay, 1 + c.decay / 2000) << c.name;
        // With sustain 1.0 equal to the peak, the decay has nothing to fall and ends on its first
        // tick, hence the expected decay of 1.
        EXPECT_EQ(env.getState(), ADSR::kSustain) << c.name;
        EXPECT_FLOAT_EQ(env.getLevel(), c.sustain) << c.name;
        // A held sustain must return the same level on every tick, without drift.
        for (int i = 0; i < 100; ++i)
            EXPECT_FLOAT_EQ(env.tick(), c.sustain) << c.name;
        env.keyOff();
        EXPECT_EQ(env.getState(), ADSR::kRelease) << c.name;
        // Release runs at 14 x time^2 seconds for a fall from full scale. That is 14 x 0.0421^2 =
        // 0.0248 s = 1094.3 samples, and for breath 0.0014 s x 44100 x 0.4 = 24.7, so 25 ticks.
        // The velocity-64 case expects the same counts as the full-velocity case.
        EXPECT_NEAR(ticksIn(env, ADSR::kRelease), c.release, 1) << c.name;
        EXPECT_EQ(env.getState(), ADSR::kIdle) << c.name;
        EXPECT_EQ(env.getLevel(), 0.0f) << c.name;
    }
}

TEST(ADSR, VelocityCurveSetsThePeak)
{
    struct Case
    {
        float sensitivity;
        int velocity;
        float peak;
    } cases[] = {
        {1.0f, 127, 1.0f}, {1.0f, 0, 0.001f}, {0.0f, 0, 0.999f},
        {0.0f, 127, 1.0f}, {0.5f, 0, 0.5f},   {1.0f, 64, 0.001f + 0.999f * (64.0f / 127) * (64.0f / 127)},
    };
    for (const Case& c : cases)
    {
        ADSR env;
        env.setVelocity(c.sensitivity);
        env.keyOn(c.velocity, 60);
        EXPECT_NEAR(env.getPeak(), c.peak, 1e-6) << c.sensitivity << " " << c.velocity;
        // No sustain level is set here, so the sustain value is expected to equal the peak.
        EXPECT_NEAR(env.getSustainValue(), c.peak, 1e-6);
    }
    ADSR fresh; // sensitivity 1 until set: peak is the squared velocity
    fresh.keyOn(64, 60);
    EXPECT_FLOAT_EQ(fresh.getPeak(), (64.0f / 127) * (64.0f / 127));
}

// The controls map to seconds as 10 x c^2 for attack and decay (0.5 gives 2.5, 0.1 gives 0.1) and
// 14 x c^2 for release (0.5 gives 3.5). A sustain below 0.001 snaps to 0 unless the envelope is
// looped.
TEST(ADSR, TimesAndSustainFromControlValues)
{
    ADSR env;
    env.setAttackTime(0.5f);
    env.setDecayTime(0.1f);
    env.setReleaseTime(0.5f);
    env.setSustainLevel(0.0005f);
    EXPECT_FLOAT_EQ(env.getAttackTime(), 2.5f);
    EXPECT_FLOAT_EQ(env.getDecayTime(), 0.1f);
    EXPECT_FLOAT_EQ(env.getReleaseTime(), 3.5f);
    EXPECT_EQ(env.getSustainLevel(), 0.0f);
    env.setSustainLevel(0.001f);
    EXPECT_EQ(env.getSustainLevel(), 0.001f);
    env.setLoopedEnv(true);
    env.setSustainLevel(0.0005f);
    EXPECT_EQ(env.getSustainLevel(), 0.0005f);
}

TEST(ADSR, ZeroTimeEndsItsSegmentAfterOneSample)
{
    ADSR env = makeEnvelope({0.0f, 0.0f, 0.5f, 0.0f, 1.0f});
    env.keyOn(127, 60);
    // A zero time gives a step of 1, so each segment finishes on a single tick: attack to 1, decay
    // to 0.5, release to 0.
    EXPECT_FLOAT_EQ(env.getAttackStep(), 1.0f);
    EXPECT_EQ(env.tick(), 1.0f);
    EXPECT_EQ(env.getState(), ADSR::kDecay);
    EXPECT_EQ(env.tick(), 0.5f);
    EXPECT_EQ(env.getState(), ADSR::kSustain);
    env.keyOff();
    EXPECT_EQ(env.tick(), 0.0f);
    EXPECT_EQ(env.getState(), ADSR::kIdle);
}

TEST(ADSR, KeyOffDuringAttackReleasesFromTheCurrentLevel)
{
    ADSR env = makeEnvelope({0.1f, 0.1f, 1.0f, 0.1f, 1.0f}); // 0.1 s attack
    env.keyOn(127, 60);
    // An attack control of 0.1 gives 10 x 0.01 = 0.1 s = 4410 samples, so 2205 ticks land halfway
    // at about 0.5.
    for (int i = 0; i < 2205; ++i)
        env.tick();
    EXPECT_NEAR(env.getLevel(), 0.5f, 1e-3);
    env.keyOff();
    EXPECT_EQ(env.getState(), ADSR::kRelease);
    // The release starts from the level reached, not from the peak, so its first value is already
    // below 0.5.
    EXPECT_LT(env.tick(), 0.5f);
}

TEST(ADSR, KeyOffOfAnIdleEnvelopeKeepsItIdleAndSilent)
{
    ADSR env;
    env.keyOff();
    EXPECT_EQ(env.getState(), ADSR::kIdle);
    EXPECT_EQ(env.tick(), 0.0f);
}

TEST(ADSR, ResetSilencesAtOnce)
{
    ADSR env = makeEnvelope({0.0755f, 0.0421f, 1.0f, 0.0421f, 1.0f});
    env.keyOn(100, 60);
    for (int i = 0; i < 500; ++i)
        env.tick();
    env.Reset();
    EXPECT_EQ(env.getState(), ADSR::kIdle);
    EXPECT_EQ(env.tick(), 0.0f);
}

// Retriggering a sounding envelope first fades it to 0 in about 100 ticks and then restarts the
// attack. An instant attack or mono mode goes straight back to kAttack.
TEST(ADSR, RetriggerFadesOutFirstUnlessFastOrMono)
{
    struct Case
    {
        const char* name;
        float attack;
        bool mono;
        bool fades;
    } cases[] = {
        {"slow attack", 0.0755f, false, true},
        {"instant attack", 0.0f, false, false}, // step 1 >= 0.1
        {"mono", 0.0755f, true, false},
    };
    for (const Case& c : cases)
    {
        ADSR env = makeEnvelope({c.attack, 0.0421f, 1.0f, 0.0421f, 1.0f});
        env.setMonoMode(c.mono);
        env.keyOn(127, 60);
        ticksIn(env, ADSR::kAttack);
        ticksIn(env, ADSR::kDecay);
        // With sustain 1.0 the envelope sits at full level, so the fade starts from 1.
        ASSERT_EQ(env.getLevel(), 1.0f);
        env.keyOn(127, 60);
        EXPECT_EQ(env.getState(), c.fades ? ADSR::kFade : ADSR::kAttack) << c.name;
        if (!c.fades)
            continue;
        float previous = 1.0f;
        int n = 0;
        while (env.getState() == ADSR::kFade)
        {
            const float v = env.tick();
            // The fade must fall strictly on every tick, from 1.0 down to exactly 0.
            EXPECT_LT(v, previous);
            previous = v;
            ++n;
        }
        EXPECT_LE(n, 100) << c.name;
        EXPECT_GE(n, 99) << c.name;
        EXPECT_EQ(env.getLevel(), 0.0f);
        EXPECT_EQ(env.getState(), ADSR::kAttack);
    }
}

TEST(ADSR, RateTakesEffectAtTheNextKeyOn)
{
    ADSR env = makeEnvelope({0.1f, 0.0f, 1.0f, 0.0f, 1.0f}); // 0.1 s
    env.setSR(48000.0f);
    // The attack step is computed at key-on, so before any key-on it still reflects 44.1 kHz: 0.1
    // s = 4410 samples, with the peak of 1.27 the comment notes.
    EXPECT_NEAR(env.getAttackStep(), 1.27f / 4410.0f, 1e-9); // no key-on yet: peak 1.27
    env.keyOn(127, 60);
    // Once key-on applies the new rate, the same 0.1 s lasts 4800 samples.
    EXPECT_NEAR(ticksIn(env, ADSR::kAttack), 4800, 1);
    env.setSR(0.0f); // ignored
    env.setSR(std::numeric_limits<float>::infinity());
    env.keyOn(127, 60);
    // Both the zero and the infinite rate are dropped, so this key-on still uses 48 kHz, with step
    // 1 / 4800.
    EXPECT_NEAR(env.getAttackStep(), 1.0f / 4800.0f, 1e-9);
}

TEST(ADSR, PercussionModeReleasesAtTheEndOfTheDecay)
{
    ADSR env = makeEnvelope({0.01f, 0.05f, 0.5f, 0.01f, 1.0f});
    env.setPercussionMode();
    env.keyOn(127, 60);
    env.tick();
    // In percussion mode a key-off is only recorded until the decay ends, and the envelope then
    // goes to release instead of sustain.
    env.keyOff(); // during attack: only noted
    EXPECT_EQ(env.getState(), ADSR::kAttack);
    ticksIn(env, ADSR::kAttack);
    ticksIn(env, ADSR::kDecay);
    EXPECT_EQ(env.getState(), ADSR::kRelease);

    env.keyOn(127, 60); // a new key-on forgets the pending release
    while (env.getState() != ADSR::kSustain)
        env.tick();
    env.keyOff();
    EXPECT_EQ(env.getState(), ADSR::kRelease);
}

// Attack and decay of 0.01 give 10 x 0.0001 = 0.001 s = 44.1 samples each. 1000 ticks therefore
// hold about 11 rounds, which the bound of 10 leaves room for.
TEST(ADSR, LoopedEnvelopeWithZeroSustainRepeatsAttackAndDecay)
{
    ADSR env;
    env.setLoopedEnv(true);
    env.setAttackTime(0.01f);
    env.setDecayTime(0.01f);
    env.setSustainLevel(0.0f);
    env.keyOn(127, 60);
    int attacks = 0;
    int previous = env.getState();
    for (int i = 0; i < 1000; ++i)
    {
        env.tick();
        if (env.getState() == ADSR::kAttack && previous == ADSR::kDecay)
            ++attacks;
        previous = env.getState();
    }
    EXPECT_GE(attacks, 10); // each round is about 2 x 44 samples
    EXPECT_NE(env.getState(), ADSR::kSustain);
}

TEST(ADSR, DecayLevelSetsTheAttackTarget)
{
    ADSR env = makeEnvelope({0.01f, 0.01f, 0.2f, 0.01f, 1.0f});
    // The decay level replaces the peak as the attack's end point, and the decay then falls from
    // 0.5 to the sustain of 0.2.
    env.setDecayLevel(0.5f);
    env.keyOn(127, 60);
    ticksIn(env, ADSR::kAttack);
    EXPECT_FLOAT_EQ(env.getLevel(), 0.5f);
    ticksIn(env, ADSR::kDecay);
    EXPECT_FLOAT_EQ(env.getLevel(), 0.2f);
}

TEST(ADSR, KeyTrackingScalesPeakAndTimesAcrossTheRange)
{
    // The position of the key within the low..high span scales the peak (volume) or the times
    // (speed). For positive amounts the expected factors fit (1 - amount x position)^2: amount 0.5
    // at the top gives 0.25, and speed 0.5 halfway along 0..100 gives 0.75^2 = 0.5625.
    struct Case
    {
        float volume, speed;
        int low, high, note;
        float factor; // applied to the peak (volume) or to the times (speed)
    } cases[] = {
        {1.0f, 0.0f, 0, 127, 0, 1.0f},   {1.0f, 0.0f, 0, 127, 127, 0.0f},   {0.5f, 0.0f, 0, 127, 127, 0.25f},
        {-1.0f, 0.0f, 0, 127, 0, 0.0f},  {-1.0f, 0.0f, 0, 127, 127, 1.0f},  {1.0f, 0.0f, 40, 80, 60, 0.25f},
        {1.0f, 0.0f, 80, 40, 60, 0.25f}, // reversed range: same span
        {1.0f, 0.0f, 40, 80, 100, 0.0f}, // beyond the range: its end value
        {-1.0f, 0.0f, 40, 80, 20, 0.0f}, // below the range with a negative amount
        {1.0f, 0.0f, 60, 60, 72, 1.0f},  // span 0: nothing to track
        {0.0f, 1.0f, 0, 127, 127, 0.0f}, {0.0f, 0.5f, 0, 100, 50, 0.5625f}, {0.0f, 1.0f, 60, 60, 60, 1.0f},
    };
    for (const Case& c : cases)
    {
        ADSR env = makeEnvelope({0.1f, 0.1f, 0.5f, 0.1f, 1.0f});
        env.setVolumeKeyTracking(c.volume);
        env.setSpeedKeyTracking(c.speed);
        env.setLowTrack(c.low);
        env.setHighTrack(c.high);
        env.keyOn(127, c.note);
        // Without volume tracking, velocity 127 at sensitivity 1 gives 0.001 + 0.999 = 1.
        const float peak = c.volume != 0.0f ? c.factor : 1.0f;
        EXPECT_NEAR(env.getPeak(), peak, 1e-6) << c.low << ".." << c.high << " key " << c.note;
        EXPECT_NEAR(env.getSustainValue(), 0.5f * peak, 1e-6);
        if (c.speed != 0.0f)
        {
            // The speed factor scales the 0.1 s attack, so the step is 1 / (0.1 x factor x 44100).
            // A factor of 0 is expected to give an instant attack with step 1 rather than a
            // division by zero.
            const float expected = c.factor > 0.0f ? 1.0f / (0.1f * c.factor * 44100.0f) : 1.0f;
            EXPECT_NEAR(env.getAttackStep(), expected, expected * 1e-5) << "speed key " << c.note;
        }
        EXPECT_TRUE(std::isfinite(env.getAttackStep()));
    }
}

TEST(ADSR, TrackingSettersClampTheirRanges)
{
    ADSR env;
    // The range clamps to 0..127 and the amount to 1, so key 127 sits at the top and the peak
    // falls to 0. A NaN amount is expected to act as no tracking and keep the peak at 1.
    env.setLowTrack(-5);
    env.setHighTrack(300);
    env.setVolumeKeyTracking(3.0f);
    env.keyOn(127, 127);
    EXPECT_NEAR(env.getPeak(), 0.0f, 1e-6); // amount 1 over 0..127
    env.setVolumeKeyTracking(std::numeric_limits<float>::quiet_NaN());
    env.keyOn(127, 127);
    EXPECT_FLOAT_EQ(env.getPeak(), 1.0f);
    EXPECT_EQ(ADSR::fastroot(0.3f, 3), 0.3f);
}

TEST(ADSR, VelocitySmoothingGlidesAndEndsTheReleaseOnTheSmoothedValue)
{
    // With one-sample segments, the shape heard comes from the 20 Hz velocity smoothing alone.
    ADSR env = makeEnvelope({0.0f, 0.0f, 1.0f, 0.0f, 1.0f}); // every segment one sample
    env.setVelocitySmoth(true, 20);
    env.setFirstAttack(20); // from the first sample on
    env.keyOn(127, 60);
    float previous = 0.0f;
    for (int i = 0; i < 4000; ++i)
    {
        const float v = env.tick();
        // The 1e-7 margin admits float rounding in the one-pole step while still catching any real
        // dip.
        ASSERT_GE(v, previous - 1e-7f) << i; // rises without overshoot
        ASSERT_LE(v, 1.0f);
        previous = v;
    }
    EXPECT_GT(previous, 0.9f);
    EXPECT_EQ(env.getState(), ADSR::kSustain);
    env.keyOff();
    int n = 0;
    while (env.getState() == ADSR::kRelease && n < 100000)
    {
        const float v = env.tick();
        ASSERT_LE(v, previous + 1e-7f);
        previous = v;
        ++n;
    }
    // A 20 Hz one-pole falls from 1 to 0.001 in ln(1000) / (2 pi 20 / 44100) = 2425 samples.
    EXPECT_NEAR(n, 2425, 30);
    // The release only ends once the smoothed output has fallen to 0.001, not when the unsmoothed
    // segment does.
    EXPECT_LE(previous, 0.001f);
    EXPECT_EQ(env.getState(), ADSR::kIdle);
}

// The runs that the engine ticks: the same values as tick one by one through every segment (a held
// sustain written at once), with and without velocity smoothing; tickUntilIdle stops after the
// value with which the envelope falls idle.
TEST(ADSR, RunsGiveTheValuesOfSingleTicks)
{
    for (bool smooth : {false, true})
    {
        SCOPED_TRACE(smooth ? "smoothed" : "plain");
        ADSR single = makeEnvelope({0.1f, 0.2f, 0.5f, 0.1f, 1.0f});
        if (smooth)
            single.setVelocitySmoth(true, 200);
        // The copies are taken after configuration, so all three envelopes start from the same
        // state.
        ADSR many = single, untilIdle = single;
        for (ADSR* env : {&single, &many, &untilIdle})
            env->keyOn(100, 60);
        // run % 600 + 1 with run below 400 gives at most 400 frames, which fits both buffers.
        float values[600], valuesUntilIdle[600];
        int idleAt = -1;
        for (int run = 0; run < 400; ++run)
        {
            // By run 200 some 20100 samples have passed, past attack (4410) and decay (0.4 s x 0.5
            // = 8820), so the key-off comes during a held sustain.
            if (run == 200)
                for (ADSR* env : {&single, &many, &untilIdle})
                    env->keyOff();
            const int frames = 1 + run % 600;
            many.tickMany(values, frames);
            const int n = untilIdle.tickUntilIdle(valuesUntilIdle, frames);
            for (int i = 0; i < frames; ++i)
            {
                // Whether the envelope was idle before this tick decides if tickUntilIdle stopped
                // before this value (n == i) or after the value that made it idle (n == i + 1).
                const bool wasIdle = single.getState() == ADSR::kIdle;
                const float expected = single.tick();
                ASSERT_EQ(values[i], expected) << run << " " << i;
                // Past n, tickUntilIdle left the buffer unwritten, so only its first n values are
                // compared.
                if (i < n)
                {
                    ASSERT_EQ(valuesUntilIdle[i], expected) << run << " " << i;
                }
                if (idleAt < 0 && (single.getState() == ADSR::kIdle || wasIdle))
                {
                    idleAt = run;
                    EXPECT_EQ(n, wasIdle ? i : i + 1) << run;
                }
            }
            EXPECT_EQ(many.getState(), single.getState());
        }
        // Idle must come only after the key-off at run 200, in both the plain and the smoothed
        // pass.
        EXPECT_GT(idleAt, 200);
    }
}
