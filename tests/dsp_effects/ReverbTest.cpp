#include "revmodel.h"
#include "VoicingRate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
bool isSubnormal(float x)
{
    return std::fpclassify(x) == FP_SUBNORMAL;
}

/** Left and right output of a reverb fed one (a, a) frame, then silence. */
std::vector<std::pair<float, float>> impulseResponse(revmodel& reverb, float a, int frames)
{
    std::vector<std::pair<float, float>> out;
    for (int n = 0; n < frames; ++n)
    {
        float in[2] = {n == 0 ? a : 0.0f, n == 0 ? a : 0.0f};
        const float* y = reverb.processmix(in, 1, 1);
        out.emplace_back(y[0], y[1]);
    }
    return out;
}
} // namespace

TEST(ReverbLines, CombFeedsBackThroughItsDamping)
{
    float line[10] = {};
    comb c;
    c.setbuffer(line, 10);
    c.setfeedback(0.5f);
    c.setdamp(0.2f);
    std::vector<float> out;
    for (int n = 0; n < 30; ++n)
        out.push_back(c.process(n == 0 ? 1.0f : 0.0f));
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[10], 1.0f); // the input comes out `size` calls later
    EXPECT_FLOAT_EQ(out[20], 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(out[21], 0.8f * 0.2f * 0.5f);
    EXPECT_FLOAT_EQ(out[22], 0.8f * 0.2f * 0.2f * 0.5f);
    EXPECT_EQ(c.getdamp(), 0.2f);
    EXPECT_EQ(c.getfeedback(), 0.5f);

    for (int n = 0; n < 5000; ++n)
        c.process(0.0f);
    for (float v : line)
        EXPECT_FALSE(isSubnormal(v));
    c.mute();
    for (float v : line)
        EXPECT_EQ(v, 0.0f);
}

TEST(ReverbLines, AllpassEchoesWithHalvingFeedback)
{
    float line[5] = {};
    allpass a;
    a.setbuffer(line, 5);
    a.setfeedback(0.5f);
    std::vector<float> out;
    for (int n = 0; n < 16; ++n)
        out.push_back(a.process(n == 0 ? 1.0f : 0.0f));
    EXPECT_EQ(out[0], -1.0f);
    EXPECT_EQ(out[5], 1.0f);
    EXPECT_EQ(out[10], 0.5f);
    EXPECT_EQ(out[15], 0.25f);
    EXPECT_EQ(out[3], 0.0f);
}

TEST(Reverb, ConstructedSettingsAndLineLengths)
{
    auto reverb = std::make_unique<revmodel>();
    EXPECT_FLOAT_EQ(reverb->getroomsize(), 0.5f);
    EXPECT_FLOAT_EQ(reverb->getdamp(), 0.5f);
    EXPECT_FLOAT_EQ(reverb->getwet(), 1.0f / 3.0f);
    EXPECT_EQ(reverb->getdry(), 0.0f);
    EXPECT_EQ(reverb->getwidth(), 1.0f);
    EXPECT_EQ(reverb->getmode(), 0.0f);
    EXPECT_EQ(reverb->getInputGain(), 0.015f);
    EXPECT_EQ(reverb->getWetSame(), 1.0f);
    EXPECT_EQ(reverb->getWetCross(), 0.0f);
    const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1616};
    const int allpasses[] = {556, 441, 341, 225};
    for (int i = 0; i < revmodel::kCombCount; ++i)
    {
        EXPECT_EQ(reverb->getComb(0, i).getsize(), combs[i]);
        EXPECT_EQ(reverb->getComb(1, i).getsize(), combs[i] + 23);
        EXPECT_FLOAT_EQ(reverb->getComb(0, i).getfeedback(), 0.84f);
        EXPECT_FLOAT_EQ(reverb->getComb(1, i).getdamp(), 0.2f);
    }
    for (int i = 0; i < revmodel::kAllpassCount; ++i)
    {
        EXPECT_EQ(reverb->getAllpass(0, i).getsize(), allpasses[i]);
        EXPECT_EQ(reverb->getAllpass(1, i).getsize(), allpasses[i] + 23);
        EXPECT_EQ(reverb->getAllpass(1, i).getfeedback(), 0.5f);
    }
}

