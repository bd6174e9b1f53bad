// What the engine sounds like, measured from its output: pitch, transposition, coupler, pitch
// bend, velocity, expression, the bellows' pan law, the reverb's tail, sleep and determinism.
#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{
using S = VstSynth;
constexpr int kA4 = 69;

double keyHz(double key)
{
    return 440.0 * std::pow(2.0, (key - 69.0) / 12.0);
}

/** Renders one held key for `seconds` and gives the frequency measured after the attack. */
double measuredPitch(EngineHarness& engine, int key, double seconds = 0.6)
{
    engine.noteOn(0, key);
    const Stereo out = engine.renderSeconds(seconds);
    return zeroCrossingFrequency(out.left, engine.rate, size_t(0.2 * engine.rate), out.size());
}
} // namespace

TEST(EnginePitch, KeyA4WithoutToneDepthsSoundsAt440Hz)
{
    for (float rate : {44100.0f, 48000.0f, 96000.0f})
    {
        EngineHarness engine(Random::kDefaultSeed, rate);
        engine.pureTone();
        EXPECT_NEAR(measuredPitch(engine, kA4), 440.0, 0.05) << rate;
    }
}

TEST(EnginePitch, MasterPTunesBySemitoneEitherWay)
{
    struct Case
    {
        float masterP;
        double hz;
    };
    for (const Case& c : {Case{1.0f, keyHz(70)}, Case{0.0f, keyHz(68)}, Case{0.75f, keyHz(69.5)}})
    {
        EngineHarness engine;
        engine.pureTone();
        engine.set(kMasterP, c.masterP);
        EXPECT_NEAR(measuredPitch(engine, kA4), c.hz, 0.05) << c.masterP;
    }
}

TEST(EnginePitch, ChangerTransposesAndFoldsByOctaves)
{
    struct Case
    {
        float changer;
        int key;
        double expectedKey;
    };
    for (const Case& c : {Case{0.5f, 69, 69}, Case{1.0f, 69, 81}, Case{0.0f, 69, 57}, Case{0.75f, 69, 75},
                          Case{0.25f, 69, 63},
                          // moved past the ends of the keyboard: back by an octave, not wrapped round
                          Case{1.0f, 120, 120}, Case{0.0f, 5, 5}})
    {
        EngineHarness engine;
        engine.pureTone();
        engine.set(kChanger, c.changer);
        EXPECT_NEAR(measuredPitch(engine, c.key, 1.0) / keyFrequency(c.expectedKey), 1.0, 2e-4)
            << c.changer << " key " << c.key;
    }
}

TEST(EnginePitch, FoldKeyTable)
{
    struct Case
    {
        int in, out;
    };
    for (const Case& c : {Case{0, 0}, Case{127, 127}, Case{128, 116}, Case{139, 127}, Case{140, 128 - 12},
                          Case{-1, 11}, Case{-12, 0}, Case{-13, 11}})
        EXPECT_EQ(S::foldKey(c.in), c.out) << c.in;
}

TEST(EnginePitch, CouplerAddsItsIntervalInTheNextSlot)
{
    struct Case
    {
        float coupler;
        int interval;
    };
    for (const Case& c : {Case{0.34f, -12}, Case{0.67f, -5}, Case{1.0f, 7}})
    {
        EngineHarness engine;
        engine.pureTone();
        engine.set(kCoupler, c.coupler);
        engine.noteOn(0, kA4);
        const Stereo out = engine.renderSeconds(0.6);
        const size_t from = size_t(0.2 * engine.rate);
        const double partner = keyHz(69 + c.interval) * 1.001;
        const double main = toneLevel(out.left, engine.rate, 440.0, from, out.size());
        EXPECT_GT(main, 0.01) << c.coupler;
        // The partner sounds at the key level of its own slot's last note (none yet: the top key's).
        EXPECT_GT(toneLevel(out.left, engine.rate, partner, from, out.size()), 0.1 * main) << c.coupler;
    }
    // Off: no second voice.
    EngineHarness engine;
    engine.pureTone();
    engine.noteOn(0, kA4);
    const Stereo out = engine.renderSeconds(0.6);
    const size_t from = size_t(0.2 * engine.rate);
    EXPECT_LT(toneLevel(out.left, engine.rate, keyHz(57) * 1.001, from, out.size()),
              0.01 * toneLevel(out.left, engine.rate, 440.0, from, out.size()));
}

