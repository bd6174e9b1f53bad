#include "SlowSine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
/** A sine at hz with the counter at `start` samples. */
SlowSine makeSine(double hz, float rate, float start)
{
    SlowSine sine;
    sine.rate = rate;
    sine.retune(hz, 2.0 * M_PI * hz);
    sine.counter = start;
    return sine;
}
} // namespace

TEST(SlowSine, FollowsTheSineOfItsCounter)
{
    // The phasor form against sin(counter x increment) taken at every sample, through wraps,
    // retunes and stretches without values.
    for (double hz : {0.45, 1.2})
    {
        SlowSine sine;
        double worst = 0.0;
        for (int n = 0; n < 600000; ++n)
        {
            if (n == 1000)
                sine.retune(hz, 2.0 * M_PI * hz);
            if (n == 300000)
            {
                sine.rate = 48000.0f;
                sine.retune(hz, 2.0 * M_PI * hz);
            }
            sine.advance();
            const bool sounding = (n / 5000) % 3 != 1;
            if (sounding)
                worst = std::max(worst,
                                 std::fabs(sine.value() - std::sin(double(sine.counter * sine.increment))));
        }
        EXPECT_LT(worst, 2e-6) << hz;
    }
}

TEST(SlowSine, WrapsAfterTwoPeriods)
{
    SlowSine sine = makeSine(1.2, 44100.0f, 0.0f);
    EXPECT_FLOAT_EQ(sine.wrap, 73500.0f);
    EXPECT_FLOAT_EQ(sine.increment, float(2.0 * M_PI * 1.2 / 44100.0));
    sine.counter = 73500.5f;
    sine.advance();
    EXPECT_FLOAT_EQ(sine.counter, 1.5f);
}

// The side-by-side forms are the same float steps as advance and value one sine at a time: the
// engine's output stays the same whichever form a run takes.
TEST(SlowSine, SideBySideFormsMatchOneAtATime)
{
    const double hz[4] = {0.45, 1.2, 0.45, 1.2};
    const float starts[4] = {97990.0f, 73400.0f, 12.0f, 0.0f}; // the first two wrap within the test
    for (int frames : {1, 7, 64, 300})
    {
        SlowSine plain[4], grouped[4], many[4];
        for (int k = 0; k < 4; ++k)
            plain[k] = grouped[k] = many[k] = makeSine(hz[k], 44100.0f, starts[k]);
        std::vector<float> expected[4], got[4];
        for (int round = 0; round < 400; ++round)
        {
            for (int k = 0; k < 4; ++k)
            {
                expected[k].assign(size_t(frames), 0.0f);
                got[k].assign(size_t(frames), 0.0f);
                for (int i = 0; i < frames; ++i)
                {
                    plain[k].advance();
                    expected[k][size_t(i)] = plain[k].value();
                }
            }
            SlowSine* sines[4] = {&grouped[0], &grouped[1], &grouped[2], &grouped[3]};
            float* outs[4] = {got[0].data(), got[1].data(), got[2].data(), got[3].data()};
            if (round % 2 == 0)
                SlowSine::advanceAndValues<4>(sines, outs, frames);
            else
            {
                SlowSine::advanceAndValues<2>(sines, outs, frames);
                SlowSine::advanceAndValues<2>(sines + 2, outs + 2, frames);
            }
            SlowSine* manySines[4] = {&many[0], &many[1], &many[2], &many[3]};
            SlowSine::advanceMany(manySines, 4, frames);
            for (int k = 0; k < 4; ++k)
            {
                ASSERT_EQ(got[k], expected[k]) << frames << " " << round << " " << k;
                ASSERT_EQ(grouped[k].counter, plain[k].counter);
                ASSERT_EQ(many[k].counter, plain[k].counter);
            }
        }
        // After a stretch of advances without values, the next value is taken afresh from the counter.
        for (int k = 0; k < 4; ++k)
        {
            many[k].advance();
            SlowSine fresh = makeSine(hz[k], 44100.0f, many[k].counter);
            EXPECT_EQ(many[k].value(), fresh.value());
        }
    }
}

TEST(SlowSine, AdvanceManyTakesUpToItsLimit)
{
    std::vector<SlowSine> sines(SlowSine::kMaxMany, makeSine(0.45, 48000.0f, 0.0f));
    std::vector<SlowSine*> pointers;
    for (SlowSine& sine : sines)
        pointers.push_back(&sine);
    SlowSine::advanceMany(pointers.data(), SlowSine::kMaxMany, 100);
    for (const SlowSine& sine : sines)
        EXPECT_EQ(sine.counter, 100.0f);
}
