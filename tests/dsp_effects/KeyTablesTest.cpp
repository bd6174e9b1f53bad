#include "Filter.h"
#include "KeyTables.h"
#include "Measure.h"
#include "Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using dsp_effects_test::kPi;

namespace
{
/** The generated tables as the engine's set-up makes them: the 930 Hz high-pass and
 * two 800 Hz low-passes, one generator, the synthesized click before the noise. */
struct GeneratedTables
{
    std::vector<float> synthClick = std::vector<float>(kClickTableSize, -1.0f);
    std::vector<float> breathNoise = std::vector<float>(kBreathNoiseSize, -1.0f);
    FilterOneP noiseFilter, clickShape, noiseLowPass;

    explicit GeneratedTables(uint64_t seed)
    {
        Random random(seed);
        noiseFilter.setPureFreq(930.0f);
        noiseFilter.setType(1);
        for (FilterOneP* f : {&clickShape, &noiseLowPass})
        {
            f->setPureFreq(800.0f);
            f->setType(0);
        }
        createSynthClick(synthClick.data(), noiseFilter, clickShape, random, 44100.0);
        createBreathNoise(breathNoise.data(), noiseFilter, noiseLowPass, random);
    }
};

/** Mean power of x around hz: Goertzel-style correlation over blocks of 1024. */
double bandPower(const std::vector<float>& x, double hz)
{
    const int block = 1024;
    double sum = 0.0;
    int blocks = 0;
    for (size_t start = 0; start + block <= x.size(); start += block, ++blocks)
    {
        double re = 0.0, im = 0.0;
        for (int n = 0; n < block; ++n)
        {
            const double w = 2.0 * kPi * hz * n / 44100.0;
            re += x[start + n] * std::cos(w);
            im += x[start + n] * std::sin(w);
        }
        sum += re * re + im * im;
    }
    return sum / blocks;
}
} // namespace

TEST(KeyLevel, ThreeStraightSegmentsFromTheBottomToTheTop)
{
    float level[kKeyLevelSize];
    createKeyLevel(level);
    EXPECT_EQ(level[0], 1.0f);
    EXPECT_NEAR(level[47], 0.998f, 1e-6f);
    EXPECT_EQ(level[48], 0.998f);
    EXPECT_NEAR(level[83], 0.689f, 1e-6f);
    EXPECT_EQ(level[84], 0.689f);
    EXPECT_NEAR(level[127], 0.2f, 1e-6f);
    EXPECT_NEAR(level[66], 0.998f - 18.0f * 0.30900002f / 35.0f, 1e-6f);
    EXPECT_NEAR(level[100], 0.689f - 16.0f * 0.48900002f / 43.0f, 1e-6f);
    for (int n = 1; n < kKeyLevelSize; ++n)
        EXPECT_LE(level[n], level[n - 1]) << n;
}

TEST(RecordedClick, MeetsItsRecordingProperties)
{
    std::vector<float> click(kClickTableSize, -1.0f);
    createRecordedClick(click.data());

    const float onset[] = {0.0f, 0.000061f, 0.000275f, 0.000732f, 0.001495f, 0.002686f, 0.003845f, 0.00473f};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(click[n], onset[n]) << n;
    const float ending[] = {-0.000153f, -0.000122f, -0.000061f, -0.000031f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(click[3455 + n], ending[n]) << 3455 + n;

    int top = 0, bottom = 0;
    for (int n = 0; n < kClickTableSize; ++n)
    {
        if (click[n] > click[top])
            top = n;
        if (click[n] < click[bottom])
            bottom = n;
    }
    EXPECT_EQ(top, 631);
    EXPECT_EQ(click[631], 1.0f);
    EXPECT_EQ(bottom, 529);
    EXPECT_EQ(click[529], -0.993225f);

    // A short burst: the transient holds the large values and most of the energy,
    // the rest is quiet, and the end has decayed below 0.01.
    double burst = 0.0, total = 0.0;
    for (int n = 0; n < kClickTableSize; ++n)
    {
        total += click[n] * click[n];
        if (n >= 512 && n <= 767)
        {
            burst += click[n] * click[n];
        }
        else
        {
            EXPECT_LT(std::fabs(click[n]), 0.25f) << n;
        }
        if (n >= 2000)
        {
            EXPECT_LT(std::fabs(click[n]), 0.01f) << n;
        }
        // every value is a whole 16-bit step (to the six decimals it is written with)
        EXPECT_NEAR(click[n] * 32768.0f, std::round(click[n] * 32768.0f), 0.02f) << n;
    }
    EXPECT_GT(burst / total, 0.9);
}

TEST(SynthClick, FadesInAndIsSilentFromEntry510)
{
    const GeneratedTables tables(1);
    const std::vector<float>& click = tables.synthClick;
    EXPECT_EQ(click[0], 0.0f); // gain 0
    for (int n = 1; n < 510; ++n)
    {
        EXPECT_NE(click[n], 0.0f) << n;
        EXPECT_LE(std::fabs(click[n]), 1.0f) << n;
    }
    for (int n = 510; n < kClickTableSize; ++n)
        ASSERT_EQ(click[n], 0.0f) << n;
    // the fade-in: early entries are small next to the middle of the click
    double early = 0.0, middle = 0.0;
    for (int n = 1; n < 20; ++n)
        early = std::fmax(early, std::fabs(click[n]));
    for (int n = 200; n < 400; ++n)
        middle = std::fmax(middle, std::fabs(click[n]));
    EXPECT_LT(early * 5.0, middle);
    // the sweep ran all 3,463 steps: the shaping filter ends at its 1 Hz floor
    EXPECT_FLOAT_EQ(tables.clickShape.getCoefficient(), 6.2831855f / 44100.0f);
}

TEST(BreathNoise, IsBandLimitedBetweenItsFilters)
{
    const GeneratedTables tables(1);
    const std::vector<float>& noise = tables.breathNoise;
    const double pass = bandPower(noise, 1300.0);
    EXPECT_GT(pass, 8.0 * bandPower(noise, 100.0));   // under the 930 Hz high-pass
    EXPECT_GT(pass, 5.0 * bandPower(noise, 15000.0)); // above the 1820 Hz low-pass
    EXPECT_FLOAT_EQ(tables.noiseLowPass.getCoefficient(), 6.2831855f / 44100.0f * 1820.0f);
    double peak = 0.0, mean = 0.0;
    for (float x : noise)
    {
        peak = std::fmax(peak, std::fabs(x));
        mean += x;
    }
    EXPECT_GT(peak, 0.02);
    EXPECT_LT(peak, 0.5);
    EXPECT_NEAR(mean / noise.size(), 0.0, 1e-3);
}

TEST(GeneratedTables, FollowTheSeed)
{
    const GeneratedTables a(5), b(5), c(6);
    EXPECT_EQ(a.synthClick, b.synthClick);
    EXPECT_EQ(a.breathNoise, b.breathNoise);
    EXPECT_NE(a.synthClick, c.synthClick);
    EXPECT_NE(a.breathNoise, c.breathNoise);
}
