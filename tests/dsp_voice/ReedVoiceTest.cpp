// Reed voice: operator, delay line and the two-bank voice.
#include "DelayL.h"
#include "ModuleFMop.h"
#include "Tavo.h"
#include "VoicingRate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <climits>
#include <limits>
#include <vector>

namespace
{
constexpr float kRate = 44100.0f;
constexpr double kTwoPi = 6.283185307179586;

// Magnitude of one frequency in a Hann-windowed signal (Goertzel), normalised so that a
// sine of amplitude 1 exactly on the frequency gives about 1.
double toneMagnitude(const std::vector<double>& windowed, double windowSum, double hz, double rate)
{
    const double coefficient = 2.0 * std::cos(kTwoPi * hz / rate);
    double s1 = 0.0, s2 = 0.0;
    for (double x : windowed)
    {
        const double s0 = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return 2.0 * std::sqrt(std::max(0.0, power)) / windowSum;
}

// Frequency of the strongest component within +-window Hz of a guess, to 0.01 Hz.
double peakFrequency(const std::vector<float>& signal, double guess, double window, double rate)
{
    const size_t n = signal.size();
    std::vector<double> windowed(n);
    double windowSum = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos(kTwoPi * static_cast<double>(i) / static_cast<double>(n - 1));
        windowed[i] = w * signal[i];
        windowSum += w;
    }
    double best = guess;
    for (double step : {0.1, 0.01}) // coarse, then fine around the coarse peak
    {
        const double from = best - window, to = best + window;
        double bestMag = -1.0;
        for (double f = from; f <= to; f += step)
        {
            const double m = toneMagnitude(windowed, windowSum, f, rate);
            if (m > bestMag)
            {
                bestMag = m;
                best = f;
            }
        }
        window = step;
    }
    return best;
}

// Frequency from the rising zero crossings of a periodic signal, interpolated linearly.
double zeroCrossingFrequency(const std::vector<float>& signal, double rate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < signal.size(); ++i)
    {
        if (signal[i - 1] < 0.0f && signal[i] >= 0.0f)
        {
            const double t = static_cast<double>(i - 1) + signal[i - 1] / (signal[i - 1] - signal[i]);
            if (first < 0.0)
                first = t;
            else
                ++crossings;
            last = t;
        }
    }
    return crossings > 0 ? crossings * rate / (last - first) : 0.0;
}

// A voice set up as the engine sets it for a plain tone: no modulation, no comb.
struct PlainVoice
{
    Tavo voice;
    PlainVoice(float hz, int bankRatio, float chorus, float mix)
    {
        voice.setParameter(1, 1, 1, 1);
        voice.setRatio(bankRatio);
        voice.setChorus(chorus);
        voice.setChorusLHMix(mix);
        voice.setHz(hz);
        voice.setPitch(1.0f);
    }
    std::vector<float> render(size_t n)
    {
        std::vector<float> out(n);
        for (float& s : out)
            s = voice.tickpoly();
        return out;
    }
};
} // namespace

// --- operator ---

TEST(ModuleFMop, PolynomialSineHitsItsFixedPointsAndStaysCloseToSine)
{
    EXPECT_FLOAT_EQ(ModuleFMop::sine(0.0f), 0.0f);
    EXPECT_NEAR(ModuleFMop::sine(0.5f), 0.0f, 1e-6);
    EXPECT_NEAR(ModuleFMop::sine(-0.5f), 0.0f, 1e-6);
    EXPECT_NEAR(ModuleFMop::sine(0.25f), 1.0f, 1e-5);
    EXPECT_NEAR(ModuleFMop::sine(-0.25f), -1.0f, 1e-5);
    for (int i = 0; i <= 1000; ++i)
    {
        const float q = -0.5f + static_cast<float>(i) / 1000.0f;
        EXPECT_NEAR(ModuleFMop::sine(q), std::sin(kTwoPi * q), 0.0112) << q;
        EXPECT_LE(std::fabs(ModuleFMop::sine(q)), 1.0f) << q;
    }
}