TEST(EnginePitch, CouplerFoldsItsKeyIntoRange)
{
    EngineHarness engine;
    engine.pureTone();
    engine.set({{kCoupler, 1.0f}, {kChanger, 1.0f}}); // a fifth up, an octave up
    engine.noteOn(0, 118);                            // 118 + 12 = 130 -> 118; + 7 = 137 -> 125
    engine.renderSeconds(0.1);
    EXPECT_NEAR(engine.synth.getVoice(0).getHz(), keyFrequency(118), 0.5);
    EXPECT_NEAR(engine.synth.getVoice(1).getHz(), keyFrequency(125) * 1.001, 1.0);
}

TEST(EnginePitch, BendLawAndDeadZone)
{
    struct Case
    {
        float range;
        int wheel;
        double factor;
    };
    const double octave = 1.059463094359 * 1.059463094359 * 1.059463094359 * 1.059463094359 * 1.059463094359 *
                          1.059463094359 * 1.059463094359 * 1.059463094359 * 1.059463094359 * 1.059463094359 *
                          1.059463094359 * 1.059463094359;
    for (const Case& c : {Case{1.0f, 8192, 1.0}, Case{1.0f, 8189, 1.0}, Case{1.0f, 8195, 1.0},
                          Case{1.0f, 8188, 1.0 / ((octave - 1.0) * 4 / 8192.0 + 1.0)},
                          Case{1.0f, 8196, (octave - 1.0) * 4 / 8192.0 + 1.0},
                          Case{1.0f, 16383, (octave - 1.0) * (16383 / 8192.0 - 1.0) + 1.0},
                          Case{1.0f, 0, 0.5}, Case{0.0f, 16383, 1.0}, Case{0.0f, 0, 1.0}})
    {
        EngineHarness engine;
        engine.set(kPBRange, c.range);
        engine.renderSeconds(0.001);
        engine.midi(0, 0xE0, uint8_t(c.wheel & 127), uint8_t(c.wheel >> 7));
        engine.render(1);
        EXPECT_NEAR(engine.synth.getPitchBend(), c.factor, 2e-6) << c.range << " " << c.wheel;
    }
}

TEST(EnginePitch, BendMovesTheMeasuredPitch)
{
    EngineHarness engine;
    engine.pureTone();
    engine.set(kPBRange, 2.0f / 12.0f); // two semitones
    engine.midi(0, 0xE0, 127, 127);
    const double up = std::pow(1.059463094359, 2);
    EXPECT_NEAR(measuredPitch(engine, kA4), 440.0 * ((up - 1.0) * (16383 / 8192.0 - 1.0) + 1.0), 0.1);
}

TEST(EngineLevel, VelocitySensitivity)
{
    const auto level = [](float sensitivity, int velocity)
    {
        EngineHarness engine;
        engine.pureTone();
        engine.set(kVelocityAmp, sensitivity);
        engine.noteOn(0, kA4, velocity);
        const Stereo out = engine.renderSeconds(0.8);
        return rms(out.left, size_t(0.5 * engine.rate));
    };
    EXPECT_NEAR(level(0.0f, 20) / level(0.0f, 127), 1.0, 0.01);
    EXPECT_LT(level(1.0f, 20) / level(1.0f, 127), 0.5);
    const double middle = level(0.3f, 20) / level(0.3f, 127);
    EXPECT_LT(middle, 0.99);
    EXPECT_GT(middle, level(1.0f, 20) / level(1.0f, 127));
}

TEST(EngineLevel, ExpressionScalesTheOutput)
{
    const auto level = [](int expression)
    {
        EngineHarness engine;
        engine.pureTone();
        engine.midi(0, 0xB0, 11, uint8_t(expression));
        engine.noteOn(0, kA4);
        const Stereo out = engine.renderSeconds(1.0);
        return rms(out.left, size_t(0.7 * engine.rate));
    };
    EXPECT_NEAR(level(64) / level(127), 64.0 / 127.0, 0.01);
}

