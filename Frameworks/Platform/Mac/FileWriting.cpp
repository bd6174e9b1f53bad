// Saving files on POSIX systems (macOS, and Linux over the same services): the safe replace of a
// file's contents, new files that appear only complete, and the removal of temporary files that a
// crash left behind.
#include "Platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace
{

std::string systemReason(int error)
{
    return std::strerror(error);
}

/** The folder part of a path ("." for a bare name). */
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, const std::string& contents)
{
    std::size_t done = 0;
    while (done < contents.size())
    {
        const ssize_t written = ::write(fd, contents.data() + done, contents.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

/** Makes the entries of the folder (a rename or a new link) durable; failures do not matter. */
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}

/** Writes contents into a new temporary file of the folder, flushed to the disk and closed.
    keepMode: the permissions to give it, or null for the usual ones of a new file. True with
    tempPath set; false with reason, leaving nothing. */
bool writeTemporary(const std::string& folder, const std::string& contents, const mode_t* keepMode,
                    std::string& tempPath, std::string& reason)
{
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        tempPath = folder + "/" + temporaryFileName(temporaryFileRandom());
        do
            fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
    {
        const int error = errno;
        if (error == EACCES || error == EPERM || error == EROFS)
            reason = "the folder " + folder + " does not allow a new file in it (" + systemReason(error) +
                     "), and a file is only saved safely through a temporary file beside it";
        else
            reason = "cannot create a temporary file in " + folder + ": " + systemReason(error);
        return false;
    }
    bool ok =
        (keepMode == nullptr || ::fchmod(fd, *keepMode) == 0) && writeAll(fd, contents) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    if (!ok)
    {
        reason = "cannot write " + tempPath + ": " + systemReason(error);
        ::unlink(tempPath.c_str());
    }
    return ok;
}

/** Gives the complete temporary file the name candidate unless something holds that name.
    0: done (the temporary file may still exist as a second name); EEXIST: taken; else the error. */
int claimName(const std::string& tempPath, const std::string& candidate)
{
    if (::link(tempPath.c_str(), candidate.c_str()) == 0)
        return 0;
    const int error = errno;
    if (error == EEXIST)
        return EEXIST;
#ifdef RENAME_NOREPLACE
    // File systems without hard links: a rename that refuses to replace does the same.
    if (error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS)
    {
        if (::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        return errno;
    }
#endif
    return error;
}

/** Walks the folder tree below fd, removing our stale temporary files. */
unsigned removeStaleIn(int folderFd, std::time_t before, int depth)
{
    DIR* dir = ::fdopendir(folderFd);
    if (dir == nullptr)
    {
        ::close(folderFd);
        return 0;
    }
    unsigned removed = 0;
    while (const dirent* entry = ::readdir(dir))
    {
        const char* name = entry->d_name;
        struct stat st;
        if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
        {
            if (name[0] == '.' || depth <= 0)
                continue;
            const int sub = ::openat(::dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub >= 0)
                removed += removeStaleIn(sub, before, depth - 1);
        }
        else if (S_ISREG(st.st_mode) && isTemporaryFileName(name) && st.st_mtime < before &&
                 ::unlinkat(::dirfd(dir), name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace

bool replaceFileContents(const std::string& path, const std::string& contents, std::string& reason)
{
    if (path.empty())
    {
        reason = systemReason(ENOENT);
        return false;
    }
    // The replacement keeps the permissions of the file it replaces.
    struct stat old;
    mode_t mode = 0;
    const bool keep = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (keep)
        mode = old.st_mode & 07777;
    const std::string folder = folderOf(path);
    std::string tempPath;
    if (!writeTemporary(folder, contents, keep ? &mode : nullptr, tempPath, reason))
        return false;
    if (std::rename(tempPath.c_str(), path.c_str()) != 0)
    {
        reason = "cannot move " + tempPath + " to " + path + ": " + systemReason(errno);
        ::unlink(tempPath.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

bool writeNewFile(const std::string& folder, const std::string& name, const char* extension,
                  const std::string& contents, std::string& path, std::string& reason)
{
    path.clear();
    std::string tempPath;
    if (!writeTemporary(folder, contents, nullptr, tempPath, reason))
        return false;
    for (unsigned long counter = 0;; ++counter)
    {
        const std::string candidate = safeFileNameCandidate(folder, name, extension, counter);
        const int error = claimName(tempPath, candidate);
        if (error == EEXIST)
            continue;
        ::unlink(tempPath.c_str()); // after a link the file keeps its new name; else nothing stays
        if (error != 0)
        {
            reason = "cannot create " + candidate + ": " + systemReason(error);
            return false;
        }
        syncFolder(folder);
        path = candidate;
        return true;
    }
}

unsigned removeStaleTemporaryFiles(const std::string& folder, long maxAgeSeconds)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    // Sub-folders down to a depth no preset library reaches; links to folders are not followed.
    return removeStaleIn(fd, std::time(nullptr) - maxAgeSeconds, 16);
}

} // namespace Platform
