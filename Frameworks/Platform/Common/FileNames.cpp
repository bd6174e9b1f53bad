// File names made by the common part: safe names for new files, the saved-log name, path joining.
#include "Platform.h"
#include "SafeName.h"

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace Platform
{
namespace
{

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// Replacement for each 7-bit byte: characters that file systems refuse or treat specially become
// harmless look-alikes, control characters a caret. Bytes 0x80 and above are handled apart.
struct SafeMap
{
    char map[128];
    constexpr SafeMap() : map()
    {
        for (int c = 0; c < 128; ++c)
            map[c] = static_cast<char>(c);
        for (int c = 0; c < 0x20; ++c)
            map[c] = '^';
        map[0x7F] = '^';
        map['"'] = '\'';
        map['*'] = 'x';
        map['/'] = '%';
        map['\\'] = '%';
        map[':'] = ';';
        map['<'] = '[';
        map['>'] = ']';
        map['?'] = '!';
        map['|'] = '!';
    }
};
constexpr SafeMap safeMap;

// Creates the file only when nothing of that name exists (not even a dangling link).
// 0: created; EEXIST: taken; any other errno: cannot be created here.
int createExclusively(const std::string& path)
{
#ifdef _WIN32
    int fd = _open(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, 0666);
    if (fd < 0)
        return errno != 0 ? errno : EIO;
    _close(fd);
#else
    int fd;
    do
        fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno != 0 ? errno : EIO;
    ::close(fd);
#endif
    return 0;
}

} // namespace

std::string safeFileNamePart(const std::string& name)
{
    std::string result;
    result.reserve(name.size());
    for (char ch : name)
    {
        const unsigned char byte = static_cast<unsigned char>(ch);
        result += byte >= 0x80 ? '@' : safeMap.map[byte];
    }
    return result;
}

std::string buildSafeFileName(const std::string& folder, const std::string& name, const char* extension)
{
    // Always "/" here, also after a folder ending with a separator: both systems accept "//".
    const std::string base = folder + "/" + safeFileNamePart(name);
    const char* ext = extension != nullptr ? extension : "";
    for (unsigned long counter = 0;; ++counter)
    {
        std::string candidate = base;
        if (counter != 0)
            candidate += std::to_string(counter);
        candidate += '.';
        candidate += ext;
        const int error = createExclusively(candidate);
        if (error == 0)
            return candidate;
        if (error != EEXIST)
            return std::string(); // missing folder, no permission, name too long...
    }
}

std::string buildMessagesFileName()
{
    const char* key = getPluginKey();
    if (key == nullptr)
        return std::string();
    std::string result = key;
    result += "-Messages-";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[80];
#ifdef _WIN32
    const bool haveTime = localtime_s(&local, &now) == 0;
#else
    const bool haveTime = localtime_r(&now, &local) != nullptr;
#endif
    if (haveTime && std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local) != 0)
        result += stamp;
    else
        result += "0000-00-00-00-00-00";
    result += ".txt";
    return result;
}

std::string appendPathComponent(const std::string& folder, const char* name)
{
    std::string result = folder;
    if (result.empty() || result.back() != kSeparator)
        result += kSeparator;
    if (name != nullptr)
        result += name;
    return result;
}

} // namespace Platform
