// Per-sample cost of the reed voice and the envelope (items = samples).
#include "ADSR.h"
#include "DelayL.h"
#include "Tavo.h"
#include "TavoQuad.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kBlock = 512;

// A voice as the engine sets it up for a typical program, with the comb on or off.
void setUpVoice(Tavo& voice, bool comb)
{
    voice.setParameter(2, 3, 2, 4);
    voice.setRatio(2);
    voice.setChorus(0.5f + 0.0081f * 0.4f);
    voice.setChorusLHMix(0.7f);
    voice.setOpA2NONint(1.5f);
    voice.setTuneComb(1.0f);
    voice.setResonance(comb ? 0.8f * 0.6f : 0.0f);
    voice.setKeyTrkOnOff(true);
    voice.setHz(261.63f);
    voice.setABXYKeyTrkNote(60);
    voice.setPitch(1.0f);
    voice.setToneA(0.3f);
    voice.setToneB(0.25f);
    voice.setToneX(0.8f);
    voice.setToneY(0.6f);
}

void BM_TavoTickpoly(benchmark::State& state)
{
    Tavo voice;
    setUpVoice(voice, state.range(0) != 0);
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kBlock; ++i)
            sum += voice.tickpoly();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_TavoTickpoly)->Arg(0)->Arg(1)->ArgName("comb");

// What the render does per voice and sample: pitch, tick, then the four depths.
void BM_TavoRenderStep(benchmark::State& state)
{
    Tavo voice;
    setUpVoice(voice, true);
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kBlock; ++i)
        {
            voice.setPitch(1.0001f);
            sum += voice.tickpoly();
            voice.setToneA(0.3f);
            voice.setToneB(0.25f);
            voice.setToneX(0.8f);
            voice.setToneY(0.6f);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_TavoRenderStep);

// The same step for four voices rendered side by side (items = voice samples), at a rate.
void BM_TavoQuadRenderStep(benchmark::State& state)
{
    Tavo voices[TavoQuad::kLanes];
    float outputs[TavoQuad::kLanes][TavoQuad::kMaxFrames];
    for (Tavo& voice : voices)
    {
        voice.setSampleRate(float(state.range(1)));
        setUpVoice(voice, state.range(0) != 0);
    }
    TavoQuad quad;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int run = 0; run < kBlock / TavoQuad::kMaxFrames; ++run)
        {
            for (int l = 0; l < TavoQuad::kLanes; ++l)
            {
                voices[l].setPitch(1.0001f);
                quad.setLane(l, &voices[l], outputs[l]);
                for (int n = 0; n < TavoQuad::kMaxFrames; ++n)
                    quad.setDepths(l, n, 0.3f, 0.25f, 0.8f, 0.6f);
            }
            quad.render();
            for (const auto& out : outputs)
                sum += out[TavoQuad::kMaxFrames - 1];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kBlock * TavoQuad::kLanes);
}
BENCHMARK(BM_TavoQuadRenderStep)
    ->ArgsProduct({{0, 1}, {44100, 48000, 96000, 192000}})
    ->ArgNames({"comb", "rate"});

// ADSR::tick in a moving segment (attack of 1.98 s, never ending here) and in sustain.
void BM_ADSRTick(benchmark::State& state)
{
    ADSR env;
    env.setAttackTime(0.4455f);
    env.setDecayTime(0.0421f);
    env.setSustainLevel(1.0f);
    env.setReleaseTime(0.0421f);
    env.keyOn(100, 60);
    if (state.range(0) != 0)
        while (env.getState() != ADSR::kSustain)
            env.tick();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kBlock; ++i)
            sum += env.tick();
        benchmark::DoNotOptimize(sum);
        if (state.range(0) == 0 && env.getState() != ADSR::kAttack)
        {
            env.Reset(); // keep measuring the attack
            env.keyOn(100, 60);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_ADSRTick)->Arg(0)->Arg(1)->ArgName("sustain");
} // namespace

// The comb line of a voice in the first block of a glide of a semitone (10 ms, as a taken-over
// voice's), a new glide every block, or holding still, at a rate (items = samples).
void BM_CombBlock(benchmark::State& state)
{
    const bool glide = state.range(0) != 0;
    const float rate = float(state.range(1));
    DelayL line(0.0f, 44100);
    line.setTapSpacing(rate / 44100.0f);
    const float low = rate / 130.81f, high = rate / 138.59f; // C3 and C#3
    line.setDelay(low);
    std::vector<float> input(64, 0.01f), output(64);
    float last = 0.0f;
    bool up = true;
    for (auto _ : state)
    {
        if (glide)
        {
            line.glideDelay(up ? high : low, int(0.01f * rate + 0.5f));
            up = !up;
        }
        last = line.feedbackBlock(input.data(), 1, output.data(), 64, 0.5f, last);
        benchmark::DoNotOptimize(last);
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_CombBlock)->ArgsProduct({{0, 1}, {44100, 48000, 96000}})->ArgNames({"glide", "rate"});
