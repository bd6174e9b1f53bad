#pragma once
// Helpers for the end-to-end host tests: running the tavo-host binary, reading WAV files and
// measuring the pitch of rendered audio.
#include <cstdint>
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

/** Writes `bytes` to the file at `path`; false when it cannot. */
bool writeBytes(const std::string& path, const std::string& bytes);
/** Makes a file of `size` zero bytes that takes no room on disk (a sparse file); false when it cannot. */
bool makeSparseFile(const std::string& path, uint64_t size);
/** The names of the entries in the folder `dir`, sorted, without "." and "..". */
std::vector<std::string> filesIn(const std::string& dir);

// Standard MIDI files built byte by byte, so tests can make them well-formed or broken at will.
/** A variable-length quantity (at most 0x0FFFFFFF). */
std::string midiQuantity(uint32_t value);
/** A chunk: the four-character kind, the body's length (big-endian) and the body. */
std::string midiChunk(const std::string& kind, const std::string& body);
/** A header chunk of six bytes: format, track count, ticks per quarter note. */
std::string midiHeader(uint16_t format, uint16_t tracks, uint16_t ticksPerQuarter);
/** A track chunk of the events given (each a delta time and an event), closed by end of track. */
std::string midiTrack(const std::string& events);
/** A channel message of three bytes after `delta` ticks. */
std::string midiEvent(uint32_t delta, uint8_t status, uint8_t data1, uint8_t data2);
/** A tempo meta event after `delta` ticks. */
std::string midiTempo(uint32_t delta, uint32_t microsecondsPerQuarter);

} // namespace hosttest
