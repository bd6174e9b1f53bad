/*
 * Drives fastADSR one tick at a time and checks its states (idle, attack, decay, sustain, release,
 * mono cross-fade) and its level, gain and coefficients. keyOn starts the attack, and keyOff or
 * lifting the pedal starts the release. Times are turned into per-tick steps at a coefficient rate
 * that a new sample rate changes only at the next keyOn. Each tick returns the level times a
 * velocity gain. The helper below ticks until the state changes, so tests can time each stage.
 */
#include "fastADSR.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** Ticks until the state changes (or limit); gives the number of ticks taken. */
int ticksUntilStateLeaves(fastADSR& env, int state, int limit = 10000000)
{
    // n counts the ticks taken; the limit of 10,000,000 ends the loop if the state never changes,
    // as in sustain.
    int n = 0;
    while (env.getState() == state && n < limit)
    {
        env.tick();
        ++n;
    }
    return n;
}
} // namespace

TEST(fastADSR, ConstructedIdle)
{
    fastADSR env;
    EXPECT_EQ(env.getState(), fastADSR::kIdle);
    EXPECT_EQ(env.tick(), 0.0f);
    // tick returns level times this gain, as the last test checks with 0.25 * 1.27.
    EXPECT_FLOAT_EQ(env.getGain(), 1.27f);
    EXPECT_EQ(env.getCoefficientRate(), 44100.0);
    // The smoothing coefficient is 2π·f/rate, here with f = 500 Hz at 44.1 kHz.
    EXPECT_FLOAT_EQ(env.getSmoothingFilter().getCoefficient(), 6.2831855f / 44100.0f * 500.0f);
}

TEST(fastADSR, AttackRisesLinearlyForItsTime)
{
    fastADSR env;
    env.setAttackTime(0.5f);
    env.setDecayTime(0.1f);
    env.setSustainLevel(0.5f);
    // 0.5 s at 44100 Hz is 22050 ticks, so each tick adds 1/22050 and the level climbs from 0 to
    // 1.
    EXPECT_FLOAT_EQ(env.getAttackIncrement(), 1.0f / 22050.0f);
    env.keyOn(127, 60);
    EXPECT_EQ(env.getKey(), 60);
    const int ticks = ticksUntilStateLeaves(env, fastADSR::kAttack);
    // Adding 1/22050 in float can drift, so the attack may end a tick or two early or late.
    EXPECT_NEAR(ticks, 22050, 2);
    EXPECT_EQ(env.getState(), fastADSR::kDecay);
    EXPECT_EQ(env.getLevel(), 1.0f); // the tick that reached the top turned to decay
}

TEST(fastADSR, DecayAndReleaseCoverTenEleventhsInTheirTime)
{
    fastADSR env;
    env.setAttackTime(0.0f);
    env.setDecayTime(0.1f); // 4410 ticks
    env.setSustainLevel(0.5f);
    env.setReleaseTime(0.2f); // 8820 ticks
    // Sensitivity 0 gives a fixed gain; this test reads only the level, not the output.
    env.setVelocity(0.0f);
    env.keyOn(127, 60);
    env.tick();
    ASSERT_EQ(env.getState(), fastADSR::kDecay);
    for (int i = 0; i < 4410; ++i)
        env.tick();
    // Decay aims 0.0001 below the sustain level, so it reaches sustain in finite time.
    const float target = 0.5f - 0.0001f;
    // After the decay time the distance to the target is one eleventh: 0.5001 / 11 ≈ 0.0455, so
    // the level is about 0.5454.
    EXPECT_NEAR(env.getLevel() - target, (1.0f - target) / 11.0f, 2e-3f);
    ticksUntilStateLeaves(env, fastADSR::kDecay);
    EXPECT_EQ(env.getState(), fastADSR::kSustain);
    // When the decay ends, the level is set to exactly the sustain level.
    EXPECT_EQ(env.getLevel(), 0.5f);
    for (int i = 0; i < 1000; ++i)
        EXPECT_FLOAT_EQ(env.tick(), 0.5f * env.getGain());

    env.keyOff();
    EXPECT_EQ(env.getState(), fastADSR::kRelease);
    for (int i = 0; i < 8820; ++i)
        env.tick();
    // Release aims at -0.0001; after its 8820 ticks about 0.5 / 11 ≈ 0.0455 is left.
    EXPECT_NEAR(env.getLevel() + 0.0001f, 0.5f / 11.0f, 2e-3f);
    ticksUntilStateLeaves(env, fastADSR::kRelease);
    EXPECT_EQ(env.getState(), fastADSR::kIdle);
    EXPECT_EQ(env.getLevel(), 0.0f);
}