TEST(Reverb, SettersScaleTheirValues)
{
    auto reverb = std::make_unique<revmodel>();
    reverb->setdry(0.55f);
    EXPECT_EQ(reverb->getdry(), 0.55f); // unscaled
    reverb->setwet(0.5f);
    EXPECT_FLOAT_EQ(reverb->getwet(), 0.5f);
    EXPECT_FLOAT_EQ(reverb->getWetSame(), 1.5f);
    reverb->setroomsize(1.0f);
    EXPECT_FLOAT_EQ(reverb->getComb(0, 3).getfeedback(), 0.98f);
    reverb->setdamp(1.0f);
    EXPECT_FLOAT_EQ(reverb->getComb(1, 7).getdamp(), 0.4f);
    reverb->setwidth(0.5f);
    EXPECT_FLOAT_EQ(reverb->getWetSame(), 1.5f * 0.75f);
    EXPECT_FLOAT_EQ(reverb->getWetCross(), 1.5f * 0.25f);
}

TEST(Reverb, ImpulseResponsePositionsAndValues)
{
    auto reverb = std::make_unique<revmodel>();
    reverb->setdry(0.5f);
    // (1, 1) gives mono 0.03; the first frame is the dry part only, the lines being empty
    const auto out = impulseResponse(*reverb, 1.0f, 1500);
    EXPECT_EQ(out[0].first, 0.5f);
    EXPECT_EQ(out[0].second, 0.5f);
    for (int n = 1; n < 1116; ++n)
        ASSERT_EQ(out[n].first, 0.0f) << n;
    for (int n = 1; n < 1139; ++n)
        ASSERT_EQ(out[n].second, 0.0f) << n;
    // Each comb returns the input after its length; four all-passes each invert it once.
    for (int n : {1116, 1188, 1277})
        EXPECT_FLOAT_EQ(out[n].first, 0.03f) << n;
    for (int n : {1139, 1211, 1300})
        EXPECT_FLOAT_EQ(out[n].second, 0.03f) << n;
    EXPECT_EQ(out[1117].first, 0.0f);
    // the shortest all-pass (225) echoes the first arrival, inverted
    EXPECT_FLOAT_EQ(out[1116 + 225].first, -0.03f);
    EXPECT_FLOAT_EQ(out[1139 + 248].second, -0.03f);
}

TEST(Reverb, SilenceStaysSilentAndCountsAsIdle)
{
    auto reverb = std::make_unique<revmodel>();
    float in[2] = {0.0f, 0.0f};
    for (int n = 1; n <= 10; ++n)
    {
        const float* y = reverb->processmix(in, 1, 1);
        EXPECT_EQ(y[0], 0.0f);
        EXPECT_EQ(y[1], 0.0f);
        EXPECT_EQ(reverb->getIdleCount(), n);
    }
    reverb->setNotIdle();
    EXPECT_EQ(reverb->getIdleCount(), 0);
    for (int n = 0; n < 44100; ++n)
        reverb->processmix(in, 1, 1);
    EXPECT_FALSE(reverb->Idle());
    reverb->processmix(in, 1, 1);
    EXPECT_TRUE(reverb->Idle());
    float loud[2] = {5.0f, 5.0f}; // mono 0.15 restarts the count
    reverb->processmix(loud, 1, 1);
    EXPECT_FALSE(reverb->Idle());
}

TEST(Reverb, TailDecaysToExactZeroWithoutSubnormals)
{
    auto reverb = std::make_unique<revmodel>();
    reverb->setroomsize(0.0f);
    reverb->setdamp(1.0f);
    const auto out = impulseResponse(*reverb, 1.0f, 800000);
    EXPECT_EQ(out.back().first, 0.0f);
    EXPECT_EQ(out.back().second, 0.0f);
    for (size_t n = out.size() - 100000; n < out.size(); ++n)
    {
        ASSERT_FALSE(isSubnormal(out[n].first)) << n;
        ASSERT_FALSE(isSubnormal(out[n].second)) << n;
    }
}