TEST(ModuleFMop, WrapKeepsEveryPhaseInHalfOpenRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float in, out;
    } cases[] = {
        {0.3f, 0.3f},
        {0.5f, -0.5f},
        {-0.5f, -0.5f},
        {0.7f, 0.7f - 1.0f},
        {-0.7f, -0.7f + 1.0f},
        {-1.2f, -1.2f + 1.0f},
        {-2.6f, -2.6f + 3.0f},
        {1.5f, -0.5f},
        {-0.9f, -0.9f + 1.0f},      // truncation toward zero would leave -0.9
        {0.49999997f, 0.49999997f}, // x + 0.5 rounds to 1 in float; the wrap must not
        {nan, 0.0f},
        {inf, 0.0f},
        {-inf, 0.0f},
        {3e9f, 0.0f},
    };
    for (const Case& c : cases)
    {
        for (float w : {ModuleFMop::wrap(c.in), ModuleFMop::wrapReference(c.in)})
        {
            EXPECT_FLOAT_EQ(w, c.out) << c.in;
            EXPECT_GE(w, -0.5f) << c.in;
            EXPECT_LT(w, 0.5f) << c.in;
        }
    }
}

TEST(ModuleFMop, FastWrapEqualsTheFloorWrap)
{
    // Every half-integer tie, and a sweep of odd steps through +-3000 cycles.
    for (int i = -2000; i <= 2000; ++i)
    {
        const float tie = static_cast<float>(i) + 0.5f;
        ASSERT_EQ(ModuleFMop::wrap(tie), ModuleFMop::wrapReference(tie)) << tie;
    }
    for (int i = -3000000; i <= 3000000; ++i)
    {
        const float x = static_cast<float>(i) * 0.00100017f;
        ASSERT_EQ(ModuleFMop::wrap(x), ModuleFMop::wrapReference(x)) << x;
    }
    for (float x : {0.49999997f, -0.50000006f, 1073741760.0f, -1073741760.0f, 1e-30f, -1e-30f})
        EXPECT_EQ(ModuleFMop::wrap(x), ModuleFMop::wrapReference(x)) << x;
}

