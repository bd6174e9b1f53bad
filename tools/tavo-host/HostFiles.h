#pragma once
/*
 * Files the host reads and writes: chunk and MIDI files, read up to a limit, and rendered WAV
 * files. Every write goes to a temporary file in the target's folder that is renamed over the
 * target only when complete.
 */
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace vsthost
{

/** Opens a file by its UTF-8 path for binary reading (the wide-character call on Windows). */
FILE* openForReading(const std::string& path);
/**
 * The largest chunk file read. Our plug-in's chunk is a few KB of YAML, but other plug-ins keep
 * samples or wavetables in their bank chunks, which reach tens of MiB; this takes those and still
 * refuses a device or a wrong file long before it fills memory.
 */
constexpr size_t kMaxChunkFileSize = 64u << 20;

/** How readFile ended. */
enum class ReadResult
{
    Read,     // the whole file is in `data`
    Failed,   // it could not be opened or read
    TooLarge, // it holds more than the limit
};

/**
 * Reads the file at `path` whole when it holds at most `limit` bytes. The file is read as a stream
 * and the reading stops one byte past the limit, so a pipe or a device without end (/dev/zero)
 * is refused as soon as it passes the limit instead of filling memory. Unless Read, `reason`
 * says why without naming the file: "cannot open (...)", "cannot read (...)" or "larger than
 * 16 MiB".
 */
ReadResult readFile(const std::string& path, size_t limit, std::vector<uint8_t>& data, std::string& reason);
/** Writes `data` to `path` through a temporary file and a rename; false with `error` set. */
bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& data, std::string& error);

/** Sample format of a WAV file. */
enum class WavFormat
{
    Float32,
    Pcm16,
    Pcm24,
};

/** Parses "float", "16" or "24"; false for anything else. */
bool parseWavFormat(const std::string& text, WavFormat& format);
const char* wavFormatName(WavFormat format);

/** Streams blocks into a WAV file; the target appears only on commit(). Written with libsndfile
    (HostFilesPosix.cpp); the Windows build, which has no libsndfile, writes the three formats
    itself (HostFilesWin.cpp). */
class WavWriter
{
  public:
    WavWriter();
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool open(const std::string& path, int channels, int sampleRate, WavFormat format, std::string& error);
    /** Appends `frames` frames of `channels` planar channels. */
    bool write(const float* const* channels, int32_t frames, std::string& error);
    /** Finishes the file and renames it over the target. */
    bool commit(std::string& error);
    /** Largest absolute sample value written so far. */
    float peak() const { return m_peak; }

  private:
    void discard();

    /** The open temporary file, as each platform writes it; null while none is open. */
    struct File;
    std::unique_ptr<File> m_file;
    std::string m_path;
    std::string m_tempPath;
    int m_channels = 0;
    float m_peak = 0.0f;
};

} // namespace vsthost