TEST(fastADSR, TinySustainEndsTheDecayInIdle)
{
    fastADSR env;
    env.setSustainLevel(0.0005f);
    // 0.0005 is stored as 0, so the decay has no sustain to stop at.
    EXPECT_EQ(env.getSustainLevel(), 0.0f);
    env.setDecayTime(0.01f);
    env.keyOn(100, 40);
    ticksUntilStateLeaves(env, fastADSR::kAttack);
    ticksUntilStateLeaves(env, fastADSR::kDecay);
    EXPECT_EQ(env.getState(), fastADSR::kIdle);
    EXPECT_EQ(env.getLevel(), 0.0f);
}

TEST(fastADSR, PedalHoldsTheNoteUntilReleased)
{
    fastADSR env;
    env.setSustainLevel(0.7f);
    env.keyOn(127, 60);
    // The default attack and decay are short enough that 500 ticks reach sustain, which the assert
    // checks.
    for (int i = 0; i < 500; ++i)
        env.tick();
    ASSERT_EQ(env.getState(), fastADSR::kSustain);
    env.setSusPedal(true);
    // With the pedal down, keyOff leaves the note in sustain; lifting the pedal below starts the
    // release.
    env.keyOff();
    EXPECT_EQ(env.getState(), fastADSR::kSustain);
    for (int i = 0; i < 500; ++i)
        env.tick();
    EXPECT_NEAR(env.getLevel(), 0.7f, 1e-6f);
    env.setSusPedal(false);
    EXPECT_EQ(env.getState(), fastADSR::kRelease);

    fastADSR silent; // key-off before any level: straight to idle
    silent.keyOn(127, 60);
    silent.keyOff();
    EXPECT_EQ(silent.getState(), fastADSR::kIdle);
}

TEST(fastADSR, VelocityGain)
{
    struct Case
    {
        float sensitivity;
        int velocity;
        float gain;
    } cases[] = {
        {1.0f, 127, 1.0f},
        {1.0f, 0, 0.0f}, // 1 - 0.999 is below 0.001
        {1.0f, 64, 1.0f - 0.999f + (64.0f / 127.0f) * (64.0f / 127.0f) * 0.999f},
        {0.0f, 0, 0.999f},
        {0.5f, 100, 1.0f - 0.5f + (100.0f / 127.0f) * (100.0f / 127.0f) * 0.5f},
    };
    for (const Case& c : cases)
    {
        fastADSR env;
        env.setVelocity(c.sensitivity);
        env.updateVelocity(c.velocity);
        EXPECT_NEAR(env.getGain(), c.gain, 1e-6f) << c.sensitivity << " " << c.velocity;
        EXPECT_EQ(env.getState(), fastADSR::kIdle); // not started
    }
}

TEST(fastADSR, SampleRateTakesEffectAtTheNextKeyOn)
{
    fastADSR env;
    env.setAttackTime(0.5f);
    env.setSR(96000.0f);
    // A rate of zero or below is not stored. 96 kHz is kept but not used until keyOn recomputes
    // the attack step as 1/48000.
    env.setSR(-1.0f); // ignored
    EXPECT_EQ(env.getCoefficientRate(), 44100.0);
    EXPECT_FLOAT_EQ(env.getAttackIncrement(), 1.0f / 22050.0f);
    env.keyOn(127, 60);
    EXPECT_EQ(env.getCoefficientRate(), 96000.0);
    EXPECT_FLOAT_EQ(env.getAttackIncrement(), 1.0f / 48000.0f);
    // Reset brings back the 44.1 kHz coefficient rate as well as the idle state.
    env.Reset();
    EXPECT_EQ(env.getCoefficientRate(), 44100.0);
    EXPECT_EQ(env.getState(), fastADSR::kIdle);
}

