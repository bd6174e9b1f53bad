// The editor's idle rate as a host gives it: idle, then a 10 ms pause, with the editor open on a
// headless frame. "quiet": nothing else happens. "loaded": meanwhile one host thread sets every
// parameter again and again and another sets the plug-in's chunk (two presets in turn), as heavy
// automation and a host's state changes do. The counter "idle_per_s" is idle calls per second;
// the loaded rate should stay within 20 % of the quiet one.
#include "MacKit.h"
#include "createEffectInstance.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{

intptr_t VSTCALLBACK host(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

/** A private home for the plug-in's preferences and user folders, removed at exit. */
struct PrivateUser
{
    std::filesystem::path folder;
    PrivateUser()
    {
        folder = std::filesystem::temp_directory_path() / ("tavo-editor-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        ::setenv("HOME", folder.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        MacKit::setBundleResourcePathOverride(TAVO_RESOURCES_DIR);
    }
    ~PrivateUser() { std::filesystem::remove_all(folder); }
};

std::vector<char> chunkOf(AEffect* fx)
{
    void* data = nullptr;
    const intptr_t size = fx->dispatcher(fx, effGetChunk, 0, 0, &data, 0.f);
    return size > 0 && data ? std::vector<char>(static_cast<char*>(data), static_cast<char*>(data) + size)
                            : std::vector<char>();
}

void EditorIdle(benchmark::State& state)
{
    static PrivateUser user;
    const bool loaded = state.range(0) != 0;
    AEffect* fx = VSTPluginMain(host);
    if (!fx)
    {
        state.SkipWithError("no plug-in");
        return;
    }
    // Two different states to send as chunks.
    fx->dispatcher(fx, effSetProgram, 0, 1, nullptr, 0.f);
    const std::vector<char> first = chunkOf(fx);
    fx->dispatcher(fx, effSetProgram, 0, 5, nullptr, 0.f);
    const std::vector<char> second = chunkOf(fx);
    fx->dispatcher(fx, effEditOpen, 0, 0, nullptr, 0.f);

    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    if (loaded)
    {
        threads.emplace_back(
            [&]
            {
                for (int n = 0; !stop.load(); ++n)
                {
                    for (int id = 0; id < fx->numParams; ++id)
                        fx->setParameter(fx, id, static_cast<float>((n + id) % 100) / 99.f);
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
                }
            });
        threads.emplace_back(
            [&]
            {
                for (int n = 0; !stop.load(); ++n)
                {
                    std::vector<char> chunk = n % 2 ? first : second;
                    fx->dispatcher(fx, effSetChunk, 0, static_cast<intptr_t>(chunk.size()), chunk.data(),
                                   0.f);
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    double busy = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        fx->dispatcher(fx, effEditIdle, 0, 0, nullptr, 0.f);
        busy += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    stop.store(true);
    for (std::thread& t : threads)
        t.join();
    state.counters["idle_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["idle_ms"] = 1000. * busy / static_cast<double>(state.iterations());
    fx->dispatcher(fx, effEditClose, 0, 0, nullptr, 0.f);
    fx->dispatcher(fx, effClose, 0, 0, nullptr, 0.f);
}

} // namespace

BENCHMARK(EditorIdle)
    ->ArgName("loaded")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(300)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