TEST(Reverb, FreezeHoldsTheLinesAndTakesNoInput)
{
    auto reverb = std::make_unique<revmodel>();
    impulseResponse(*reverb, 1.0f, 1000); // something in the lines
    reverb->setmode(1.0f);
    EXPECT_EQ(reverb->getmode(), 1.0f);
    EXPECT_EQ(reverb->getInputGain(), 0.0f);
    EXPECT_EQ(reverb->getComb(0, 0).getfeedback(), 1.0f);
    EXPECT_EQ(reverb->getComb(0, 0).getdamp(), 0.0f);
    reverb->mute(); // does nothing in freeze
    reverb->updateSamplerate(true, 48000.0f);
    const auto held = impulseResponse(*reverb, 0.0f, 2000);
    double energy = 0.0;
    for (const auto& f : held)
        energy += f.first * f.first;
    EXPECT_GT(energy, 0.0);

    reverb->setmode(0.0f);
    EXPECT_EQ(reverb->getInputGain(), 0.015f);
    reverb->updateSamplerate(true, 48000.9f);
    for (const auto& f : impulseResponse(*reverb, 0.0f, 3000))
        ASSERT_EQ(f.first, 0.0f);
}

// Muting clears the damping memories as well as the lines: nothing written before comes back.
TEST(Reverb, MutedReverbStaysSilent)
{
    float line[10] = {};
    comb c;
    c.setbuffer(line, 10);
    c.setfeedback(0.5f);
    c.setdamp(0.2f);
    for (int n = 0; n < 15; ++n) // the impulse has passed the damping once
        c.process(n == 0 ? 1.0f : 0.0f);
    c.mute();
    for (int n = 0; n < 40; ++n)
        ASSERT_EQ(c.process(0.0f), 0.0f) << n;

    auto reverb = std::make_unique<revmodel>();
    impulseResponse(*reverb, 1.0f, 5000); // a tail in every line and damping memory
    reverb->mute();
    const auto after = impulseResponse(*reverb, 0.0f, 20000);
    for (size_t n = 0; n < after.size(); ++n)
    {
        ASSERT_EQ(after[n].first, 0.0f) << n;
        ASSERT_EQ(after[n].second, 0.0f) << n;
    }
}

TEST(Reverb, RateChangeKeepsTheLengths)
{
    auto reverb = std::make_unique<revmodel>();
    reverb->updateSamplerate(false, 96000.0f);
    EXPECT_EQ(reverb->getComb(0, 0).getsize(), 1116);
    float in[2] = {0.0f, 0.0f};
    for (int n = 0; n <= 96000; ++n)
        reverb->processmix(in, 1, 1);
    EXPECT_TRUE(reverb->Idle());
    reverb->setNotIdle();
    reverb->updateSamplerate(false, NAN); // ignored
    for (int n = 0; n < 96000; ++n)
        reverb->processmix(in, 1, 1);
    EXPECT_FALSE(reverb->Idle());
}