TEST(EngineBellows, AutoPanModesShareTheSignalBetweenTheChannels)
{
    // Mode 0 with an attack equal to the other modes' gives the unpanned signal.
    EngineHarness reference;
    reference.pureTone();
    reference.noteOn(0, kA4);
    const Stereo plain = reference.renderSeconds(1.5);
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(plain.left[i], plain.right[i]);

    for (float mode : {0.75f, 0.85f, 0.95f, 1.0f}) // only pan 1..4: depths 0.29 .. 0.38
    {
        const double depth = 0.29 + 0.03 * (int(10 * mode) - 7);
        EngineHarness engine;
        engine.pureTone();
        engine.set(kBellowsMode, mode);
        engine.noteOn(0, kA4);
        const Stereo out = engine.renderSeconds(1.5);
        double lowest = 2.0, highest = 0.0;
        for (size_t i = size_t(0.3 * engine.rate); i < out.size(); ++i)
        {
            ASSERT_NEAR(out.left[i] + out.right[i], 2.0f * plain.left[i], 1e-5f) << mode << " at " << i;
            if (std::fabs(plain.left[i]) > 0.02f)
            {
                const double r = out.right[i] / plain.left[i]; // the bellows factor
                lowest = std::min(lowest, r);
                highest = std::max(highest, r);
            }
        }
        EXPECT_GE(lowest, 1.0 - depth - 1e-3) << mode;
        EXPECT_LE(highest, 1.0 + depth + 1e-3) << mode;
        EXPECT_GT(highest - lowest, depth) << mode; // it really swings (0.9 Hz over 1.2 s)
    }
}

// The depth of every bellows mode, typed by hand (0.11 to 0.38: how far the bellows swing the
// level; a changed depth changes the sound of every preset in that mode), measured from the right
// channel of a pure tone: it carries r s with tone or pan alone and r^2 s with both,
// r = 1 + depth x LFO, the LFO swinging within +-sin(1.6).
TEST(EngineBellows, EveryModeSwingsByItsDepth)
{
    const double depths[11] = {0.0, 0.11, 0.19, 0.26, 0.11, 0.19, 0.26, 0.29, 0.32, 0.35, 0.38};
    for (int t = 1; t <= 10; ++t)
    {
        EngineHarness engine;
        engine.pureTone();
        engine.set({{kBellowsMode, t == 10 ? 1.0f : (float(t) + 0.5f) / 10.0f}, {kBellowsRate, 0.35f}});
        engine.noteOn(0, kA4);
        const Stereo out = engine.renderSeconds(2.5);
        const auto window = size_t(10.0 * engine.rate / 440.0); // ten periods of the tone
        double lowest = 1e9, highest = 0.0;
        for (size_t at = size_t(0.3 * engine.rate); at + window <= out.size(); at += window / 4)
        {
            const double level = rms(out.right, at, at + window);
            lowest = std::min(lowest, level);
            highest = std::max(highest, level);
        }
        double ratio = highest / lowest;
        if (t >= 4 && t <= 6) // tone and pan: r squared
            ratio = std::sqrt(ratio);
        const double depth = (ratio - 1.0) / (ratio + 1.0) / std::sin(1.6);
        EXPECT_NEAR(depth, depths[t], 0.004) << "mode " << t;
    }
}

TEST(EngineBellows, ModulationAndPanModesKeepTheirSumWithinTheDepth)
{
    for (float mode : {0.45f, 0.55f, 0.65f}) // mod pan 1..3: tone modulation with pan, K = 2 + depth
    {
        const double depth = mode < 0.5f ? 0.11 : mode < 0.6f ? 0.19 : 0.26;
        EngineHarness engine;
        engine.pureTone();
        engine.set(kBellowsMode, mode);
        engine.noteOn(0, kA4);
        const Stereo out = engine.renderSeconds(1.5);
        for (size_t i = size_t(0.3 * engine.rate); i < out.size(); ++i)
        {
            const double sum = double(out.left[i]) + out.right[i];
            if (std::fabs(sum) < 0.02)
                continue;
            const double share = out.right[i] / sum; // r / (2 + depth)
            ASSERT_GE(share, (1.0 - depth) / (2.0 + depth) - 1e-4) << mode;
            ASSERT_LE(share, (1.0 + depth) / (2.0 + depth) + 1e-4) << mode;
        }
    }
}

