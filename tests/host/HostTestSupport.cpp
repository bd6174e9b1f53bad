/*
 * Runs the host tool as a child process and captures its exit code, standard output and standard
 * error. Loads rendered sound files and measures their level and pitch. Makes scratch directories
 * that are removed at exit, and writes raw bytes, including standard MIDI files built from
 * big-endian fields and variable-length quantities.
 */
#include "HostTestSupport.h"

#include <sndfile.h>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace hosttest
{

namespace
{
// Reads until read returns 0 or -1; on a pipe that happens only once every copy of the write end
// is closed.
std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    return text;
}
} // namespace

ToolResult runTool(const std::string& program, const std::vector<std::string>& args)
{
    ToolResult result;
    int outPipe[2];
    if (::pipe(outPipe) != 0)
        return result;
    // Standard error goes to a file so neither stream can block the other.
    char errName[] = "/tmp/tavo-host-test-err-XXXXXX";
    int errFd = ::mkstemp(errName);
    pid_t pid = ::fork();
    // The child sends stdout into the pipe and stderr into the file. It gives execv a
    // null-terminated argv whose first entry is the program path, and exits with 127 if exec
    // fails.
    if (pid == 0)
    {
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errFd, STDERR_FILENO);
        ::close(outPipe[0]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    // The parent closed its write end just before, otherwise this read would never see end of
    // file.
    result.out = readAll(outPipe[0]);
    ::close(outPipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal reports 128 plus the signal number, e.g. 139 for SIGSEGV (11).
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ::lseek(errFd, 0, SEEK_SET);
    // The child's writes moved the shared file offset, so the lseek above rewinds before reading
    // the errors back.
    result.err = readAll(errFd);
    ::close(errFd);
    ::unlink(errName);
    return result;
}

// Averages the interleaved channels of each frame; stereo samples 0.2 and 0.4 give 0.3.
std::vector<float> Audio::mono() const
{
    std::vector<float> m(frames());
    for (size_t i = 0; i < m.size(); ++i)
    {
        float sum = 0.0f;
        for (int c = 0; c < channels; ++c)
            sum += samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        m[i] = sum / static_cast<float>(channels);
    }
    return m;
}

bool readAudio(const std::string& path, Audio& audio)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return false;
    audio.rate = info.samplerate;
    audio.channels = info.channels;
    audio.samples.assign(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels), 0.0f);
    sf_count_t got = sf_readf_float(file, audio.samples.data(), info.frames);
    sf_close(file);
    // Succeeds only if every frame was read, not just if the file opened.
    return got == info.frames;
}

