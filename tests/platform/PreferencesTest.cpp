// The per-user preference store and the user-defaults domains under it.
#include "Platform.h"
#include "MacUtils.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

using PlatformTest::IsolatedUser;
using PlatformTest::readFile;
using PlatformTest::writeFile;

// Adds helpers that look into the isolated configuration folder set up by IsolatedUser.
class Preferences : public IsolatedUser
{
  protected:
    // A store named TavoLX keeps all its values in one file in the configuration home, named after
    // its domain with ".defaults" appended.
    std::string domainFile() const { return configHome() + "/com.ombrelune.TavoLX.defaults"; }
    // Lists the names in the configuration folder, so tests can prove that saving leaves no
    // temporary files behind; the directory iterator throws if the folder is missing.
    std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(configHome()))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

// Loading from a store that does not exist returns the defaults, logs nothing and creates no
// folder, so reading never writes.
TEST_F(Preferences, DefaultsOnAMachineWithoutStoredPreferences)
{
    Platform::PreferencesRegistryStore store("TavoLX");
    EXPECT_EQ(store.loadValue<int>("skin", 3), 3);
    EXPECT_EQ(store.loadValue<float>("zoom", 1.5f), 1.5f);
    EXPECT_EQ(store.loadValue<std::string>("appearanceName", "Default"), "Default");
    EXPECT_TRUE(m_systemLog.empty()); // no stored preferences is not a fault
    EXPECT_FALSE(std::filesystem::exists(configHome()));
}

// Each value must come back bit for bit. memcmp is used so that -0.0 is told apart from 0.0 and
// the denormal 1e-45f is checked exactly, which == would not do.
TEST_F(Preferences, ValuesRoundTripExactly)
{
    Platform::PreferencesRegistryStore store("TavoLX");
    const float floats[] = {0.1f,
                            1.0f / 3.0f,
                            1e-38f,
                            1e-45f,
                            -0.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity()};
    for (float value : floats)
    {
        store.saveValue<float>("zoom", value);
        const float loaded = store.loadValue<float>("zoom", 7.0f);
        EXPECT_EQ(std::memcmp(&loaded, &value, sizeof value), 0) << value;
    }
    // A NaN never compares equal to itself, so it is only checked to come back as some NaN.
    store.saveValue<float>("zoom", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(store.loadValue<float>("zoom", 7.0f)));

    for (int value : {0, -1, INT_MAX, INT_MIN})
    {
        store.saveValue<int>("skin", value);
        EXPECT_EQ(store.loadValue<int>("skin", 7), value);
    }
    // The texts include tabs, newlines, backslashes, an embedded zero byte and invalid UTF-8. All
    // of them must survive a format that separates fields with tabs and records with newlines.
    const std::string texts[] = {
        "Dark Blue",       "\xC3\x89t\xC3\xA9 \xE2\x99\xAB", "tab\there",      "line\nfeed\r",
        "back\\slash \\n", std::string("nul\0byte", 8),      "\xFF not UTF-8", ""};
    for (const std::string& text : texts)
    {
        store.saveValue<std::string>("appearanceName", text);
        EXPECT_EQ(store.loadValue<std::string>("appearanceName", "x"), text);
    }
}

// An int read as a float converts (4 becomes 4.0), a float read as an int truncates (2.75 becomes
// 2), and a number read as a string gives the default.
TEST_F(Preferences, NumbersConvertBetweenKinds)
{
    Platform::PreferencesRegistryStore store("TavoLX");
    store.saveValue<int>("skin", 4);
    EXPECT_EQ(store.loadValue<float>("skin", 0.0f), 4.0f);
    store.saveValue<float>("zoom", 2.75f);
    EXPECT_EQ(store.loadValue<int>("zoom", 0), 2);
    EXPECT_EQ(store.loadValue<std::string>("zoom", "text default"), "text default");
}