TEST(EngineReverb, TailDecaysInEverySpace)
{
    for (float space : {0.25f, 0.5f, 0.75f, 1.0f})
    {
        EngineHarness engine;
        engine.set(kReverbMix, space);
        engine.noteOn(0, 60);
        engine.noteOff(int64_t(0.3 * engine.rate), 60);
        const Stereo out = engine.renderSeconds(3.9);
        const auto window = [&](double from)
        { return rms(out.left, size_t(from * engine.rate), size_t((from + 0.1) * engine.rate)); };
        const double during = window(0.15);
        EXPECT_GT(window(0.4), 1e-4 * during) << space; // a tail after the note's end
        EXPECT_GT(window(0.4), window(1.0)) << space;
        EXPECT_GT(window(1.0), window(2.0)) << space;
        EXPECT_LT(window(3.7), 1e-2 * during) << space;
        EXPECT_LT(peak(out.left), 1.0f) << space;
    }
}

TEST(EngineReverb, SpaceOffFadesOutAndStopsTheReverb)
{
    EngineHarness engine;
    engine.set(kReverbMix, 0.5f);
    engine.noteOn(0, 60);
    engine.renderSeconds(0.3);
    EXPECT_FLOAT_EQ(engine.synth.getReverbFade(), 1.0f);
    engine.set(kReverbMix, 0.0f);
    engine.render(2799);
    EXPECT_GT(engine.synth.getReverbFade(), 0.4f);
    engine.render(2801);
    EXPECT_EQ(engine.synth.getReverbFade(), 0.0f); // 5,600 samples at 44.1 kHz
}

TEST(EngineSleep, FallsAsleepAfterFourSecondsOfSilenceAndWakesOnANote)
{
    EngineHarness engine;
    engine.noteOn(0, 60);
    engine.noteOff(4410, 60);
    Stereo out = engine.renderSeconds(4.0);
    EXPECT_FALSE(engine.synth.isAsleep());
    out = engine.renderSeconds(0.2);
    EXPECT_TRUE(engine.synth.isAsleep());
    const size_t tail = endOfSound(out.left, 0.0f);
    EXPECT_LT(tail, size_t(0.2 * engine.rate));
    for (size_t i = tail; i < out.size(); ++i)
        ASSERT_TRUE(out.left[i] == 0.0f && out.right[i] == 0.0f);

    // A controller wakes the engine without a voice: the old tail does not come back.
    engine.midi(0, 0xB0, 11, 127);
    out = engine.renderSeconds(0.5);
    EXPECT_FALSE(engine.synth.isAsleep());
    EXPECT_LT(peak(out.left), 1e-20f);
    EXPECT_LT(peak(out.right), 1e-20f);

    engine.noteOn(0, 60);
    out = engine.renderSeconds(0.3);
    EXPECT_GT(rms(out.left, out.size() / 2), 0.01);
}

// The largest space rings for several seconds (RT60 about 4 s): the engine stays awake until the
// tail has faded below -100 dBFS by itself, then falls asleep within a few seconds and the
// outputs are exact zeros. Cutting the tail 4 s after the note stopped it dead at about -60 dB.
TEST(EngineSleep, AReverbTailFadesOutBeforeTheEngineSleeps)
{
    EngineHarness engine;
    engine.set(kReverbMix, 1.0f);
    engine.noteOn(0, 60);
    engine.noteOff(4410, 60);
    const Stereo out = engine.renderSeconds(20.0);
    EXPECT_TRUE(engine.synth.isAsleep());
    const size_t end = std::max(endOfSound(out.left, 0.0f), endOfSound(out.right, 0.0f));
    const size_t quiet = std::max(endOfSound(out.left, 1e-5f), endOfSound(out.right, 1e-5f));
    EXPECT_GT(quiet, size_t(4.5 * engine.rate)); // the tail outlives the old time-out
    EXPECT_LT(std::max(peak(out.left, end - 4410, end), peak(out.right, end - 4410, end)), 1e-5f);
    EXPECT_LE(end, quiet + size_t(4.1 * engine.rate)); // asleep 4 s after falling quiet
    EXPECT_GE(end, quiet + size_t(3.9 * engine.rate));
    std::printf("tail below -100 dBFS after %.1f s, asleep after %.1f s\n", double(quiet) / engine.rate,
                double(end) / engine.rate);
}

