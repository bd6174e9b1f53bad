// The bundle's resource folder: Resources/ beside the shared library that holds this code.
#include "MacKit.h"
#include "Replaceable.h"

#include <climits>
#include <cstdlib>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MacKit
{
namespace
{

Replaceable<std::string> sResourceOverride;

bool isDirectory(const std::string& path)
{
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Full path of the object file (shared library or program) that contains this function.
std::string ownObjectPath()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&ownObjectPath), &info) != 0 && info.dli_fname != nullptr &&
        info.dli_fname[0] != '\0')
    {
        char resolved[PATH_MAX];
        if (::realpath(info.dli_fname, resolved) != nullptr)
            return resolved;
    }
    // The main program may be reported by the name it was started with; ask the kernel instead.
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return std::string();
    return std::string(buffer, static_cast<std::size_t>(length));
}

} // namespace

std::string bundleResourcePath()
{
    std::string path = sResourceOverride.get();
    if (path.empty())
    {
        const std::string object = ownObjectPath();
        const std::size_t slash = object.rfind('/');
        if (slash == std::string::npos)
            return std::string();
        path = object.substr(0, slash) + "/Resources";
    }
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // Never a path at the file-system root: callers would then look for their files there.
    if (path == "/" || !isDirectory(path))
        return std::string();
    return path;
}

void setBundleResourcePathOverride(const std::string& path)
{
    sResourceOverride.set(path);
}

} // namespace MacKit
