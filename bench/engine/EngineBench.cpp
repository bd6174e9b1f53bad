// Rendering speed of the voice engine: 16 sounding voices (and an idle and an asleep engine) at
// 44.1 and 48 kHz in blocks of 32, 64 and 512 frames, and 16 voices in blocks crowded with
// controller messages. The counter "realtime" is seconds of audio rendered per second of CPU time
// on one core.
#include "BenchSynth.h"

#include <benchmark/benchmark.h>

#include <cstdint>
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

// A block of 512 frames whose list holds `range(0)` messages, spread over the block: pitch bends
// and modulation-wheel moves in turn (the dense automation of a large block). Beyond the engine's
// buffer the block keeps the latest of each kind. Against 0 messages: the cost of taking and
// applying them.
void BM_CrowdedBlock(benchmark::State& state)
{
    const int block = 512;
    const auto count = int(state.range(0));
    Engine engine(44100.0f, block);
    engine.play(16);
    std::vector<VstMidiEvent> events(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        VstMidiEvent& e = events[size_t(i)];
        e.type = kVstMidiType;
        e.byteSize = sizeof(VstMidiEvent);
        e.deltaFrames = int32_t(int64_t{i} * block / count);
        e.midiData[0] = char(i % 2 ? 0xB0 : 0xE0);
        e.midiData[1] = char(i % 2 ? 1 : 0);
        e.midiData[2] = char(i % 2 ? i % 128 : 64 + i % 8);
    }
    std::vector<char> memory(sizeof(VstEvents) + events.size() * sizeof(VstEvent*));
    auto* list = reinterpret_cast<VstEvents*>(memory.data());
    list->numEvents = count;
    for (size_t i = 0; i < events.size(); ++i)
        list->events[i] = reinterpret_cast<VstEvent*>(&events[i]);
    for (auto _ : state)
    {
        engine.synth.processEvents(list);
        engine.render();
    }
    report(state, 44100.0, block);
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
BENCHMARK(BM_CrowdedBlock)->Arg(0)->Arg(64)->Arg(1000)->Arg(2048)->Arg(6000);
