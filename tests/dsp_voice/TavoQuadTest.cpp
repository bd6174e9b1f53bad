// Four reed voices rendered side by side against the same voices ticked one by one.
#include "Simd.h"
#include "Tavo.h"
#include "TavoQuad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct VoiceSetup
{
    float rate;
    std::array<int, 4> harmonics;
    int ratio;
    float chorus;
    float chorusMix;
    float opA2;
    float resonance; // 0: comb off
    float tuneComb;
    bool keyTracking;
    int key;
};

// Comb on and off, every bank ratio, both chorus laws, key tracking down to a key without
// brightness, and other rates (above 44.1 kHz the modulation inputs act later than after one
// sample, by a fraction of a sample and by several).
const VoiceSetup kSetups[] = {
    {44100.0f, {2, 3, 2, 4}, 2, 0.5f + 0.0081f * 0.4f, 0.7f, 1.5f, 0.8f * 0.6f, 1.0f, true, 60},
    {44100.0f, {1, 1, 1, 1}, 1, 0.5f, 1.0f, 1.0f, 0.0f, 1.0f, false, 36},
    {44100.0f, {12, 7, 5, 11}, 3, 0.5081f, 0.0f, 2.0f, 0.8f, 2.0f, true, 84},
    {44100.0f, {3, 2, 4, 2}, 2, 0.503f, 0.3f, 0.0f, 0.2f, 1.0f, true, 110},
    {48000.0f, {2, 5, 3, 6}, 2, 0.505f, 0.5f, 1.25f, 0.0f, 1.0f, false, 21},
    {48000.0f, {4, 4, 2, 2}, 1, 0.5f, 1.0f, 3.0f, 0.72f, 2.0f, true, 48},
    {44100.0f, {6, 2, 9, 3}, 3, 0.508f, 0.6f, 1.0f, 0.5f, 1.0f, false, 100},
    {96000.0f, {2, 3, 2, 4}, 2, 0.5032f, 0.7f, 1.5f, 0.48f, 1.0f, true, 60},
    {192000.0f, {3, 1, 2, 5}, 1, 0.5f, 1.0f, 1.0f, 0.3f, 2.0f, false, 72},
    {88200.0f, {5, 2, 3, 2}, 3, 0.506f, 0.2f, 2.0f, 0.0f, 1.0f, true, 30},
};
constexpr size_t kVoices = sizeof kSetups / sizeof kSetups[0];

double keyHz(int key)
{
    return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

void setUp(Tavo& voice, const VoiceSetup& s)
{
    voice.reset(s.rate);
    voice.setParameter(s.harmonics[0], s.harmonics[1], s.harmonics[2], s.harmonics[3]);
    voice.setRatio(s.ratio);
    voice.setChorus(s.chorus);
    voice.setChorusLHMix(s.chorusMix);
    voice.setOpA2NONint(s.opA2);
    voice.setTuneComb(s.tuneComb);
    voice.setResonance(s.resonance);
    voice.setKeyTrkOnOff(s.keyTracking);
    voice.setHz(static_cast<float>(keyHz(s.key)));
    voice.setABXYKeyTrkNote(s.key);
    voice.setAttack(0.0f, 0.25f);
}

/** Small deterministic generator (the same sequence everywhere). */
struct Sequence
{
    uint32_t state = 12345u;
    uint32_t next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    float uniform() { return static_cast<float>(next()) / 16777216.0f; } // [0, 1)
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

/** Four-float vector paths only (off) or eight-float ones where the processor has AVX (on), for
 *  the object's life. */
struct VectorWidth
{
    explicit VectorWidth(bool wide) { useWideVectors(wide); }
    ~VectorWidth() { useWideVectors(true); }
};

/** Whether the eight-float paths can run: built in (GCC or Clang on x86) and AVX on this
 *  processor. Elsewhere useWideVectors(true) leaves the four-float paths running. */
bool eightFloatPathsRun()
{
#if defined(TAVO_AVX)
    return avxAvailable();
#else
    return false;
#endif
}

/** A case run with the vector paths four floats wide (parameter false) and eight (true). Without
 *  the eight-float paths the second reports a skip: it would only repeat the first. */
class ReadWidth : public ::testing::TestWithParam<bool>
{
  protected:
    void SetUp() override
    {
        if (GetParam() && !eightFloatPathsRun())
            GTEST_SKIP() << "no eight-float (AVX) paths on this processor or in this build; the four-float "
                            "case covers what runs here";
    }

    const VectorWidth width{GetParam()};
};

std::string readWidthName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "EightWhereAvx" : "Four";
}

struct Depths
{
    float a, b, x, y;
};

class TavoQuadTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        for (size_t v = 0; v < kVoices; ++v)
        {
            reference.push_back(std::make_unique<Tavo>());
            grouped.push_back(std::make_unique<Tavo>());
            setUp(*reference[v], kSetups[v]);
            setUp(*grouped[v], kSetups[v]);
        }
    }

    /** Depths that move with the sample and the voice, strong enough to fold the phase
     *  beyond half a cycle, with modulator depths now and then below the gate. */
    static Depths depthsAt(int64_t t, size_t v, Sequence& random)
    {
        const double w = static_cast<double>(t) * 0.001 + static_cast<double>(v);
        Depths d{static_cast<float>(1.5 + 1.5 * std::sin(w)),
                 static_cast<float>(1.2 + 1.2 * std::cos(1.3 * w)),
                 static_cast<float>(2.0 * std::sin(0.7 * w) + 0.5 * random.uniform()),
                 static_cast<float>(3.0 * random.uniform())};
        if (random.below(16) == 0)
            d.x = 1e-10f;
        return d;
    }

    std::vector<std::unique_ptr<Tavo>> reference, grouped;
};

