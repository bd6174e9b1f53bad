#include "Filter.h"
#include "Measure.h"
#include "FractionalDelay.h"
#include "MultiButterworth.h"
#include "VoicingRate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>

using dsp_effects_test::kPi;
using dsp_effects_test::measuredGain;

namespace
{
bool isSubnormal(float x)
{
    return std::fpclassify(x) == FP_SUBNORMAL;
}

// Analytic magnitude of the one-pole low-pass y += g (x - y): g / |1 - (1 - g) e^-jw|.
double onePoleLowGain(double g, double hz, double rate)
{
    const double w = 2.0 * kPi * hz / rate;
    const double a = 1.0 - g;
    return g / std::sqrt(1.0 - 2.0 * a * std::cos(w) + a * a);
}

// Butterworth magnitude of the bilinear second-order low-pass.
double butterworthLow(double hz, double cutoff, double rate)
{
    const double r = std::tan(kPi * hz / rate) / std::tan(kPi * cutoff / rate);
    return 1.0 / std::sqrt(1.0 + r * r * r * r);
}

/** One biquad set-up of a test table. */
struct Section
{
    const char* name;
    int kind; // 0 low-pass, 1 high-pass, 2 band-pass
    float hz;
    float width;
    float rate;

    MultiButterworth make() const
    {
        MultiButterworth f;
        f.reinitialise(rate);
        if (kind == 0)
            f.lowpassSetCoef(hz);
        else if (kind == 1)
            f.highpassSetCoef(hz);
        else
            f.bandpassSetCoef(hz, width);
        return f;
    }
};

/** Largest output magnitude over the last quarter of a long impulse response; a stable
 * section has decayed to nothing by then. */
double lateImpulseResponse(MultiButterworth f)
{
    double late = 0.0;
    const int n = 200000;
    for (int i = 0; i < n; ++i)
    {
        const float y = f.tick(i == 0 ? 1.0f : 0.0f);
        if (!std::isfinite(y))
            return INFINITY;
        if (i > n * 3 / 4)
            late = std::fmax(late, std::fabs(y));
    }
    return late;
}
} // namespace

// --- FilterOneP ---

TEST(FilterOneP, CoefficientFollowsTheHeldFrequency)
{
    struct Case
    {
        float hz;
        float expected;
    } cases[] = {
        {0.0f, 6.2831855f / 44100.0f * 1.0f}, // below 1 Hz: 1 Hz
        {-50.0f, 6.2831855f / 44100.0f * 1.0f},
        {800.0f, 6.2831855f / 44100.0f * 800.0f},
        {7100.0f, 6.2831855f / 44100.0f * 7100.0f},
        {20000.0f, 6.2831855f / 44100.0f * 7100.0f}, // above 7100 Hz: 7100 Hz
        {NAN, 6.2831855f / 44100.0f * 1.0f},
    };
    for (const Case& c : cases)
    {
        FilterOneP f;
        f.setPureFreq(c.hz);
        EXPECT_FLOAT_EQ(f.getCoefficient(), c.expected) << c.hz;
    }
    FilterOneP f;
    f.setPureFreq(20000.0f);
    EXPECT_NEAR(f.getCoefficient(), 1.0116, 1e-4);
    f.setPureFreq(1.0f);
    EXPECT_NEAR(f.getCoefficient(), 0.0001425, 1e-7);
}

TEST(FilterOneP, LowRatesKeepTheCoefficientStable)
{
    // At 8 kHz, 7100 Hz would give a coefficient of 5.6 and a diverging filter.
    for (float rate : {8000.0f, 11025.0f, 22050.0f})
    {
        FilterOneP f;
        f.setSR(rate);
        f.setPureFreq(20000.0f);
        EXPECT_LE(f.getCoefficient(), 6.2831855f / 44100.0f * 7100.0f * 1.00001f) << rate;
        float y = 0.0f;
        for (int i = 0; i < 1000; ++i)
            y = f.tick(i % 2 ? 1.0f : -1.0f);
        EXPECT_LT(std::fabs(y), 1.1f) << rate;
    }
    FilterOneP f;
    f.setSR(0.0f); // ignored
    EXPECT_EQ(f.getSR(), 44100.0f);
}