TEST(ModuleFMop, ConversionTruncatesTowardZeroWithinIntRange)
{
    EXPECT_EQ(ModuleFMop::conversion(1.7f), 1);
    EXPECT_EQ(ModuleFMop::conversion(-1.7f), -1);
    EXPECT_EQ(ModuleFMop::conversion(-0.4f), 0);
    EXPECT_EQ(ModuleFMop::conversion(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(ModuleFMop::conversion(1e20f), INT_MAX);
    EXPECT_EQ(ModuleFMop::conversion(-1e20f), INT_MIN);
}

TEST(ModuleFMop, StepAdvancesByPitchRatioAndFrequency)
{
    ModuleFMop op;
    op.setFM(0.0f);
    op.setHz(220.5f); // x ratio 2 = 441 Hz: 0.01 cycle per sample
    op.setRatio(2.0f);
    float out = 0.0f;
    for (int i = 0; i < 25; ++i)
        out = op.tick();
    EXPECT_NEAR(op.getPhase(), 0.25f, 1e-5);
    EXPECT_NEAR(out, 1.0f, 1e-4);
    EXPECT_NEAR(op.getLastPhase(), 0.24f, 1e-5);
}

TEST(ModuleFMop, StrongNegativeModulationStaysWithinFullScale)
{
    // Phase 0 plus fm x 0.15915507 = -0.9 cycles: the polynomial must see +0.1.
    ModuleFMop op;
    op.setHz(0.0f);
    op.setFM(-0.9f / 0.15915507f);
    const float out = op.tick();
    EXPECT_NEAR(op.getLastOutPhase(), 0.1f, 1e-5);
    EXPECT_NEAR(op.getLastMagnitude(), 0.1f, 1e-5);
    EXPECT_NEAR(out, ModuleFMop::sine(0.1f), 1e-5);

    // A voice under heavy self-feedback: every sample stays within two carriers' range.
    Tavo voice;
    voice.setParameter(2, 3, 2, 3);
    voice.setRatio(2);
    voice.setChorus(0.5f);
    voice.setOpA2NONint(1.0f);
    voice.setHz(110.0f);
    voice.setPitch(1.0f);
    for (int i = 0; i < 20000; ++i)
    {
        voice.setToneA(-25.0f);
        voice.setToneB(40.0f);
        voice.setToneX(30.0f);
        voice.setToneY(30.0f);
        const float s = voice.tickpoly();
        ASSERT_LE(std::fabs(s), 2.0f) << i;
        ASSERT_GE(voice.getOperator(0).getLastOutPhase(), -0.5f);
        ASSERT_LT(voice.getOperator(0).getLastOutPhase(), 0.5f);
    }
}

TEST(ModuleFMop, ResetClearsPhaseAndModulationAndIgnoresBadRates)
{
    ModuleFMop op;
    EXPECT_FLOAT_EQ(op.getFM(), 1.0f);
    op.tick();
    op.reset(48000.0f);
    EXPECT_EQ(op.getPhase(), 0.0f);
    EXPECT_EQ(op.getFM(), 0.0f);
    EXPECT_EQ(op.getLastOutPhase(), 0.0f);
    EXPECT_EQ(op.getSampleRate(), 48000.0f);
    op.setSampleRate(0.0f);
    op.setSampleRate(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(op.getSampleRate(), 48000.0f);
}

TEST(ModuleFMop, NanModulationDoesNotPoisonTheOperator)
{
    ModuleFMop op;
    op.setHz(441.0f);
    op.setFM(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(op.tick(), 0.0f);
    op.setFM(0.0f);
    EXPECT_TRUE(std::isfinite(op.tick()));
    EXPECT_TRUE(std::isfinite(op.getPhase()));
}

// --- delay line ---

TEST(DelayL, ImpulseComesBackAfterTheDelay)
{
    struct Case
    {
        float delay;
        int at;       // first sample index with output
        float first;  // output there
        float second; // output at the next index
    } cases[] = {
        {0.0f, 0, 1.0f, 0.0f}, {1.0f, 1, 1.0f, 0.0f},   {5.0f, 5, 1.0f, 0.0f},  {2.25f, 2, 0.75f, 0.25f},
        {0.5f, 0, 0.5f, 0.5f}, {10.0f, 10, 1.0f, 0.0f}, {-3.0f, 0, 1.0f, 0.0f}, // negative: no delay
                                                                                // (reported as 0.5)
    };
    for (const Case& c : cases)
    {
        DelayL line(c.delay, 10);
        EXPECT_EQ(line.getDelay(), c.delay < 0.0f ? 0.5f : c.delay);
        std::vector<float> out;
        for (int i = 0; i < 14; ++i)
            out.push_back(line.tickmod(i == 0 ? 1.0f : 0.0f));
        for (int i = 0; i < 14; ++i)
        {
            const float expected = i == c.at ? c.first : (i == c.at + 1 ? c.second : 0.0f);
            EXPECT_NEAR(out[static_cast<size_t>(i)], expected, 1e-6) << "delay " << c.delay << " at " << i;
        }
    }
}

TEST(DelayL, DelaysBeyondTheLineReadTheOldestSample)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float d : {8.0f, 9.0f, 1e6f, inf, nan})
    {
        DelayL line(0.0f, 8);
        for (int i = 0; i < 5; ++i) // write index somewhere inside
            line.tickmod(0.0f);
        line.setDelay(d);
        EXPECT_EQ(line.getDelay(), 8.0f) << d;
        std::vector<float> out;
        for (int i = 0; i < 12; ++i)
            out.push_back(line.tickmod(i == 0 ? 1.0f : 0.0f));
        EXPECT_EQ(out[8], 1.0f) << d;
        EXPECT_EQ(out[7] + out[9], 0.0f) << d;
    }
}

TEST(DelayL, ReadIndexStaysInsideTheLineAtEveryWritePosition)
{
    // At each write position, a tiny delay (float sum rounds up to the line length) and
    // the longest delay (one past the write index) must read inside the line.
    const long longest = 44100;
    DelayL line(0.0f, longest);
    for (long step = 0; step <= longest; ++step)
    {
        if (step == 0 || step == longest || step % 997 == 0)
        {
            for (float d : {1e-6f, 0.001f, static_cast<float>(longest), 1e9f})
            {
                line.setDelay(d);
                line.tickmod(0.0f); // ASan reports any read outside
            }
        }
        else
            line.tickmod(0.0f);
    }
    SUCCEED();
}

// A glide moves the read position in equal steps, one before each tick: a ramp written into the
// line comes out as the ramp less the delay of that tick, without a jump.
TEST(DelayL, GlideSlidesTheDelayInEqualSteps)
{
    DelayL line(40.0f, 100);
    float written = 0.0f;
    for (int i = 0; i < 100; ++i)
        line.tickmod(written++);
    line.glideDelay(20.0f, 10);
    EXPECT_TRUE(line.isGliding());
    for (int k = 1; k <= 10; ++k)
    {
        const float out = line.tickmod(written);
        EXPECT_NEAR(line.getDelay(), 40.0f - 2.0f * k, 1e-4f) << k;
        EXPECT_NEAR(out, written - line.getDelay(), 1e-3f) << k;
        ++written;
    }
    EXPECT_FALSE(line.isGliding());
    EXPECT_EQ(line.getDelay(), 20.0f);
    // setDelay ends a glide at once; a glide of one sample or to an unusable delay is a setDelay.
    line.glideDelay(60.0f, 50);
    line.tickmod(written++);
    line.setDelay(30.0f);
    EXPECT_FALSE(line.isGliding());
    EXPECT_EQ(line.tickmod(written), written - 30.0f);
    line.glideDelay(10.0f, 1);
    EXPECT_EQ(line.getDelay(), 10.0f);
    line.glideDelay(1000.0f, 50);
    EXPECT_FALSE(line.isGliding());
    EXPECT_EQ(line.getDelay(), 100.0f);
}

// With the taps of a line at half the rate, a feedback comb at 88.2 kHz gives on every second
// sample what the comb at 44.1 kHz gives for the signal's every second sample (feeding back its
// output of two samples ago), sample by sample and by blocks.
TEST(DelayL, TapsOfALowerRateGiveThatRatesComb)
{
    for (float delay : {37.3f, 100.0f, 12.75f, 250.5f})
    {
        DelayL at44(delay, 1000), at88(2.0f * delay, 2000), blocks88(2.0f * delay, 2000);
        at88.setTapSpacing(2.0f);
        blocks88.setTapSpacing(2.0f);
        std::vector<float> x(3000), x88(6000, 0.0f), out88(6000);
        for (size_t n = 0; n < x.size(); ++n)
            x88[2 * n + 1] = x[n] = std::sin(0.37f * n) + 0.5f * std::sin(2.1f * n);
        for (size_t at = 0; at < x88.size(); at += 50)
            blocks88.feedbackBlock(x88.data() + at, 1, out88.data() + at, 50, 0.6f, 0.0f);
        float last44 = 0.0f, last88 = 0.0f, worst = 0.0f;
        for (size_t n = 0; n < x.size(); ++n)
        {
            last88 = at88.tickmod(at88.fedBack(last88) * 0.6f);
            last88 = at88.tickmod(x[n] + at88.fedBack(last88) * 0.6f);
            last44 = at44.tickmod(x[n] + at44.fedBack(last44) * 0.6f);
            worst = std::max({worst, std::fabs(last88 - last44), std::fabs(out88[2 * n + 1] - last44)});
        }
        EXPECT_LT(worst, 1e-4f) << delay;
    }
    // Spacing 1 is the plain read, which feeds back the last output.
    DelayL plain(37.3f, 1000);
    plain.setTapSpacing(1.0f);
    EXPECT_EQ(plain.getTapSpacing(), 1.0f);
    EXPECT_EQ(plain.fedBack(0.25f), 0.25f);
    plain.setTapSpacing(NAN);
    EXPECT_EQ(plain.getTapSpacing(), 1.0f);
}

TEST(DelayL, NewDelayAndClearKeepALineOfTheRightLength)
{
    DelayL line(3.0f, 4);
    line.tickmod(1.0f);
    line.clear();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(line.tickmod(0.0f), 0.0f);
    line.newDelay(2);
    EXPECT_EQ(line.getLineLength(), 3);
    EXPECT_EQ(line.getDelay(), 2.0f); // held within the new line
    line.newDelay(-5);
    EXPECT_EQ(line.getLineLength(), 1);
    EXPECT_EQ(line.tickmod(0.5f), 0.5f);
}

// --- voice ---

TEST(Tavo, UnmodulatedVoiceIsTwoPolynomialSines)
{
    Tavo voice;
    voice.setParameter(1, 1, 1, 1);
    voice.setRatio(3);
    voice.setChorus(0.5f);
    voice.setHz(300.0f);
    voice.setPitch(1.0f);

    ModuleFMop bank1, bank2;
    bank1.setHz(300.0f);
    bank2.setHz(300.0f);
    bank1.setFM(0.0f);
    bank2.setFM(0.0f);
    bank2.setPitch(0.5f * 3.0f);
    for (int i = 0; i < 2000; ++i)
        ASSERT_FLOAT_EQ(voice.tickpoly(), bank2.tick() + bank1.tick()) << i;
}

TEST(Tavo, FundamentalFollowsKeyFrequencyPitchAndBankRatio)
{
    struct Case
    {
        float hz, pitch;
        int bankRatio;
        double bank1, bank2; // Hz
    } cases[] = {
        {440.0f, 1.0f, 2, 440.0, 440.0},                                     // both banks on the key
        {440.0f, 1.0f, 1, 440.0, 220.0},                                     // bank 2 an octave down
        {261.63f, 1.0f, 2, 261.63, 261.63}, {440.0f, 1.5f, 2, 660.0, 660.0}, // pitch factor (bend, fine tune)
        {110.0f, 1.0f, 3, 110.0, 165.0},                                     // bank 2 a fifth above
    };
    for (const Case& c : cases)
    {
        PlainVoice v(c.hz, c.bankRatio, 0.5f, 1.0f);
        v.voice.setPitch(c.pitch);
        const std::vector<float> out = v.render(44100);
        if (c.bankRatio == 2)
        {
            EXPECT_NEAR(zeroCrossingFrequency(out, kRate), c.bank1, 0.01) << c.hz;
        }
        EXPECT_NEAR(peakFrequency(out, c.bank1, 2.0, kRate), c.bank1, 0.05) << c.hz;
        EXPECT_NEAR(peakFrequency(out, c.bank2, 2.0, kRate), c.bank2, 0.05) << c.hz;
    }
}

TEST(Tavo, ChorusDetunesBankTwoByRatioOrByFixedOffset)
{
    const float chorus = 0.5f + 0.0081f; // Chorus at its top
    struct Case
    {
        float hz, mix;
        double bank2;
    } cases[] = {
        {440.0f, 1.0f, 440.0 * 2 * (0.5 + 0.0081)}, // ratio law: 447.13 Hz
        {220.0f, 1.0f, 220.0 * 2 * (0.5 + 0.0081)}, // 223.56 Hz
        {440.0f, 0.0f, 440.0 + 0.0081 * 390},       // offset law: +3.159 Hz on every key
        {220.0f, 0.0f, 220.0 + 0.0081 * 390},
    };
    for (const Case& c : cases)
    {
        PlainVoice v(c.hz, 2, chorus, c.mix);
        const std::vector<float> out = v.render(2 * 44100);
        EXPECT_NEAR(peakFrequency(out, c.bank2, 1.0, kRate), c.bank2, 0.05) << c.hz << " mix " << c.mix;
        EXPECT_NEAR(peakFrequency(out, c.hz, 1.0, kRate), c.hz, 0.05) << c.hz << " mix " << c.mix;
    }
}

TEST(Tavo, ChorusLawMatchesThePlainFormula)
{
    // setPitch applies a law kept by the setters; it must equal the formula evaluated in full.
    for (float hz : {27.5f, 261.63f, 4186.0f})
        for (float chorus : {0.5f, 0.504f, 0.5081f})
            for (float mix : {0.0f, 0.3f, 1.0f})
                for (int ratio : {1, 2, 3})
                    for (float pitch : {0.5f, 1.0f, 1.0594631f})
                    {
                        Tavo voice;
                        voice.setRatio(ratio);
                        voice.setChorus(chorus);
                        voice.setHz(hz);
                        voice.setChorusLHMix(mix);
                        voice.setOpA2NONint(1.37f);
                        voice.setPitch(pitch);
                        const float offsetLaw = ((chorus - 0.5f) * 390.0f + hz) * 0.5f / hz;
                        const float bank2 =
                            ((1.0f - mix) * offsetLaw + chorus * mix) * pitch * static_cast<float>(ratio);
                        EXPECT_EQ(voice.getOperator(3).getPitch(), bank2);
                        EXPECT_EQ(voice.getOperator(5).getPitch(), bank2);
                        EXPECT_EQ(voice.getOperator(0).getPitch(), pitch);
                        EXPECT_EQ(voice.getOperator(1).getPitch(), pitch * 1.37f);
                    }
}

TEST(Tavo, ToneDepthsFollowKeyTrackingAndGateTinyModulatorDepths)
{
    Tavo voice;
    voice.setToneX(1e-10f);
    voice.setToneY(1e-10f);
    voice.setToneA(1e-10f);
    voice.setToneB(1e-10f);
    EXPECT_EQ(voice.getToneX(), 0.0f);
    EXPECT_EQ(voice.getToneY(), 0.0f);
    EXPECT_EQ(voice.getToneA(), 1e-10f);
    EXPECT_EQ(voice.getToneB(), 1e-10f);
    voice.setToneX(1e-9f);
    EXPECT_EQ(voice.getToneX(), 1e-9f);

    voice.setKeyTrkOnOff(true);
    for (int key = 105; key < 128; ++key)
    {
        voice.setABXYKeyTrkNote(key);
        voice.setToneA(2.0f);
        voice.setToneX(2.0f);
        EXPECT_EQ(voice.getToneA(), 0.0f) << key;
        EXPECT_EQ(voice.getToneX(), 0.0f) << key;
    }
    voice.setABXYKeyTrkNote(52);
    voice.setToneB(2.0f);
    EXPECT_FLOAT_EQ(voice.getToneB(), 2.0f * 0.789f);
    voice.setABXYKeyTrkNote(-1); // before any note: key 127
    voice.setToneB(2.0f);
    EXPECT_EQ(voice.getToneB(), 0.0f);
}

TEST(Tavo, KeyTrackingTableFallsFromFullToNothing)
{
    Tavo voice;
    voice.initKeyTrkArray(true);
    struct Point
    {
        int key;
        float value;
    } points[] = {{0, 1.0f},
                  {47, 0.998f},
                  {48, 0.998f},
                  {50, 0.8935f},
                  {52, 0.789f},
                  {53, 0.789f},
                  {78, 0.789f - 25 * 0.789f / 51},
                  {104, 0.0f},
                  {105, 0.0f},
                  {127, 0.0f}};
    for (const Point& p : points)
        EXPECT_NEAR(voice.getKeyTrk(p.key), p.value, 1e-6) << p.key;
    for (int key = 1; key < 128; ++key)
    {
        EXPECT_LE(voice.getKeyTrk(key), voice.getKeyTrk(key - 1)) << key;
        EXPECT_GE(voice.getKeyTrk(key), 0.0f) << key;
    }
    voice.setKeyTrkOnOff(false);
    for (int key = 0; key < 128; ++key)
        EXPECT_EQ(voice.getKeyTrk(key), 1.0f);
}

TEST(Tavo, UnchangedHarmonicsOrRatioKeepThePhases)
{
    PlainVoice v(440.0f, 2, 0.5f, 1.0f);
    v.voice.setParameter(3, 4, 5, 6);
    v.render(10);
    const float phase = v.voice.getOperator(0).getPhase();
    ASSERT_NE(phase, 0.0f);

    v.voice.setParameter(3, 4, 5, 6);
    v.voice.setRatio(2);
    EXPECT_EQ(v.voice.getOperator(0).getPhase(), phase);

    v.voice.setParameter(3, 4, 5, 7);
    EXPECT_EQ(v.voice.getOperator(0).getPhase(), 0.0f);
    EXPECT_EQ(v.voice.getOperator(1).getRatio(), 3.0f);
    EXPECT_EQ(v.voice.getOperator(2).getRatio(), 4.0f);
    EXPECT_EQ(v.voice.getOperator(4).getRatio(), 5.0f);
    EXPECT_EQ(v.voice.getOperator(5).getRatio(), 7.0f);
    EXPECT_EQ(v.voice.getOperator(3).getRatio(), 1.0f);

    v.render(10);
    v.voice.setRatio(3);
    EXPECT_EQ(v.voice.getOperator(0).getPhase(), 0.0f);
    EXPECT_EQ(v.voice.getRatio(), 3);
}

TEST(Tavo, OperatorTwoStandsStillUntilItGetsAFactor)
{
    PlainVoice v(440.0f, 2, 0.5f, 1.0f);
    v.render(50);
    EXPECT_EQ(v.voice.getOperator(1).getPhase(), 0.0f);
    v.voice.setOpA2NONint(2.0f);
    v.voice.setPitch(1.0f);
    v.render(50);
    EXPECT_NE(v.voice.getOperator(1).getPhase(), 0.0f);
}

TEST(Tavo, AttackSetsBankOneToThePhaseAndBankTwoToZero)
{
    Tavo voice;
    voice.setAttack(0.0f, 0.25f);
    for (int n = 0; n < 3; ++n)
    {
        EXPECT_EQ(voice.getOperator(n).getPhase(), 0.25f);
        EXPECT_EQ(voice.getOperator(n).getLastPhase(), 0.25f);
    }
    for (int n = 3; n < 6; ++n)
        EXPECT_EQ(voice.getOperator(n).getPhase(), 0.0f);
}

TEST(Tavo, CombDelayFollowsKeyTuningAndRatio)
{
    struct Case
    {
        int bankRatio;
        float tune, chorus, hz, delay;
    } cases[] = {
        {2, 1.0f, 0.5f, 440.0f, 44100.0f / 440.0f},
        {2, 2.0f, 0.5f, 440.0f, 44100.0f / 880.0f},
        {1, 1.0f, 0.5f, 440.0f, 44100.0f / 220.0f},
        {3, 1.0f, 0.5f, 440.0f, 44100.0f / 440.0f},
        {3, 2.0f, 0.7f, 100.0f, 44100.0f / 200.0f},
        {2, 1.0f, 0.5081f, 440.0f, 44100.0f / (2 * 440.0f * 0.5081f)},
        {2, 1.0f, 0.5f, 0.0f, 44100.0f}, // no key yet: held at the longest delay
        {2, 1.0f, 0.5f, 0.5f, 44100.0f}, // 44100 beyond the line: held too
    };
    for (const Case& c : cases)
    {
        Tavo voice;
        voice.setRatio(c.bankRatio);
        voice.setTuneComb(c.tune);
        voice.setChorus(c.chorus);
        voice.setHz(c.hz);
        EXPECT_NEAR(voice.getCombLine().getDelay(), c.delay, c.delay * 1e-6) << c.hz;
    }
    Tavo fresh;
    EXPECT_EQ(fresh.getCombLine().getDelay(), 200.0f);
    EXPECT_EQ(fresh.getCombLine().getLineLength(), 44101);
    fresh.setHz(440.0f); // ratio and chorus 0 before the program's values: infinite, held
    EXPECT_EQ(fresh.getCombLine().getDelay(), 44100.0f);
}

TEST(Tavo, CombDelayFollowsANewSampleRateAtOnce)
{
    Tavo voice;
    voice.setRatio(2);
    voice.setChorus(0.5f);
    voice.setHz(440.0f);
    voice.reset(48000.0f);
    EXPECT_NEAR(voice.getCombLine().getDelay(), 48000.0f / 440.0f, 1e-3);
    voice.setSampleRate(96000.0f);
    EXPECT_NEAR(voice.getCombLine().getDelay(), 96000.0f / 440.0f, 1e-3);
    EXPECT_EQ(voice.getOperator(4).getSampleRate(), 96000.0f);
}

// The modulation inputs act 1/44100 s after the outputs they come from at every rate from
// 44.1 kHz up, as one sample at 44.1 kHz: at 88.2 kHz every second sample of a modulated voice is
// the 44.1 kHz voice's sample (the voice keeps its spectrum); at 44.1 kHz and below one sample.
TEST(Tavo, ModulationActsAfterTheSameTimeAtEveryRate)
{
    const auto voiceAt = [](float rate)
    {
        Tavo voice;
        voice.reset(rate);
        voice.setParameter(2, 3, 2, 4);
        voice.setRatio(2);
        voice.setChorus(0.5f);
        voice.setOpA2NONint(1.0f);
        voice.setHz(261.63f);
        voice.setPitch(1.0f);
        voice.setAttack(0.0f, 0.25f);
        voice.setToneA(0.8f);
        voice.setToneB(0.6f);
        voice.setToneX(1.2f);
        voice.setToneY(0.9f);
        return voice;
    };
    Tavo at44 = voiceAt(kVoicingRate), at88 = voiceAt(88200.0f);
    float worst = 0.0f, largest = 0.0f;
    for (int n = 0; n < 3000; ++n)
    {
        at88.tickpoly();
        const float expected = at44.tickpoly();
        worst = std::max(worst, std::fabs(at88.tickpoly() - expected));
        largest = std::max(largest, std::fabs(expected));
    }
    EXPECT_GT(largest, 0.5f);
    EXPECT_LT(worst, 2e-3f);

    for (float rate : {22050.0f, 32000.0f, 44100.0f})
        EXPECT_EQ(voiceAt(rate).getModulationDelay(), 1.0f) << rate;
    for (float rate : {48000.0f, 96000.0f, 192000.0f})
        EXPECT_NEAR(voiceAt(rate).getModulationDelay(), rate / 44100.0f, 1e-5f) << rate;
    EXPECT_EQ(voiceAt(768000.0f).getModulationDelay(), float(Tavo::kModulationHistory - 1));
}

TEST(Tavo, ResonanceFeedsTheSumBackThroughTheComb)
{
    PlainVoice dry(441.0f, 2, 0.5f, 1.0f);
    PlainVoice wet(441.0f, 2, 0.5f, 1.0f);
    wet.voice.setResonance(0.8f * 0.5f);
    EXPECT_TRUE(wet.voice.isCombOn());
    EXPECT_FLOAT_EQ(wet.voice.getCombFeedback(), 0.36f);
    // 441 Hz: the comb delay is 100 samples; the fed-back output is the previous one:
    // y[n] = x[n - 100] + 0.36 y[n - 101].
    const std::vector<float> x = dry.render(3000);
    const std::vector<float> y = wet.render(3000);
    std::vector<double> expected(3000, 0.0);
    for (size_t n = 100; n < 3000; ++n)
        expected[n] = x[n - 100] + (n > 100 ? 0.36 * expected[n - 101] : 0.0);
    for (size_t n = 0; n < 3000; ++n)
        ASSERT_NEAR(y[n], expected[n], 1e-4) << n;

    wet.voice.setResonance(0.0f);
    EXPECT_FALSE(wet.voice.isCombOn());
}
