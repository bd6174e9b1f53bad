// The macOS platform services: folders, file identity, the workspace and name ordering.
#include "Platform.h"
#include "PlatformMacTesting.h"
#include "SafeName.h"
#include "MacKit.h"
#include "TavoIdentity.h"

#include <sys/stat.h>

namespace Platform
{
namespace
{

// The six folders, each found on its first request and then kept while the library is loaded.
// Several plug-in instances may ask from different threads at once, hence the lock.
struct Folders
{
    // Guards every field below. Each public getter takes it before the lazy lookups, and the
    // helpers in this namespace expect it to be held.
    std::mutex mutex;
    // Each folder ends in '/' once found. Empty means not found yet, so a failed lookup is tried
    // again on the next request.
    std::string appResDir;
    std::string appDataDir;
    std::string factoryPresetsDir;
    std::string userPresetsDir;
    std::string factoryAppearanceDir;
    std::string userAppearanceDir;
};

// A function-local static: it is constructed once, on the first call, even when several threads
// call at the same time.
Folders& folders()
{
    static Folders instance;
    return instance;
}

// "folder/" when folder is known, else empty (never a path at the file-system root).
std::string asFolder(const std::string& path)
{
    return path.empty() ? std::string() : appendPathComponent(path, "");
}

const std::string& resourceDir(Folders& f)
{
    if (f.appResDir.empty())
        f.appResDir = asFolder(MacKit::bundleResourcePath());
    return f.appResDir;
}

// The data folder lies under Application Support, in the maker's data folder, then the plug-in
// key. It stays empty while either the support folder or the key is missing, so the next request
// looks again.
const std::string& dataDir(Folders& f)
{
    if (f.appDataDir.empty())
    {
        const std::string support = MacKit::userApplicationSupportDirectory();
        const char* key = getPluginKey();
        if (!support.empty() && key != nullptr && key[0] != '\0')
            f.appDataDir = asFolder(support + "/" TAVO_MAKER_NAME " Data/" + key);
    }
    return f.appDataDir;
}

// Factory folders lie inside the resource folder, which already ends in '/': '/b/Resources/' and
// "Presets" give '/b/Resources/Presets/'. Nothing is created on disk.
const std::string& factoryDir(Folders& f, std::string& cache, const char* component)
{
    if (cache.empty() && !resourceDir(f).empty())
        cache = asFolder(resourceDir(f) + component);
    return cache;
}

// Fills the user folder on first use and creates it; a failure is logged once and the path kept.
const std::string& userDir(std::string& cache, const std::string& path, const char* what)
{
    // The path is cached even when createDirectory fails, so creation is tried and logged once per
    // load. An empty path leaves the cache empty, so a later call can try again.
    if (cache.empty() && !path.empty())
    {
        cache = asFolder(path);
        std::string error;
        if (!MacKit::createDirectory(path, &error))
            MacKit::systemLog(std::string("Error creating user ") + what + " directory: " + error);
    }
    return cache;
}

} // namespace

// A null name gives the folder itself. The result is empty when the bundle has no resource folder.
std::string getPathForAppResource(const char* name)
{
    Folders& f = folders();
    std::lock_guard<std::mutex> lock(f.mutex);
    const std::string& folder = resourceDir(f);
    if (folder.empty())
        return std::string();
    return folder + (name != nullptr ? name : "");
}

std::string getAppUserDataDirectory()
{
    Folders& f = folders();
    std::lock_guard<std::mutex> lock(f.mutex);
    return dataDir(f);
}

// The lock is held only inside getAppUserDataDirectory; the name is joined after it is released.
std::string getPathForUserResource(const char* name)
{
    const std::string folder = getAppUserDataDirectory();
    if (folder.empty())
        return std::string();
    return folder + (name != nullptr ? name : "");
}

// The user folder is <Library>/Audio/Presets/<plugin key>, created on first request. The path is
// built only while the cache is empty, so later calls pass userDir an empty path and get the
// cached folder back.
std::string getPresetsDirectory(bool user)
{
    Folders& f = folders();
    std::lock_guard<std::mutex> lock(f.mutex);
    if (!user)
        return factoryDir(f, f.factoryPresetsDir, "Presets");
    std::string path;
    const std::string library = MacKit::userLibraryDirectory();
    const char* key = getPluginKey();
    if (f.userPresetsDir.empty() && !library.empty() && key != nullptr && key[0] != '\0')
        path = library + "/Audio/Presets/" + key;
    return userDir(f.userPresetsDir, path, "presets");
}

// The user appearance folder sits in the data folder: data '/u/D/k/' gives '/u/D/k/Appearance/'.
std::string getAppearanceDirectory(bool user)
{
    Folders& f = folders();
    std::lock_guard<std::mutex> lock(f.mutex);
    if (!user)
        return factoryDir(f, f.factoryAppearanceDir, "Appearance");
    std::string path;
    if (f.userAppearanceDir.empty() && !dataDir(f).empty())
        path = dataDir(f) + "Appearance";
    return userDir(f.userAppearanceDir, path, "appearance");
}

// The pool collects what MacKit autoreleases during the comparison on host threads that have no
// pool of their own.
int utf8CaseInsensitiveCompare(const std::string& a, const std::string& b)
{
    MacKit::AutoreleasePool pool;
    return MacKit::compareCaseInsensitive(a, b);
}

bool exploreDirectory(const char* path)
{
    MacKit::AutoreleasePool pool;
    return path != nullptr && MacKit::openWithDesktop(MacKit::OpenKind::Folder, path);
}

bool launchBrowser(const char* url)
{
    MacKit::AutoreleasePool pool;
    return url != nullptr && MacKit::openWithDesktop(MacKit::OpenKind::URL, url);
}

bool launchBrowserWithLocalFile(const char* path)
{
    MacKit::AutoreleasePool pool;
    return path != nullptr && MacKit::openWithDesktop(MacKit::OpenKind::File, path);
}

std::string desktopOpenerProblem()
{
    return MacKit::desktopOpenerProblem();
}

// Returns the inode number of the user preset file <user presets>/<safeFileNamePart(name)>.yaml.
// All bits are set when name is null, the folder is unknown or stat fails.
std::uint64_t getFileId(const char* name)
{
    // Asking for the user presets folder also creates it on first use.
    const std::string folder = getPresetsDirectory(true);
    struct stat info;
    if (name == nullptr || folder.empty() ||
        ::stat((folder + "/" + safeFileNamePart(name) + ".yaml").c_str(), &info) != 0)
        return ~std::uint64_t(0);
    return static_cast<std::uint64_t>(info.st_ino);
}

// Returns the inode number of an open stream, comparable with the number from a preset name. All
// bits are set for a null stream or a failing fstat.
std::uint64_t getFileId(FILE* file)
{
    struct stat info;
    if (file == nullptr || ::fstat(::fileno(file), &info) != 0)
        return ~std::uint64_t(0);
    return static_cast<std::uint64_t>(info.st_ino);
}

namespace MacTesting
{

// Takes the same lock as the getters, so a reset cannot interleave with a lookup in progress.
void resetFolders()
{
    Folders& f = folders();
    std::lock_guard<std::mutex> lock(f.mutex);
    f.appResDir.clear();
    f.appDataDir.clear();
    f.factoryPresetsDir.clear();
    f.userPresetsDir.clear();
    f.factoryAppearanceDir.clear();
    f.userAppearanceDir.clear();
}

} // namespace MacTesting
} // namespace Platform
