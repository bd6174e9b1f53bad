// The Windows platform services: folders beside the library, path joining, safe file names,
// file identity, the shell and name ordering.
#include "Platform.h"
#include "PlatformWin.h"
#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using WinTest::exists;
using WinTest::isFolder;
using WinTest::WinServices;
using WinTest::writeFile;

// --- folders beside the library ---

TEST_F(WinServices, FoldersLieBesideTheLibraryAndUserFoldersAreCreatedOnFirstUse)
{
    const std::string lib = libraryFolder();
    EXPECT_FALSE(isFolder(lib + "Presets\\User"));
    EXPECT_EQ(Platform::getPresetsDirectory(false), lib + "Presets\\Factory\\");
    // The first call, whichever folder it asks for, creates the user folder (with its parent).
    EXPECT_TRUE(isFolder(lib + "Presets\\User"));
    EXPECT_FALSE(isFolder(lib + "Presets\\Factory")); // factory folders are never created
    EXPECT_EQ(Platform::getPresetsDirectory(true), lib + "Presets\\User\\");

    EXPECT_EQ(Platform::getAppearanceDirectory(true), lib + "Appearance\\User\\");
    EXPECT_TRUE(isFolder(lib + "Appearance\\User"));
    EXPECT_EQ(Platform::getAppearanceDirectory(false), lib + "Appearance\\Factory\\");
    EXPECT_FALSE(isFolder(lib + "Appearance\\Factory"));

    EXPECT_EQ(Platform::getAppUserDataDirectory(), lib);
    // The resource name keeps its own separators.
    EXPECT_EQ(Platform::getPathForAppResource("Fonts/Tahoma_Small.ttf"), lib + "Fonts/Tahoma_Small.ttf");
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(WinServices, FoldersAreKeptAsFirstFoundAndCreatedOnce)
{
    const std::string first = Platform::getPresetsDirectory(true);
    std::filesystem::remove_all(libraryFolder() + "Presets");
    // Another answer from the system is not asked for: the folders stay as first found.
    Platform::WinTesting::setModuleFileNameSource([](char*, unsigned long) -> unsigned long { return 0; });
    EXPECT_EQ(Platform::getPresetsDirectory(true), first);
    EXPECT_EQ(Platform::getPresetsDirectory(false), libraryFolder() + "Presets\\Factory\\");
    EXPECT_FALSE(isFolder(libraryFolder() + "Presets\\User")) << "created a second time";
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(WinServices, ExistingUserFolderIsKept)
{
    writeFile(libraryFolder() + "Presets\\User\\Mine.yaml", "x");
    EXPECT_EQ(Platform::getPresetsDirectory(true), libraryFolder() + "Presets\\User\\");
    EXPECT_TRUE(exists(libraryFolder() + "Presets\\User\\Mine.yaml"));
}

TEST_F(WinServices, ShortButCompleteLibraryFolderIsUsed)
{
    setLibraryFileName("C:\\TavoWin.dll");
    EXPECT_EQ(Platform::getPresetsDirectory(false), "C:\\Presets\\Factory\\");
    EXPECT_EQ(Platform::getPathForAppResource("tavo_logo.png"), "C:\\tavo_logo.png");
    EXPECT_TRUE(m_boxes.empty());
}

// A library whose file name cannot be read gives empty paths (never a folder relative to the
// host's working folder) and one message box per load.
TEST_F(WinServices, UnknownLibraryFolderGivesEmptyPathsAndOneMessage)
{
    const struct
    {
        const char* what;
        Platform::WinTesting::ModuleFileNameSource source;
    } cases[] = {
        {"failed", [](char*, unsigned long) -> unsigned long { return 0; }},
        {"no folder part",
         [](char* buffer, unsigned long) -> unsigned long
         {
             std::strcpy(buffer, "TavoWin.dll");
             return 11;
         }},
        {"cut to fit",
         [](char* buffer, unsigned long size) -> unsigned long
         {
             std::memset(buffer, 'a', size);
             buffer[2] = '\\';
             buffer[size - 1] = '\0';
             return size;
         }},
    };
    for (const auto& c : cases)
    {
        m_boxes.clear();
        Platform::WinTesting::setModuleFileNameSource(c.source);
        Platform::WinTesting::resetFolders();
        EXPECT_EQ(Platform::getPresetsDirectory(true), "") << c.what;
        EXPECT_EQ(Platform::getPresetsDirectory(false), "") << c.what;
        EXPECT_EQ(Platform::getAppearanceDirectory(true), "") << c.what;
        EXPECT_EQ(Platform::getPathForAppResource("tavo_logo.png"), "") << c.what;
        EXPECT_EQ(Platform::getAppUserDataDirectory(), "") << c.what;
        ASSERT_EQ(m_boxes.size(), 1u) << c.what;
        EXPECT_EQ(m_boxes[0].text, "Plugin Data not found!");
        EXPECT_EQ(m_boxes[0].caption, "Hu?");
        EXPECT_EQ(m_boxes[0].type, unsigned(MB_OK));
        char out[MAX_PATH] = "x";
        EXPECT_FALSE(getProductDir(nullptr, out, sizeof out)) << c.what;
        EXPECT_STREQ(out, "");
    }
    EXPECT_FALSE(isFolder("Presets")) << "created relative to the working folder";
}

// A user folder that cannot be created or written (the library under a protected folder) is
// kept as the path, so that a save fails later with its reason; the musician is told once per
// load, in a message box that names the folder.
TEST_F(WinServices, UnwritableUserFolderIsToldOnceByName)
{
    const struct
    {
        const char* what;
        const char* file; // a file where a folder belongs
    } cases[] = {
        // Creating Presets\User fails: its parent is a file.
        {"cannot be created", "Presets"},
        // Creating it reports the name as taken, but no file can be made in it. (Wine runs as the
        // folders' owner, so a folder it cannot write into is made this way.)
        {"cannot be written", "Presets\\User"},
    };
    const std::string user = libraryFolder() + "Presets\\User\\";
    for (const auto& c : cases)
    {
        std::filesystem::remove_all(libraryFolder() + "Presets");
        writeFile(libraryFolder() + c.file, "not a folder");
        m_boxes.clear();
        Platform::WinTesting::resetFolders();
        EXPECT_EQ(Platform::getPresetsDirectory(true), user) << c.what;
        EXPECT_EQ(Platform::getPresetsDirectory(true), user) << c.what;
        EXPECT_EQ(Platform::getPresetsDirectory(false), libraryFolder() + "Presets\\Factory\\") << c.what;
        EXPECT_EQ(Platform::getAppearanceDirectory(true), libraryFolder() + "Appearance\\User\\") << c.what;
        ASSERT_EQ(m_boxes.size(), 1u) << c.what;
        EXPECT_EQ(m_boxes[0].text.rfind("Tavo LX cannot save into the folder\n" + user + "\n\n", 0), 0u)
            << m_boxes[0].text;
        EXPECT_EQ(m_boxes[0].caption, "Tavo LX");
        EXPECT_EQ(m_boxes[0].type, unsigned(MB_OK | MB_ICONWARNING));
        EXPECT_TRUE(isFolder(libraryFolder() + "Appearance\\User")) << c.what;

        // The next load of the library tells it again, once.
        Platform::WinTesting::resetFolders();
        Platform::getPresetsDirectory(true);
        Platform::getPresetsDirectory(false);
        EXPECT_EQ(m_boxes.size(), 2u) << c.what;
    }
}

TEST_F(WinServices, ProductDirFitsTheBufferOrFails)
{
    const std::string lib = libraryFolder();
    std::vector<char> out(lib.size() + 1, 'x');
    ASSERT_TRUE(getProductDir(nullptr, out.data(), out.size()));
    EXPECT_EQ(std::string(out.data()), lib);
    EXPECT_FALSE(getProductDir(nullptr, out.data(), lib.size())); // no room for the terminator
    EXPECT_STREQ(out.data(), "");
}

TEST(WinModuleHandle, WithoutAStoredHandleTheProgramsOwnFolderIsUsed)
{
    Platform::setModuleHandle(nullptr);
    Platform::WinTesting::resetFolders();
    char self[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    ASSERT_GT(length, 0u);
    std::string folder(self, length);
    folder.erase(folder.find_last_of('\\') + 1);
    EXPECT_EQ(Platform::getAppUserDataDirectory(), folder);
    Platform::WinTesting::resetFolders();
}

// --- path joining ---

TEST(WinPaths, AppendPathComponentAddsOneBackslash)
{
    EXPECT_EQ(Platform::appendPathComponent("C:\\a\\", "b"), "C:\\a\\b");
    EXPECT_EQ(Platform::appendPathComponent("C:\\a", "b"), "C:\\a\\b");
    EXPECT_EQ(Platform::appendPathComponent("C:\\a/", "b"), "C:\\a/\\b");
}

// --- safe file names on Windows ---

TEST_F(WinServices, SafeFileNamesAreCreatedExclusivelyBesideTakenOnes)
{
    const std::string folder = Platform::getPresetsDirectory(true);
    writeFile(folder + "My;Soundx.yaml", "first");
    const std::string path = Platform::buildSafeFileName(folder, "My:Sound*", "yaml");
    EXPECT_EQ(path, folder + "/My;Soundx1.yaml");
    EXPECT_TRUE(exists(path));
    EXPECT_EQ(WinTest::readFile(folder + "My;Soundx.yaml"), "first");
    EXPECT_EQ(Platform::buildSafeFileName(folder, "a\\b?", "yaml"), folder + "/a%b!.yaml");
    // A missing folder: no name can be created there.
    EXPECT_EQ(Platform::buildSafeFileName(libraryFolder() + "missing", "x", "yaml"), "");
}

// --- file identity ---

TEST_F(WinServices, FileIdsNameTheSameFileOrAllBits)
{
    const std::uint64_t none = ~std::uint64_t(0);
    const std::string folder = Platform::getPresetsDirectory(true);
    writeFile(folder + "Mine.yaml", "x");
    const std::uint64_t byName = Platform::getFileId("Mine");
    EXPECT_NE(byName, none);
    EXPECT_EQ(Platform::getFileId("Missing"), none);
    EXPECT_EQ(Platform::getFileId(static_cast<const char*>(nullptr)), none);
    FILE* file = std::fopen((folder + "Mine.yaml").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Platform::getFileId(file), byName);
    std::fclose(file);
    EXPECT_EQ(Platform::getFileId(static_cast<FILE*>(nullptr)), none);
    EXPECT_EQ(Platform::getFileIdFromHandle(INVALID_HANDLE_VALUE), none);
}

// --- shell ---

TEST_F(WinServices, ShellCallsUseTheirVerbsAndSucceedAbove32)
{
    const struct
    {
        std::intptr_t answer;
        bool expected;
    } answers[] = {{33, true}, {32, false}, {2, false}, {0, false}};
    for (const auto& a : answers)
    {
        m_shell.clear();
        m_shellAnswer = a.answer;
        EXPECT_EQ(Platform::exploreDirectory("C:\\Plugins\\Presets\\User\\"), a.expected) << a.answer;
        EXPECT_EQ(Platform::launchBrowser("https://example.org/"), a.expected) << a.answer;
        EXPECT_EQ(Platform::launchBrowserWithLocalFile("C:\\Plugins\\Tavo Help\\Tavo_Help.html"), a.expected);
        ASSERT_EQ(m_shell.size(), 3u);
        EXPECT_EQ(m_shell[0].verb, "explore");
        EXPECT_EQ(m_shell[0].file, "C:\\Plugins\\Presets\\User\\");
        EXPECT_EQ(m_shell[1].verb, "open");
        EXPECT_EQ(m_shell[1].file, "https://example.org/");
        EXPECT_EQ(m_shell[2].verb, "open");
    }
    m_shell.clear();
    EXPECT_FALSE(Platform::exploreDirectory(nullptr));
    EXPECT_FALSE(Platform::launchBrowser(nullptr));
    EXPECT_TRUE(m_shell.empty());
}

// --- name ordering ---

TEST(WinCompare, OrdersUtf8NamesIgnoringCase)
{
    const struct
    {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"Musette", "musette", 0},
        {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", 0}, // ÉTÉ and été
        {"apple", "Banana", -1},
        {"Banana", "apple", 1},
        {"\xC3\xA9t\xC3\xA9", "f", -1}, // é sorts with e, before f
        {"", "a", -1},
        {"", "", 0},
        {"Bass 2", "bass 10", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::utf8CaseInsensitiveCompare(c.a, c.b), c.expected) << c.a << " / " << c.b;
}
