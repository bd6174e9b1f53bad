// The macOS folders: resources, user presets and themes, the user data folder.
#include "Platform.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

using PlatformTest::IsolatedUser;
using PlatformTest::writeFile;

namespace
{

// stat follows links, and a missing path gives false.
bool isFolder(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

class MacFolders : public IsolatedUser
{
};

// The first call with true creates the presets folder, and a second call gives the same path.
// Nothing is written to the system log on success.
TEST_F(MacFolders, UserFoldersAreCreatedOnFirstUse)
{
    const std::string presets = dataHome() + "/Audio/Presets/TavoLX/";
    const std::string themes = dataHome() + "/Ombrelune Data/TavoLX/Appearance/";
    EXPECT_FALSE(isFolder(presets));
    EXPECT_EQ(Platform::getPresetsDirectory(true), presets);
    EXPECT_TRUE(isFolder(presets));
    EXPECT_EQ(Platform::getPresetsDirectory(true), presets);
    EXPECT_EQ(Platform::getAppearanceDirectory(true), themes);
    EXPECT_TRUE(isFolder(themes));
    EXPECT_TRUE(m_systemLog.empty());
}

TEST_F(MacFolders, UserDataFolderIsNotCreated)
{
    // The user data path is returned but never created, as the final check shows.
    EXPECT_EQ(Platform::getAppUserDataDirectory(), dataHome() + "/Ombrelune Data/TavoLX/");
    EXPECT_EQ(Platform::getPathForUserResource("x.txt"), dataHome() + "/Ombrelune Data/TavoLX/x.txt");
    EXPECT_FALSE(isFolder(dataHome() + "/Ombrelune Data"));
}

TEST_F(MacFolders, HomeIsUsedWithoutXdgDataHome)
{
    ::unsetenv("XDG_DATA_HOME");
    // Without XDG_DATA_HOME, the folder lies under HOME's .local/share.
    EXPECT_EQ(Platform::getPresetsDirectory(true), m_temp / "home/.local/share/Audio/Presets/TavoLX/");
    ::setenv("XDG_DATA_HOME", "relative/path", 1); // not absolute: ignored
    // The folders are reset after the variable changes so the next path is worked out again from
    // the new environment.
    Platform::MacTesting::resetFolders();
    EXPECT_EQ(Platform::getAppearanceDirectory(true),
              m_temp / "home/.local/share/Ombrelune Data/TavoLX/Appearance/");
}

TEST_F(MacFolders, FailedCreationIsLoggedOnceAndThePathKept)
{
    // A file where the "Audio" folder should be makes folder creation fail.
    writeFile(dataHome() + "/Audio", "a file where a folder should be");
    const std::string presets = dataHome() + "/Audio/Presets/TavoLX/";
    EXPECT_EQ(Platform::getPresetsDirectory(true), presets);
    EXPECT_EQ(Platform::getPresetsDirectory(true), presets);
    // Two calls produce one log entry, and both calls still return the path.
    ASSERT_EQ(m_systemLog.size(), 1u);
    EXPECT_EQ(m_systemLog[0].rfind("Error creating user presets directory: ", 0), 0u) << m_systemLog[0];
}

TEST_F(MacFolders, FactoryFoldersAndResourcesLieInTheBundle)
{
    const std::string resources = m_temp / "bundle/Resources";
    ASSERT_TRUE(std::filesystem::create_directories(resources));
    EXPECT_EQ(Platform::getPresetsDirectory(false), resources + "/Presets/");
    EXPECT_EQ(Platform::getAppearanceDirectory(false), resources + "/Appearance/");
    EXPECT_EQ(Platform::getPathForAppResource("Fonts/Tahoma_Small.ttf"),
              resources + "/Fonts/Tahoma_Small.ttf");
    EXPECT_FALSE(isFolder(resources + "/Presets")); // factory folders are never created
    char buffer[PATH_MAX];
    // getProductDir gives the resources folder with a trailing "/".
    EXPECT_TRUE(getProductDir(nullptr, buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), resources + "/");
    char tooSmall[8] = "garbage";
    // A buffer too small for the path gives false and is left holding an empty string.
    EXPECT_FALSE(getProductDir(nullptr, tooSmall, sizeof tooSmall));
    EXPECT_STREQ(tooSmall, "");
}

TEST_F(MacFolders, MissingBundleGivesEmptyPaths)
{
    // The override names a folder that does not exist.
    EXPECT_EQ(Platform::getPathForAppResource("tavo_logo.png"), "");
    EXPECT_EQ(Platform::getPresetsDirectory(false), "");
    EXPECT_EQ(Platform::getAppearanceDirectory(false), "");
    char buffer[64] = "garbage";
    EXPECT_FALSE(getProductDir(nullptr, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
}

TEST_F(MacFolders, BundleIsFoundBesideTheProgram)
{
    // Clearing the override makes the lookup fall back to a "Resources" folder beside the running
    // program.
    MacKit::setBundleResourcePathOverride(std::string());
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    const std::string program(self, static_cast<std::size_t>(length));
    const std::string resources = program.substr(0, program.rfind('/')) + "/Resources";
    const bool made = std::filesystem::create_directory(resources);
    EXPECT_EQ(Platform::getPathForAppResource("tavo_logo.png"), resources + "/tavo_logo.png");
    // The folder is removed only if this test created it.
    if (made)
        std::filesystem::remove(resources);
}

TEST_F(MacFolders, UserFoldersNeedTheKey)
{
    // Without a key, every user folder path is "".
    Platform::init(nullptr, nullptr);
    EXPECT_EQ(Platform::getPresetsDirectory(true), "");
    EXPECT_EQ(Platform::getAppUserDataDirectory(), "");
    EXPECT_EQ(Platform::getAppearanceDirectory(true), "");
}

TEST(PathComponents, AppendAddsExactlyOneSeparator)
{
    const struct
    {
        const char* folder;
        const char* name;
        const char* expected;
    } cases[] = {
        {"/u/p/", "x.yaml", "/u/p/x.yaml"},
        {"/u/p", "x.yaml", "/u/p/x.yaml"},
        {"", "x", "/x"},
        {"/u/p", "", "/u/p/"},
    };
    // Exactly one "/" joins the parts. An empty folder gives "/x", and an empty name keeps the
    // trailing separator.
    for (const auto& c : cases)
        EXPECT_EQ(Platform::appendPathComponent(c.folder, c.name), c.expected) << c.folder << " + " << c.name;
}
