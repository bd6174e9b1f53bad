// opendir, readdir and closedir over FindFirstFileW / FindNextFileW / FindClose: names are UTF-8
// on our side and UTF-16 at the system, so folders and files of any language are listed.
#include "WinText.h"
#include "posix/dirent.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include <windows.h>

struct TavoDirectoryListing
{
    dirent entry;                  // first: what readdir gives back
    WIN32_FIND_DATAW found;        // the entry most recently found
    int firstPending;              // 1 while the entry found by opendir has not been given out
    HANDLE search;                 // INVALID_HANDLE_VALUE once the search has ended
    wchar_t pattern[MAX_PATH + 4]; // full path of the folder, a backslash, "*"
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
    const DWORD length =
        ::GetFullPathNameW(WinText::wide(name).c_str(), kFullPathRoom, dir->pattern, nullptr);
    if (length == 0 || length >= kFullPathRoom)
    {
        errno = length == 0 ? ENOMEM : ENAMETOOLONG;
        delete dir;
        return nullptr;
    }
    std::size_t end = length;
    if (end > 0 && dir->pattern[end - 1] != L'\\' && dir->pattern[end - 1] != L':')
        dir->pattern[end++] = L'\\';
    dir->pattern[end++] = L'*';
    dir->pattern[end] = L'\0';

    dir->search = ::FindFirstFileW(dir->pattern, &dir->found);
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
        if (!::FindNextFileW(dir->search, &dir->found))
        {
            ::FindClose(dir->search);
            dir->search = INVALID_HANDLE_VALUE;
            return nullptr;
        }
    }
    // The UTF-8 name, cut to fit at a character boundary if it ever were longer than the field.
    std::string name = WinText::utf8(dir->found.cFileName);
    std::size_t fit = std::min(name.size(), sizeof dir->entry.d_name - 1);
    while (fit < name.size() && fit > 0 && (static_cast<unsigned char>(name[fit]) & 0xC0) == 0x80)
        --fit;
    name.copy(dir->entry.d_name, fit);
    dir->entry.d_name[fit] = '\0';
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