TEST(FilterOneP, SetFreqUsesACubicLawHeldToUnity)
{
    FilterOneP f;
    f.setFreq(0.0f);
    EXPECT_FLOAT_EQ(f.getCoefficient(), 0.03f * 6.2831855f / 44100.0f * 6500.0f);
    f.setFreq(0.5f);
    EXPECT_NEAR(f.getCoefficient(), (0.125 + 0.03) * 6.2831855 / 44100.0 * 6500.0, 1e-6);
    f.setFreq(1.0f);
    EXPECT_NEAR(f.getCoefficient(), 1.03 * 6.2831855 / 44100.0 * 6500.0, 1e-6);
    f.setSR(22050.0f);
    f.setFreq(1.0f);
    EXPECT_EQ(f.getCoefficient(), 1.0f);
}

TEST(FilterOneP, HighPassFromRestStartsAtTheInputAndFalls)
{
    FilterOneP f;
    f.setPureFreq(930.0f);
    f.setType(1);
    EXPECT_EQ(f.tick(1.0f), 1.0f);
    float previous = 1.0f;
    for (int i = 0; i < 200; ++i)
    {
        const float y = f.tick(1.0f);
        EXPECT_LE(y, previous); // float rounding may stall it just above 0
        EXPECT_GE(y, 0.0f);
        previous = y;
    }
    EXPECT_LT(previous, 1e-6f);
}

TEST(FilterOneP, EveryTickFormAgreesOnTheLowPass)
{
    FilterOneP a, b, c, d;
    for (FilterOneP* f : {&a, &b, &c, &d})
        f->setPureFreq(1820.0f);
    for (int i = 0; i < 500; ++i)
    {
        const float x = std::sin(i * 0.05f);
        const float low = a.tick(x);
        EXPECT_FLOAT_EQ(b.ticklow(x), low);
        const float high = c.tickhigh(x);
        EXPECT_FLOAT_EQ(c.getLow(), low);
        float both[2];
        d.tickboth(x, both);
        EXPECT_FLOAT_EQ(both[0], low);
        EXPECT_FLOAT_EQ(both[1], high);
    }
    d.tickboth(1.0f, nullptr); // no output array: only the state moves
    EXPECT_NE(d.getState(), a.getState());
}

TEST(FilterOneP, MeasuredLowPassMatchesTheAnalyticResponse)
{
    for (float cutoff : {8.0f, 800.0f, 1820.0f, 7100.0f})
    {
        FilterOneP f;
        f.setPureFreq(cutoff);
        for (double hz : {50.0, 440.0, 2000.0, 9000.0})
        {
            FilterOneP run = f;
            const double measured = measuredGain([&](float x) { return run.tick(x); }, hz, 44100.0);
            EXPECT_NEAR(measured, onePoleLowGain(f.getCoefficient(), hz, 44100.0), 2e-3)
                << cutoff << " Hz filter at " << hz << " Hz";
        }
    }
}

TEST(FilterOneP, MemoriesEndAtExactZeroAfterSilence)
{
    FilterOneP low, high, lowOnly, both;
    high.setType(1);
    for (FilterOneP* f : {&low, &high, &lowOnly, &both})
        f->setPureFreq(8.0f);
    float out[2];
    low.tick(1.0f);
    high.tick(1.0f);
    lowOnly.ticklow(1.0f);
    both.tickboth(1.0f, out);
    for (int i = 0; i < 2000000; ++i)
    {
        low.tick(0.0f);
        high.tick(0.0f);
        lowOnly.ticklow(0.0f);
        both.tickboth(0.0f, out);
    }
    for (FilterOneP* f : {&low, &high, &lowOnly, &both})
    {
        EXPECT_EQ(f->getState(), 0.0f);
        EXPECT_FALSE(isSubnormal(f->getLow()));
        EXPECT_FALSE(isSubnormal(f->getDifference()));
    }
}

