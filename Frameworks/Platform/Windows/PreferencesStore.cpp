// The per-user preference store in the registry: HKEY_CURRENT_USER\Software\<maker>\<store>, the
// maker named by the generated identity header (Ombrelune).
#include "Platform.h"
#include "TavoIdentity.h"
#include "WinText.h"

#include <cstring>

#include <windows.h>

namespace Platform
{

/** The store's registry key and its reads and writes. Each call opens and closes the key, so
    concurrent instances meet only on the value they both write (the last write wins). Key and value
    names and texts go to the wide-character calls, converted from UTF-8. A value is read only when
    it has the type and size that the store writes: anything else gives the default. */
struct PreferencesRegistryStoreData
{
    std::wstring subKey; // under HKEY_CURRENT_USER

    /** Creates the key when missing and sets the value; flushed to disk when that worked. */
    LONG write(const char* name, const void* data, DWORD size, DWORD type) const
    {
        HKEY key = nullptr;
        LONG result =
            ::RegCreateKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
        if (result != ERROR_SUCCESS)
            return result;
        result =
            ::RegSetValueExW(key, WinText::wide(name).c_str(), 0, type, static_cast<const BYTE*>(data), size);
        if (result == ERROR_SUCCESS)
            ::RegFlushKey(key);
        ::RegCloseKey(key);
        return result;
    }

    /** Reads the value into buffer when its type is `type` and it holds at most size bytes. The
        number of bytes read, or -1 when the key or value is missing, of another type, or too long.
        Never creates the key. */
    long read(const char* name, DWORD type, void* buffer, DWORD size) const
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return -1;
        DWORD found = REG_NONE;
        DWORD read = size;
        const LONG result = ::RegQueryValueExW(key, WinText::wide(name).c_str(), nullptr, &found,
                                               static_cast<BYTE*>(buffer), &read);
        ::RegCloseKey(key);
        return result == ERROR_SUCCESS && found == type && read <= size ? static_cast<long>(read) : -1;
    }

    /** Exactly four bytes of the given type taken as T; otherwise the default. */
    template <typename T> T readFourBytes(const char* name, DWORD type, const T& defaultValue) const
    {
        static_assert(sizeof(T) == 4, "numbers are stored in four bytes");
        unsigned char bytes[4] = {};
        if (read(name, type, bytes, sizeof bytes) != 4)
            return defaultValue;
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    /** A REG_SZ text up to its first NUL, as UTF-8; the default when missing, of another type, or
        longer than 512 bytes with its terminator. Always ends within the bytes read. */
    std::string readText(const char* name, const std::string& defaultValue) const
    {
        constexpr std::size_t kTextRoom = 512; // bytes of UTF-8 with the terminator
        wchar_t buffer[kTextRoom + 1];
        const long read = this->read(name, REG_SZ, buffer, kTextRoom * sizeof(wchar_t));
        if (read < 0)
            return defaultValue;
        buffer[static_cast<std::size_t>(read) / sizeof(wchar_t)] = L'\0'; // data without a NUL ends here
        const std::string text = WinText::utf8(buffer);
        return text.size() + 1 <= kTextRoom ? text : defaultValue;
    }
};

PreferencesRegistryStore::PreferencesRegistryStore(const char* storeName)
    : m_data(new PreferencesRegistryStoreData{WinText::wide(std::string("Software\\" TAVO_MAKER_NAME "\\") +
                                                            (storeName != nullptr ? storeName : ""))})
{
}

PreferencesRegistryStore::~PreferencesRegistryStore() = default;

template <> void PreferencesRegistryStore::saveValue<int>(const char* key, const int& value)
{
    const DWORD data = static_cast<DWORD>(value);
    m_data->write(key, &data, sizeof data, REG_DWORD);
}

template <> void PreferencesRegistryStore::saveValue<float>(const char* key, const float& value)
{
    // The four bytes as in memory; non-finite values too: the preferences layer refuses them on load.
    m_data->write(key, &value, sizeof value, REG_BINARY);
}

template <> void PreferencesRegistryStore::saveValue<std::string>(const char* key, const std::string& value)
{
    // Up to the first NUL, plus one terminating NUL, in UTF-16.
    const std::wstring text = WinText::wide(value.c_str());
    m_data->write(key, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)), REG_SZ);
}

template <> int PreferencesRegistryStore::loadValue<int>(const char* key, const int& defaultValue)
{
    return m_data->readFourBytes(key, REG_DWORD, defaultValue);
}

template <> float PreferencesRegistryStore::loadValue<float>(const char* key, const float& defaultValue)
{
    return m_data->readFourBytes(key, REG_BINARY, defaultValue);
}

template <>
std::string PreferencesRegistryStore::loadValue<std::string>(const char* key, const std::string& defaultValue)
{
    return m_data->readText(key, defaultValue);
}

} // namespace Platform
