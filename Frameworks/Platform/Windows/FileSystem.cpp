// The file system on Windows: what the common part asks of it (FileSystem.h) and opening and
// removing files by their UTF-8 paths, on the wide-character calls so that names in any language
// work. Folders are listed through our own directory reading (posix/dirent.h, DirectoryReading.cpp),
// whose entries say what they are.
#include "FileSystem.h"
#include "Platform.h"
#include "WinText.h"
#include "posix/dirent.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace Platform
{

const char kPathSeparator = '\\';

int createFileExclusively(const std::string& path)
{
    std::wstring widePath;
    WinText::widePath(path, widePath); // a path that is not UTF-8 stays empty: the open fails
    const int fd = _wopen(widePath.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return errno != 0 ? errno : EIO;
    _close(fd);
    return 0;
}

bool localTime(std::time_t time, std::tm& local)
{
    return localtime_s(&local, &time) == 0;
}

FILE* openFile(const std::string& path, const char* mode)
{
    std::wstring widePath;
    if (!WinText::widePath(path, widePath) || widePath.empty())
        return nullptr;
    const std::wstring wideMode(mode, mode + std::strlen(mode)); // ASCII
    return ::_wfopen(widePath.c_str(), wideMode.c_str());
}

bool removeFile(const std::string& path)
{
    std::wstring widePath;
    return WinText::widePath(path, widePath) && !widePath.empty() && ::_wremove(widePath.c_str()) == 0;
}

std::string withSystemLineEnds(std::string text)
{
    std::string lines;
    lines.reserve(text.size() + text.size() / 16);
    for (char c : text)
    {
        if (c == '\n')
            lines += '\r';
        lines += c;
    }
    return lines;
}

// Folder listings through our directory reading: every entry has its type.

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
    kind = entry->d_type == DT_DIR   ? EntryKind::Folder
           : entry->d_type == DT_REG ? EntryKind::File
                                     : EntryKind::Other;
    return true;
}

} // namespace Platform