TEST(FilterOneP, InitRestoresTheConstructedState)
{
    FilterOneP f;
    f.setSR(48000.0f);
    f.setType(1);
    f.setPureFreq(300.0f);
    f.tick(0.7f);
    f.init();
    EXPECT_EQ(f.getState(), 0.0f);
    EXPECT_EQ(f.getCoefficient(), 1.0f);
    EXPECT_EQ(f.getType(), 0);
    EXPECT_EQ(f.getSR(), 44100.0f);
}

// --- MultiButterworth ---

TEST(MultiButterworth, QuarterRateLowPassHasTheTextbookCoefficients)
{
    MultiButterworth f;
    f.lowpassSetCoef(11025.0f);
    const double c = 1.0 / (2.0 + std::sqrt(2.0));
    EXPECT_NEAR(f.m_b0, c, 1e-15);
    EXPECT_NEAR(f.m_b1, 2.0 * c, 1e-15);
    EXPECT_NEAR(f.m_b2, c, 1e-15);
    EXPECT_NEAR(f.m_a1, 0.0, 1e-15);
    EXPECT_NEAR(f.m_a2, c * (2.0 - std::sqrt(2.0)), 1e-15);
}

TEST(MultiButterworth, BandPassIsAntisymmetricForEverySetting)
{
    for (float rate : {22050.0f, 44100.0f, 96000.0f})
        for (float centre : {720.0f, 1500.0f, 4500.0f, 5400.0f})
            for (float width : {400.0f, 2500.0f})
            {
                MultiButterworth f;
                f.m_sampleRate = rate;
                f.bandpassSetCoef(centre, width);
                EXPECT_EQ(f.m_b1, 0.0);
                EXPECT_EQ(f.m_b2, -f.m_b0);
            }
}

TEST(MultiButterworth, MeasuredResponsesMatchTheAnalyticOnes)
{
    const Section cases[] = {
        {"body low-pass", 0, 9300.0f, 0, 44100.0f},  {"body high-pass", 1, 39.0f, 0, 44100.0f},
        {"box high-pass", 1, 1100.0f, 0, 48000.0f},  {"body band-pass", 2, 720.0f, 400.0f, 44100.0f},
        {"hi-boost", 2, 5400.0f, 2500.0f, 96000.0f},
    };
    for (const Section& c : cases)
    {
        const MultiButterworth f = c.make();
        for (double hz : {100.0, 700.0, 1500.0, 5400.0, 12000.0})
        {
            MultiButterworth run = f;
            const double measured = measuredGain([&](float x) { return run.tick(x); }, hz, c.rate);
            EXPECT_NEAR(measured, f.getCf_Mag(hz, c.rate), 2e-3) << c.name << " at " << hz;
        }
    }
    // The magnitude function itself against the closed-form Butterworth response,
    // with -3 dB at the cut-off.
    MultiButterworth low;
    low.lowpassSetCoef(1000.0f);
    for (double hz : {10.0, 500.0, 1000.0, 3000.0, 20000.0})
        EXPECT_NEAR(low.getCf_Mag(hz, 44100.0), butterworthLow(hz, 1000.0, 44100.0), 1e-6) << hz;
    EXPECT_NEAR(cf_lin2db(low.getCf_Mag(1000.0, 44100.0)), -3.0103, 1e-3);
    // A band-pass peaks at unity at its centre.
    MultiButterworth band;
    band.bandpassSetCoef(720.0f, 400.0f);
    EXPECT_NEAR(band.getCf_Mag(720.0, 44100.0), 1.0, 1e-6);
}

