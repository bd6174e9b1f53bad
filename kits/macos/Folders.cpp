// The user's folders and folder creation.
#include "MacKit.h"
#include "Internal.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MacKit
{
namespace
{

// $HOME when it is absolute, else the home folder that the password database gives for the real
// user id, else empty.
std::string homeDirectory()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    // The entry's strings must fit in these 16384 bytes; when they do not, getpwuid_r fails and
    // the result is empty.
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return std::string();
}

// $variable when it holds an absolute path (relative values are ignored, as the XDG rules say),
// else home + fallback; empty when neither is known.
std::string xdgDirectory(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    std::string path;
    if (value != nullptr && value[0] == '/')
        path = value;
    else
    {
        const std::string home = homeDirectory();
        if (home.empty())
            return std::string();
        path = home + fallback;
    }
    // Trailing slashes are cut but a lone "/" is kept; for example "/data//" gives "/data".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool isDirectory(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string userDataDirectory()
{
    return xdgDirectory("XDG_DATA_HOME", "/.local/share");
}

std::string userConfigDirectory()
{
    return xdgDirectory("XDG_CONFIG_HOME", "/.config");
}

std::string userLibraryDirectory()
{
    return userDataDirectory();
}

std::string userApplicationSupportDirectory()
{
    return userDataDirectory();
}

bool createDirectory(const std::string& path, std::string* errorText)
{
    if (path.empty())
    {
        if (errorText != nullptr)
            *errorText = "empty folder path";
        return false;
    }
    // Each prefix ending before a "/", then the whole path.
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1))
    {
        // The search for "/" starts at index 1, so an absolute path never tries the empty prefix:
        // "/a/b" tries "/a", then "/a/b" (substr with npos takes the whole path).
        const std::string part = path.substr(0, end);
        if (!part.empty() && ::mkdir(part.c_str(), 0777) != 0)
        {
            const int error = errno;
            // EEXIST is accepted even when a plain file holds the name; that file then makes the
            // next mkdir fail, or the check after the loop refuses it.
            if (error != EEXIST && !isDirectory(part))
            {
                if (errorText != nullptr)
                    *errorText = "cannot create " + part + ": " + std::generic_category().message(error);
                return false;
            }
        }
        if (end == std::string::npos)
            break;
    }
    // The last mkdir's EEXIST also passes when the path names a file, so the final kind is checked
    // here.
    if (!isDirectory(path))
    {
        if (errorText != nullptr)
            *errorText = path + " exists and is not a folder";
        return false;
    }
    return true;
}

} // namespace MacKit
