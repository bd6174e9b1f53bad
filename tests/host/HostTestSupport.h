#pragma once
// Helpers for the end-to-end host tests: running the tavo-host binary, reading WAV files and
// measuring the pitch of rendered audio.
#include <string>
#include <vector>

namespace hosttest
{

struct ToolResult
{
    int exitCode = -1;
    std::string out; // standard output
    std::string err; // standard error
};

/** Runs `program` with `args` (no shell) and collects its exit code and output. */
ToolResult runTool(const std::string& program, const std::vector<std::string>& args);

struct Audio
{
    int rate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved
    size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
    /** The average of all channels, one value per frame. */
    std::vector<float> mono() const;
};

/** Reads a sound file with libsndfile; false when it cannot be read. */
bool readAudio(const std::string& path, Audio& audio);

/** Root-mean-square level of `length` samples from `start`. */
double rms(const std::vector<float>& x, size_t start, size_t length);

/**
 * Fundamental frequency in Hz of the stretch [start, start + length) by normalised
 * autocorrelation between 40 Hz and 2 kHz; the shortest period within 10 % of the best
 * correlation wins, so a bright tone is not taken an octave low. 0 when nothing periodic.
 */
double fundamental(const std::vector<float>& x, int rate, size_t start, size_t length);

/** A fresh empty folder under the system's temporary folder, removed with its content at exit. */
std::string makeTempDir();

} // namespace hosttest