// The sound box's low-pass at a higher rate keeps the response it has at 44.1 kHz, bilinear
// warping near 22 kHz included, up to 16 kHz; at 44.1 kHz and below it is the plain Butterworth.
TEST(MultiButterworth, LowPassAsAtAnotherRateFollowsThatRatesResponse)
{
    for (float cutoff : {9300.0f, 11400.0f, 14000.0f})
    {
        MultiButterworth reference;
        reference.lowpassSetCoef(cutoff);
        for (float rate : {48000.0f, 88200.0f, 96000.0f, 192000.0f, 384000.0f})
        {
            MultiButterworth f;
            f.reinitialise(rate);
            f.lowpassSetCoefAsAt(cutoff, 44100.0);
            EXPECT_LT(std::fabs(f.m_a2), 1.0) << cutoff << " " << rate;
            EXPECT_LT(std::fabs(f.m_a1), 1.0 + f.m_a2) << cutoff << " " << rate;
            EXPECT_NEAR(f.getCf_Mag(0.0, rate), 1.0, 1e-9) << cutoff << " " << rate;
            for (double hz = 250.0; hz <= 16000.0; hz += 250.0)
                EXPECT_NEAR(cf_lin2db(f.getCf_Mag(hz, rate)), cf_lin2db(reference.getCf_Mag(hz, 44100.0)),
                            0.05)
                    << cutoff << " Hz at " << rate << ", " << hz << " Hz";
            MultiButterworth run = f;
            EXPECT_NEAR(measuredGain([&](float x) { return run.tick(x); }, 12000.0, rate),
                        reference.getCf_Mag(12000.0, 44100.0), 3e-3)
                << cutoff << " " << rate;
        }
        // At the design rate and below: the Butterworth section itself.
        for (float rate : {22050.0f, 32000.0f, 44100.0f})
        {
            MultiButterworth plain, asAt;
            plain.reinitialise(rate);
            asAt.reinitialise(rate);
            plain.lowpassSetCoef(cutoff);
            asAt.lowpassSetCoefAsAt(cutoff, 44100.0);
            for (double c : {asAt.m_b0 - plain.m_b0, asAt.m_b1 - plain.m_b1, asAt.m_b2 - plain.m_b2,
                             asAt.m_a1 - plain.m_a1, asAt.m_a2 - plain.m_a2})
                EXPECT_EQ(c, 0.0) << cutoff << " " << rate;
        }
    }
}

TEST(MultiButterworth, FrequenciesAtOrAboveNyquistStayStable)
{
    const Section cases[] = {
        {"low-pass at Nyquist", 0, 22050.0f, 0, 44100.0f},
        {"low-pass above Nyquist", 0, 14000.0f, 0, 22050.0f},
        {"low-pass far above", 0, 30000.0f, 0, 8000.0f},
        {"high-pass above Nyquist", 1, 9000.0f, 0, 16000.0f},
        {"band-pass width above Nyquist", 2, 4500.0f, 2500.0f, 4000.0f},
        {"band-pass centre above Nyquist", 2, 4500.0f, 2500.0f, 8000.0f},
        {"low-pass at 0 Hz", 0, 0.0f, 0, 44100.0f},
        {"band-pass of zero width", 2, 1000.0f, 0.0f, 44100.0f},
    };
    for (const Section& c : cases)
    {
        const MultiButterworth f = c.make();
        for (double v : {f.m_b0, f.m_b1, f.m_b2, f.m_a1, f.m_a2})
            EXPECT_TRUE(std::isfinite(v)) << c.name;
        // poles inside the unit circle: |a2| < 1 and |a1| < 1 + a2
        EXPECT_LT(std::fabs(f.m_a2), 1.0) << c.name;
        EXPECT_LT(std::fabs(f.m_a1), 1.0 + f.m_a2) << c.name;
        EXPECT_LT(lateImpulseResponse(f), 1e-3) << c.name;
    }
}

TEST(MultiButterworth, TickIsTheDirectFormOnFloatMemories)
{
    MultiButterworth f;
    f.bandpassSetCoef(5400.0f, 2500.0f);
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (int i = 0; i < 300; ++i)
    {
        const float x = (i % 7) * 0.1f - 0.3f;
        const double y = f.m_b0 * x + f.m_b1 * x1 + f.m_b2 * x2 - f.m_a1 * y1 - f.m_a2 * y2;
        EXPECT_EQ(f.tick(x), static_cast<float>(y));
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = static_cast<float>(y);
    }
    f.reinitialise(48000.0f);
    EXPECT_EQ(f.m_b0, 0.0);
    EXPECT_EQ(f.m_y1, 0.0f);
    EXPECT_EQ(f.m_sampleRate, 48000.0f);
}

