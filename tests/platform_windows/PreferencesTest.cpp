// The preference store in the registry: value types and bytes, defaults, and what a damaged
// or foreign value gives.
#include "Platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <windows.h>

namespace
{

// A store of its own under HKEY_CURRENT_USER\Software\Ombrelune, removed before and after.
class RegistryStore : public ::testing::Test
{
  protected:
    static constexpr const char* kStoreName = "TavoLX-tests";
    // The store is made from kStoreName, while the raw checks use m_subKey, so both must name the
    // same key.
    const std::string m_subKey = std::string("Software\\Ombrelune\\") + kStoreName;

    // Removing the tree before and after each test lets every test start with no key, which the
    // first test needs. A failure because the key is missing is ignored.
    void SetUp() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, m_subKey.c_str()); }
    void TearDown() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, m_subKey.c_str()); }

    bool keyExists() const
    {
        HKEY key;
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, m_subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        ::RegCloseKey(key);
        return true;
    }

    /** The raw value: its registry type and bytes. False when missing. */
    bool rawValue(const char* name, DWORD& type, std::vector<unsigned char>& bytes) const
    {
        // The first call passes no buffer to learn the size, and the second fills a buffer of that
        // size. RRF_NOEXPAND keeps REG_EXPAND_SZ values as stored instead of expanding them.
        DWORD size = 0;
        if (::RegGetValueA(HKEY_CURRENT_USER, m_subKey.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type,
                           nullptr, &size) != ERROR_SUCCESS)
            return false;
        bytes.assign(size, 0);
        return ::RegGetValueA(HKEY_CURRENT_USER, m_subKey.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type,
                              bytes.data(), &size) == ERROR_SUCCESS;
    }

    /** Writes a value as another program (or a damaged store) might have left it: the bytes as
        given (texts in UTF-16), under an ASCII name. */
    void setRaw(const char* name, DWORD type, const void* data, DWORD size)
    {
        // The wide set call stores the bytes exactly as given. The name is widened one byte per
        // character, so only ASCII names work. A failed ASSERT here leaves only this helper, not
        // the test.
        HKEY key;
        ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, m_subKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                    &key, nullptr),
                  ERROR_SUCCESS);
        const std::wstring wideName(name, name + std::strlen(name));
        ASSERT_EQ(::RegSetValueExW(key, wideName.c_str(), 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
        ::RegCloseKey(key);
    }
};

} // namespace

TEST_F(RegistryStore, MissingKeyGivesEveryDefaultAndCreatesNothing)
{
    Platform::PreferencesRegistryStore store(kStoreName);
    EXPECT_EQ(store.loadValue<int>("tooltipViewState", 7), 7);
    EXPECT_EQ(store.loadValue<float>("skin", 2.5f), 2.5f);
    EXPECT_EQ(store.loadValue<std::string>("appearanceName", "wood red"), "wood red");
    // Loading defaults must not create the key.
    EXPECT_FALSE(keyExists());
}

TEST_F(RegistryStore, ValuesAreStoredWithTheirTypesAndBytes)
{
    Platform::PreferencesRegistryStore store(kStoreName);
    store.saveValue<int>("tooltipViewState", -2);
    store.saveValue<float>("skin", 1.0f);
    store.saveValue<std::string>("appearanceName", "\xC3\xA9t\xC3\xA9 blue"); // bytes passed unchanged
    store.saveValue<std::string>("appearanceFileName", "");
    ASSERT_TRUE(keyExists());

    // int is stored as REG_DWORD, float as REG_BINARY of its four bytes in memory order, and text
    // as REG_SZ. The raw read uses the ANSI function, so the empty text shows as its one
    // terminating byte.
    const struct
    {
        const char* name;
        DWORD type;
        std::vector<unsigned char> bytes;
    } expected[] = {
        {"tooltipViewState", REG_DWORD, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"skin", REG_BINARY, {0x00, 0x00, 0x80, 0x3F}},
        {"appearanceFileName", REG_SZ, {0x00}},
    };
    for (const auto& e : expected)
    {
        DWORD type = 0;
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(rawValue(e.name, type, bytes)) << e.name;
        EXPECT_EQ(type, e.type) << e.name;
        EXPECT_EQ(bytes, e.bytes) << e.name;
    }

    Platform::PreferencesRegistryStore again(kStoreName); // another instance reads what was saved
    EXPECT_EQ(again.loadValue<int>("tooltipViewState", 1), -2);
    EXPECT_EQ(again.loadValue<float>("skin", 3.f), 1.0f);
    EXPECT_EQ(again.loadValue<std::string>("appearanceName", "x"), "\xC3\xA9t\xC3\xA9 blue");
    // An empty stored text is returned as present, not replaced by the default.
    EXPECT_EQ(again.loadValue<std::string>("appearanceFileName", "default"), ""); // empty, not the default
}

TEST_F(RegistryStore, SavingOneKeyLeavesTheOthers)
{
    Platform::PreferencesRegistryStore store(kStoreName);
    store.saveValue<int>("a", 1);
    store.saveValue<int>("b", 2);
    // Saving "a" again replaces its value and leaves "b" alone.
    store.saveValue<int>("a", 3);
    EXPECT_EQ(store.loadValue<int>("a", 0), 3);
    EXPECT_EQ(store.loadValue<int>("b", 0), 2);
}

