// The per-user preference store in the registry: HKEY_CURRENT_USER\Software\Ombrelune\<store>.
#include "Platform.h"

#include <cstring>

#include <windows.h>

namespace Platform
{

/** The store's registry key and its reads and writes. Each call opens and closes the key, so
    concurrent instances meet only on the value they both write (the last write wins). */
struct PreferencesRegistryStoreData
{
    std::string subKey; // under HKEY_CURRENT_USER

    /** Creates the key when missing and sets the value; flushed to disk when that worked. */
    LONG write(const char* name, const void* data, DWORD size, DWORD type) const
    {
        HKEY key = nullptr;
        LONG result =
            ::RegCreateKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
        if (result != ERROR_SUCCESS)
            return result;
        result = ::RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
        if (result == ERROR_SUCCESS)
            ::RegFlushKey(key);
        ::RegCloseKey(key);
        return result;
    }

    /** Reads the value's data, whatever its type, into buffer (size bytes at most). The number of
        bytes read, or -1 when the key or value is missing or does not fit. Never creates the key. */
    long read(const char* name, void* buffer, DWORD size) const
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return -1;
        DWORD read = size;
        const LONG result =
            ::RegQueryValueExA(key, name, nullptr, nullptr, static_cast<BYTE*>(buffer), &read);
        ::RegCloseKey(key);
        return result == ERROR_SUCCESS && read <= size ? static_cast<long>(read) : -1;
    }

    /** Four bytes taken as T. A value of another size is not one of ours (the store writes four
        bytes for numbers): it gives the default rather than bytes left unwritten. */
    template <typename T> T readFourBytes(const char* name, const T& defaultValue) const
    {
        static_assert(sizeof(T) == 4, "numbers are stored in four bytes");
        unsigned char bytes[4] = {};
        if (read(name, bytes, sizeof bytes) != 4)
            return defaultValue;
        T value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }

    /** The text up to its first NUL; the default when missing or longer than 512 bytes. */
    std::string readText(const char* name, const std::string& defaultValue) const
    {
        constexpr DWORD kTextRoom = 512;
        char buffer[kTextRoom + 1];
        const long read = this->read(name, buffer, kTextRoom);
        if (read < 0)
            return defaultValue;
        buffer[read] = '\0'; // data without a NUL ends at its last byte
        return std::string(buffer);
    }
};

PreferencesRegistryStore::PreferencesRegistryStore(const char* storeName)
    : m_data(new PreferencesRegistryStoreData{std::string("Software\\Ombrelune\\") +
                                              (storeName != nullptr ? storeName : "")})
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
    // Up to the first NUL, plus one terminating NUL.
    const char* text = value.c_str();
    m_data->write(key, text, static_cast<DWORD>(std::strlen(text) + 1), REG_SZ);
}

template <> int PreferencesRegistryStore::loadValue<int>(const char* key, const int& defaultValue)
{
    return m_data->readFourBytes(key, defaultValue);
}

template <> float PreferencesRegistryStore::loadValue<float>(const char* key, const float& defaultValue)
{
    return m_data->readFourBytes(key, defaultValue);
}

template <>
std::string PreferencesRegistryStore::loadValue<std::string>(const char* key, const std::string& defaultValue)
{
    return m_data->readText(key, defaultValue);
}

} // namespace Platform
