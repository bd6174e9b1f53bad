// The Windows platform services: folders beside the plug-in library, file identity, the shell
// and name ordering in the user's locale.
#include "Platform.h"
#include "PlatformWin.h"
#include "PlatformWinTesting.h"
#include "SafeName.h"
#include "WinText.h"

#include <atomic>
#include <cstdio>
#include <vector>

#include <io.h>
#include <windows.h>
#include <shellapi.h>

namespace Platform
{
namespace
{

std::atomic<HMODULE> sModule{nullptr};

// Test stand-ins; empty in the product. Set before the services are used, never while they run.
WinTesting::ModuleFileNameSource sModuleFileNameSource;
WinTesting::ShellExecutor sShellExecutor;
WinTesting::MessageBoxPresenter sMessageBoxPresenter;

// Longest library file name read, terminator included.
constexpr DWORD kModuleNameRoom = 1024;

/** The library's file name as UTF-8 into buffer (size bytes); its length, 0 on failure, size
    when it did not fit. */
unsigned long readModuleFileName(char* buffer, unsigned long size)
{
    if (sModuleFileNameSource)
        return sModuleFileNameSource(buffer, size);
    std::vector<wchar_t> wide(size, L'\0');
    const DWORD length = ::GetModuleFileNameW(sModule.load(), wide.data(), size);
    if (length == 0 || length >= size)
        return length;
    const std::string name = WinText::utf8(std::wstring(wide.data(), length));
    if (name.size() >= size)
        return size;
    name.copy(buffer, name.size());
    buffer[name.size()] = '\0';
    return static_cast<unsigned long>(name.size());
}

int showMessageBox(const char* text, const char* caption, unsigned type)
{
    if (sMessageBoxPresenter)
        return sMessageBoxPresenter(text, caption, type);
    return ::MessageBoxW(nullptr, WinText::wide(text).c_str(), WinText::wide(caption).c_str(), type);
}

bool shellExecute(const char* verb, const char* file)
{
    if (file == nullptr)
        return false;
    std::intptr_t result;
    if (sShellExecutor)
        result = sShellExecutor(verb, file);
    else
        result = reinterpret_cast<std::intptr_t>(::ShellExecuteW(nullptr, WinText::wide(verb).c_str(),
                                                                 WinText::wide(file).c_str(), nullptr,
                                                                 nullptr, SW_SHOWNORMAL));
    return result > 32; // 32 and below are the shell's error codes
}

/** The library's folder with its trailing backslash, into folder. False, with folder empty, when
    the file name cannot be read whole or holds no folder part. */
bool getModuleFolder(std::string& folder)
{
    folder.clear();
    std::vector<char> name(kModuleNameRoom, '\0');
    const unsigned long length = readModuleFileName(name.data(), kModuleNameRoom);
    if (length == 0 || length >= kModuleNameRoom) // failed, or cut to fit the buffer
        return false;
    const std::string path(name.data(), length);
    const std::size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos)
        return false;
    folder = path.substr(0, slash + 1);
    return true;
}

// The module folder, looked up once, and the six folders derived from it, each filled on its
// first request and then kept while the library is loaded. Several plug-in instances may ask
// from different threads at once, hence the lock.
struct Folders
{
    std::mutex mutex;
    bool moduleLookedUp = false;
    std::string module; // empty when the library's folder could not be found
    std::string appResDir;
    std::string appDataDir;
    std::string factoryPresetsDir;
    std::string userPresetsDir;
    std::string factoryAppearanceDir;
    std::string userAppearanceDir;
};

Folders& folders()
{
    static Folders instance;
    return instance;
}

/** Runs with the folders locked; a failure to find the library's folder is told once per load,
    after the lock is released (the box is modal). */
class LockedFolders
{
  public:
    LockedFolders() : m_folders(folders()), m_lock(m_folders.mutex) {}
    ~LockedFolders()
    {
        m_lock.unlock();
        if (m_tellNotFound)
        {
            std::fprintf(stderr, "Tavo LX: the plug-in library's folder cannot be found; no presets, themes "
                                 "or resources are read\n");
            showMessageBox("Plugin Data not found!", "Hu?", MB_OK);
        }
        for (const std::string& folder : m_tellNotWritable)
            showMessageBox(("Tavo LX cannot save into the folder\n" + folder +
                            "\n\nPresets and themes saved there would be lost. Move the TavoWin folder to a "
                            "folder that you may write to (not under Program Files).")
                               .c_str(),
                           "Tavo LX", MB_OK | MB_ICONWARNING);
    }
    LockedFolders(const LockedFolders&) = delete;
    LockedFolders& operator=(const LockedFolders&) = delete;

    /** The library's folder, or empty when it cannot be found. */
    const std::string& module()
    {
        if (!m_folders.moduleLookedUp)
        {
            m_folders.moduleLookedUp = true;
            m_tellNotFound = !getModuleFolder(m_folders.module);
        }
        return m_folders.module;
    }

    /** Fills cache with the library's folder + subPath when empty. Without the library's folder it
        stays empty: a bare sub-path would name a folder in the host's working folder. */
    const std::string& fill(std::string& cache, const char* subPath)
    {
        if (cache.empty() && !module().empty())
            cache = module() + subPath;
        return cache;
    }

    /** Fills a user folder and, the first time, creates it with its missing parent. A folder that
        cannot be created, or in which no file can be created, is reported on the standard error
        stream and told once in a message box that names it (after the lock is released). */
    const std::string& fillUser(std::string& cache, const char* parent, const char* subPath)
    {
        if (cache.empty() && !module().empty())
        {
            cache = module() + subPath;
            if (!createFolder(module() + parent) || !createFolder(cache) || !canCreateFilesIn(cache))
                m_tellNotWritable.push_back(cache);
        }
        return cache;
    }

