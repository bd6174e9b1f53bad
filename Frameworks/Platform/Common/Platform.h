// Platform services: everything that touches the operating system goes through this namespace.
//
// The common part (identity, the diagnostic log, safe file names, the saved-log file name and the
// folder walk) is the same code in every build (PlatformCommon). The per-platform operations are
// implemented once per platform: PlatformMac (macOS services, also run on Linux over kits/macos)
// and the Windows build. Folder results always end with the platform's separator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace Platform
{

// --- identity ---

/** Keeps both pointers (not copies): the caller keeps the texts alive while the library is loaded.
    Called at plug-in creation, before any other Platform call; a second call replaces both. */
void init(const char* pluginName, const char* pluginKey);
/** The display name given to init, or null before init. Any thread. */
const char* getPluginName();
/** The key given to init ("TavoLX"), or null before init. Any thread. */
const char* getPluginKey();

// --- diagnostic log ---

/** The in-memory diagnostic log: text lines, oldest first, without limit.
    Host threads and the editor's thread append; the editor's thread reads. Every access takes the
    log's lock, so readers get a copy (getLines) or visit the lines under the lock (forEachLine).
    Never used on the audio thread. */
class Logger
{
  public:
    Logger() = default;
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    /** Appends one line at the end. */
    void addLine(std::string line);
    /** A copy of every line, oldest first. */
    std::vector<std::string> getLines() const;
    /** Number of lines. */
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    /** Calls visitor(const std::string&) for each line in order, holding the lock: the visitor
        must not write to this log. */
    template <typename Visitor> void forEachLine(Visitor&& visitor) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& line : m_lines)
            visitor(line);
    }
    /** Appends every line, each followed by a line feed, to the file at path (created when missing).
        True when the file opened and every write, the flush and the close succeeded. */
    bool saveFile(const std::string& path) const;

  private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

/** One log entry being written: LogLine(log) << "text " << 42; becomes one line of the log at the
    end of the statement. Standard stream formatting in the classic "C" conventions. A null C string
    puts the entry into a bad state: it and later insertions write nothing, and the text collected
    before it is what gets logged. */
class LogLine
{
  public:
    explicit LogLine(Logger& log);
    ~LogLine();
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;

    template <typename T> LogLine& operator<<(const T& value)
    {
        m_stream << value;
        return *this;
    }
    LogLine& operator<<(const char* text);
    LogLine& operator<<(char* text) { return *this << static_cast<const char*>(text); }

  private:
    std::stringstream m_stream;
    Logger& m_log;
};

// --- folders and files, common ---

/** The longest file name (one path component, in bytes) that the supported file systems take. */
constexpr std::size_t kMaxFileNameBytes = 255;

/** Candidate number counter for a new file: folder + "/" + the name made safe + the counter in
    decimal when it is not 0 + "." + extension. A name too long for the file-name limit is cut at
    a UTF-8 character boundary so that the whole file name (number and extension included) fits. */
std::string safeFileNameCandidate(const std::string& folder, const std::string& name, const char* extension,
                                  unsigned long counter);

/** A full path for a new file: the first safeFileNameCandidate (counter 0, 1, 2...) that does not
    exist. The file is created empty and exclusively, so the returned path names a file that this
    call made and no existing file is ever replaced. Returns an empty string when no file can be
    created there (for a reason other than the name being taken). Preset saving uses writeNewFile,
    which never shows an empty file under the name. */
std::string buildSafeFileName(const std::string& folder, const std::string& name, const char* extension);

/** Opens a file by its UTF-8 path as std::fopen does (the same modes). On Windows the path goes to
    the wide-character call, so names in any language work; elsewhere this is std::fopen. */
FILE* openFile(const std::string& path, const char* mode);
/** Removes a file by its UTF-8 path; true when it was removed. */
bool removeFile(const std::string& path);

/** The proposed name of a saved log: key + "-Messages-" + local time as YYYY-MM-DD-hh-mm-ss + ".txt".
    Empty before init. */
std::string buildMessagesFileName();

/** Visitor of forEachFileInDir. Implementations are local objects of their owner; never deleted
    through this type. */
