// The walk over a folder tree that finds preset and theme files.
#include "Platform.h"

#include <cstring>

#include <dirent.h>
#include <sys/stat.h>

namespace Platform
{
namespace
{

enum class EntryKind
{
    Folder,
    File,
    Other
};

EntryKind kindOf(const std::string& folder, const struct dirent& entry)
{
#ifdef DT_UNKNOWN
    switch (entry.d_type)
    {
    case DT_DIR:
        return EntryKind::Folder;
    case DT_REG:
        return EntryKind::File;
    case DT_UNKNOWN:
        break; // some file systems do not report types: ask below
    default:
        return EntryKind::Other;
    }
#endif
    struct stat info;
#ifdef _WIN32
    if (::stat(appendPathComponent(folder, entry.d_name).c_str(), &info) != 0)
#else
    if (::lstat(appendPathComponent(folder, entry.d_name).c_str(), &info) != 0) // links stay links
#endif
        return EntryKind::Other;
    if (S_ISDIR(info.st_mode))
        return EntryKind::Folder;
    if (S_ISREG(info.st_mode))
        return EntryKind::File;
    return EntryKind::Other;
}

bool endsWith(const std::string& name, const char* suffix)
{
    const std::size_t length = std::strlen(suffix);
    return name.size() >= length && name.compare(name.size() - length, length, suffix) == 0;
}

} // namespace

void forEachFileInDir(const std::string& folder, DirTreeCallback& callback, const char* suffix,
                      unsigned long depthLimit)
{
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return;
    while (const struct dirent* entry = ::readdir(listing))
    {
        // A copy: the entry's storage belongs to the listing, and enterSubdir's callers keep the name
        // until leaveSubdir.
        const std::string name = entry->d_name;
        switch (kindOf(folder, *entry))
        {
        case EntryKind::Folder:
        {
            if (depthLimit == 1 || name.empty() || name[0] == '.')
                break;
            const char* token = callback.enterSubdir(name.c_str());
            forEachFileInDir(appendPathComponent(folder, name.c_str()), callback, suffix,
                             depthLimit > 1 ? depthLimit - 1 : 0);
            callback.leaveSubdir(token);
            break;
        }
        case EntryKind::File:
            if (suffix == nullptr || endsWith(name, suffix))
                callback.run(appendPathComponent(folder, name.c_str()));
            break;
        case EntryKind::Other:
            break;
        }
    }
    ::closedir(listing);
}

} // namespace Platform
