// The walk over a folder tree that finds preset and theme files.
#include "FileSystem.h"
#include "Platform.h"

#include <cstring>

namespace Platform
{
namespace
{

// True when name ends with suffix, byte for byte. For example, "a.yaml" with ".yaml" compares the
// last 5 of its 6 bytes; an empty suffix matches every name.
bool endsWith(const std::string& name, const char* suffix)
{
    const std::size_t length = std::strlen(suffix);
    return name.size() >= length && name.compare(name.size() - length, length, suffix) == 0;
}

} // namespace

void forEachFileInDir(const std::string& folder, DirTreeCallback& callback, const char* suffix,
                      unsigned long depthLimit)
{
    // A folder that cannot be listed gives no callbacks at all, and the walk goes on with its
    // siblings.
    FolderListing listing(folder);
    if (!listing.isOpen())
        return;
    // A copy of each name: enterSubdir's callers keep the name until leaveSubdir.
    std::string name;
    EntryKind kind;
    while (listing.next(name, kind))
    {
        switch (kind)
        {
        case EntryKind::Folder:
        {
            // A limit of 1 keeps the walk in this folder. Names starting with "." are skipped, so
            // "." and ".." never recurse into the same folder or its parent.
            if (depthLimit == 1 || name.empty() || name[0] == '.')
                break;
            const std::string subfolder = name;
            const char* token = callback.enterSubdir(subfolder.c_str());
            // The limit shrinks by one per level (3 becomes 2), while 0 stays 0 and means no
            // limit.
            forEachFileInDir(appendPathComponent(folder, subfolder.c_str()), callback, suffix,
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
}

} // namespace Platform