// Text stored under a key that is read as a number counts only if the whole string is a decimal
// number, with an optional sign, fraction or exponent. Spaces, hex, "nan" or trailing letters give
// the default instead, and each load logs one line.
TEST_F(Preferences, TextUnderANumberKeyCountsOnlyWhenWhollyDecimal)
{
    Platform::PreferencesRegistryStore store("TavoLX");
    const struct
    {
        const char* text;
        // With number false, both loads are expected to return the default of 7.
        bool number; // else the default, with a report line
        int asInt;
        float asFloat;
    } cases[] = {
        {"42", true, 42, 42.0f},      {"-3", true, -3, -3.0f},        {"2.5", true, 2, 2.5f},
        {"1e3", true, 1000, 1000.0f}, {" 42 apples", false, 7, 7.0f}, {"42 ", false, 7, 7.0f},
        {"none", false, 7, 7.0f},     {"", false, 7, 7.0f},           {"0x10", false, 7, 7.0f},
        {"nan", false, 7, 7.0f},      {"0.5abc", false, 7, 7.0f},
    };
    for (const auto& c : cases)
    {
        m_systemLog.clear();
        store.saveValue<std::string>("count", c.text);
        EXPECT_EQ(store.loadValue<int>("count", 7), c.asInt) << c.text;
        EXPECT_EQ(store.loadValue<float>("count", 7.0f), c.asFloat) << c.text;
        if (c.number)
            EXPECT_TRUE(m_systemLog.empty()) << c.text;
        else
        {
            ASSERT_EQ(m_systemLog.size(), 2u) << c.text; // one line per load
            EXPECT_EQ(m_systemLog[0],
                      std::string("Preference count of com.ombrelune.TavoLX is not a number: \"") + c.text +
                          "\"; the default is used");
        }
    }
}

// Each save keeps the keys already stored. A second store opened on the same domain sees every
// key, including one that contains a tab and '='. A key that is only a prefix of a stored key
// ("tooltip") is not matched.
TEST_F(Preferences, SavingOneKeyKeepsTheOthers)
{
    Platform::PreferencesRegistryStore store("TavoLX");
    store.saveValue<int>("skin", 2);
    store.saveValue<std::string>("appearanceName", "Sepia");
    store.saveValue<int>("tooltip\tview=state", 1); // any key text
    store.saveValue<int>("skin", 5);
    Platform::PreferencesRegistryStore other("TavoLX");
    EXPECT_EQ(other.loadValue<int>("skin", 0), 5);
    EXPECT_EQ(other.loadValue<std::string>("appearanceName", ""), "Sepia");
    EXPECT_EQ(other.loadValue<int>("tooltip\tview=state", 0), 1);
    EXPECT_EQ(other.loadValue<int>("tooltip", 9), 9);
    // Only the domain file remains, so the temporary file a save writes is renamed over it and
    // none is left lying around.
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"com.ombrelune.TavoLX.defaults"}); // no temp files
}