TEST_F(RegistryStore, ValuesAreReadOnlyWithTheTypeTheStoreWrites)
{
    // Each type loads only from the registry type its own save writes. Any other stored type gives
    // the default, whatever its bytes.
    Platform::PreferencesRegistryStore store(kStoreName);
    store.saveValue<int>("skin", 0x3F800000);
    EXPECT_EQ(store.loadValue<float>("skin", 5.f), 5.f); // a REG_DWORD is no float
    EXPECT_EQ(store.loadValue<int>("skin", 0), 0x3F800000);
    store.saveValue<float>("state", 1.0f);
    EXPECT_EQ(store.loadValue<int>("state", 7), 7); // REG_BINARY is no int
    EXPECT_EQ(store.loadValue<std::string>("state", "text"), "text");
    store.saveValue<std::string>("name", "wood red");
    EXPECT_EQ(store.loadValue<int>("name", 3), 3);
    EXPECT_EQ(store.loadValue<float>("name", 3.f), 3.f);
    const DWORD dword = 0x3F800000;
    // The sizes include the terminators: "abc" is 4 bytes, and L"abc" is 8.
    setRaw("binaryText", REG_BINARY, "abc", 4);
    setRaw("expandText", REG_EXPAND_SZ, L"abc", 8);
    setRaw("dwordAsBinary", REG_BINARY, &dword, sizeof dword);
    EXPECT_EQ(store.loadValue<std::string>("binaryText", "default"), "default");
    EXPECT_EQ(store.loadValue<std::string>("expandText", "default"), "default");
    EXPECT_EQ(store.loadValue<int>("dwordAsBinary", 9), 9);
    // Non-finite numbers pass through unchanged; the preferences layer refuses them.
    store.saveValue<float>("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(store.loadValue<float>("nan", 1.f)));
}

TEST_F(RegistryStore, ValuesOfAnotherSizeGiveTheDefault)
{
    Platform::PreferencesRegistryStore store(kStoreName);
    const unsigned char two[2] = {1, 2};
    const unsigned char eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    setRaw("short", REG_BINARY, two, sizeof two);
    setRaw("long", REG_QWORD, eight, sizeof eight);
    EXPECT_EQ(store.loadValue<int>("short", 9), 9); // no bytes left unwritten in the result
    EXPECT_EQ(store.loadValue<float>("short", 9.f), 9.f);
    // A REG_QWORD is refused for int too, so a larger integer is never narrowed.
    EXPECT_EQ(store.loadValue<int>("long", 9), 9);
    EXPECT_EQ(store.loadValue<float>("long", 9.f), 9.f);
}

TEST_F(RegistryStore, TextsLongerThan512BytesGiveTheDefault)
{
    Platform::PreferencesRegistryStore store(kStoreName);
    const struct
    {
        std::size_t length;
        bool fits;
    } cases[] = {{510, true}, {511, true}, {512, false}, {2000, false}}; // stored with a terminating NUL
    for (const auto& c : cases)
    {
        const std::string text(c.length, 'k');
        store.saveValue<std::string>("appearanceFileName", text);
        EXPECT_EQ(store.loadValue<std::string>("appearanceFileName", "default"), c.fits ? text : "default")
            << c.length;
    }
}

TEST_F(RegistryStore, TextWithoutTerminatorStaysWithinItsBytes)
{
    Platform::PreferencesRegistryStore store(kStoreName);
    const std::wstring full(511, L'z');
    // 511 wide characters are stored with no terminator. The read stops at the value's own end and
    // still returns all of them.
    setRaw("raw", REG_SZ, full.data(), static_cast<DWORD>(full.size() * sizeof(wchar_t))); // no NUL
    EXPECT_EQ(store.loadValue<std::string>("raw", "default"), std::string(511, 'z'));
    const wchar_t withNul[] = {L'a', L'b', L'\0', L'c'};
    setRaw("nul", REG_SZ, withNul, sizeof withNul);
    // An embedded NUL ends the text, so "ab" comes back and the c is dropped.
    EXPECT_EQ(store.loadValue<std::string>("nul", "default"), "ab");
}

TEST_F(RegistryStore, NonAsciiNamesAndTextsSurvive)
{
    Platform::PreferencesRegistryStore store(kStoreName);
    const std::string name = "th\xC3\xA8me";                  // thème
    const std::string text = "\xE6\x9C\xA8 \xD0\xB4\xD0\xB5"; // 木 де
    store.saveValue<std::string>(name.c_str(), text);
    EXPECT_EQ(store.loadValue<std::string>(name.c_str(), "default"), text);
    // Stored as the same characters in UTF-16, as other programs read them.
    HKEY key;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Ombrelune\\TavoLX-tests", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    // 16 wide characters hold the 4 characters plus the terminator. size is given in bytes.
    wchar_t value[16] = {};
    DWORD size = sizeof value;
    EXPECT_EQ(::RegQueryValueExW(key, L"th\u00E8me", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::wstring(value), L"\u6728 \u0434\u0435");
    ::RegCloseKey(key);
    // 300 two-byte letters are 600 bytes of UTF-8: beyond the 512 bytes of a text.
    std::string longText;
    // Only 300 characters, but the limit counts UTF-8 bytes: 300 × 2 = 600 is more than 512.
    for (int i = 0; i < 300; ++i)
        longText += "\xC3\xA9";
    store.saveValue<std::string>("long", longText);
    EXPECT_EQ(store.loadValue<std::string>("long", "default"), "default");
}

TEST_F(RegistryStore, StoreNameNamesTheKeyUnderOmbrelune)
{
    {
        // The store is destroyed at the end of this block, before the key is read directly. "v" is
        // ASCII, so the ANSI read gives the same text.
        Platform::PreferencesRegistryStore store(kStoreName);
        store.saveValue<std::string>("k", "v");
    }
    HKEY key;
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, m_subKey.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    char value[8] = {};
    DWORD size = sizeof value;
    EXPECT_EQ(::RegQueryValueExA(key, "k", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(value, "v");
    ::RegCloseKey(key);
}