TEST(EngineSleep, OnScreenKeysRestartTheSilenceCount)
{
    EngineHarness engine;
    engine.noteOn(0, 60);
    engine.noteOff(441, 60);
    engine.renderSeconds(3.0);
    engine.synth.playGUIKeyNote(72, true);
    engine.render(64);
    engine.synth.playGUIKeyNote(72, false);
    engine.renderSeconds(3.0); // 6 s after the MIDI note, 3 s after the on-screen key
    EXPECT_FALSE(engine.synth.isAsleep());
    engine.renderSeconds(1.2);
    EXPECT_TRUE(engine.synth.isAsleep());
}

TEST(EngineHiBoost, AddsNothingOnceNoVoiceSounds)
{
    const auto play = [](float hiBoost)
    {
        EngineHarness engine;
        engine.set(kHiBoost, hiBoost);
        engine.noteOn(0, 72);
        engine.noteOff(4410, 72);
        return engine.renderSeconds(0.5);
    };
    const Stereo out = play(1.0f);
    const size_t end = endOfSound(out.left, 0.0f);
    EXPECT_GT(end, 4410u);
    // The release, the sound box's ring-out to -240 dB and its 25 ms below that: as long as
    // without HiBoost (no ring of its own band-pass, which is cleared when the voices stop).
    EXPECT_LT(end, size_t(0.3 * 44100.0));
    EXPECT_NEAR(double(end), double(endOfSound(play(0.0f).left, 0.0f)), 0.002 * 44100.0);
    EXPECT_EQ(endOfSound(out.right, 0.0f), end); // both channels end together
    // The end is quiet, not a step.
    EXPECT_LT(largestStep(out.left, end - 200, out.size()), 0.01f);
}

TEST(EngineOutput, NoDcNoClippingNoClickAtTheEndOfANote)
{
    EngineHarness engine; // the default sound, a loud four-note chord
    for (int key : {48, 60, 64, 67})
        engine.noteOn(0, key, 127);
    for (int key : {48, 60, 64, 67})
        engine.noteOff(int64_t(1.0 * engine.rate), key);
    const Stereo out = engine.renderSeconds(1.5);
    EXPECT_LT(peak(out.left), 1.0f);
    EXPECT_LT(std::fabs(mean(out.left, size_t(0.2 * engine.rate), size_t(engine.rate))),
              0.01 * rms(out.left, size_t(0.2 * engine.rate), size_t(engine.rate)));
    const size_t end = endOfSound(out.left, 0.0f);
    ASSERT_GT(end, size_t(engine.rate));
    EXPECT_LT(largestStep(out.left, end - 64, end + 1), 0.01f);
}

TEST(EngineOutput, TheSoundBoxRingsOutAfterTheLastVoice)
{
    // A low note leaves the sound box's filters holding most: stopping them dead clicked.
    EngineHarness engine;
    engine.noteOn(0, 36);
    engine.noteOff(int64_t(engine.rate), 36);
    const Stereo out = engine.renderSeconds(1.5);
    const size_t voiceEnd = size_t(engine.rate) + 1200; // 25 ms of release
    const float sustainStep = largestStep(out.left, size_t(0.5 * engine.rate), size_t(0.9 * engine.rate));
    EXPECT_LT(largestStep(out.left, voiceEnd - 600, out.size()), 0.25f * sustainStep);
    const size_t end = endOfSound(out.left, 0.0f);
    EXPECT_GT(end, voiceEnd);
    EXPECT_LT(end, size_t(1.3 * engine.rate)); // then exact zeros
    // It stops once it has died away, not at the first of its zero crossings that happens to
    // fall on a sample below -240 dB: the 20 ms before the zeros are all that quiet. (Which
    // crossing that was depended on the last bits of the arithmetic: the tail of the same note
    // was 18 ms longer under Windows' maths library.)
    EXPECT_LT(peak(out.left, end - size_t(0.02 * engine.rate), end), 1e-12f);
}