TEST(fastADSR, LoopRepeatsAttackAndDecay)
{
    struct Case
    {
        int count;
        int attacks; // attacks seen within the run
    } cases[] = {{0, 1}, {2, 3}, {3, 50}};
    for (const Case& c : cases)
    {
        fastADSR env;
        env.setAttackTime(0.001f);
        env.setDecayTime(0.002f);
        env.setSustainLevel(0.3f);
        env.setLoopedEnv(true, c.count);
        env.keyOn(127, 60);
        // keyOn has already entered attack; the loop sees only changes made by ticks.
        int attacks = 1;
        int previous = env.getState();
        // At 44.1 kHz an attack of about 44 ticks plus a decay of about 88 lets 50 cycles fit in
        // 15000 ticks.
        for (int i = 0; i < 50 * 300 && attacks < 50; ++i)
        {
            env.tick();
            if (env.getState() == fastADSR::kAttack && previous != fastADSR::kAttack)
                ++attacks;
            previous = env.getState();
        }
        EXPECT_EQ(attacks, c.attacks) << c.count;
        // Count 3 is still cycling when the run stops, so its state at that point is not fixed.
        if (c.count != 3)
        {
            EXPECT_EQ(env.getState(), fastADSR::kSustain) << c.count;
        }
    }
}

TEST(fastADSR, MonoRetriggerCrossFadesFromTheReleasingOutput)
{
    fastADSR env;
    env.setMonoMode(true);
    env.setAttackTime(0.01f);
    env.setSustainLevel(0.8f);
    env.setReleaseTime(0.5f);
    env.keyOn(127, 60);
    for (int i = 0; i < 2000; ++i)
        env.tick();
    env.keyOff();
    for (int i = 0; i < 100; ++i)
        env.tick();
    const float before = env.getOutput();
    env.keyOn(127, 62);
    EXPECT_EQ(env.getState(), fastADSR::kMonoCrossfade);
    // The first cross-fade tick returns only the output held before the retrigger.
    EXPECT_NEAR(env.tick(), before, 1e-6f); // position 0: all the previous output
    const int ticks = ticksUntilStateLeaves(env, fastADSR::kMonoCrossfade);
    EXPECT_GT(ticks, 1);
    EXPECT_EQ(env.getState(), fastADSR::kAttack);
    EXPECT_EQ(env.getOutput(), before); // unchanged during the cross-fade

    fastADSR poly; // without mono mode a retrigger simply attacks
    poly.keyOn(127, 60);
    poly.tick();
    poly.keyOff();
    poly.keyOn(127, 60);
    EXPECT_EQ(poly.getState(), fastADSR::kAttack);
}

TEST(fastADSR, ZeroAndNegativeTimesStayFinite)
{
    fastADSR env;
    env.setAttackTime(0.0f);
    env.setDecayTime(-1.0f);
    env.setReleaseTime(0.0f);
    env.setSustainLevel(0.5f);
    // Zero attack reaches the top in one step; a negative decay gives factor 0, so decay jumps
    // straight to its target.
    EXPECT_EQ(env.getAttackIncrement(), 1.0f);
    EXPECT_EQ(env.getDecayFactor(), 0.0f);
    env.keyOn(127, 60);
    EXPECT_EQ(env.tick(), env.getGain()); // top in one tick
    env.tick();                           // decay jumps to the sustain level
    EXPECT_EQ(env.getState(), fastADSR::kSustain);
    // With zero release in mono mode, a single tick after keyOff reaches idle; the retrigger from
    // there must give finite output.
    env.setMonoMode(true);
    env.keyOff();
    env.tick();
    EXPECT_EQ(env.getState(), fastADSR::kIdle);
    env.keyOn(127, 60);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(std::isfinite(env.tick()));
}

TEST(fastADSR, StoredOnlySettersAndFastRoot)
{
    fastADSR env;
    // These setters take values outside their usual ranges; the test checks only that ticking
    // still follows setState and setValue.
    env.setPercussionMode(3.0f);
    env.setVolumeKeyTracking(-2.0f);
    env.setLowTrack(-5);
    env.setHighTrack(300);
    env.setType(2);
    env.setVelocitySmoth(true, 2000);
    // setVelocitySmoth(true, 2000) sets the smoothing cutoff to 2000 Hz; setFirstAttack then
    // resets it to 100 Hz.
    EXPECT_FLOAT_EQ(env.getSmoothingFilter().getCoefficient(), 6.2831855f / 44100.0f * 2000.0f);
    env.setFirstAttack(100);
    EXPECT_FLOAT_EQ(env.getSmoothingFilter().getCoefficient(), 6.2831855f / 44100.0f * 100.0f);
    EXPECT_EQ(fastADSR::fastroot(0.3f, 3), 0.3f);
    env.setState(fastADSR::kSustain);
    env.setValue(0.25f);
    // With state and level forced, tick returns level times the default gain 1.27.
    EXPECT_FLOAT_EQ(env.tick(), 0.25f * 1.27f);
}