    Folders& operator*() { return m_folders; }

  private:
    /** True when the folder exists or was created; a failure is logged. */
    static bool createFolder(const std::string& folder)
    {
        if (::CreateDirectoryW(WinText::wide(folder).c_str(), nullptr) ||
            ::GetLastError() == ERROR_ALREADY_EXISTS)
            return true;
        std::fprintf(stderr, "Tavo LX: cannot create the folder %s (%s)\n", folder.c_str(),
                     WinText::errorText(::GetLastError()).c_str());
        return false;
    }

    /** True when a new file can be made in the folder (tried with a file deleted at once). */
    static bool canCreateFilesIn(const std::string& folder)
    {
        const std::wstring probe =
            WinText::wide(folder + "tavo-write-test-" + std::to_string(::GetCurrentProcessId()));
        HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file == INVALID_HANDLE_VALUE)
        {
            std::fprintf(stderr, "Tavo LX: cannot write into the folder %s (%s)\n", folder.c_str(),
                         WinText::errorText(::GetLastError()).c_str());
            return false;
        }
        ::CloseHandle(file);
        return true;
    }

    Folders& m_folders;
    std::unique_lock<std::mutex> m_lock;
    bool m_tellNotFound = false;
    std::vector<std::string> m_tellNotWritable;
};

std::uint64_t fileIndex(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(handle, &info))
        return ~std::uint64_t(0);
    return (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

} // namespace

int messageBox(const char* text, const char* caption, int type)
{
    return showMessageBox(text, caption, static_cast<unsigned>(type));
}

void setModuleHandle(void* module)
{
    sModule.store(static_cast<HMODULE>(module));
}

std::string getPathForAppResource(const char* name)
{
    LockedFolders f;
    const std::string& folder = f.fill((*f).appResDir, "");
    if (folder.empty())
        return std::string();
    return folder + (name != nullptr ? name : "");
}

std::string getAppUserDataDirectory()
{
    LockedFolders f;
    return f.fill((*f).appDataDir, "");
}

std::string getPresetsDirectory(bool user)
{
    LockedFolders f;
    f.fill((*f).factoryPresetsDir, "Presets\\Factory\\");
    f.fillUser((*f).userPresetsDir, "Presets", "Presets\\User\\");
    return user ? (*f).userPresetsDir : (*f).factoryPresetsDir;
}

std::string getAppearanceDirectory(bool user)
{
    LockedFolders f;
    f.fill((*f).factoryAppearanceDir, "Appearance\\Factory\\");
    f.fillUser((*f).userAppearanceDir, "Appearance", "Appearance\\User\\");
    return user ? (*f).userAppearanceDir : (*f).factoryAppearanceDir;
}

int utf8CaseInsensitiveCompare(const std::string& a, const std::string& b)
{
    // Invalid bytes compare as U+FFFD, like every text handed to the system.
    const std::wstring wideA = WinText::wide(a);
    const std::wstring wideB = WinText::wide(b);
    switch (::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wideA.c_str(), -1, wideB.c_str(), -1))
    {
    case CSTR_LESS_THAN:
        return -1;
    case CSTR_GREATER_THAN:
        return 1;
    default: // equal, or the comparison failed
        return 0;
    }
}

bool exploreDirectory(const char* path)
{
    return shellExecute("explore", path);
}

bool launchBrowser(const char* url)
{
    return shellExecute("open", url);
}

bool launchBrowserWithLocalFile(const char* path)
{
    return shellExecute("open", path);
}

std::string desktopOpenerProblem()
{
    return std::string(); // the shell opens everything
}

std::uint64_t getFileIdFromHandle(void* handle)
{
    return fileIndex(static_cast<HANDLE>(handle));
}

std::uint64_t getFileId(const char* name)
{
    const std::string folder = getPresetsDirectory(true);
    if (name == nullptr || folder.empty())
        return ~std::uint64_t(0);
    // "/" after the folder's own backslash: the system accepts both.
    const std::string path = folder + "/" + safeFileNamePart(name) + ".yaml";
    HANDLE handle = ::CreateFileW(WinText::wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return ~std::uint64_t(0);
    const std::uint64_t id = fileIndex(handle);
    ::CloseHandle(handle);
    return id;
}

std::uint64_t getFileId(FILE* file)
{
    if (file == nullptr)
        return ~std::uint64_t(0);
    const std::intptr_t handle = ::_get_osfhandle(::_fileno(file));
    if (handle == -1)
        return ~std::uint64_t(0);
    return fileIndex(reinterpret_cast<HANDLE>(handle));
}

namespace WinTesting
{

void setModuleFileNameSource(ModuleFileNameSource source)
{
    sModuleFileNameSource = std::move(source);
}

void setShellExecutor(ShellExecutor executor)
{
    sShellExecutor = std::move(executor);
}

void setMessageBoxPresenter(MessageBoxPresenter presenter)
{
    sMessageBoxPresenter = std::move(presenter);
}

void resetFolders()
{
    Folders& f = folders();
    std::lock_guard<std::mutex> lock(f.mutex);
    f.moduleLookedUp = false;
    for (std::string* folder : {&f.module, &f.appResDir, &f.appDataDir, &f.factoryPresetsDir,
                                &f.userPresetsDir, &f.factoryAppearanceDir, &f.userAppearanceDir})
        folder->clear();
}

} // namespace WinTesting
} // namespace Platform

bool getProductDir(const char* /*unused*/, char* out, std::size_t outSize)
{
    if (out == nullptr || outSize == 0)
        return false;
    out[0] = '\0';
    std::string folder;
    if (!Platform::getModuleFolder(folder) || folder.size() + 1 > outSize)
        return false;
    folder.copy(out, folder.size());
    out[folder.size()] = '\0';
    return true;
}