TEST(ResponseFunctions, MagnitudePhaseAndDecibels)
{
    EXPECT_EQ(cf_lin2db(0.0), -1000.0);
    EXPECT_EQ(cf_lin2db(1.0), 0.0);
    EXPECT_NEAR(cf_lin2db(10.0), 20.0, 1e-12);
    for (double hz : {0.0, 100.0, 5000.0, 22050.0})
    {
        EXPECT_NEAR(cf_mag(hz, 44100, 1, 0.5, 0.2, 0.1, 0, 0.3, 1, 0.5, 0.2, 0.1, 0, 0.3), 1.0, 1e-12);
        // a pure delay of two samples: unit magnitude, phase -2w
        const double w = 2.0 * kPi * hz / 44100.0;
        EXPECT_NEAR(cf_mag(hz, 44100, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0), 1.0, 1e-12);
        EXPECT_NEAR(
            std::remainder(cf_phi(hz, 44100, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0) + 2.0 * w, 2.0 * kPi), 0.0,
            1e-12);
    }
    // A two-point average: |H| = |cos(w/2)|, phase -w/2.
    const double w = 2.0 * kPi * 3000.0 / 44100.0;
    EXPECT_NEAR(cf_mag(3000, 44100, 0.5, 0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0), std::cos(w / 2.0), 1e-12);
    EXPECT_NEAR(cf_phi(3000, 44100, 0.5, 0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0), -w / 2.0, 1e-12);
}

// --- Filter (state-variable) ---

TEST(StateVariableFilter, GlidersStepTowardsTheirTargetWithoutSettlingCloser)
{
    Filter f;
    // coefficient glider: from 0 it is first held at 0.02, then steps by 0.01
    EXPECT_FLOAT_EQ(f.Glider2(0.5f), 0.03f);
    EXPECT_FLOAT_EQ(f.Glider2(0.5f), 0.04f);
    float c = 0.0f;
    for (int i = 0; i < 100; ++i)
        c = f.Glider2(0.055f);
    EXPECT_NEAR(c, 0.05f, 1e-6f); // 0.06 would overshoot, so it stays one step short
    for (int i = 0; i < 200; ++i)
        c = f.Glider2(0.0f);
    EXPECT_NEAR(c, 0.01f, 1e-6f); // held at its floor 0.02, then one step down
    // gain glider: held to 0.103..0.67, steps of 0.001
    Filter g;
    EXPECT_FLOAT_EQ(g.Glider(1.0f), 0.104f);
    float gain = 0.0f;
    for (int i = 0; i < 2000; ++i)
        gain = g.Glider(1.0f);
    EXPECT_NEAR(gain, 0.671f, 1e-5f);
}

TEST(StateVariableFilter, SettersHoldTheirRanges)
{
    Filter f;
    EXPECT_NEAR(f.getCoefficient(), 0.9260932f, 1e-6f);
    f.setRezo(0.0f);
    EXPECT_FLOAT_EQ(f.getDamping(), 1.4f);
    EXPECT_FLOAT_EQ(f.getGainTarget(), 0.95f - 0.27f);
    f.setRezo(1.0f);
    EXPECT_FLOAT_EQ(f.getDamping(), 0.1f);
    f.setFreq(0.0f);
    EXPECT_EQ(f.getCoefficient(), 0.01f);
    f.setFreq(1.0f);
    EXPECT_FLOAT_EQ(f.getCoefficient(), 6.2831855f / 44100.0f * 6500.0f);
    f.setPureFreq(100000.0f);
    EXPECT_NEAR(f.getCoefficient(), 6.28319 / 44100.0 * 7200.0, 1e-6);
    f.setSR(8000.0f);
    f.setPureFreq(100000.0f);
    EXPECT_NEAR(f.getCoefficient(), 6.28319 / 44100.0 * 7200.0, 1e-5);
}

TEST(StateVariableFilter, TwoPoleLowPassPassesDirectCurrent)
{
    Filter f;
    f.setPole(2);
    f.setPureFreq(500.0f);
    float y = 0.0f;
    for (int i = 0; i < 20000; ++i)
        y = f.tick(1.0f);
    EXPECT_NEAR(y, 1.0f, 1e-4f);
    // the band-boost form adds nothing once the band memory has settled
    EXPECT_NEAR(f.tickBB(1.0f, 1.0f), 1.0f, 1e-4f);
}