TEST_F(Preferences, PersistAcrossProcesses)
{
    // Forks and runs body in the child, which exits with status 0 on true; the parent waits and
    // reports whether the child ended normally with status 0.
    auto runChild = [](auto body)
    {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(body() ? 0 : 1);
        int status = -1;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_TRUE(runChild(
        []
        {
            Platform::PreferencesRegistryStore store("TavoLX");
            // The first child also checks that the store starts out empty, so the second child can
            // only see values that the first one wrote to disk.
            if (store.loadValue<int>("skin", -1) != -1)
                return false;
            store.saveValue<int>("skin", 3);
            store.saveValue<float>("zoom", 1.25f);
            store.saveValue<std::string>("appearanceName", "Nuit \xC3\xA9toil\xC3\xA9"
                                                           "e");
            return true;
        }));
    EXPECT_TRUE(runChild(
        []
        {
            Platform::PreferencesRegistryStore store("TavoLX");
            return store.loadValue<int>("skin", -1) == 3 && store.loadValue<float>("zoom", 0.0f) == 1.25f &&
                   store.loadValue<std::string>("appearanceName", "") == "Nuit \xC3\xA9toil\xC3\xA9"
                                                                         "e";
        }));
}

// Each damaged file must read as the default and log exactly one line. The cases include a wrong
// header version, bad or overflowing numbers, a comma decimal, an unknown type letter, spaces
// instead of tabs, bad or cut-off escapes, an extra field, a blank line and a file padded past 2
// MiB.
TEST_F(Preferences, DamagedFilesReadAsDefaults)
{
    const std::string damaged[] = {
        "",
        "garbage",
        "MacKitDefaults 2\ni\tskin\t3\n",
        "MacKitDefaults 1\ni\tskin\t3x\n",
        "MacKitDefaults 1\ni\tskin\t99999999999999999999\n",
        "MacKitDefaults 1\nf\tskin\t1,5\n",
        "MacKitDefaults 1\nq\tskin\t3\n",
        "MacKitDefaults 1\ni skin 3\n",
        "MacKitDefaults 1\ns\tskin\tbad \\q escape\n",
        "MacKitDefaults 1\ns\tskin\tcut \\x4\n",
        "MacKitDefaults 1\ni\tskin\t3\textra\n",
        "MacKitDefaults 1\ni\tskin\t3\n\n",
        std::string("MacKitDefaults 1\ni\tskin\t3\n") + std::string(2 << 20, 'x'),
    };
    for (const std::string& content : damaged)
    {
        // Each case writes its own content and opens a fresh store, so nothing from the previous
        // content can carry over.
        writeFile(domainFile(), content);
        m_systemLog.clear();
        Platform::PreferencesRegistryStore store("TavoLX");
        EXPECT_EQ(store.loadValue<int>("skin", 7), 7) << content.substr(0, 60);
        EXPECT_EQ(m_systemLog.size(), 1u) << content.substr(0, 60);
    }
    // A save replaces the damaged file with a good one.
    Platform::PreferencesRegistryStore store("TavoLX");
    store.saveValue<int>("skin", 2);
    EXPECT_EQ(store.loadValue<int>("skin", 7), 2);
}

TEST_F(Preferences, HandWrittenFileIsRead)
{
    // The format is a header line followed by one line per key: a type letter (i, f or s), a tab,
    // the key, a tab and the value. Strings use escapes such as \t, \xNN and \\.
    writeFile(domainFile(), "MacKitDefaults 1\ni\tskin\t-12\nf\tzoom\t1.5\ns\tname\ta\\tb\\x01\\\\\n"
                            "i\tbig\t9999999999\n");
    Platform::PreferencesRegistryStore store("TavoLX");
    EXPECT_EQ(store.loadValue<int>("skin", 0), -12);
    EXPECT_EQ(store.loadValue<float>("zoom", 0.0f), 1.5f);
    EXPECT_EQ(store.loadValue<std::string>("name", ""), "a\tb\x01\\");
    // An int too large for int is clamped to INT_MAX instead of failing, unlike the 20-digit value
    // in the damaged cases, which is rejected.
    EXPECT_EQ(store.loadValue<int>("big", 0), INT_MAX);
    EXPECT_TRUE(m_systemLog.empty());
}

TEST_F(Preferences, UnreadableOrUnwritableStoreKeepsDefaults)
{
    // With a folder where the file should be, loading fails and logs a line.
    std::filesystem::create_directories(domainFile()); // a folder where the file should be
    Platform::PreferencesRegistryStore store("TavoLX");
    EXPECT_EQ(store.loadValue<int>("skin", 7), 7);
    EXPECT_FALSE(m_systemLog.empty());
    store.saveValue<int>("skin", 3); // the rename fails
    // The failed save leaves later loads returning the default, so a value that never reached the
    // disk is not kept either.
    EXPECT_EQ(store.loadValue<int>("skin", 7), 7);
    EXPECT_EQ(folderEntries(),
              std::vector<std::string>{"com.ombrelune.TavoLX.defaults"}); // temp file removed

    std::filesystem::remove_all(configHome());
    // With a file where the folder should be, the save cannot create the folder and reports this
    // to the system log.
    writeFile(configHome(), "a file where the folder should be");
    m_systemLog.clear();
    store.saveValue<int>("skin", 3);
    EXPECT_EQ(store.loadValue<int>("skin", 7), 7);
    EXPECT_FALSE(m_systemLog.empty());
}

// saveFloatPreference and loadFloatPreference use a domain of their own, so the same key "zoom"
// holds 1.0 in the store and 2.5 there.
TEST_F(Preferences, BundlePreferencesUseAnotherDomain)
{
    Platform::PreferencesRegistryStore store("TavoLX");
    store.saveValue<float>("zoom", 1.0f);
    saveFloatPreference("zoom", 2.5f);
    EXPECT_EQ(loadFloatPreference("zoom", 0.0f), 2.5f);
    EXPECT_EQ(loadFloatPreference("other", 4.0f), 4.0f);
    EXPECT_EQ(store.loadValue<float>("zoom", 0.0f), 1.0f);
}

TEST(DefaultsDomainFile, NamesStayInsideTheConfigurationFolder)
{
    PlatformTest::TempFolder temp;
    ::setenv("XDG_CONFIG_HOME", temp.path().c_str(), 1);
    // As these three cases show, each '/' becomes '_', and a name that is empty or starts with '.'
    // gets a leading '_'. For example, "../../etc/x" becomes "_.._.._etc_x.defaults", inside the
    // folder.
    EXPECT_EQ(MacKit::persistentDomainPath("com.ombrelune.TavoLX"), temp / "com.ombrelune.TavoLX.defaults");
    EXPECT_EQ(MacKit::persistentDomainPath("../../etc/x"), temp / "_.._.._etc_x.defaults");
    EXPECT_EQ(MacKit::persistentDomainPath(""), temp / "_.defaults");
    ::unsetenv("XDG_CONFIG_HOME");
}
