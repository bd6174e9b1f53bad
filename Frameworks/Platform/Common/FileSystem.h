// What the common part asks of each platform's file system: exclusive creation of a file, the
// local time, and folder listings. Implemented once per platform (Mac/FileSystem.cpp on the POSIX
// calls, Windows/FileSystem.cpp on the Win32 API); only the Platform sources include this.
#pragma once

#include <ctime>
#include <string>

namespace Platform
{

/** The separator between a folder and a name: "/" on POSIX systems, backslash on Windows. */
extern const char kPathSeparator;

/** Creates the file (empty) only when nothing of that name exists, not even a dangling link.
    0: created; EEXIST: the name is taken; any other errno value: no file can be created there. */
int createFileExclusively(const std::string& path);

/** The local time of `time`; false when the system cannot give it. */
bool localTime(std::time_t time, std::tm& local);

/** What a folder entry is. Links and devices are Other. */
enum class EntryKind
{
    Folder,
    File,
    Other
};

/** One listing of a folder, open from construction to destruction, with the entries in the order
    the system lists them ("." and ".." included where it lists them). Thread of the listing. */
class FolderListing
{
  public:
    /** Opens the folder; isOpen() tells whether it could be listed. */
    explicit FolderListing(const std::string& folder);
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    bool isOpen() const { return m_listing != nullptr; }
    /** The next entry's name and kind (as the listing reports it, asked of the entry itself where
        the listing does not say); false at the end. */
    bool next(std::string& name, EntryKind& kind);

  private:
    std::string m_folder;
    void* m_listing = nullptr; // the system's open listing
};

} // namespace Platform