// The time base keeps the lines' delays in seconds (read between samples) and the damping's
// response (its state of 1/44100 s ago); 44.1 kHz gives back the constructed lengths and damping
// exactly.
TEST(Reverb, TimeBaseKeepsTheDelaysAndTheDamping)
{
    auto reverb = std::make_unique<revmodel>();
    reverb->setdamp(0.5f); // damping 0.2
    reverb->setTimeBase(96000.0f);
    EXPECT_FLOAT_EQ(reverb->getComb(0, 0).getdelay(), float(1116 * 96000.0 / 44100.0));
    EXPECT_FLOAT_EQ(reverb->getComb(1, 7).getdelay(), float(1639 * 96000.0 / 44100.0));
    EXPECT_FLOAT_EQ(reverb->getAllpass(1, 3).getdelay(), float(248 * 96000.0 / 44100.0));
    EXPECT_EQ(reverb->getComb(0, 0).getsize(), 2429 + 4);
    EXPECT_FLOAT_EQ(reverb->getComb(0, 3).getdamp(), 0.2f);
    reverb->setTimeBase(192000.0f); // the longest line still fits its store
    EXPECT_LE(reverb->getComb(1, 7).getsize(), revmodel::kLineStore);
    EXPECT_FLOAT_EQ(reverb->getComb(1, 7).getdelay(), float(1639 * 192000.0 / 44100.0));
    reverb->setdamp(0.25f); // a later setting keeps the time base
    EXPECT_FLOAT_EQ(reverb->getComb(1, 0).getdamp(), 0.1f);
    reverb->setTimeBase(kVoicingRate);
    EXPECT_EQ(reverb->getComb(0, 0).getsize(), 1116);
    EXPECT_EQ(reverb->getAllpass(1, 3).getsize(), 248);
    EXPECT_EQ(reverb->getComb(1, 0).getdamp(), 0.25f * 0.4f);
    reverb->setTimeBase(NAN); // ignored
    EXPECT_EQ(reverb->getComb(0, 0).getsize(), 1116);
}

// A line read between samples gives the sample written `delay` calls ago: exactly at a whole
// delay, and a straight line's value between samples (the polynomial holds it). A comb whose
// damping keeps its state of 2 samples ago at 88.2 kHz answers an impulse as the 44.1 kHz comb
// does on every other sample.
TEST(Reverb, LinesReadBetweenSamplesAndSpacedDamping)
{
    std::vector<float> store(64, 0.0f);
    for (double delay : {10.0, 10.25, 17.5})
    {
        allpass a; // feedback 0: output = read - input
        a.setbufferDelay(store.data(), 64, delay, 48000.0);
        for (int n = 0; n < 100; ++n)
        {
            const float y = a.process(static_cast<float>(n)); // (n - delay) - n once the line is full
            if (n >= 30)
            {
                ASSERT_NEAR(y, -delay, 1e-3) << delay << " " << n;
            }
        }
    }
    std::vector<float> line44(16), line88(32);
    comb slow, fast;
    slow.setbuffer(line44.data(), 7);
    fast.setbuffer(line88.data(), 14);
    for (comb* c : {&slow, &fast})
    {
        c->setfeedback(0.8f);
        c->setdamp(0.3f);
        c->mute();
    }
    fast.setdampspacing(2.0f);
    for (int n = 0; n < 200; ++n)
    {
        const float y = slow.process(n == 0 ? 1.0f : 0.0f);
        const float y0 = fast.process(n == 0 ? 1.0f : 0.0f);
        const float y1 = fast.process(0.0f);
        ASSERT_FLOAT_EQ(y0, y) << n;
        ASSERT_EQ(y1, 0.0f) << n;
    }
}

TEST(Reverb, FrameAndBlockFormsAgreeAtAnyWidth)
{
    // The cross term mixes the other channel's reverb output in both forms.
    auto frameReverb = std::make_unique<revmodel>();
    auto blockReverb = std::make_unique<revmodel>();
    for (revmodel* r : {frameReverb.get(), blockReverb.get()})
    {
        r->setwidth(0.3f);
        r->setdry(0.25f);
        r->setwet(0.4f);
    }
    const int frames = 4000;
    std::vector<float> interleaved(2 * frames), out(2 * frames);
    for (int n = 0; n < frames; ++n)
    {
        interleaved[2 * n] = std::sin(n * 0.01f) * (n < 300 ? 1.0f : 0.0f);
        interleaved[2 * n + 1] = std::cos(n * 0.013f) * (n < 200 ? 1.0f : 0.0f);
    }
    blockReverb->processreplace(&interleaved[0], &interleaved[1], &out[0], &out[1], frames, 2);
    for (int n = 0; n < frames; ++n)
    {
        const float* y = frameReverb->processmix(&interleaved[2 * n], 1, 1);
        ASSERT_EQ(y[0], out[2 * n]) << n;
        ASSERT_EQ(y[1], out[2 * n + 1]) << n;
    }
}

