// What a rate and a chord change cost, as ratios measured in one run: for the default sound and
// the heaviest factory preset (Wobble Bellows), 16 held voices, blocks of 64 and 512 frames.
//
// BM_CostPerSecondByRate renders one block at each rate in turn every iteration (so that the
// machine's drift hits every rate alike) and times each block by the thread's CPU clock. The
// counter xRATE is the CPU time per second of audio at that rate over the same at 44.1 kHz (the
// sample count alone gives 1.09 at 48 kHz, 2 at 88.2, 2.18 at 96 and 4.35 at 192).
//
// BM_TakeoverBlock alternates two chords of 16 keys: every iteration times one block in which a
// new chord takes over all 16 sounding voices (their combs glide) and one steady block of the held
// chord, each after the last chord change has settled. The counter "takeover" is the first's CPU
// time over the second's.
//
// Run with --benchmark_repetitions=N to get the medians of the counters.
#include "BenchSynth.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
enum Preset
{
    kDefaultSound,
    kWobbleBellows,
};

/** Sets the values of a factory preset file's "Params:" section, by the parameters' short names. */
bool loadPreset(VstSynth& synth, const Parameters& parameters, const std::string& path)
{
    std::ifstream file(path);
    bool inParams = false;
    int found = 0;
    for (std::string line; std::getline(file, line);)
    {
        if (line.rfind("Params:", 0) == 0)
        {
            inParams = true;
            continue;
        }
        const size_t colon = line.find(':');
        if (!inParams || line.rfind("  ", 0) != 0 || colon == std::string::npos)
            continue;
        const std::string name = line.substr(2, colon - 2);
        for (size_t id = 0; id < parameters.size(); ++id)
            if (parameters.getShortName(id) == name)
            {
                synth.setParameter(int(id), std::stof(line.substr(colon + 1)));
                ++found;
            }
    }
    return found > 0;
}

struct Engine : BenchSynth
{
    std::vector<float> left, right;
    float* outputs[2];
    double rate;
    bool loaded = true;

    Engine(Preset preset, double sampleRate, int block)
        : left(size_t(block)), right(size_t(block)), outputs{left.data(), right.data()}, rate(sampleRate)
    {
        if (preset == kWobbleBellows)
            loaded = loadPreset(synth, parameters, TAVO_PRESETS "/Effects/Wobble Bellows.yaml");
        synth.setParameter(kVoices, 1.0f); // 16 voices
        synth.setSampleRate(float(sampleRate));
        render();
    }
    /** Keys of chord 0 or 1: 16 keys three semitones apart, the second a semitone above the first. */
    static int8_t key(int chord, int n) { return int8_t(36 + chord + 3 * n); }
    void press(int chord, bool on)
    {
        for (int n = 0; n < 16; ++n)
            synth.playGUIKeyNote(key(chord, n), on);
    }
    void render() { synth.processReplacing(nullptr, outputs, int(left.size())); }
    /** Renders `seconds` of audio. */
    void renderFor(double seconds)
    {
        for (double done = 0.0; done < seconds; done += double(left.size()) / rate)
            render();
    }
    int glidingVoices() const
    {
        int n = 0;
        for (int slot = 0; slot < 16; ++slot)
            n += synth.getVoice(slot).getCombLine().isGliding();
        return n;
    }
};

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

/** CPU seconds of one block. */
double timedBlock(Engine& engine)
{
    const double start = threadSeconds();
    engine.render();
    return threadSeconds() - start;
}

constexpr double kRates[] = {44100.0, 48000.0, 88200.0, 96000.0, 192000.0};
const char* const kRateNames[] = {"x44.1k", "x48k", "x88.2k", "x96k", "x192k"};

void BM_CostPerSecondByRate(benchmark::State& state)
{
    const auto preset = Preset(state.range(0));
    const int block = int(state.range(1));
    std::vector<std::unique_ptr<Engine>> engines;
    for (double rate : kRates)
    {
        engines.push_back(std::make_unique<Engine>(preset, rate, block));
        engines.back()->press(0, true);
        engines.back()->renderFor(0.05);
        if (!engines.back()->loaded)
            state.SkipWithError("preset not found");
    }
    std::vector<double> seconds(engines.size(), 0.0);
    for (auto _ : state)
        for (size_t r = 0; r < engines.size(); ++r)
            seconds[r] += timedBlock(*engines[r]);
    const double perAudioSecond44 = seconds[0] / (double(block) / kRates[0]);
    for (size_t r = 1; r < engines.size(); ++r)
        state.counters[kRateNames[r]] = seconds[r] / (double(block) / kRates[r]) / perAudioSecond44;
    state.counters["realtime44.1k"] = double(state.iterations()) * double(block) / kRates[0] / seconds[0];
    state.SetLabel(preset == kDefaultSound ? "default sound" : "Wobble Bellows");
}

void BM_TakeoverBlock(benchmark::State& state)
{
    const auto preset = Preset(state.range(0));
    const int block = int(state.range(1));
    Engine engine(preset, double(state.range(2)), block);
    if (!engine.loaded)
        state.SkipWithError("preset not found");
    int chord = 0;
    engine.press(chord, true);
    engine.renderFor(0.05);
    double takeover = 0.0, steady = 0.0;
    for (auto _ : state)
    {
        // The new chord's keys take the 16 sounding voices (the oldest first), then the old keys let go.
        engine.press(1 - chord, true);
        engine.press(chord, false);
        chord = 1 - chord;
        takeover += timedBlock(engine);
        if (engine.glidingVoices() != 16 && double(block) < 0.01 * engine.rate)
        {
            state.SkipWithError("not every voice was taken over");
            break;
        }
        engine.renderFor(0.03); // the glide (10 ms) and the attack are over
        steady += timedBlock(engine);
        engine.renderFor(0.01);
    }
    state.counters["takeover"] = steady > 0.0 ? takeover / steady : 0.0;
    state.SetLabel(preset == kDefaultSound ? "default sound" : "Wobble Bellows");
}

void presetsAndBlocks(benchmark::internal::Benchmark* b)
{
    for (int preset : {kDefaultSound, kWobbleBellows})
        for (int block : {64, 512})
            b->Args({preset, block});
}

void presetsBlocksAndRates(benchmark::internal::Benchmark* b)
{
    for (int preset : {kDefaultSound, kWobbleBellows})
        for (int block : {64, 512})
            for (int rate : {44100, 48000, 96000})
                b->Args({preset, block, rate});
}
} // namespace

BENCHMARK(BM_CostPerSecondByRate)->Apply(presetsAndBlocks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TakeoverBlock)->Apply(presetsBlocksAndRates)->Unit(benchmark::kMicrosecond);

// One held chord at one rate, for profiling a rate's path alone (perf record --benchmark_filter=...).
void BM_HeldChordAtRate(benchmark::State& state)
{
    Engine engine(Preset(state.range(0)), double(state.range(2)), int(state.range(1)));
    if (!engine.loaded)
        state.SkipWithError("preset not found");
    engine.press(0, true);
    engine.renderFor(0.05);
    for (auto _ : state)
        engine.render();
    state.SetItemsProcessed(state.iterations() * state.range(1));
    state.SetLabel(Preset(state.range(0)) == kDefaultSound ? "default sound" : "Wobble Bellows");
}
BENCHMARK(BM_HeldChordAtRate)
    ->ArgsProduct({{kDefaultSound, kWobbleBellows}, {64, 512}, {44100, 48000, 96000, 192000}})
    ->Unit(benchmark::kMicrosecond);
