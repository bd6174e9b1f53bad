// The host's files on Windows: reading by UTF-8 paths through the wide-character calls, temporary
// files beside the target, moved over it with MoveFileExW, and the WAV writer of its own (no
// libsndfile for mingw-w64).
#include "HostFiles.h"
#include "WinText.h" // Frameworks/Platform/Windows, header only

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vsthost
{
namespace
{

// GetLastError must be read before any other system call replaces it, so this runs right after the
// failing call.
std::string systemError(const std::string& path, const char* what)
{
    return path + ": " + what + " (" + WinText::errorText(::GetLastError()) + ")";
}

/** Creates a new, empty temporary file beside path; INVALID_HANDLE_VALUE with error set. */
HANDLE createTemp(const std::string& path, std::string& tempPath, std::string& error)
{
    // Names are the target plus the process id and an attempt number; CREATE_NEW fails on a taken
    // name, which moves on to the next number, while any other error ends the search at once.
    for (unsigned attempt = 0; attempt < 100; ++attempt)
    {
        tempPath = path + ".tmp-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(attempt);
        // Share mode 0 keeps other processes from opening the file while it is being written.
        HANDLE file = ::CreateFileW(WinText::wide(tempPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        if (::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    error = systemError(path, "cannot create a temporary file beside it");
    return INVALID_HANDLE_VALUE;
}

bool writeAll(HANDLE file, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        // WriteFile takes a DWORD count, so at most 1 MiB goes per call; a call that writes
        // nothing counts as failure to keep the loop from spinning.
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes, chunk, &written, nullptr) || written == 0)
            return false;
        bytes += written;
        size -= written;
    }
    return true;
}

/** Flushes and closes the temporary file and moves it over path; removes it on failure. */
bool finish(HANDLE file, const std::string& tempPath, const std::string& path, std::string& error)
{
    // Both steps run even if the flush fails, so the handle is closed before the file is deleted.
    const bool flushed = ::FlushFileBuffers(file) != 0;
    const bool closed = ::CloseHandle(file) != 0;
    const std::wstring wideTemp = WinText::wide(tempPath);
    if (!flushed || !closed)
    {
        error = systemError(path, "cannot write");
        ::DeleteFileW(wideTemp.c_str());
        return false;
    }
    // MOVEFILE_REPLACE_EXISTING lets the move replace the target, and MOVEFILE_WRITE_THROUGH
    // returns only once the move is on disk; on failure the target is left as it was.
    if (!::MoveFileExW(wideTemp.c_str(), WinText::wide(path).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        error = systemError(path, "cannot replace the file");
        ::DeleteFileW(wideTemp.c_str());
        return false;
    }
    return true;
}

// Least significant byte first; with bytes 3 only the low 24 bits are written, e.g. 0x123456
// becomes 56 34 12.
void putLE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// open() writes a header of this size with zero sizes, and commit() writes it again over the same
// bytes.
constexpr size_t kHeaderBytes = 44;

/** The 44-byte header of a canonical WAV file (RIFF, fmt, data). */
std::vector<uint8_t> wavHeader(WavFormat format, int channels, int sampleRate, uint64_t dataBytes)
{
    const int bytesPerSample = format == WavFormat::Pcm16 ? 2 : format == WavFormat::Pcm24 ? 3 : 4;
    // The RIFF size is the data size plus 36, the 44 header bytes less the first 8; the data size
    // is capped so that sum still fits in 32 bits.
    const uint32_t data = static_cast<uint32_t>(std::min<uint64_t>(dataBytes, 0xFFFFFFFFu - 36));
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    putLE(out, data + 36, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLE(out, 16, 4);
    putLE(out, format == WavFormat::Float32 ? 3 : 1, 2); // IEEE float or PCM
    putLE(out, static_cast<uint32_t>(channels), 2);
    putLE(out, static_cast<uint32_t>(sampleRate), 4);
    // Byte rate and block align: for 2 channels of Pcm16 at 44100 Hz, 44100 * 2 * 2 = 176400 bytes
    // per second and 4 bytes per frame.
    putLE(out, static_cast<uint32_t>(sampleRate * channels * bytesPerSample), 4);
    putLE(out, static_cast<uint32_t>(channels * bytesPerSample), 2);
    putLE(out, static_cast<uint32_t>(8 * bytesPerSample), 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putLE(out, data, 4);
    return out;
}

} // namespace

bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& data, std::string& error)
{
    std::string tempPath;
    HANDLE file = createTemp(path, tempPath, error);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    if (!writeAll(file, data.data(), data.size()))
    {
        error = systemError(path, "cannot write");
        ::CloseHandle(file);
        ::DeleteFileW(WinText::wide(tempPath).c_str());
        return false;
    }
    return finish(file, tempPath, path, error);
}

struct WavWriter::File
{
    HANDLE handle = INVALID_HANDLE_VALUE; // the temporary file
    WavFormat format = WavFormat::Float32;
    int sampleRate = 0;
    uint64_t dataBytes = 0;
    // dataBytes counts the sample bytes written so far, for the header; `bytes` is the scratch
    // buffer one block is encoded into.
    std::vector<uint8_t> bytes;

    bool writeBytes(const void* data, size_t size) { return writeAll(handle, data, size); }
};

WavWriter::WavWriter() = default;

WavWriter::~WavWriter()
{
    discard();
}

void WavWriter::discard()
{
    if (m_file)
    {
        ::CloseHandle(m_file->handle);
        m_file.reset();
        ::DeleteFileW(WinText::wide(m_tempPath).c_str());
    }
}

bool WavWriter::open(const std::string& path, int channels, int sampleRate, WavFormat format,
                     std::string& error)
{
    discard();
    // Refused before any file is created, so a bad format leaves nothing behind.
    if (channels < 1 || channels > 256 || sampleRate < 1)
    {
        error = path + ": cannot write this format";
        return false;
    }
    HANDLE file = createTemp(path, m_tempPath, error);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // m_file is set before the placeholder header is written, so discard() can close and delete
    // the file if that write fails; the samples then start at byte 44.
    m_file = std::make_unique<File>();
    m_file->handle = file;
    // The sizes are filled in by commit().
    const std::vector<uint8_t> header = wavHeader(format, channels, sampleRate, 0);
    if (!m_file->writeBytes(header.data(), header.size()))
    {
        error = systemError(path, "cannot write");
        discard();
        return false;
    }
    m_path = path;
    m_channels = channels;
    m_file->format = format;
    m_file->dataBytes = 0;
    m_peak = 0.0f;
    m_file->sampleRate = sampleRate;
    return true;
}

bool WavWriter::write(const float* const* channels, int32_t frames, std::string& error)
{
    if (!m_file)
    {
        error = "no open file";
        return false;
    }
    File& out = *m_file;
    out.bytes.clear();
    for (int32_t i = 0; i < frames; ++i)
        for (int c = 0; c < m_channels; ++c)
        {
            const float v = channels[c][i];
            m_peak = std::max(m_peak, std::fabs(v));
            if (out.format == WavFormat::Float32)
            {
                // Float samples keep their exact bits, stored little-endian.
                uint32_t bits;
                std::memcpy(&bits, &v, sizeof bits);
                putLE(out.bytes, bits, 4);
                continue;
            }
            // Overs are clipped to full scale instead of wrapping round.
            const double scale = out.format == WavFormat::Pcm16 ? 32768.0 : 8388608.0;
            // Samples scale to the integer range and clip at its ends: in Pcm16, 1.0 gives 32768,
            // clipped to 32767, and -1.0 gives -32768; NaN has no integer value and is written as
            // 0.
            const double clipped = std::max(-scale, std::min(scale - 1.0, std::lrint(v * scale) * 1.0));
            const int32_t sample = std::isnan(v) ? 0 : static_cast<int32_t>(clipped);
            // Negative samples keep their two's-complement low bytes, so -1 in Pcm24 becomes FF FF
            // FF.
            putLE(out.bytes, static_cast<uint32_t>(sample), out.format == WavFormat::Pcm16 ? 2 : 3);
        }
    if (!out.writeBytes(out.bytes.data(), out.bytes.size()))
    {
        error = systemError(m_path, "cannot write");
        return false;
    }
    // Counted only after the bytes reach the file, so the header matches what was written.
    out.dataBytes += out.bytes.size();
    return true;
}

bool WavWriter::commit(std::string& error)
{
    if (!m_file)
    {
        error = "no open file";
        return false;
    }
    // Moving m_file out closes the writer whichever way commit ends, and a second commit reports
    // "no open file".
    const std::unique_ptr<File> out = std::move(m_file);
    HANDLE file = out->handle;
    const std::vector<uint8_t> header = wavHeader(out->format, m_channels, out->sampleRate, out->dataBytes);
    bool ok = true;
    // The one pad byte is the terminating zero of "".
    if (out->dataBytes % 2 != 0) // chunks are padded to an even size
        ok = out->writeBytes("", 1);
    // SetFilePointer returns the new position, 0 on success here, and the header is rewritten in
    // place with the final sizes.
    ok = ok && ::SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0 &&
         out->writeBytes(header.data(), kHeaderBytes);
    if (!ok)
    {
        error = systemError(m_path, "cannot write");
        ::CloseHandle(file);
        ::DeleteFileW(WinText::wide(m_tempPath).c_str());
        return false;
    }
    return finish(file, m_tempPath, m_path, error);
}

FILE* openForReading(const std::string& path)
{
    // _wfopen takes the path converted from UTF-8 to wide characters, so the UTF-8 names callers
    // pass open on Windows too.
    return ::_wfopen(WinText::wide(path).c_str(), L"rb");
}

} // namespace vsthost