class DirTreeCallback
{
  public:
    /** A matching regular file; path is its full path. */
    virtual void run(const std::string& path) = 0;
    /** The sub-folder of this name is about to be walked. The name stays valid until the matching
        leaveSubdir returns. The result is handed back to leaveSubdir. */
    virtual const char* enterSubdir(const char* name) = 0;
    /** The walk of the sub-folder is over; token is what enterSubdir returned for it. */
    virtual void leaveSubdir(const char* token) = 0;

  protected:
    ~DirTreeCallback() = default;
};

/** Walks the folder tree depth-first in listing order. Regular files whose name ends with suffix
    (case-sensitive; null = every file) go to run; sub-folders not beginning with "." are walked
    between enterSubdir and leaveSubdir. Links and other entries are skipped. depthLimit: 0 =
    unlimited, 1 = the folder's own files only, 2 = also its direct sub-folders, and so on.
    A folder that cannot be listed is skipped silently. */
void forEachFileInDir(const std::string& folder, DirTreeCallback& callback, const char* suffix,
                      unsigned long depthLimit);

// --- saving files (per platform) ---

/** The text with the line ends of this system's text files: each line feed becomes CR LF on
    Windows; elsewhere the text stays as it is. */
std::string withSystemLineEnds(std::string text);

/** Replaces the contents of the file at path (created when missing) so that the file is at every
    moment either its old whole or its new whole: the text is written to a temporary file in the
    same folder, flushed to the disk and then moved over the old name in one step. The file keeps
    its permissions. False, with reason set to what failed and the system's reason (a folder that
    does not allow a new file in it cannot take the safe replace, and the reason says so), when
    anything failed; the old file is then as it was and no temporary file is left. POSIX form beside the macOS
   services (also Linux); Windows form in Frameworks/Platform/Windows. Never on the audio thread. */
bool replaceFileContents(const std::string& path, const std::string& contents, std::string& reason);

/** Writes contents into a new file of the folder whose name is the first free
    safeFileNameCandidate of name and extension. The file appears under its name only complete:
    the text goes to a temporary file in the folder, is flushed to the disk, and then takes the
    first candidate name that nothing holds, without ever replacing a file. True with path set to
    the new file; false with reason (the file or folder and the system's reason) when anything
    failed, leaving no file behind. Never on the audio thread. */
bool writeNewFile(const std::string& folder, const std::string& name, const char* extension,
                  const std::string& contents, std::string& path, std::string& reason);

/** Temporary files of our own making (replaceFileContents, writeNewFile) have names of this fixed
    length: ".tavo-", eight lowercase hexadecimal digits, ".tmp". */
constexpr std::size_t kTemporaryFileNameLength = 18;
/** A temporary file name for the given random number. */
std::string temporaryFileName(std::uint32_t random);
/** A fresh random number for temporaryFileName. Any thread. */
std::uint32_t temporaryFileRandom();
/** Whether the name (without folder) is one of our temporary file names. */
bool isTemporaryFileName(const char* name);

/** Removes our temporary files (isTemporaryFileName) in the folder and its sub-folders that were
    last written more than maxAgeSeconds ago: what a crash or a killed host left behind. Younger
    ones may belong to another instance saving right now and stay. Gives the number removed. */
unsigned removeStaleTemporaryFiles(const std::string& folder, long maxAgeSeconds);

// --- notices in the editor ---

/** A place inside the plug-in's own window that shows notices: the open editor. */
class NoticeBoard
{
  public:
    /** Shows a notice with the title and the lines as soon as it can. Must not block: any thread
        but the audio thread may call it. */
    virtual void showNotice(const std::string& title, const std::vector<std::string>& lines) = 0;

  protected:
    ~NoticeBoard() = default;
};

/** An editor that opens adds itself and removes itself when it closes, before it is destroyed.
    Any thread but the audio thread. */
void addNoticeBoard(NoticeBoard* board);
void removeNoticeBoard(NoticeBoard* board);
/** Shows the notice on the board added last, splitting the text into lines at line feeds. False
    when no board is there. */
bool showNoticeOnBoard(const char* title, const char* text);

/** A message box with the caption and the text; type 0 (the only one the editor uses) shows one
    acknowledging button and gives 1. Editor's thread. On Windows the system's own message box.
    Elsewhere, while an editor is open, the editor's notice, which cannot be answered (type 1 gives
    0, "No"); otherwise the global MessageBox below, which the desktop's dialog program shows and,
    when there is none, standard error. */