// At rates other than 44.1 kHz the combs run four side by side: the same numbers as one by one,
// sample for sample, through every position of the lines (their reads wrap round the line's end
// there) with the damping read between states (above 44.1 kHz) and not (below).
TEST(ReverbLines, CombsSideBySideGiveTheSameNumbers)
{
    for (float rate : {32000.0f, 48000.0f, 96000.0f, 192000.0f})
    {
        auto sideBySide = std::make_unique<revmodel>(), oneByOne = std::make_unique<revmodel>();
        oneByOne->setSideBySide(false);
        for (revmodel* reverb : {sideBySide.get(), oneByOne.get()})
        {
            reverb->setroomsize(0.9f);
            reverb->setdamp(0.3f);
            reverb->setTimeBase(rate);
        }
        uint32_t noise = 12345;
        int differing = 0;
        float loudest = 0.0f;
        for (int n = 0; n < 4 * 7200; ++n)
        {
            noise = noise * 1664525u + 1013904223u;
            const float x = n < 7200 ? static_cast<float>(noise >> 8) / 8388608.0f - 1.0f : 0.0f;
            float a[2] = {x, -0.5f * x}, b[2] = {x, -0.5f * x};
            const float* ya = sideBySide->processmix(a, 1, 1);
            const float* yb = oneByOne->processmix(b, 1, 1);
            differing += ya[0] != yb[0] || ya[1] != yb[1];
            loudest = std::max(loudest, std::fabs(ya[0]));
        }
        EXPECT_EQ(differing, 0) << rate;
        EXPECT_GT(loudest, 0.01f) << rate;
    }
}

// A run of frames gives the numbers of the frames one by one, at every rate (line by line where the
// lines are read between samples), for runs longer and shorter than the lines' own run limit and
// of lengths that are no multiple of four, across the lines' ends and with the idle count.
TEST(ReverbLines, RunsGiveTheNumbersOfFramesOneByOne)
{
    for (float rate : {44100.0f, 32000.0f, 48000.0f, 96000.0f, 192000.0f})
    {
        auto byRuns = std::make_unique<revmodel>(), byFrames = std::make_unique<revmodel>();
        for (revmodel* reverb : {byRuns.get(), byFrames.get()})
        {
            reverb->setroomsize(0.9f);
            reverb->setdamp(0.3f);
            reverb->setwidth(0.3f);
            reverb->setdry(0.25f);
            reverb->setTimeBase(rate);
        }
        uint32_t noise = 12345;
        int differing = 0, done = 0;
        float loudest = 0.0f;
        const int runs[] = {1, 3, 64, 130, 37, 4, 61};
        for (int r = 0; done < 5 * 7200; ++r)
        {
            const int frames = runs[r % 7];
            const auto size = static_cast<size_t>(frames);
            std::vector<float> inL(size), inR(size), outL(size), outR(size);
            for (int n = 0; n < frames; ++n, ++done)
            {
                noise = noise * 1664525u + 1013904223u;
                const float x = done < 7200 ? static_cast<float>(noise >> 8) / 8388608.0f - 1.0f : 0.0f;
                inL[size_t(n)] = x;
                inR[size_t(n)] = -0.5f * x;
            }
            byRuns->processRun(inL.data(), inR.data(), outL.data(), outR.data(), frames);
            for (int n = 0; n < frames; ++n)
            {
                float in[2] = {inL[size_t(n)], inR[size_t(n)]};
                const float* y = byFrames->processmix(in, 1, 1);
                differing += y[0] != outL[size_t(n)] || y[1] != outR[size_t(n)];
                loudest = std::max(loudest, std::fabs(y[0]));
            }
            ASSERT_EQ(byRuns->getIdleCount(), byFrames->getIdleCount()) << rate << " run " << r;
        }
        EXPECT_EQ(differing, 0) << rate;
        EXPECT_GT(loudest, 0.01f) << rate;
    }
}
