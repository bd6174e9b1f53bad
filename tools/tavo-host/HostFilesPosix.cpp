// The host's file writing on POSIX systems: temporary files beside the target, renamed over it,
// and WAV files through libsndfile.
#include "HostFiles.h"

#include <sndfile.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vsthost
{

namespace
{
// strerror reads errno, so this must run right after the failing call, before another call can
// change it.
std::string systemError(const std::string& path, const char* what)
{
    return path + ": " + what + " (" + std::strerror(errno) + ")";
}

// Creates an empty temporary file beside `path` with the permissions a new file would get.
int createTemp(const std::string& path, std::string& tempPath, std::string& error)
{
    // mkstemp turns the six X characters into a unique suffix and creates the file exclusively; it
    // writes into its argument, hence the NUL-terminated copy.
    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
    {
        error = systemError(path, "cannot create a temporary file beside it");
        return -1;
    }
    // umask can only be read by setting it, so it is set and restored at once; fchmod widens
    // mkstemp's 0600 to 0666 less the mask, e.g. 0644 under a mask of 022.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    tempPath = name.data();
    return fd;
}

bool renameOver(const std::string& tempPath, const std::string& path, std::string& error)
{
    // Beside the target, rename stays on one file system and replaces the target in one step; on
    // failure the temporary file is removed and the target is untouched.
    if (::rename(tempPath.c_str(), path.c_str()) != 0)
    {
        error = systemError(path, "cannot replace the file");
        ::unlink(tempPath.c_str());
        return false;
    }
    return true;
}
} // namespace

bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& data, std::string& error)
{
    std::string tempPath;
    int fd = createTemp(path, tempPath, error);
    if (fd < 0)
        return false;
    size_t done = 0;
    // Partial writes resume from `done` and EINTR retries; a return of 0 counts as failure so the
    // loop cannot spin forever.
    while (done < data.size())
    {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            error = systemError(path, "cannot write");
            ::close(fd);
            ::unlink(tempPath.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // fsync puts the bytes on disk before the rename gives them the target's name.
    if (::fsync(fd) != 0 || ::close(fd) != 0)
    {
        error = systemError(path, "cannot write");
        ::unlink(tempPath.c_str());
        return false;
    }
    return renameOver(tempPath, path, error);
}

struct WavWriter::File
{
    // Planar blocks are interleaved here for libsndfile; the buffer is kept between write() calls
    // so its memory is reused.
    SNDFILE* sound = nullptr;
    std::vector<float> interleaved;
};

WavWriter::WavWriter() = default;

WavWriter::~WavWriter()
{
    discard();
}

// Removes an uncommitted temporary file; with none open it does nothing, so open() and the
// destructor call it unconditionally.
void WavWriter::discard()
{
    if (m_file)
    {
        sf_close(m_file->sound);
        m_file.reset();
        ::unlink(m_tempPath.c_str());
    }
}

bool WavWriter::open(const std::string& path, int channels, int sampleRate, WavFormat format,
                     std::string& error)
{
    discard();
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | (format == WavFormat::Float32 ? SF_FORMAT_FLOAT
                                   : format == WavFormat::Pcm16 ? SF_FORMAT_PCM_16
                                                                : SF_FORMAT_PCM_24);
    // Checked before any file is created, so an unsupported format leaves nothing behind.
    if (!sf_format_check(&info))
    {
        error = path + ": libsndfile cannot write this format";
        return false;
    }
    int fd = createTemp(path, m_tempPath, error);
    if (fd < 0)
        return false;
    // SF_TRUE makes sf_close close the descriptor too.
    SNDFILE* sound = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
    if (!sound)
    {
        error = path + ": " + sf_strerror(nullptr);
        ::close(fd);
        ::unlink(m_tempPath.c_str());
        return false;
    }
    // Overs are clipped to full scale in the integer formats instead of wrapping round.
    sf_command(sound, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    m_file = std::make_unique<File>();
    m_file->sound = sound;
    m_path = path;
    m_channels = channels;
    m_peak = 0.0f;
    return true;
}

bool WavWriter::write(const float* const* channels, int32_t frames, std::string& error)
{
    if (!m_file)
    {
        error = "no open file";
        return false;
    }
    std::vector<float>& interleaved = m_file->interleaved;
    // Sample i of channel c goes to index i * channels + c; with two channels, frame 3 fills
    // indices 6 and 7.
    interleaved.resize(static_cast<size_t>(frames) * static_cast<size_t>(m_channels));
    for (int32_t i = 0; i < frames; ++i)
        for (int c = 0; c < m_channels; ++c)
        {
            float v = channels[c][i];
            m_peak = std::max(m_peak, std::fabs(v));
            interleaved[static_cast<size_t>(i) * static_cast<size_t>(m_channels) + static_cast<size_t>(c)] =
                v;
        }
    // The count is in frames, not samples, so a short count means a failed write.
    if (sf_writef_float(m_file->sound, interleaved.data(), frames) != frames)
    {
        error = m_path + ": " + sf_strerror(m_file->sound);
        return false;
    }
    return true;
}

bool WavWriter::commit(std::string& error)
{
    if (!m_file)
    {
        error = "no open file";
        return false;
    }
    // m_file is released before the result is checked, so after any commit the writer is closed
    // and a second commit reports "no open file".
    sf_write_sync(m_file->sound);
    int result = sf_close(m_file->sound);
    m_file.reset();
    if (result != 0)
    {
        error = m_path + ": " + sf_error_number(result);
        ::unlink(m_tempPath.c_str());
        return false;
    }
    return renameOver(m_tempPath, m_path, error);
}

FILE* openForReading(const std::string& path)
{
    // POSIX paths are bytes, so the UTF-8 path goes to fopen unchanged.
    return std::fopen(path.c_str(), "rb");
}

} // namespace vsthost