TEST(EngineDeterminism, SameInputAndSeedGiveTheSameOutput)
{
    const auto play = [](uint64_t seed)
    {
        EngineHarness engine(seed);
        engine.set({{kKeys, 0.9f}, {kBreath, 1.0f}, {kBellowsMode, 0.5f}, {kReverbMix, 0.5f}});
        for (int i = 0; i < 8; ++i)
        {
            engine.noteOn(i * 3000, 60 + 2 * i, 60 + 8 * i);
            engine.noteOff(i * 3000 + 2000, 60 + 2 * i);
        }
        return engine.renderSeconds(1.0, 100);
    };
    const Stereo a = play(7), b = play(7), c = play(8);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    EXPECT_NE(a.left, c.left);
}

// The render works in runs between events; where the runs end must not change the sound. Every
// event sits on an odd frame, so that blocks of any even size apply it at the same sample.
TEST(EngineDeterminism, TheBlockSizeDoesNotChangeTheOutput)
{
    const auto play = [](int block)
    {
        EngineHarness engine(11);
        engine.set({{kVoices, 1.0f},
                    {kKeys, 0.9f},
                    {kBreath, 0.7f},
                    {kBellowsMode, 0.5f},
                    {kReverbMix, 0.5f},
                    {kHiBoost, 1.0f},
                    {kResonance, 0.6f},
                    {kCCSource, 0.0f},
                    {kCCValue, 0.9f},
                    {kCC2Brighter1, 1.0f},
                    {kCC2Modulation2, 1.0f},
                    {kAT2Chorus, 1.0f},
                    {kCrtlAftertouch, 0.5f}});
        for (int i = 0; i < 20; ++i) // more keys than voices: stealing, releases ending mid-run
        {
            engine.noteOn(1 + 2 * (i * 173 % 997), 40 + 2 * i, 50 + 3 * i);
            engine.noteOff(9001 + 2 * (i * 311 % 1499), 40 + 2 * i);
        }
        for (int t = 1; t < 13000; t += 202)
        {
            engine.midi(t, 0xE0, uint8_t(t & 127), uint8_t(56 + t % 17));
            engine.midi(t + 100, 0xB0, 1, uint8_t(t / 100 & 127));
            if (t % 3 == 0)
                engine.midi(t + 50, 0xD0, uint8_t(t / 50 & 127), 0);
        }
        engine.noteOn(5 * 44100 + 1, 60); // after the engine fell asleep
        return engine.render(5 * 44100 + 2000, block);
    };
    const Stereo reference = play(2);
    EXPECT_GT(peak(reference.left, 5 * 44100), 0.0f);
    for (int block : {64, 100, 512})
    {
        const Stereo out = play(block);
        EXPECT_EQ(out.left, reference.left) << block;
        EXPECT_EQ(out.right, reference.right) << block;
    }
}

