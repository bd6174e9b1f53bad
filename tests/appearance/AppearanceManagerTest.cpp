// The theme library: loading the user and factory theme folders, the default theme and the
// selection rules.
#include "AppearanceManager.h"
#include "AppearanceFactory.h"
#include "AppearanceTestSupport.h"
#include "ColourItemId.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using AppearanceTest::themeHead;

namespace
{

// Each test runs as an isolated user, with the user and factory theme folders looked up from
// Platform and a manager over a factory that reports to m_log.
class ThemeLibrary : public PlatformTest::IsolatedUser
{
  protected:
    void SetUp() override
    {
        // The base set-up runs first, so the folders looked up below are the ones seen under the
        // isolated user.
        IsolatedUser::SetUp();
        // The factory learns the editor's colour items before any theme is read, so item names
        // such as knobRimRGB in the files written below are recognised.
        AppearanceTest::defineEditorItems(m_factory);
        // The bundle's resource folder is laid out in the temporary folder before either theme
        // folder is looked up.
        std::filesystem::create_directories(m_temp / "bundle/Resources/Appearance");
        // True asks for the user theme folder and false for the factory one. The tests join file
        // names straight onto both, so each is expected to end with a separator.
        m_userDir = Platform::getAppearanceDirectory(true);
        m_factoryDir = Platform::getAppearanceDirectory(false);
        ASSERT_FALSE(m_userDir.empty());
        ASSERT_FALSE(m_factoryDir.empty());
    }

    /** A theme file folder + file named name whose knob rim is (rim, rim, rim); returns its path. */
    std::string writeTheme(const std::string& folder, const std::string& file, const std::string& name,
                           int rim = 1)
    {
        // `file` may carry sub-folders, as in "more/f2.yaml", to put a theme below the folder's
        // top level.
        const std::string path = folder + file;
        const std::string value = std::to_string(rim);
        // The file holds the theme head for `name` and one colour line. With rim 10 the line reads
        // "  knobRimRGB: [10, 10, 10]", so files sharing a name still differ in content.
        PlatformTest::writeFile(path, themeHead(name) + "  knobRimRGB: [" + value + ", " + value + ", " +
                                          value + "]\n");
        return path;
    }

    // The manager's list is read in index order, so the test sees the order the manager keeps.
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (unsigned long i = 0; i < m_manager.numThemes(); ++i)
            result.push_back(m_manager.getAppearanceName(i));
        return result;
    }

    // Construction follows declaration order: the log exists before the factory that reports to
    // it, and the factory before the manager built over it.
    Platform::Logger m_log;
    AppearanceFactory m_factory{m_log};
    AppearanceManager m_manager{m_factory};
    std::string m_userDir;
    std::string m_factoryDir;
};

TEST_F(ThemeLibrary, WithoutThemeFilesOnlyTheDefaultThemeIsListedAndSelected)
{
    // Both folders are empty, so the load finds no file and only the built-in default theme ends
    // up in the list.
    m_manager.loadThemes();
    ASSERT_EQ(m_manager.numThemes(), 1u);
    EXPECT_EQ(m_manager.getCurrentIndex(), 0u);
    const Appearance* init = m_manager.getCurrentAppearance();
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->getName(), "Init");
    // The default theme comes from no file, so its path is empty and a path lookup can never find
    // it.
    EXPECT_EQ(init->getFilePath(), "");
    EXPECT_TRUE(init->isFactory()); // built after the walk switched to factory themes
    for (const ColourItemInfo& item : kColourItems)
        EXPECT_EQ(init->getColourItemValue(item.id), item.defaultColour) << item.key;
    // No file failed, so the flag stays set and nothing was logged.
    EXPECT_TRUE(m_manager.allThemeFilesLoaded());
    EXPECT_TRUE(m_log.empty());

    // Whatever the preferences remember, the default theme is what there is.
    EXPECT_EQ(m_manager.selectAppearance("/gone/theme.yaml", "wood red"), init);
    EXPECT_EQ(m_manager.selectAppearance("", "Init"), init);
    // Index 7 lies beyond a list of one, which falls back to the first entry, the default theme.
    EXPECT_EQ(m_manager.selectAppearance(7), init);
}

TEST_F(ThemeLibrary, UnreadableFilesAreSkippedAndFlagged)
{
    // The document has a format but no name, so the read fails with one report.
    PlatformTest::writeFile(m_userDir + "broken.yaml", "Theme: {format: 1}\nAppearance: {}\n");
    m_manager.loadThemes();
    EXPECT_EQ(names(), std::vector<std::string>{"Init"});
    EXPECT_FALSE(m_manager.allThemeFilesLoaded());
    // One report is three lines: the file line checked here, then a position line and the message.
    ASSERT_EQ(m_log.size(), 3u);
    EXPECT_EQ(m_log.getLines()[0], "Appearance format error in " + m_userDir + "broken.yaml");

    // The next load starts afresh: the flag is set again and the default theme is gone.
    writeTheme(m_userDir, "broken.yaml", "mended");
    m_manager.loadThemes();
    EXPECT_EQ(names(), std::vector<std::string>{"mended"});
    EXPECT_TRUE(m_manager.allThemeFilesLoaded());
    EXPECT_EQ(m_manager.getCurrentAppearance(), nullptr); // loading selects nothing
    // With no theme selected, the name answered is still the default theme's.
    EXPECT_EQ(m_manager.getCurrentAppearanceName(), "Init");
}