void expectSameVoice(const Tavo& expected, const Tavo& actual, size_t v)
{
    SCOPED_TRACE(testing::Message() << "voice " << v);
    for (int i = 0; i < Tavo::kOperators; ++i)
    {
        const ModuleFMop& e = expected.getOperator(i);
        const ModuleFMop& a = actual.getOperator(i);
        EXPECT_EQ(a.getPhase(), e.getPhase()) << "operator " << i;
        EXPECT_EQ(a.getLastPhase(), e.getLastPhase()) << "operator " << i;
        EXPECT_EQ(a.getLastOutPhase(), e.getLastOutPhase()) << "operator " << i;
        EXPECT_EQ(a.getLastMagnitude(), e.getLastMagnitude()) << "operator " << i;
        EXPECT_EQ(a.getFM(), e.getFM()) << "operator " << i;
    }
    EXPECT_EQ(actual.getToneA(), expected.getToneA());
    EXPECT_EQ(actual.getToneB(), expected.getToneB());
    EXPECT_EQ(actual.getToneX(), expected.getToneX());
    EXPECT_EQ(actual.getToneY(), expected.getToneY());
}
} // namespace

// Runs of every length, voices sitting out, stopping within a run and starting again on other
// keys, pitch changes between runs: the grouped voices stay with the voices ticked one by one.
TEST_F(TavoQuadTest, GroupedVoicesFollowTheScalarVoice)
{
    Sequence random;
    std::array<std::array<float, TavoQuad::kMaxFrames>, kVoices> output{};
    TavoQuad quad;
    int64_t time = 0;
    int64_t compared = 0;
    for (int run = 0; run < 400; ++run)
    {
        const int length = 1 + random.below(TavoQuad::kMaxFrames);
        const float pitch = 1.0f + 0.06f * std::sin(0.05f * static_cast<float>(run));
        std::array<int, kVoices> frames{};
        for (size_t v = 0; v < kVoices; ++v)
        {
            const int choice = random.below(8);
            frames[v] = choice == 0 ? 0 : choice == 1 ? 1 + random.below(length) : length;
            if (random.below(40) == 0) // a new note on this voice
            {
                const int key = 24 + random.below(90);
                const float phase = 0.5f * random.uniform();
                for (Tavo* voice : {reference[v].get(), grouped[v].get()})
                {
                    voice->setHz(static_cast<float>(keyHz(key)));
                    voice->setABXYKeyTrkNote(key);
                    voice->setAttack(0.0f, phase);
                    voice->setToneX(0.3f);
                }
            }
        }

        // Grouped: the sounding voices four at a time, in order.
        Sequence groupedRandom = random;
        int lane = 0;
        for (size_t v = 0; v < kVoices; ++v)
        {
            if (frames[v] == 0)
                continue;
            grouped[v]->setPitch(pitch);
            quad.setLane(lane, grouped[v].get(), output[v].data());
            for (int n = 0; n < frames[v]; ++n)
            {
                const Depths d = depthsAt(time + n, v, groupedRandom);
                quad.setDepths(lane, n, d.a, d.b, d.x, d.y);
            }
            if (++lane == TavoQuad::kLanes)
            {
                quad.render();
                lane = 0;
            }
        }
        if (lane > 0)
            quad.render();

        // Scalar, with the same depths in the same order.
        for (size_t v = 0; v < kVoices; ++v)
        {
            if (frames[v] == 0)
                continue;
            Tavo& voice = *reference[v];
            voice.setPitch(pitch);
            for (int n = 0; n < frames[v]; ++n)
            {
                const float expected = voice.tickpoly();
                const Depths d = depthsAt(time + n, v, random);
                voice.setToneA(d.a);
                voice.setToneB(d.b);
                voice.setToneX(d.x);
                voice.setToneY(d.y);
                const float actual = output[v][static_cast<size_t>(n)];
                // Nine digits tell apart floats one step apart, which the default six may print alike.
                ASSERT_EQ(actual, expected) << "voice " << v << ", run " << run << ", sample " << n << ": "
                                            << std::setprecision(9) << actual << " against " << expected;
                ++compared;
            }
        }
        time += length;
    }
    EXPECT_GT(compared, 50000);
    for (size_t v = 0; v < kVoices; ++v)
    {
        expectSameVoice(*reference[v], *grouped[v], v);
        EXPECT_EQ(grouped[v]->getCombLine().getDelay(), reference[v]->getCombLine().getDelay());
    }
}