TEST(StateVariableFilter, StaysBoundedAtTheHighestCoefficientAndLeastDamping)
{
    for (int type : {0, 1, 2, 3})
    {
        Filter a, b, c;
        for (Filter* f : {&a, &b, &c})
        {
            f->setType(type);
            f->setPureFreq(7200.0f);
            f->setRezo(0.95f);
        }
        float peak = 0.0f;
        for (int i = 0; i < 100000; ++i)
        {
            const float x = (i * 7919 % 200) / 100.0f - 1.0f;
            peak = std::fmax(peak, std::fabs(a.tick(x)));
            peak = std::fmax(peak, std::fabs(b.tickhbn(x)));
            peak = std::fmax(peak, std::fabs(c.ticklow(x)));
        }
        EXPECT_LT(peak, 100.0f) << type;
        EXPECT_TRUE(std::isfinite(peak)) << type;
    }
}

// Reading a line between samples at 48 kHz: the six weights keep the level up to 16 kHz for every
// fraction (the polynomial through the same six samples loses 1.4 dB at 15 kHz halfway between
// samples), and the gain and delay at 0 Hz exactly.
TEST(FractionalDelay, KeepsTheLevelUpTo16kHzAt48kHz)
{
    const double rate = 48000.0;
    double worst = 0.0;
    for (int step = 0; step <= 20; ++step)
    {
        const double fraction = step / 20.0;
        float weights[6];
        fractionalDelayWeights(fraction, fractionalDelayBand(rate), 1.0f, weights);
        double sum = 0.0, moment = 0.0;
        for (int k = 0; k < 6; ++k)
        {
            sum += weights[k];
            moment += weights[k] * (k - 2 - fraction);
        }
        EXPECT_NEAR(sum, 1.0, 1e-5) << fraction;
        EXPECT_NEAR(moment, 0.0, 1e-4) << fraction;
        for (double hz = 500.0; hz <= 16000.0; hz += 500.0)
        {
            const double w = 2.0 * M_PI * hz / rate;
            std::complex<double> response = 0.0;
            for (int k = 0; k < 6; ++k)
                response += double(weights[k]) * std::polar(1.0, -w * (k - 2 - fraction));
            worst = std::max(worst, std::fabs(20.0 * std::log10(std::abs(response))));
            EXPECT_LT(std::fabs(std::arg(response)), 0.05) << fraction << " " << hz;
        }
    }
    std::printf("largest level error up to 16 kHz: %.3f dB\n", worst);
    EXPECT_LT(worst, 0.6);
}

// Reads that have no later samples (a voice's modulation inputs, read in the loop that makes them)
// sit off centre: at 48 and 96 kHz the time to read (1/44100 s after the newest input acts) lies
// 0.09 and 1.18 samples before the newest of the six, and the weights still keep the level and
// phase up to 15 kHz, where the line between the two nearest samples loses 1.1 dB at 48 kHz. The table of
// weights for reads whose fraction changes every sample gives the nearest of its steps.
TEST(FractionalDelay, ReadsOffCentreAndFromTheTable)
{
    struct Case
    {
        double rate, fraction;
    };
    for (const Case& c : {Case{48000.0, 48000.0 / 44100.0 - 3.0}, Case{96000.0, 96000.0 / 44100.0 - 3.0}})
    {
        float weights[6];
        fractionalDelayWeights(c.fraction, fractionalDelayBand(c.rate), 1.0f, weights);
        double worst = 0.0;
        for (double hz = 500.0; hz <= 15000.0; hz += 500.0)
        {
            const double w = 2.0 * M_PI * hz / c.rate;
            std::complex<double> response = 0.0;
            for (int k = 0; k < 6; ++k)
                response += double(weights[k]) * std::polar(1.0, -w * (k - 2 - c.fraction));
            worst = std::max(worst, std::fabs(20.0 * std::log10(std::abs(response))));
            EXPECT_LT(std::fabs(std::arg(response)), 0.05) << c.rate << " " << hz;
        }
        std::printf("%.0f Hz, read %.3f samples off centre: largest level error up to 15 kHz %.3f dB\n",
                    c.rate, c.fraction, worst);
        EXPECT_LT(worst, 0.25) << c.rate;
    }

    FractionalReadTable table;
    table.setBand(fractionalDelayBand(kVoicingRate));
    for (double fraction : {0.0, 0.3, 0.5, 0.9187, 1.0})
    {
        float weights[6];
        const double nearest =
            std::round(fraction * FractionalReadTable::kSteps) / FractionalReadTable::kSteps;
        fractionalDelayWeights(nearest, fractionalDelayBand(kVoicingRate), 1.0f, weights);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(table.weights(fraction)[k], weights[k]) << fraction << " " << k;
    }
}

