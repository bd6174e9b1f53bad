// The factory presets as shipped: each reads as a preset, plays a chord without clipping and
// without silence, and sounds different from every other (spectral and envelope distance).
#include "BlockRenderer.h"
#include "MidiSequence.h"
#include "VstPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// Sample rate for the render and for turning FFT bins into hertz: the 2 s render is 88200 frames
// and one bin of the 32768-point transform spans 44100 / 32768 ≈ 1.35 Hz.
constexpr double kRate = 44100.0;
constexpr int kBands = 24;    // log-spaced spectrum bands, 60 Hz .. 16 kHz
constexpr int kSegments = 12; // RMS envelope segments over the render

// One preset's measurements; features holds kBands + kSegments + 1 = 37 values in a fixed order,
// which distance compares position by position.
struct Render
{
    std::string name;
    float peak = 0.0f;
    double rms = 0.0;
    std::vector<double> features; // band levels (dB, relative to the total), envelope (dB), width
};

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// In-place radix-2 transform without normalisation; data.size() must be a power of two, because
// both the bit-reversal and the halving butterflies assume it.
void fft(std::vector<std::complex<double>>& data)
{
    const size_t n = data.size();
    // j follows the bit-reversed value of i by a carry that runs from the top bit down; swapping
    // only when i < j exchanges each pair once.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1)
    {
        // step is the length-th root of unity; w walks through its powers across the first half of
        // each block.
        const std::complex<double> step = std::polar(1.0, -2.0 * M_PI / static_cast<double>(length));
        for (size_t start = 0; start < n; start += length)
        {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < length / 2; ++k, w *= step)
            {
                const std::complex<double> a = data[start + k];
                const std::complex<double> b = data[start + k + length / 2] * w;
                data[start + k] = a + b;
                data[start + k + length / 2] = a - b;
            }
        }
    }
}

// The 1e-12 floor keeps silence finite (-120 dB) instead of minus infinity.
double dB(double power)
{
    return 10.0 * std::log10(power + 1e-12);
}

/** A C major chord (C3 E3 G3 C4 E4) held 1.5 s, then 0.5 s of release. */
Render renderPreset(std::shared_ptr<vsthost::PluginLibrary> library, const fs::path& path)
{
    Render result;
    // Category folder and file stem, e.g. .../Bass/Deep.yaml gives "Bass/Deep".
    result.name = path.parent_path().filename().string() + "/" + path.stem().string();
    vsthost::HostOptions options;
    vsthost::LoadError error;
    std::string message;
    auto instance = vsthost::PluginInstance::create(library, options, error, message);
    EXPECT_TRUE(instance) << message;
    // A failed instance is reported and an empty Render comes back, so the other presets still
    // render.
    if (!instance)
        return result;
    instance->open();
    const std::string text = readAll(path);
    // The whole file text is the chunk; only a return of 1 counts as accepted.
    EXPECT_EQ(instance->setChunk(std::vector<uint8_t>(text.begin(), text.end())), 1) << result.name;
    EXPECT_EQ(instance->programName(), path.stem().string()) << "the name in the file is its file name";

    vsthost::MidiSequence sequence;
    std::string sequenceError;
    EXPECT_TRUE(
        sequence.addNotes("C3:0:1.5:96,E3:0:1.5:96,G3:0:1.5:96,C4:0:1.5:96,E4:0:1.5:96", 0, sequenceError));
    sequence.sort();
    // 2.0 s × 44100 = 88200 frames: the 1.5 s chord plus 0.5 s for the release.
    const int64_t frames = static_cast<int64_t>(2.0 * kRate);
    std::vector<float> left, right;
    vsthost::BlockRenderer renderer(*instance);
    renderer.render(sequence, frames,
                    [&](const float* const* channels, int32_t count, int32_t n)
                    {
                        left.insert(left.end(), channels[0], channels[0] + n);
                        // A mono output is copied to both sides, so right equals left and the side
                        // energy stays zero.
                        right.insert(right.end(), channels[count > 1 ? 1 : 0],
                                     channels[count > 1 ? 1 : 0] + n);
                        return true;
                    });

    double sum = 0.0, side = 0.0;
    for (size_t i = 0; i < left.size(); ++i)
    {
        result.peak = std::max({result.peak, std::fabs(left[i]), std::fabs(right[i])});
        // sum is the mean of both channels' squared samples; side adds ((l − r) / 2)², the energy
        // of the difference signal.
        sum += 0.5 * (double(left[i]) * left[i] + double(right[i]) * right[i]);
        side += 0.25 * double(left[i] - right[i]) * (left[i] - right[i]);
    }
    // The floor of 1 avoids dividing by zero when nothing was rendered.
    result.rms = std::sqrt(sum / std::max<size_t>(left.size(), 1));

    // Spectrum of the held chord (0.5 .. 1.24 s), summed into log-spaced bands.
    const size_t size = 32768;
    // 0.5 s × 44100 = 22050 frames in; 32768 frames later is about 1.24 s, still inside the held
    // chord. Frames past the end of a short render stay zero.
    const size_t start = static_cast<size_t>(0.5 * kRate);
    std::vector<std::complex<double>> data(size);
    for (size_t i = 0; i < size && start + i < left.size(); ++i)
    {
        // Hann window over the 32768 frames, so the cut edges do not smear energy across bands.
        const double window = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / size);
        data[i] = window * 0.5 * (left[start + i] + right[start + i]);
    }
    fft(data);
    std::vector<double> bands(kBands, 0.0);
    double total = 0.0;
    // Bin 0 (DC) is skipped, and bins from size / 2 up mirror the lower half.
    for (size_t bin = 1; bin < size / 2; ++bin)
    {
        const double hz = static_cast<double>(bin) * kRate / size;
        // Log scale from 60 Hz to 16 kHz: bin 100 is about 134.6 Hz, and 24 × ln(2.243) /
        // ln(266.7) ≈ 3.47 gives band 3. Frequencies below 60 Hz or from 16 kHz up fall outside
        // and are skipped.
        const int band =
            static_cast<int>(std::floor(kBands * std::log(hz / 60.0) / std::log(16000.0 / 60.0)));
        if (band < 0 || band >= kBands)
            continue;
        const double power = std::norm(data[bin]);
        bands[static_cast<size_t>(band)] += power;
        total += power;
    }
    for (double band : bands)
        result.features.push_back(std::max(dB(band) - dB(total), -60.0));
    // Envelope: level of each segment against the whole, so attack, swell and release count.
    const size_t segment = left.size() / kSegments;
    for (int s = 0; s < kSegments; ++s)
    {
        double power = 0.0;
        for (size_t i = s * segment; i < (s + 1) * segment; ++i)
            power += 0.5 * (double(left[i]) * left[i] + double(right[i]) * right[i]);
        // Mean segment power against the whole render's mean power (rms²): a steady tone gives
        // about 0 dB in every segment.
        result.features.push_back(std::max(dB(power / segment) - dB(result.rms * result.rms), -60.0));
    }
    // Identical channels give dB(0) = -120, floored to -60.
    result.features.push_back(std::max(dB(side / std::max(sum, 1e-12)), -60.0)); // stereo width
    return result;
}