double rms(const std::vector<float>& x, size_t start, size_t length)
{
    double sum = 0.0;
    // The end is clamped to the signal, so a window running past it is measured over what remains,
    // and an empty one gives 0.
    size_t end = std::min(x.size(), start + length);
    for (size_t i = start; i < end; ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return end > start ? std::sqrt(sum / static_cast<double>(end - start)) : 0.0;
}

// Normalised autocorrelation over lags rate/2000 to rate/40, i.e. pitches from 2000 Hz down to 40
// Hz; at 44100 Hz that is lags 22 to 1102. It needs maxLag + 1 samples beyond the window and
// returns 0 otherwise. It also returns 0 when no lag reaches 0.5.
double fundamental(const std::vector<float>& x, int rate, size_t start, size_t length)
{
    const size_t minLag = static_cast<size_t>(rate / 2000);
    const size_t maxLag = static_cast<size_t>(rate / 40);
    if (start + length + maxLag + 1 > x.size())
        return 0.0;
    std::vector<double> r(maxLag + 2, 0.0);
    for (size_t lag = minLag; lag <= maxLag + 1; ++lag)
    {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (size_t i = start; i < start + length; ++i)
        {
            xy += static_cast<double>(x[i]) * x[i + lag];
            xx += static_cast<double>(x[i]) * x[i];
            yy += static_cast<double>(x[i + lag]) * x[i + lag];
        }
        r[lag] = xx > 0.0 && yy > 0.0 ? xy / std::sqrt(xx * yy) : 0.0;
    }
    double best = 0.0;
    for (size_t lag = minLag + 1; lag <= maxLag; ++lag)
        best = std::max(best, r[lag]);
    if (best < 0.5)
        return 0.0;
    // Takes the shortest lag that is a local peak within 90 % of the best, so the period wins over
    // its multiples; r holds one extra lag at each end for the neighbours.
    for (size_t lag = minLag + 1; lag <= maxLag; ++lag)
    {
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
        {
            // Parabola through the peak and its neighbours for a sub-sample period.
            double a = r[lag - 1], b = r[lag], c = r[lag + 1];
            double denominator = a - 2.0 * b + c;
            // E.g. a = 0.8, b = 1, c = 0.9 gives a shift of 0.1667; lag 100 at 44100 Hz then
            // yields 440.27 Hz.
            double shift = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
            return rate / (static_cast<double>(lag) + shift);
        }
    }
    return 0.0;
}

namespace
{
std::vector<std::string>& tempDirs()
{
    static std::vector<std::string> dirs;
    return dirs;
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

void removeTempDirs()
{
    for (const std::string& dir : tempDirs())
        ::nftw(dir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}
} // namespace

std::string makeTempDir()
{
    char name[] = "/tmp/tavo-host-test-XXXXXX";
    if (!::mkdtemp(name))
        return "";
    // The cleanup is registered once, with the first directory.
    if (tempDirs().empty())
        std::atexit(removeTempDirs);
    tempDirs().push_back(name);
    return name;
}

bool writeBytes(const std::string& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write; success needs both.
    return std::fclose(file) == 0 && written;
}

bool makeSparseFile(const std::string& path, uint64_t size)
{
    // Extends the empty file to size bytes that read as zeros without writing them.
    return writeBytes(path, "") && ::truncate(path.c_str(), static_cast<off_t>(size)) == 0;
}

std::vector<std::string> filesIn(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return names;
    while (dirent* entry = ::readdir(d))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    ::closedir(d);
    // Sorted because readdir's order is unspecified, so callers can compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// Seven bits per byte, most significant first, with the high bit set on all but the last; 200
// becomes 0x81 0x48.
std::string midiQuantity(uint32_t value)
{
    std::string bytes(1, static_cast<char>(value & 0x7f));
    while (value >>= 7)
        bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7f)));
    return bytes;
}

namespace
{
// Writes the low `count` bytes, most significant first; bigEndian(96, 2) gives 0x00 0x60.
std::string bigEndian(uint32_t value, int count)
{
    std::string bytes;
    for (int i = count - 1; i >= 0; --i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    return bytes;
}
} // namespace

std::string midiChunk(const std::string& kind, const std::string& body)
{
    return kind + bigEndian(static_cast<uint32_t>(body.size()), 4) + body;
}

std::string midiHeader(uint16_t format, uint16_t tracks, uint16_t ticksPerQuarter)
{
    return midiChunk("MThd", bigEndian(format, 2) + bigEndian(tracks, 2) + bigEndian(ticksPerQuarter, 2));
}

std::string midiTrack(const std::string& events)
{
    // Appends the end-of-track meta event at delta 0, so callers pass only their own events.
    return midiChunk("MTrk", events + std::string("\x00\xff\x2f\x00", 4));
}

std::string midiEvent(uint32_t delta, uint8_t status, uint8_t data1, uint8_t data2)
{
    // The status byte is written for every event, without running status.
    return midiQuantity(delta) +
           std::string{static_cast<char>(status), static_cast<char>(data1), static_cast<char>(data2)};
}

std::string midiTempo(uint32_t delta, uint32_t microsecondsPerQuarter)
{
    // Microseconds per quarter note as three bytes; 500000 is 120 bpm.
    return midiQuantity(delta) + std::string("\xff\x51\x03", 3) + bigEndian(microsecondsPerQuarter, 3);
}

} // namespace hosttest