// Four lanes at one rate above 44.1 kHz whose inputs are all read from the newest row on (48 and
// 96 kHz; at 192 kHz from a later row): the vector path's own case for them gives exactly the
// numbers of the voices ticked one by one, lanes of equal and of unequal lengths, with the reads
// four floats at a time and (where the processor has AVX) eight.
class TavoQuadAllLanesDelayed : public ReadWidth
{
};

TEST_P(TavoQuadAllLanesDelayed, GiveTheNumbersOfTheScalarVoice)
{
    for (float rate : {48000.0f, 96000.0f, 192000.0f})
    {
        std::vector<std::unique_ptr<Tavo>> reference, grouped;
        for (size_t v : {4u, 5u, 7u, 0u})
        {
            VoiceSetup setup = kSetups[v];
            setup.rate = rate;
            for (auto* voices : {&reference, &grouped})
            {
                voices->push_back(std::make_unique<Tavo>());
                setUp(*voices->back(), setup);
            }
        }
        Sequence random;
        std::array<std::array<float, TavoQuad::kMaxFrames>, TavoQuad::kLanes> output{};
        TavoQuad quad;
        int differing = 0;
        for (int run = 0; run < 200; ++run)
        {
            const int length = 1 + random.below(TavoQuad::kMaxFrames);
            std::array<Depths, TavoQuad::kMaxFrames * TavoQuad::kLanes> depths{};
            for (Depths& d : depths)
                d = {3.0f * random.uniform(), 2.4f * random.uniform(), 2.0f * random.uniform() - 1.0f,
                     3.0f * random.uniform()};
            std::array<int, TavoQuad::kLanes> frames{};
            for (size_t l = 0; l < TavoQuad::kLanes; ++l)
            {
                frames[l] = run % 3 == 0 ? 1 + random.below(length) : length;
                quad.setLane(static_cast<int>(l), grouped[l].get(), output[l].data());
                for (int n = 0; n < frames[l]; ++n)
                {
                    const Depths& d = depths[static_cast<size_t>(n) * TavoQuad::kLanes + l];
                    quad.setDepths(static_cast<int>(l), n, d.a, d.b, d.x, d.y);
                }
            }
            quad.render();
            for (size_t l = 0; l < TavoQuad::kLanes; ++l)
                for (int n = 0; n < frames[l]; ++n)
                {
                    differing += reference[l]->tickpoly() != output[l][static_cast<size_t>(n)];
                    const Depths& d = depths[static_cast<size_t>(n) * TavoQuad::kLanes + l];
                    reference[l]->setToneA(d.a);
                    reference[l]->setToneB(d.b);
                    reference[l]->setToneX(d.x);
                    reference[l]->setToneY(d.y);
                }
        }
        EXPECT_EQ(differing, 0) << rate;
        for (size_t l = 0; l < TavoQuad::kLanes; ++l)
            for (int i = 0; i < Tavo::kOperators; ++i)
            {
                // The state the last sample leaves, which the last run (of equal lanes) keeps.
                const ModuleFMop& a = grouped[l]->getOperator(i);
                const ModuleFMop& e = reference[l]->getOperator(i);
                EXPECT_EQ(a.getFM(), e.getFM()) << rate;
                EXPECT_EQ(a.getLastPhase(), e.getLastPhase()) << rate;
                EXPECT_EQ(a.getLastOutPhase(), e.getLastOutPhase()) << rate;
                EXPECT_EQ(a.getLastMagnitude(), e.getLastMagnitude()) << rate;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(ReadWidths, TavoQuadAllLanesDelayed, ::testing::Values(false, true), readWidthName);

// A poisoned modulation input restarts the operator in the grouped form too, and a lane
// without depths (or without a voice) renders nothing and leaves its voice alone.
TEST_F(TavoQuadTest, PoisonedInputAndEmptyLanes)
{
    std::array<float, TavoQuad::kMaxFrames> out{}, spare{};
    spare.fill(7.0f);
    const float nan = std::nanf("");
    TavoQuad quad;
    quad.setLane(0, grouped[0].get(), out.data());
    quad.setLane(1, grouped[1].get(), spare.data()); // no depths: not rendered
    quad.setLane(3, nullptr, spare.data());
    for (int n = 0; n < 32; ++n)
        quad.setDepths(0, n, n == 3 ? nan : 0.5f, 0.5f, n == 5 ? INFINITY : 0.5f, 0.5f);
    quad.render();
    for (int n = 0; n < 32; ++n)
    {
        const float expected = reference[0]->tickpoly();
        reference[0]->setToneA(n == 3 ? nan : 0.5f);
        reference[0]->setToneB(0.5f);
        reference[0]->setToneX(n == 5 ? INFINITY : 0.5f);
        reference[0]->setToneY(0.5f);
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(out[static_cast<size_t>(n)])) << n;
        else
            EXPECT_EQ(out[static_cast<size_t>(n)], expected) << n;
    }
    // Voice 0's comb is longer than the 32 samples, so its output above is the line's silence; the
    // restart shows in the operators it leaves.
    expectSameVoice(*reference[0], *grouped[0], 0);
    for (float v : spare)
        EXPECT_EQ(v, 7.0f);
    expectSameVoice(*reference[1], *grouped[1], 1);
    EXPECT_EQ(grouped[1]->getOperator(0).getPhase(), reference[1]->getOperator(0).getPhase());
}

TEST(DelayLFeedbackBlock, EqualsTickmodWithFeedback)
{
    for (float delay : {0.0f, 0.3f, 1.0f, 7.25f, 99.9f, 100.0f})
    {
        SCOPED_TRACE(delay);
        DelayL a(delay, 100), b(delay, 100);
        std::vector<float> input(2 * 300);
        for (size_t n = 0; n < input.size(); ++n)
            input[n] = std::sin(0.1f * static_cast<float>(n)) + (n % 37 == 0 ? 1.0f : 0.0f);
        std::vector<float> out(300);
        float last = 0.25f, lastB = 0.25f;
        for (int block : {1, 64, 235})
        {
            const size_t from = block == 1 ? 0 : block == 64 ? 1 : 65;
            lastB = b.feedbackBlock(input.data() + 2 * from, 2, out.data() + from, block, 0.7f, lastB);
        }
        for (size_t n = 0; n < 300; ++n)
        {
            last = a.tickmod(input[2 * n] + last * 0.7f);
            ASSERT_EQ(out[n], last) << n;
        }
        EXPECT_EQ(lastB, last);
        EXPECT_EQ(b.feedbackBlock(input.data(), 2, out.data(), 0, 0.7f, 3.0f), 3.0f);
    }
}

TEST(DelayLFeedbackBlock, GlideEqualsTickmodWithFeedback)
{
    DelayL a(30.0f, 100), b(30.0f, 100);
    a.glideDelay(12.5f, 90);
    b.glideDelay(12.5f, 90);
    std::vector<float> input(300), out(300);
    for (size_t n = 0; n < input.size(); ++n)
        input[n] = std::sin(0.1f * static_cast<float>(n));
    float last = 0.0f, lastB = 0.0f;
    for (size_t from = 0; from < 300; from += 64) // the glide ends within the second block
        lastB = b.feedbackBlock(input.data() + from, 1, out.data() + from,
                                int(std::min<size_t>(64, 300 - from)), 0.6f, lastB);
    for (size_t n = 0; n < 300; ++n)
    {
        last = a.tickmod(input[n] + last * 0.6f);
        ASSERT_EQ(out[n], last) << n;
    }
    EXPECT_EQ(b.getDelay(), 12.5f);
}

// With taps of a lower rate (above 44.1 kHz) the comb makes the reads that lie far enough behind
// the writes several at a time, held or gliding (a takeover): the same numbers as tickmod one by
// one, for delays shorter than the reads' span, around it and longer than a block, in blocks that
// cross the line's end.
class DelayLFeedbackBlockWithTapsOfALowerRate : public ReadWidth
{
};

TEST_P(DelayLFeedbackBlockWithTapsOfALowerRate, EqualsTickmod)
{
    const bool wide = GetParam(); // reads four at a time, or eight
    for (float spacing : {48000.0f / 44100.0f, 96000.0f / 44100.0f, 192000.0f / 44100.0f})
        for (float delay : {3.5f, 9.0f, 14.7f, 40.3f, 150.2f})
            for (bool glide : {false, true})
            {
                SCOPED_TRACE(testing::Message() << spacing << " " << delay << " " << glide << " " << wide);
                DelayL a(delay, 220), b(delay, 220);
                a.setTapSpacing(spacing);
                b.setTapSpacing(spacing);
                a.setDelay(delay); // placed at this spacing
                b.setDelay(delay);
                if (glide) // a semitone down over 10 ms at 48 kHz, another up over 5 ms
                {
                    a.glideDelay(delay * 1.06f, 480);
                    b.glideDelay(delay * 1.06f, 480);
                }
                std::vector<float> input(4 * 1000), out(1000);
                for (size_t n = 0; n < input.size(); ++n)
                    input[n] = std::sin(0.07f * static_cast<float>(n)) + (n % 41 == 0 ? 1.0f : 0.0f);
                float last = 0.1f, lastB = 0.1f;
                for (size_t from = 0; from < 1000; from += 61)
                {
                    if (glide && from == 549)
                        b.glideDelay(delay, 240);
                    lastB = b.feedbackBlock(input.data() + 4 * from, 4, out.data() + from,
                                            int(std::min<size_t>(61, 1000 - from)), 0.8f, lastB);
                }
                for (size_t n = 0; n < 1000; ++n)
                {
                    if (glide && n == 549)
                        a.glideDelay(delay, 240);
                    last = a.tickmod(input[4 * n] + a.fedBack(last) * 0.8f);
                    ASSERT_EQ(out[n], last) << n;
                }
                EXPECT_EQ(lastB, last);
                EXPECT_EQ(b.getDelay(), a.getDelay());
            }
}

INSTANTIATE_TEST_SUITE_P(ReadWidths, DelayLFeedbackBlockWithTapsOfALowerRate, ::testing::Values(false, true),
                         readWidthName);