// Root mean square of the feature differences in dB, divided by a's feature count.
double distance(const Render& a, const Render& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.features.size() && i < b.features.size(); ++i)
        sum += (a.features[i] - b.features[i]) * (a.features[i] - b.features[i]);
    return std::sqrt(sum / static_cast<double>(a.features.size()));
}

TEST(FactoryPresets, EachPlaysCleanlyAndSoundsItsOwn)
{
    ::setenv("XDG_DATA_HOME", (fs::temp_directory_path() / "tavo-factory-presets-test").c_str(), 1);
    std::vector<fs::path> files;
    std::map<std::string, int> categories;
    for (const auto& entry : fs::recursive_directory_iterator(TAVO_FACTORY_PRESETS))
        if (entry.is_regular_file() && entry.path().extension() == ".yaml")
        {
            files.push_back(entry.path());
            // The parent folder name counts as the category.
            ++categories[entry.path().parent_path().filename().string()];
        }
    // Sorting fixes the render and report order from run to run.
    std::sort(files.begin(), files.end());
    EXPECT_GE(files.size(), 24u);
    EXPECT_GE(categories.size(), 5u);

    vsthost::LoadError error;
    std::string message;
    auto library = vsthost::PluginLibrary::open(TAVOLX_SO, error, message);
    ASSERT_TRUE(library) << message;

    std::vector<Render> renders;
    for (const fs::path& file : files)
    {
        renders.push_back(renderPreset(library, file));
        const Render& render = renders.back();
        // Limits: peak below 0.98 of full scale, rms between 0.02 and 0.4.
        EXPECT_LT(render.peak, 0.98f) << render.name << " clips";
        EXPECT_GT(render.rms, 0.02) << render.name << " is (nearly) silent";
        EXPECT_LT(render.rms, 0.4) << render.name << " is far too loud";
    }
    // Setting TAVO_PRESET_REPORT prints one line of figures per preset.
    const bool verbose = std::getenv("TAVO_PRESET_REPORT") != nullptr;
    for (size_t i = 0; i < renders.size(); ++i)
    {
        // Nearest other preset by distance; the distance is worked out again for each new minimum.
        double nearest = 1e9;
        std::string nearestName;
        for (size_t j = 0; j < renders.size(); ++j)
            if (j != i && distance(renders[i], renders[j]) < nearest)
            {
                nearest = distance(renders[i], renders[j]);
                nearestName = renders[j].name;
            }
        // 1 dB (root mean square over bands, envelope and width) is plainly audible.
        EXPECT_GT(nearest, 1.0) << renders[i].name << " sounds like " << nearestName;
        if (verbose)
            std::printf("%-40s peak %.3f rms %.3f nearest %.2f dB (%s)\n", renders[i].name.c_str(),
                        renders[i].peak, renders[i].rms, nearest, nearestName.c_str());
    }
}

} // namespace
