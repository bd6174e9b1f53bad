// The per-user preference store over a user-defaults domain.
#include "Platform.h"
#include "DecimalText.h"
#include "DefaultsAccess.h"
#include "TavoIdentity.h"

#include <climits>
#include <cmath>

namespace Platform
{

namespace
{

// The maker's reverse-domain prefix of every store's domain.
const char kDomainPrefix[] = TAVO_MAKER_DOMAIN ".";

// Each save reads, changes and writes the whole domain; instances in this process take turns.
std::mutex& saveMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

void saveDomainValue(const std::string& domainName, const char* key, MacKit::DefaultsValue value)
{
    if (key == nullptr)
        return;
    MacKit::AutoreleasePool pool;
    std::lock_guard<std::mutex> lock(saveMutex());
    MacKit::DefaultsDomain domain = MacKit::persistentDomain(domainName);
    domain[key] = std::move(value);
    MacKit::setPersistentDomain(domainName, domain);
}

MacKit::DefaultsValue loadDomainValue(const std::string& domainName, const char* key,
                                      MacKit::DefaultsValue defaultValue)
{
    if (key == nullptr)
        return defaultValue;
    MacKit::AutoreleasePool pool;
    const MacKit::DefaultsDomain domain = MacKit::persistentDomain(domainName);
    const auto found = domain.find(key);
    return found != domain.end() ? found->second : defaultValue;
}

struct PreferencesRegistryStoreData
{
    std::string domainName;

    void save(const char* key, MacKit::DefaultsValue value) const
    {
        saveDomainValue(domainName, key, std::move(value));
    }
    /** The object stored under key, or the default object. */
    MacKit::DefaultsValue loadValue(const char* key, MacKit::DefaultsValue defaultObject) const
    {
        return loadDomainValue(domainName, key, std::move(defaultObject));
    }
    /** The number stored under key, or the default object. A text stands for a number only when
        the whole text is a decimal number; any other text gives the default, with a report line
        naming the key and the text. */
    MacKit::DefaultsValue loadNumber(const char* key, MacKit::DefaultsValue defaultObject) const
    {
        MacKit::DefaultsValue value = loadValue(key, defaultObject);
        if (value.kind != MacKit::DefaultsValue::Kind::String)
            return value;
        double number = 0.0;
        if (Platform::parseDecimalNumber(value.text, number))
            return MacKit::DefaultsValue::fromFloat(number);
        MacKit::systemLog("Preference " + std::string(key) + " of " + domainName + " is not a number: \"" +
                          value.text.substr(0, 64) + "\"; the default is used");
        return defaultObject;
    }
};

PreferencesRegistryStore::PreferencesRegistryStore(const char* storeName)
    : m_data(new PreferencesRegistryStoreData{std::string(kDomainPrefix) +
                                              (storeName != nullptr ? storeName : "")})
{
}

PreferencesRegistryStore::~PreferencesRegistryStore() = default;

template <> void PreferencesRegistryStore::saveValue<int>(const char* key, const int& value)
{
    m_data->save(key, MacKit::DefaultsValue::fromInt(value));
}

template <> void PreferencesRegistryStore::saveValue<float>(const char* key, const float& value)
{
    m_data->save(key, MacKit::DefaultsValue::fromFloat(value));
}

template <> void PreferencesRegistryStore::saveValue<std::string>(const char* key, const std::string& value)
{
    m_data->save(key, MacKit::DefaultsValue::fromText(value));
}

template <> int PreferencesRegistryStore::loadValue<int>(const char* key, const int& defaultValue)
{
    const long long value = m_data->loadNumber(key, MacKit::DefaultsValue::fromInt(defaultValue)).asInt();
    return value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : static_cast<int>(value));
}

template <> float PreferencesRegistryStore::loadValue<float>(const char* key, const float& defaultValue)
{
    // Non-finite values come back as stored; the preferences layer decides what to do with them.
    return static_cast<float>(
        m_data->loadNumber(key, MacKit::DefaultsValue::fromFloat(defaultValue)).asFloat());
}

template <>
std::string PreferencesRegistryStore::loadValue<std::string>(const char* key, const std::string& defaultValue)
{
    // A number under a text key gives the default: these keys only ever hold texts.
    const MacKit::DefaultsValue value = m_data->loadValue(key, MacKit::DefaultsValue::fromText(defaultValue));
    return value.kind == MacKit::DefaultsValue::Kind::String ? value.text : defaultValue;
}

} // namespace Platform
