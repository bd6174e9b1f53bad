// Rendering speed of the voice engine: 16 sounding voices (and an idle and an asleep engine) at
// 44.1 and 48 kHz in blocks of 32, 64 and 512 frames. The counter "realtime" is seconds of audio
// rendered per second of CPU time on one core.
#include "BenchSynth.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
struct Engine : BenchSynth
{
    std::vector<float> left, right;
    float* outputs[2];

    Engine(float rate, int block)
        : left(size_t(block)), right(size_t(block)), outputs{left.data(), right.data()}
    {
        synth.setParameter(kVoices, 1.0f); // 16 voices
        synth.setSampleRate(rate);
        synth.setParameter(kReverbMix, 0.75f);
        synth.setParameter(kKeys, 0.8f);
    }
    void play(int notes)
    {
        for (int n = 0; n < notes; ++n)
            synth.playGUIKeyNote(int8_t(36 + 3 * n), true);
        render();
    }
    void render() { synth.processReplacing(nullptr, outputs, int(left.size())); }
};

void report(benchmark::State& state, double rate, int block)
{
    state.counters["realtime"] =
        benchmark::Counter(double(block) / rate, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SixteenVoices(benchmark::State& state)
{
    const auto rate = float(state.range(0));
    const int block = int(state.range(1));
    Engine engine(rate, block);
    engine.play(16);
    for (auto _ : state)
        engine.render();
    report(state, rate, block);
}

void BM_IdleSlots(benchmark::State& state)
{
    // Awake, reverb running, no voice sounding: the cost of 16 idle slots.
    const int block = int(state.range(1));
    Engine engine(float(state.range(0)), block);
    engine.play(0);
    engine.synth.playGUIKeyNote(60, false); // wakes the engine without a note
    for (auto _ : state)
    {
        engine.render();
        if (engine.synth.isAsleep())
        {
            state.PauseTiming();
            engine.synth.playGUIKeyNote(60, false);
            state.ResumeTiming();
        }
    }
    report(state, double(state.range(0)), block);
}

void BM_Asleep(benchmark::State& state)
{
    const int block = int(state.range(1));
    Engine engine(float(state.range(0)), block);
    engine.render();
    for (auto _ : state)
        engine.render();
    report(state, double(state.range(0)), block);
}

void rates(benchmark::internal::Benchmark* b)
{
    for (int rate : {44100, 48000})
        for (int block : {32, 64, 512})
            b->Args({rate, block});
}
} // namespace

BENCHMARK(BM_SixteenVoices)->Apply(rates);
BENCHMARK(BM_IdleSlots)->Apply(rates);
BENCHMARK(BM_Asleep)->Args({44100, 512});
