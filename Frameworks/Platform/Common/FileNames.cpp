// File names made by the common part: safe names for new files, the saved-log name, the names
// of temporary files, path joining. What they ask of the file system is in FileSystem.h.
#include "FileSystem.h"
#include "Platform.h"
#include "SafeName.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <random>

namespace Platform
{
namespace
{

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

std::string shortenUtf8(const std::string& text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    std::size_t cut = maxBytes;
    // Back over continuation bytes (10xxxxxx) to the start of the character that would be split.
    for (int step = 0; step < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++step)
        --cut;
    return text.substr(0, cut);
}

std::string safeFileNameCandidate(const std::string& folder, const std::string& name, const char* extension,
                                  unsigned long counter)
{
    const char* ext = extension != nullptr ? extension : "";
    const std::string number = counter != 0 ? std::to_string(counter) : std::string();
    const std::size_t fixed = number.size() + 1 + std::strlen(ext);
    const std::size_t room = fixed < kMaxFileNameBytes ? kMaxFileNameBytes - fixed : 0;
    // Always "/" here, also after a folder ending with a separator: both systems accept "//".
    std::string candidate = folder + "/" + safeFileNamePart(shortenUtf8(name, room));
    candidate += number;
    candidate += '.';
    candidate += ext;
    return candidate;
}

std::string buildSafeFileName(const std::string& folder, const std::string& name, const char* extension)
{
    for (unsigned long counter = 0;; ++counter)
    {
        std::string candidate = safeFileNameCandidate(folder, name, extension, counter);
        const int error = createFileExclusively(candidate);
        if (error == 0)
            return candidate;
        if (error != EEXIST)
            return std::string(); // missing folder, no permission...
    }
}

std::string temporaryFileName(std::uint32_t random)
{
    char name[kTemporaryFileNameLength + 1];
    std::snprintf(name, sizeof name, ".tavo-%08x.tmp", static_cast<unsigned>(random));
    return name;
}

std::uint32_t temporaryFileRandom()
{
    // Seeded once per process from the system's entropy, then stepped under a lock: two
    // instances in one process never draw the same number, two processes hardly ever (and the
    // exclusive creation of the file catches it when they do).
    static std::mutex mutex;
    static std::mt19937 generator{std::random_device{}()};
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<std::uint32_t>(generator());
}

bool isTemporaryFileName(const char* name)
{
    if (name == nullptr || std::strlen(name) != kTemporaryFileNameLength ||
        std::strncmp(name, ".tavo-", 6) != 0 || std::strcmp(name + 14, ".tmp") != 0)
        return false;
    for (int i = 6; i < 14; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f')))
            return false;
    return true;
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
    if (localTime(now, local) && std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local) != 0)
        result += stamp;
    else
        result += "0000-00-00-00-00-00";
    result += ".txt";
    return result;
}

std::string appendPathComponent(const std::string& folder, const char* name)
{
    std::string result = folder;
    if (result.empty() || result.back() != kPathSeparator)
        result += kPathSeparator;
    if (name != nullptr)
        result += name;
    return result;
}

} // namespace Platform