/** The largest differences of a table's weights from the exact fit over the reads compared; each
 *  read's gain and delay at 0 Hz checked exact. */
struct TableError
{
    int points = 6; // at -2..3, or four at -1..2
    double worstWeight = 0.0, worstLevel = 0.0;

    void add(const float* approximate, const float* exact, double fraction, double rate)
    {
        const int lowest = points == 4 ? -1 : -2;
        double sum = 0.0, moment = 0.0;
        for (int k = 0; k < points; ++k)
        {
            worstWeight = std::max(worstWeight, double(std::fabs(approximate[k] - exact[k])));
            sum += approximate[k];
            moment += approximate[k] * (k + lowest - fraction);
        }
        EXPECT_NEAR(sum, 1.0, 1e-5) << rate << " " << fraction;
        EXPECT_NEAR(moment, 0.0, 1e-4) << rate << " " << fraction;
        for (double hz = 1000.0; hz <= 16000.0; hz += 1000.0)
        {
            const double w = 2.0 * M_PI * hz / rate;
            std::complex<double> a = 0.0, e = 0.0;
            for (int k = 0; k < points; ++k)
            {
                a += double(approximate[k]) * std::polar(1.0, -w * (k + lowest - fraction));
                e += double(exact[k]) * std::polar(1.0, -w * (k + lowest - fraction));
            }
            worstLevel = std::max(worstLevel, std::fabs(20.0 * std::log10(std::abs(a) / std::abs(e))));
        }
    }
    void expectBelow(double rate, double weightTolerance, double levelTolerance) const
    {
        std::printf("%6.0f Hz: largest weight error %.1e, largest level difference up to 16 kHz %.4f dB\n",
                    rate, worstWeight, worstLevel);
        EXPECT_LT(worstWeight, weightTolerance) << rate;
        EXPECT_LT(worstLevel, levelTolerance) << rate;
    }
};

// The weights of a moving read (a gliding comb's taps) come from a table over the spacing and the
// fraction instead of a solve per sample: compared with the exact fit at rates on the table's rows
// (88.2, 176.4 kHz), between them and past 192 kHz, for fractions between its steps. The gain and
// the delay at 0 Hz stay exact, and the response up to 16 kHz within 0.002 dB of the exact weights'.
// The narrower the band (the higher the rate), the less the fit pins the weights down: far above
// the rates hosts offer they differ more, in ways that the band does not hear.
TEST(FractionalDelay, TapTableMatchesTheExactFit)
{
    struct Case
    {
        double rate, weightTolerance;
    };
    const Case cases[] = {{48000.0, 1e-4},  {50000.0, 1e-4},  {64000.0, 1e-4},
                          {88200.0, 1e-4},  {96000.0, 1e-4},  {130000.0, 1e-4},
                          {176400.0, 2e-4}, {192000.0, 5e-4}, {384000.0, 5e-3}};
    constexpr double kLevelTolerance = 0.002; // dB
    for (const Case& c : cases)
    {
        FractionalTapWeights table;
        table.setSpacing(float(c.rate / kVoicingRate));
        TableError error;
        for (int step = 0; step <= 997; ++step)
        {
            const float fraction = float(step) / 997.0f;
            float approximate[6], exact[6];
            table.weights(fraction, 1.0f, approximate);
            fractionalDelayWeights(fraction, fractionalDelayBand(c.rate), 1.0f, exact);
            error.add(approximate, exact, double(fraction), c.rate);
        }
        error.expectBelow(c.rate, c.weightTolerance, kLevelTolerance);
    }
}

