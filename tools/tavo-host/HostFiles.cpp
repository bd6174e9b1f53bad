// The host's files, the same on every system: reading a whole file and the names of the WAV
// formats. Writing lives in HostFilesPosix.cpp (POSIX calls, libsndfile) and HostFilesWin.cpp.
#include "HostFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vsthost
{

bool readFile(const std::string& path, std::vector<uint8_t>& data, std::string& error)
{
    FILE* file = openForReading(path);
    if (!file)
    {
        error = path + ": cannot open (" + std::strerror(errno) + ")";
        return false;
    }
    data.clear();
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        data.insert(data.end(), buffer, buffer + n);
    bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok)
        error = path + ": cannot read (" + std::strerror(errno) + ")";
    return ok;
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
