/*
 * Google Benchmark timings of the reverb and the biquad filters, each fed one fixed 512-sample
 * test signal per iteration. Every benchmark adds its outputs into a sum that is passed to
 * DoNotOptimize so the work is not discarded. Each reports its items processed as iterations times
 * the block.
 */
#include "MultiButterworth.h"
#include "revmodel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int kBlock = 512;

std::vector<float> testSignal()
{
    // Two sines with fixed steps per sample, so the peak stays at most 0.3 + 0.1 = 0.4 and every
    // benchmark gets the same input.
    std::vector<float> x(kBlock);
    for (int n = 0; n < kBlock; ++n)
        x[n] = 0.3f * std::sin(n * 0.0627f) + 0.1f * std::sin(n * 0.31f);
    return x;
}

/** One stereo frame per call, as the engine feeds it. Items are frames. */
void BM_RevmodelProcessmix(benchmark::State& state)
{
    auto reverb = std::make_unique<revmodel>();
    reverb->setroomsize(0.8f);
    reverb->setdamp(0.3f);
    reverb->setwet(0.5f);
    reverb->setdry(0.5f);
    const std::vector<float> x = testSignal();
    float sum = 0.0f;
    for (auto _ : state)
    {
        for (int n = 0; n < kBlock; ++n)
        {
            float in[2] = {x[n], x[n]};
            // Both channels get the same sample; y[0] and y[1] are the two outputs of this one
            // frame.
            const float* y = reverb->processmix(in, 1, 1);
            sum += y[0] + y[1];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_RevmodelProcessmix);

/** The four biquads of the engine's output chain: hi-boost, box band-pass, low-pass
 * and high-pass, one sample each. Items are samples through all four. */
void BM_MultiButterworthDirectForm(benchmark::State& state)
{
    MultiButterworth hiBoost, bodyBand, bodyLow, bodyHigh;
    hiBoost.bandpassSetCoef(5400.0f, 2500.0f);
    bodyBand.bandpassSetCoef(1000.0f, 400.0f);
    bodyLow.lowpassSetCoef(11000.0f);
    bodyHigh.highpassSetCoef(200.0f);
    const std::vector<float> x = testSignal();
    float sum = 0.0f;
    for (auto _ : state)
    {
        for (int n = 0; n < kBlock; ++n)
        {
            // The hi-boost output is added to the dry input, and the band-pass output to that sum,
            // before the low-pass and then the high-pass stage.
            float y = x[n] + hiBoost.tick(x[n]);
            y += bodyBand.tick(y);
            y = bodyHigh.tick(bodyLow.tick(y));
            sum += y;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_MultiButterworthDirectForm);

/** One biquad section alone. Items are samples. */
void BM_MultiButterworthSingleSection(benchmark::State& state)
{
    MultiButterworth low;
    low.lowpassSetCoef(9300.0f);
    const std::vector<float> x = testSignal();
    float sum = 0.0f;
    for (auto _ : state)
    {
        for (int n = 0; n < kBlock; ++n)
            sum += low.tick(x[n]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_MultiButterworthSingleSection);
} // namespace
