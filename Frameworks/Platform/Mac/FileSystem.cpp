// The file system on POSIX systems (macOS, and Linux over the same services): what the common
// part asks of it (FileSystem.h) and opening and removing files by their UTF-8 paths.
#include "FileSystem.h"
#include "Platform.h"

#include <cerrno>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{

const char kPathSeparator = '/';

int createFileExclusively(const std::string& path)
{
    int fd;
    do
        fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno != 0 ? errno : EIO;
    ::close(fd);
    return 0;
}

bool localTime(std::time_t time, std::tm& local)
{
    return localtime_r(&time, &local) != nullptr;
}

FILE* openFile(const std::string& path, const char* mode)
{
    return std::fopen(path.c_str(), mode);
}

bool removeFile(const std::string& path)
{
    return std::remove(path.c_str()) == 0;
}

std::string withSystemLineEnds(std::string text)
{
    return text;
}

// Folder listings through the system's own directory reading.

FolderListing::FolderListing(const std::string& folder)
    : m_folder(folder), m_listing(::opendir(folder.c_str()))
{
}

FolderListing::~FolderListing()
{
    if (m_listing != nullptr)
        ::closedir(static_cast<DIR*>(m_listing));
}

bool FolderListing::next(std::string& name, EntryKind& kind)
{
    const struct dirent* entry = ::readdir(static_cast<DIR*>(m_listing));
    if (entry == nullptr)
        return false;
    name = entry->d_name;
    switch (entry->d_type)
    {
    case DT_DIR:
        kind = EntryKind::Folder;
        return true;
    case DT_REG:
        kind = EntryKind::File;
        return true;
    case DT_UNKNOWN:
        break; // some file systems do not report types: ask below
    default:
        kind = EntryKind::Other;
        return true;
    }
    struct stat info;
    if (::lstat(appendPathComponent(m_folder, name.c_str()).c_str(), &info) != 0) // links stay links
        kind = EntryKind::Other;
    else
        kind = S_ISDIR(info.st_mode)   ? EntryKind::Folder
               : S_ISREG(info.st_mode) ? EntryKind::File
                                       : EntryKind::Other;
    return true;
}

} // namespace Platform
