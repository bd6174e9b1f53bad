// opendir, readdir and closedir over FindFirstFileA / FindNextFileA / FindClose.
#include "posix/dirent.h"

#include <cerrno>
#include <cstring>
#include <new>

#include <windows.h>

struct TavoDirectoryListing
{
    dirent entry;               // first: what readdir gives back
    WIN32_FIND_DATAA found;     // the entry most recently found
    int firstPending;           // 1 while the entry found by opendir has not been given out
    HANDLE search;              // INVALID_HANDLE_VALUE once the search has ended
    char pattern[MAX_PATH + 4]; // full path of the folder, a backslash, "*"
};

namespace
{
// Room for the folder's full path in the pattern, terminator included.
constexpr DWORD kFullPathRoom = MAX_PATH;
} // namespace

extern "C" DIR* opendir(const char* name)
{
    if (name == nullptr)
    {
        errno = ENOENT;
        return nullptr;
    }
    if (std::strlen(name) + 3 >= MAX_PATH)
    {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    DIR* dir = new (std::nothrow) DIR();
    if (dir == nullptr)
    {
        errno = ENOMEM;
        return nullptr;
    }
    // A relative name grows here: a result that does not fit (the needed size comes back) fails,
    // so the pattern never runs past its field.
    const DWORD length = ::GetFullPathNameA(name, kFullPathRoom, dir->pattern, nullptr);
    if (length == 0 || length >= kFullPathRoom)
    {
        errno = length == 0 ? ENOMEM : ENAMETOOLONG;
        delete dir;
        return nullptr;
    }
    std::size_t end = length;
    if (end > 0 && dir->pattern[end - 1] != '\\' && dir->pattern[end - 1] != ':')
        dir->pattern[end++] = '\\';
    dir->pattern[end++] = '*';
    dir->pattern[end] = '\0';

    dir->search = ::FindFirstFileA(dir->pattern, &dir->found);
    if (dir->search == INVALID_HANDLE_VALUE)
    {
        errno = ENOENT;
        delete dir;
        return nullptr;
    }
    dir->firstPending = 1;
    return dir;
}

extern "C" struct dirent* readdir(DIR* dir)
{
    if (dir == nullptr)
    {
        errno = EBADF;
        return nullptr;
    }
    if (dir->firstPending == 1)
        dir->firstPending = 0;
    else
    {
        if (dir->search == INVALID_HANDLE_VALUE)
            return nullptr;
        if (!::FindNextFileA(dir->search, &dir->found))
        {
            ::FindClose(dir->search);
            dir->search = INVALID_HANDLE_VALUE;
            return nullptr;
        }
    }
    std::strncpy(dir->entry.d_name, dir->found.cFileName, sizeof dir->entry.d_name - 1);
    dir->entry.d_name[sizeof dir->entry.d_name - 1] = '\0';
    dir->entry.d_namlen = static_cast<int>(std::strlen(dir->entry.d_name));
    const DWORD attributes = dir->found.dwFileAttributes;
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        dir->entry.d_type = DT_CHR;
    else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        dir->entry.d_type = DT_DIR;
    else
        dir->entry.d_type = DT_REG;
    return &dir->entry;
}

extern "C" int closedir(DIR* dir)
{
    if (dir == nullptr)
    {
        errno = EBADF;
        return -1;
    }
    if (dir->search != INVALID_HANDLE_VALUE)
        ::FindClose(dir->search);
    delete dir;
    return 0;
}