TEST_F(ThemeLibrary, UserThemesComeFirstThenFactoryThemesAndSubFoldersAddNoGroups)
{
    writeTheme(m_factoryDir, "f1.yaml", "factory one");
    writeTheme(m_factoryDir, "more/f2.yaml", "factory two");
    writeTheme(m_userDir, "u1.yaml", "user one");
    writeTheme(m_userDir, "deep/er/u2.yaml", "user two");
    // Only lower-case .yaml files are read. This one and the text file below are left out of the
    // four listed.
    writeTheme(m_userDir, "ignored.YAML", "not a theme file");
    PlatformTest::writeFile(m_userDir + "notes.txt", "not a theme");
    m_manager.loadThemes();

    const std::vector<std::string> listed = names();
    // Two user themes and two factory themes, including those found in sub-folders.
    ASSERT_EQ(listed.size(), 4u);
    // Within one folder the walk's order holds; across folders the user folder comes first.
    std::vector<std::string> userPart(listed.begin(), listed.begin() + 2);
    std::vector<std::string> factoryPart(listed.begin() + 2, listed.end());
    // The order within one folder follows the directory walk, so each part is sorted before it is
    // compared.
    std::sort(userPart.begin(), userPart.end());
    std::sort(factoryPart.begin(), factoryPart.end());
    EXPECT_EQ(userPart, (std::vector<std::string>{"user one", "user two"}));
    EXPECT_EQ(factoryPart, (std::vector<std::string>{"factory one", "factory two"}));
    // Positions 0 and 1 hold the user themes and positions 2 and 3 the factory ones, so only the
    // latter carry the factory flag.
    for (unsigned long i = 0; i < 4; ++i)
        EXPECT_EQ(m_manager.selectAppearance(i)->isFactory(), i >= 2) << listed[i];
    EXPECT_TRUE(m_manager.allThemeFilesLoaded());
}

TEST_F(ThemeLibrary, SelectionByPathThenNameThenTheFirst)
{
    // A user theme and a factory theme share the name "Same" and differ only in path, so the cases
    // below can tell which lookup won.
    const std::string userSame = writeTheme(m_userDir, "same.yaml", "Same", 10);
    const std::string factorySame = writeTheme(m_factoryDir, "same.yaml", "Same", 20);
    const std::string factoryOther = writeTheme(m_factoryDir, "other.yaml", "Other", 30);
    m_manager.loadThemes();
    ASSERT_EQ(m_manager.numThemes(), 3u);
    ASSERT_EQ(m_manager.getAppearanceName(0), "Same"); // the only user theme

    const struct
    {
        const char* what;
        std::string path;
        std::string name;
        std::string expectedPath;
    } cases[] = {
        {"the remembered file wins over the name", userSame, "Other", userSame},
        {"the factory theme wins a name shared with a user theme", "/gone.yaml", "Same", factorySame},
        {"a name alone", "", "Other", factoryOther},
        {"neither known: the first", "/gone.yaml", "Nobody", userSame},
        {"the file of the other theme of that name", factorySame, "Same", factorySame},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Appearance* selected = m_manager.selectAppearance(c.path, c.name);
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(selected->getFilePath(), c.expectedPath);
        EXPECT_EQ(m_manager.getCurrentAppearance(), selected);
        // Selecting by the current index gives the same theme back, which shows that each
        // selection updated the index.
        EXPECT_EQ(m_manager.selectAppearance(m_manager.getCurrentIndex()), selected);
    }

    EXPECT_EQ(m_manager.selectAppearance(3)->getFilePath(), userSame); // outside the list: the first
    EXPECT_EQ(m_manager.getCurrentIndex(), 0u);
    EXPECT_EQ(m_manager.getAppearanceName(3), ""); // outside the list
}

TEST_F(ThemeLibrary, AddedThemesEnterTheLookupAndALaterEntryWins)
{
    // The factory builds the theme, setName names the theme in progress, and releaseAppearance
    // hands it over to the caller.
    auto make = [this](const std::string& name, const std::string& path)
    {
        Appearance* theme = m_factory.startNewAppearance();
        m_factory.setName(name);
        theme->setFilePath(path);
        return m_factory.releaseAppearance();
    };
    Appearance* first = make("A", "/a.yaml");
    Appearance* second = make("A", "/b.yaml");
    // Adding with false leaves the selection empty.
    m_manager.addAppearance(first, false);
    EXPECT_EQ(m_manager.getCurrentAppearance(), nullptr);
    // Adding with true selects the new entry, which sits at index 1.
    m_manager.addAppearance(second, true);
    EXPECT_EQ(m_manager.getCurrentAppearance(), second);
    EXPECT_EQ(m_manager.getCurrentIndex(), 1u);
    // Both themes are named "A": by name alone the later entry is found, while a matching path
    // finds the earlier one.
    EXPECT_EQ(m_manager.selectAppearance("", "A"), second);
    EXPECT_EQ(m_manager.selectAppearance("/a.yaml", "A"), first);

    // The default theme is made only once while the list lives.
    m_manager.clearThemes();
    // The second call adds nothing, so the list holds one theme.
    m_manager.createDefaultAppearance();
    m_manager.createDefaultAppearance();
    EXPECT_EQ(m_manager.numThemes(), 1u);
}

TEST_F(ThemeLibrary, TheShippedThemesLoadFromTheFactoryFolder)
{
    std::filesystem::create_directories(m_factoryDir); // the factory folder is never created by the library
    // Every shipped theme file is copied flat into the factory folder.
    for (const auto& entry : std::filesystem::directory_iterator(TAVO_FACTORY_THEMES_DIR))
        std::filesystem::copy_file(entry.path(), m_factoryDir + entry.path().filename().string());
    m_manager.loadThemes();
    EXPECT_TRUE(m_manager.allThemeFilesLoaded());
    // None of the shipped files produced a report.
    EXPECT_TRUE(m_log.empty());
    const Appearance* selected = m_manager.selectAppearance("", "wood red");
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->getName(), "wood red");
    EXPECT_TRUE(selected->isFactory());
}

} // namespace
