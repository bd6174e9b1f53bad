// Saving files on POSIX systems (macOS, and Linux over the same services): the safe replace of a
// file's contents.
#include "Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace Platform
{

bool replaceFileContents(const std::string& path, const std::string& contents, std::string& reason)
{
    if (path.empty())
    {
        reason = std::strerror(ENOENT);
        return false;
    }
    std::string tempPath;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        tempPath =
            path + ".tmp" + std::to_string(static_cast<long>(::getpid())) + "-" + std::to_string(attempt);
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
    {
        reason = std::strerror(errno);
        return false;
    }
    FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr)
    {
        reason = std::strerror(errno);
        ::close(fd);
        std::remove(tempPath.c_str());
        return false;
    }
    bool ok = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(::fileno(file)) == 0 && ok;
    if (!ok)
        reason = std::strerror(errno);
    if (std::fclose(file) != 0 && ok)
    {
        ok = false;
        reason = std::strerror(errno);
    }
    if (ok && std::rename(tempPath.c_str(), path.c_str()) != 0)
    {
        ok = false;
        reason = std::strerror(errno);
    }
    if (!ok)
        std::remove(tempPath.c_str());
    return ok;
}

} // namespace Platform
