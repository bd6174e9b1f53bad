// Instantiates and closes the plug-in with the factory presets plus 1,000 user presets, in
// twenty categories. The goal is well under 0.2 s per instance.
#include "VstPlugin.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

constexpr int kUserPresets = 1000;

/** A user whose data folder holds kUserPresets presets made from the plug-in's own chunk. */
class UserLibrary
{
  public:
    UserLibrary()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavo-preset-bench-XXXXXX").string();
        if (::mkdtemp(&pattern[0]) == nullptr)
            std::abort();
        m_root = pattern;
        ::setenv("HOME", (m_root / "home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
    }
    ~UserLibrary()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    /** Fills the user folder, taking the text of one preset from the plug-in. */
    void fill(vsthost::PluginInstance& instance)
    {
        void* data = nullptr;
        const intptr_t size = instance.dispatch(effGetChunk, 0, 0, &data);
        if (size <= 0 || data == nullptr)
            std::abort();
        const std::string text(static_cast<const char*>(data), static_cast<size_t>(size));
        const size_t nameAt = text.find("  name: ");
        const size_t nameEnd = text.find('\n', nameAt);
        const std::filesystem::path folder = m_root / "data/Audio/Presets/TavoLX";
        for (int i = 0; i < kUserPresets; ++i)
        {
            const std::filesystem::path category = folder / ("Category " + std::to_string(i % 20));
            std::filesystem::create_directories(category);
            std::string preset = text;
            preset.replace(nameAt, nameEnd - nameAt,
                           "  name: User preset " + std::to_string(kUserPresets - i));
            std::ofstream(category / ("Preset " + std::to_string(i) + ".yaml")) << preset;
        }
    }

  private:
    std::filesystem::path m_root;
};

void PresetStartup(benchmark::State& state)
{
    static UserLibrary user; // before the library reads its folders
    vsthost::HostOptions options;
    vsthost::LoadError error;
    std::string message;
    auto library = vsthost::PluginLibrary::open(TAVOLX_SO, error, message);
    if (!library)
    {
        state.SkipWithError(message.c_str());
        return;
    }
    {
        auto first = vsthost::PluginInstance::create(library, options, error, message);
        if (!first)
        {
            state.SkipWithError(message.c_str());
            return;
        }
        first->open();
        user.fill(*first);
    }
    for (auto _ : state)
    {
        auto instance = vsthost::PluginInstance::create(library, options, error, message);
        instance->open();
        instance->close();
        benchmark::DoNotOptimize(instance.get());
    }
}
BENCHMARK(PresetStartup)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