int messageBox(const char* text, const char* caption, int type);

// --- per-platform operations ---

/** The plug-in's resource folder (found once) + name; names use "/" ("Fonts/Tahoma_Small.ttf").
    Empty when the resource folder cannot be found. */
std::string getPathForAppResource(const char* name);
/** The per-user data folder (found once, not created), ending with the separator. */
std::string getAppUserDataDirectory();
/** getAppUserDataDirectory() + name. */
std::string getPathForUserResource(const char* name);
/** The factory (user = false) or user (true) preset folder, ending with the separator. The user
    folder is created on first use; its path is given even when that failed. */
std::string getPresetsDirectory(bool user);
/** The factory or user colour-theme folder, same rules as getPresetsDirectory. */
std::string getAppearanceDirectory(bool user);
/** folder + separator (unless the folder already ends with one) + name. */
std::string appendPathComponent(const std::string& folder, const char* name);
/** -1, 0 or 1: the order of two UTF-8 names for the user's language, ignoring letter case. */
int utf8CaseInsensitiveCompare(const std::string& a, const std::string& b);
/** Shows the folder in the desktop's file manager. True on success. Editor's thread. */
bool exploreDirectory(const char* path);
/** Opens the address in the default web browser. True on success. Editor's thread. */
bool launchBrowser(const char* url);
/** Opens a local file (the help page) with its default application. True on success. */
bool launchBrowserWithLocalFile(const char* path);
/** When the three operations above cannot work because the desktop lacks the program that opens
    things, a sentence for the user that names the package to install; empty otherwise. */
std::string desktopOpenerProblem();
/** Identity number of the user preset of that name (user preset folder + safe name + ".yaml"),
    all bits set when it cannot be had. */
std::uint64_t getFileId(const char* name);
/** Identity number of an open file, all bits set when it cannot be had. */
std::uint64_t getFileId(FILE* file);

// --- per-user preference store ---

struct PreferencesRegistryStoreData;

/** Typed values under text keys for the current user, in a domain named after the store.
    Thread of the plug-in's creation and the editor's thread; never the audio thread. */
class PreferencesRegistryStore
{
  public:
    explicit PreferencesRegistryStore(const char* storeName);
    ~PreferencesRegistryStore();
    PreferencesRegistryStore(const PreferencesRegistryStore&) = delete;
    PreferencesRegistryStore& operator=(const PreferencesRegistryStore&) = delete;

    /** Stores the value under key, replacing any earlier one; other keys stay as they were.
        Defined for int, float and std::string. */
    template <typename T> void saveValue(const char* key, const T& value);
    /** The value stored under key, or defaultValue when there is none.
        Defined for int, float and std::string. */
    template <typename T> T loadValue(const char* key, const T& defaultValue);

  private:
    std::unique_ptr<PreferencesRegistryStoreData> m_data;
};

template <> void PreferencesRegistryStore::saveValue<int>(const char* key, const int& value);
template <> void PreferencesRegistryStore::saveValue<float>(const char* key, const float& value);
template <> void PreferencesRegistryStore::saveValue<std::string>(const char* key, const std::string& value);
template <> int PreferencesRegistryStore::loadValue<int>(const char* key, const int& defaultValue);
template <> float PreferencesRegistryStore::loadValue<float>(const char* key, const float& defaultValue);
template <>
std::string PreferencesRegistryStore::loadValue<std::string>(const char* key,
                                                             const std::string& defaultValue);

} // namespace Platform

#ifndef _WIN32
/** A modal message box. owner is ignored (callers pass 0). type 1: buttons "Yes" and "No", gives 1
    for "Yes", else 0; any other type: one acknowledging button, gives 1. Editor's thread.
    (On Windows the system's own MessageBox is used.) */
int MessageBox(int owner, const char* text, const char* caption, int type);
#endif

/** Writes the product (resource) folder with a trailing separator into out, a buffer of outSize
    bytes. False, with out empty (when outSize > 0), when the folder is unknown or does not fit.
    The first argument is ignored. */
bool getProductDir(const char* unused, char* out, std::size_t outSize);
