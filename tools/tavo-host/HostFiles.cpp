// The host's files, the same on every system: reading a whole file up to a limit and the names
// of the WAV formats. Writing lives in HostFilesPosix.cpp (POSIX calls, libsndfile) and
// HostFilesWin.cpp.
#include "HostFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vsthost
{

namespace
{
/** "16 MiB" for whole mebibytes, else the bytes. */
std::string sizeText(size_t bytes)
{
    return bytes > 0 && bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MiB"
                                                : std::to_string(bytes) + " bytes";
}
} // namespace

ReadResult readFile(const std::string& path, size_t limit, std::vector<uint8_t>& data, std::string& reason)
{
    data.clear();
    std::unique_ptr<FILE, int (*)(FILE*)> file(openForReading(path), &std::fclose);
    if (!file)
    {
        reason = std::string("cannot open (") + std::strerror(errno) + ")";
        return ReadResult::Failed;
    }
    // One byte more than the limit tells a larger file from one of that size.
    uint8_t block[65536];
    while (data.size() <= limit)
    {
        const size_t wanted = std::min(sizeof block, limit - data.size() + 1);
        const size_t got = std::fread(block, 1, wanted, file.get());
        if (got == 0)
            break;
        data.insert(data.end(), block, block + got);
    }
    if (std::ferror(file.get()))
    {
        reason = std::string("cannot read (") + std::strerror(errno) + ")";
        return ReadResult::Failed;
    }
    if (data.size() > limit)
    {
        reason = "larger than " + sizeText(limit);
        return ReadResult::TooLarge;
    }
    return ReadResult::Read;
}

bool parseWavFormat(const std::string& text, WavFormat& format)
{
    if (text == "float" || text == "32f")
        format = WavFormat::Float32;
    else if (text == "16")
        format = WavFormat::Pcm16;
    else if (text == "24")
        format = WavFormat::Pcm24;
    else
        return false;
    return true;
}

const char* wavFormatName(WavFormat format)
{
    switch (format)
    {
    case WavFormat::Float32:
        return "32-bit float";
    case WavFormat::Pcm16:
        return "16-bit PCM";
    case WavFormat::Pcm24:
        return "24-bit PCM";
    }
    return "?";
}

} // namespace vsthost