// The key click is added once per sounding voice, scaled by the distance of Keys from its middle;
// the rest of the sound does not depend on Keys. With the chain linear (no HiBoost, no reverb,
// no bellows), the output minus the output at Keys 0.5 is the click alone: twice as loud at twice
// the distance, present while the click table plays and silent once it has run out.
TEST(EngineKeyClick, ScalesWithTheDistanceOfKeysFromItsMiddle)
{
    const auto play = [](float keys, int voices)
    {
        EngineHarness engine(5);
        engine.pureTone();
        engine.set({{kKeys, keys}, {kHiBoost, 0.0f}, {kReverbMix, 0.0f}, {kGainChange, 0.0f}});
        for (int v = 0; v < voices; ++v)
            engine.noteOn(1, 57 + 4 * v);
        for (int v = 0; v < voices; ++v)
            engine.noteOff(9001, 57 + 4 * v); // the recorded click plays at the release
        return engine.render(20000, 64).left;
    };
    for (int voices : {1, 3})
    {
        SCOPED_TRACE(voices);
        const std::vector<float> middle = play(0.5f, voices);
        for (float near : {0.7f, 0.3f}) // synthesized click above the middle, recorded below
        {
            SCOPED_TRACE(near);
            const float far = near > 0.5f ? 0.9f : 0.1f;
            const std::vector<float> a = play(near, voices), b = play(far, voices);
            std::vector<float> clickFar(a.size()), mismatch(a.size());
            for (size_t i = 0; i < a.size(); ++i)
            {
                clickFar[i] = b[i] - middle[i];
                mismatch[i] = clickFar[i] - 2.0f * (a[i] - middle[i]);
            }
            // The recorded click starts with the first sample too (its index starts at 0).
            const size_t start = near > 0.5f ? 0 : 9000;
            const float loudest = peak(clickFar, start, start + 3000);
            EXPECT_GT(loudest, 1e-3f);
            EXPECT_LT(peak(mismatch), 1e-2f * loudest); // float rounding of the shared tone only
            EXPECT_LT(peak(clickFar, 18000, 20000), 1e-3f * loudest);
        }
    }
}

// A voice taken over while it sounds (a steal, mono legato) is retuned at once while the old note
// still rings in its comb resonator: a jump of the comb's delay clicked (1.6 times the steady
// sound's largest step at a steal, 3.6 times in legato). The comb glides instead, at every rate
// (above 44.1 kHz its two taps between samples of 44.1 kHz glide).
TEST(EngineTakeover, NoClickWhenASoundingVoiceIsRetuned)
{
    for (double rate : kEngineTestRates)
    {
        struct Case
        {
            const char* name;
            float voices;
            std::vector<int> keys; // started 0.05 s apart, the last one at 0.6 s, all held
        };
        const Case cases[] = {{"steal (2 voices, the third key takes the first's slot)", 0.07f, {48, 55, 60}},
                              {"mono legato 60 to 64", 0.0f, {60, 64}}};
        for (const Case& c : cases)
        {
            EngineHarness engine(Random::kDefaultSeed, float(rate));
            // The factory preset "Bassoon Register" (every factory preset has Resonance of 0.5 or more).
            engine.set({{kVolume, 0.18f},       {kBrighter1, 0.3f},     {kBrighter2, 0.25f},
                        {kHarmonics11, 0.111f}, {kHarmonics12, 0.293f}, {kModulation1, 0.7f},
                        {kHarmonics21, 0.396f}, {kHarmonics22, 0.305f}, {kModulation2, 0.9f},
                        {kResonance, 0.65f},    {kChorus, 0.0f},        {kRatio, 0.0f},
                        {kKeys, 0.5f},          {kBellowsRate, 0.21f},  {kBellowsMode, 0.05f},
                        {kBreath, 0.5f},        {kBoxSize, 0.9f},       {kPBRange, 0.167f},
                        {kCC2Breath, 1.0f},     {kHrPlus, 0.095f},      {kVoices, c.voices}});
            const auto at = int64_t(0.6 * engine.rate);
            for (size_t k = 0; k < c.keys.size(); ++k)
                engine.noteOn(k + 1 == c.keys.size() ? at : int64_t(0.05 * engine.rate * double(k)),
                              c.keys[k]);
            const Stereo out = engine.renderSeconds(1.2);
            const auto s = [&](double seconds) { return size_t(seconds * engine.rate); };
            const float steady = std::max(largestStep(out.left, s(0.3), size_t(at) - s(0.02)),
                                          largestStep(out.left, size_t(at) + s(0.25), s(1.2)));
            const float takeover = largestStep(out.left, size_t(at) - 2, size_t(at) + s(0.03));
            std::printf("%6.0f Hz, %s: largest step %.2f times the steady sound's\n", rate, c.name,
                        takeover / steady);
            EXPECT_LE(takeover, steady) << rate << " Hz, " << c.name;
        }
    }
}