// Reads whose delay is fixed for a rate (the reverb's lines, a voice's modulation inputs, off
// centre down to -2) take their weights from a table when the rate changes, not from a solve:
// compared with the exact fit at the rates hosts offer and between them, over the whole range of
// fractions. The gain and the delay at 0 Hz stay exact, the response up to 16 kHz within 0.002 dB.
// As for the taps' table, the narrower band above 176.4 kHz pins the weights down less.
TEST(FractionalDelay, FixedReadTableMatchesTheExactFit)
{
    struct Case
    {
        double rate, weightTolerance;
    };
    const Case cases[] = {{44100.0, 1e-4}, {48000.0, 1e-4},  {88200.0, 1e-4},
                          {96000.0, 1e-4}, {176400.0, 5e-4}, {192000.0, 2e-3}};
    constexpr double kLevelTolerance = 0.002; // dB
    FractionalTapWeights::prepare();
    for (const Case& c : cases)
    {
        TableError error;
        for (int step = 0; step <= 3 * 331; ++step)
        {
            const double fraction = -2.0 + step / 331.0;
            float approximate[6], exact[6];
            fixedReadWeights(c.rate / 44100.0, fraction, approximate);
            fractionalDelayWeights(fraction, fractionalDelayBand(c.rate), 1.0f, exact);
            error.add(approximate, exact, fraction, c.rate);
        }
        error.expectBelow(c.rate, c.weightTolerance, kLevelTolerance);
    }
    // Four points (a voice's modulation inputs from 176.4 kHz on), centred reads only.
    for (const Case& c :
         {Case{176400.0, 5e-4}, Case{192000.0, 5e-4}, Case{264600.0, 5e-4}, Case{300000.0, 5e-4}})
    {
        TableError error;
        error.points = 4;
        for (int step = 0; step <= 331; ++step)
        {
            const double fraction = step / 331.0;
            float approximate[4], exact[4];
            fixedReadWeights(c.rate / 44100.0, fraction, approximate, 4);
            fractionalDelayWeights(fraction, fractionalDelayBand(c.rate), 1.0f, exact, 4);
            error.add(approximate, exact, fraction, c.rate);
        }
        error.expectBelow(c.rate, c.weightTolerance, kLevelTolerance);
    }
}

// From 176.4 kHz on, 16 kHz lies low enough in the band for a read of four points to respond as
// the read of six does: up to 16 kHz within 0.01 dB of the six points' level, and within 0.001 of
// the exact delay (-60 dB), over every fraction, at the rates up to the longest modulation delay.
TEST(FractionalDelay, FourPointsRespondAsSixFrom176k)
{
    for (double rate : {176400.0, 192000.0, 220500.0, 264600.0, 308700.0})
    {
        double worstLevel = 0.0, worstError = 0.0;
        for (int step = 0; step <= 100; ++step)
        {
            const double fraction = step / 100.0;
            float four[4], six[6];
            fractionalDelayWeights(fraction, fractionalDelayBand(rate), 1.0f, four, 4);
            fractionalDelayWeights(fraction, fractionalDelayBand(rate), 1.0f, six, 6);
            for (double hz = 500.0; hz <= 16000.0; hz += 500.0)
            {
                const double w = 2.0 * M_PI * hz / rate;
                std::complex<double> a = 0.0, b = 0.0;
                for (int k = 0; k < 4; ++k)
                    a += double(four[k]) * std::polar(1.0, -w * (k - 1));
                for (int k = 0; k < 6; ++k)
                    b += double(six[k]) * std::polar(1.0, -w * (k - 2));
                worstLevel = std::max(worstLevel, std::fabs(20.0 * std::log10(std::abs(a) / std::abs(b))));
                worstError = std::max(worstError, std::abs(a - std::polar(1.0, -w * fraction)));
            }
        }
        std::printf("%6.0f Hz: four points' level within %.4f dB of six's, error %.1e\n", rate, worstLevel,
                    worstError);
        EXPECT_LT(worstLevel, 0.01) << rate;
        EXPECT_LT(worstError, 1e-3) << rate;
    }
}
