// The main menu (web page, about box, user folders, theme reload, conversion of old banks,
// diagnostic log), the theme menu and the zoom control, and the toolbar's look.
#include "ToolBarTestSupport.h"

#include "StringsViewer.h"
#include "cCustomDialogue.h"

#include <algorithm>
#include <cmath>

namespace
{

using namespace toolbartest;

// The six fixed titles in order when every flag is set. The entry at index i carries the tag 1 <<
// i, so these six take the tags 1 to 32.
const Strings kSixEntries = {"www.ombrelune.com",        "about and help",
                             "explore user presets",     "explore user appearance themes",
                             "reload appearance themes", "convert old preset / bank file"};

// Each test runs the base ToolBarTest setup first, then usualFolders.
class MainMenu : public ToolBarTest
{
  protected:
    void SetUp() override
    {
        ToolBarTest::SetUp();
        usualFolders();
    }
    /** The selector answers with path (cancels when empty) and records how it was set up. */
    void answerWith(const std::string& path)
    {
        // Replaces the file selector's answer. Each call records, joined by "|", the title, style,
        // initial folder, each extension as description:extension, and the default extension, then
        // stores that in selectorSetups. An empty path cancels by returning false; otherwise the
        // path is the one chosen file. The lambda captures this, so it must not run after the
        // fixture is gone.
        CNewFileSelector::setScriptedAnswer(
            [this, path](const CNewFileSelector& s, std::vector<std::string>& files)
            {
                std::string asked =
                    s.getTitle() + "|" + std::to_string(s.getStyle()) + "|" + s.getInitialDirectory();
                for (const CFileExtension& e : s.getExtensions())
                    asked += std::string("|") + e.getDescription() + ":" + e.getExtension();
                asked += std::string("|default ") +
                         (s.getDefaultExtension() ? s.getDefaultExtension()->getExtension() : "");
                selectorSetups.push_back(asked);
                if (path.empty())
                    return false;
                files.push_back(path);
                return true;
            });
    }
    // Returns the frame's modal view cast to View, or null when there is none or it does not
    // report the given type name. StringsViewer is looked up as "CViewContainer".
    template <typename View> View* modal(const char* type) const
    {
        CView* view = frame->getModalView();
        return view && view->isTypeOf(type) ? static_cast<View*>(view) : nullptr;
    }
    // One entry for each time the selector was set up, in call order.
    Strings selectorSetups;
};

// Each case with a file writes unreadable YAML into the bundle's resources before loading, so the
// preset library or the theme loader records a failure and the menu gains a seventh entry with tag
// 64. The file is removed at the end so the next case starts clean.
TEST_F(MainMenu, SixEntriesWhenEveryFileLoadedAndTheLogEntryWhenOneFailed)
{
    struct Case
    {
        const char* what;
        const char* brokenFile; // relative to the bundle's resources, or null
        bool logEntry;
    };
    const Case cases[] = {
        {"every file loaded", nullptr, false},
        {"a preset file failed", "Presets/Broken.yaml", true},
        {"a theme file failed", "Appearance/broken.yaml", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.brokenFile)
            PlatformTest::writeFile(m_temp / ("bundle/Resources/" + std::string(c.brokenFile)),
                                    "Preset: [\n");
        library.loadPresets();
        themes.loadThemes();
        openFrame();
        Strings expected = kSixEntries;
        if (c.logEntry)
            expected.push_back("open diagnostic log");
        EXPECT_EQ(titles(toolbar.getMainMenu()), expected);
        for (int32_t i = 0; i < toolbar.getMainMenu()->getNbEntries(); ++i)
            EXPECT_EQ(toolbar.getMainMenu()->getEntry(i)->getTag(), 1 << i);
        if (c.brokenFile)
            std::filesystem::remove(m_temp / ("bundle/Resources/" + std::string(c.brokenFile)));
    }
}

// Only flagged entries appear. kMenuDiagnosticLog adds nothing here because every file loaded.
TEST_F(MainMenu, FlagsChooseTheEntries)
{
    library.loadPresets();
    themes.loadThemes();
    newFrame(1.f);
    CRect editorRect(0, 0, kWidth, kHeight);
    toolbar.CreateToolBarView(editorRect, frame.get(), 1.f, 1.f, kZoomTag, &fonts,
                              ToolBar::kMenuAbout | ToolBar::kMenuReloadThemes | ToolBar::kMenuDiagnosticLog);
    EXPECT_EQ(titles(toolbar.getMainMenu()), (Strings{"about and help", "reload appearance themes"}));
}

// The web page entry goes to the opener as a URL. The two folder entries pass the user preset and
// user theme directories as folders, in the order they were chosen.
TEST_F(MainMenu, WebPageAndUserFoldersGoToTheOpener)
{
    open();
    chooseMainMenu("www.ombrelune.com");
    chooseMainMenu("explore user presets");
    chooseMainMenu("explore user appearance themes");
    ASSERT_EQ(m_opened.size(), 3u);
    EXPECT_EQ(m_opened[0].kind, MacKit::OpenKind::URL);
    EXPECT_EQ(m_opened[0].target, "https://www.ombrelune.com");
    EXPECT_EQ(m_opened[1].kind, MacKit::OpenKind::Folder);
    EXPECT_EQ(m_opened[1].target, Platform::getPresetsDirectory(true));
    EXPECT_EQ(m_opened[2].kind, MacKit::OpenKind::Folder);
    EXPECT_EQ(m_opened[2].target, Platform::getAppearanceDirectory(true));
}

// The about box becomes the modal view and takes the focus. While it is shown, a second message
// box is refused and the modal view stays the same; a call with no frame must simply return.
TEST_F(MainMenu, AboutShowsTheCreditsWithTheHelpLink)
{
    open();
    chooseMainMenu("about and help");
    auto* box = modal<cCustomDialogue>("cCustomDialogue");
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->getTitle(), "Credits");
    EXPECT_EQ(box->getLines(), (std::vector<std::string>{"Tavo LX", "Version 1.0.0"}));
    EXPECT_EQ(box->getHelpPath(), Platform::getPathForAppResource("Tavo Help/Tavo_Help.html"));
    EXPECT_EQ(frame->getFocusView(), box);
    snapshot("toolbar_about");
    MessAgeBox(frame.get(), "Second", nullptr, 0, nullptr); // refused while the box is shown
    EXPECT_EQ(frame->getModalView(), box);
    MessAgeBox(nullptr, "No frame", nullptr, 0, nullptr);

    click(400, 300); // any click outside the link closes it
    EXPECT_EQ(frame->getModalView(), nullptr);

    // Without about text: no lines and no link.
    toolbar.setInitialSelections(1.f, 0, nullptr);
    // With null about data set just before, the box still opens, but with no lines and no help
    // path.
    chooseMainMenu("about and help");
    box = modal<cCustomDialogue>("cCustomDialogue");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getNumLines(), 0);
    EXPECT_TRUE(box->getHelpPath().empty());
}

// A broken theme file makes the first theme menu list the names, then an empty separator entry,
// then a note. The listener's reload hook adds "Extra" and selects index 2. The rebuilt menu holds
// the three names only, points at index 2, and the new colour choice reaches the listener after
// the initial 1.
TEST_F(MainMenu, ReloadingThemesRebuildsTheThemeMenuWithNamesOnly)
{
    PlatformTest::writeFile(themeFolder + "broken.yaml", "Theme: [\n");
    open(1.f, 1);
    EXPECT_EQ(titles(toolbar.getThemeMenu()),
              (Strings{"Dark", "Light", "", "Some appearance files are missing"}));
    EXPECT_EQ(listener.colours, std::vector<int>{1});

    listener.onReload = [this]
    {
        theme("extra.yaml", "Extra");
        themes.loadThemes();
        themes.selectAppearance(2);
    };
    chooseMainMenu("reload appearance themes");
    EXPECT_EQ(listener.reloads, 1);
    const Strings names = titles(toolbar.getThemeMenu());
    EXPECT_EQ(names.size(), 3u); // still a broken file, but no note after a reload
    EXPECT_EQ(std::count(names.begin(), names.end(), "Extra"), 1);
    EXPECT_EQ(toolbar.getThemeMenu()->getCurrentIndex(), 2);
    EXPECT_EQ(listener.colours, (std::vector<int>{1, 2}));
}

// The selector opens in the user presets folder with the three old extensions and fxb as the
// default. The chosen path goes to the core, whose conversion hook adds one converted program. The
// bank menu then ends with the converted category, and a report viewer becomes modal.
TEST_F(MainMenu, ConvertingAnOldBankShowsTheReportAndTheNewPresets)
{
    open();
    answerWith("/old/banks/mine.fxb");
    core.onConversion = [this]
    {
        Program* converted = programFactory.startNewProgram();
        programFactory.takeProgram();
        converted->setName("Old one");
        library.addConvertedProgram(converted, false);
    };
    chooseMainMenu("convert old preset / bank file");

    ASSERT_EQ(selectorSetups.size(), 1u);
    EXPECT_EQ(selectorSetups[0], "Load bank file : BNK or FXB or FXP of old Tavo|0|" +
                                     Platform::getPresetsDirectory(true) +
                                     "|Pre 2007 Tavo custom banks:bnk|Pre 2007 Tavo VST banks:fxb"
                                     "|Pre 2007 Tavo VST programs:fxp|default fxb");
    EXPECT_EQ(core.conversions, Strings{"/old/banks/mine.fxb"});
    auto* viewer = modal<StringsViewer>("CViewContainer");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->getBrowser()->getDelegate() != nullptr, true);
    EXPECT_EQ(titles(toolbar.getBankMenu()).back(), PresetManager::kConvertedCategory);
    EXPECT_STREQ(shownPreset(), "Bandoneon"); // the current preset stays
    snapshot("toolbar_conversion_report");

    // The report outlives the toolbar's part in it: the viewer still draws and saves it.
    const std::string saved = (m_temp / "report.txt");
    // The same scripted selector now answers with the report path. Save writes the report text
    // there, and OK closes the modal view.
    answerWith(saved);
    click(viewer->getBackgroundView()->getSaveRect());
    EXPECT_EQ(PlatformTest::readFile(saved), "Converting presets from the selected file:\n");
    click(viewer->getBackgroundView()->getOkRect());
    EXPECT_EQ(frame->getModalView(), nullptr);
}

// After a cancel, the selector was set up once, nothing reaches the core and no modal view stays
// open.
TEST_F(MainMenu, ACancelledFileSelectionConvertsNothing)
{
    open();
    answerWith("");
    chooseMainMenu("convert old preset / bank file");
    EXPECT_EQ(selectorSetups.size(), 1u);
    EXPECT_TRUE(core.conversions.empty());
    EXPECT_EQ(frame->getModalView(), nullptr);
}

TEST_F(MainMenu, TheDiagnosticLogOpensInTheLogViewer)
{
    // A broken factory preset fills the log, so the main menu gains the diagnostic log entry.
    PlatformTest::writeFile(factoryFolder + "Broken.yaml", "---\nPreset: [\n");
    open();
    ASSERT_FALSE(log.empty());
    chooseMainMenu("open diagnostic log");
    auto* viewer = modal<StringsViewer>("CViewContainer");
    ASSERT_NE(viewer, nullptr);
    snapshot("toolbar_diagnostic_log");
}

// Without the desktop's programs each entry that needs one says, in the editor's notice, what
// could not be done and what to install; the log viewer's Save says it in the viewer.
TEST_F(MainMenu, WithoutTheDesktopsProgramsEachEntrySaysWhatToInstall)
{
    PlatformTest::StandInPrograms none; // no xdg-open, zenity or kdialog
    MacKit::setOpener(nullptr);
    CNewFileSelector::setScriptedAnswer(nullptr);
    PlatformTest::writeFile(factoryFolder + "Broken.yaml", "---\nPreset: [\n"); // the log entry
    open();
    const std::string noOpener = "xdg-open was not found: please install xdg-utils.";
    const std::string noChooser = "No file chooser was found: please install zenity or kdialog.";
    struct Case
    {
        const char* entry;
        Strings lines;
    };
    const Case cases[] = {
        {"www.ombrelune.com", {"The web page could not be opened:", "https://www.ombrelune.com", noOpener}},
        {"explore user presets",
         {"The folder could not be shown:", Platform::getPresetsDirectory(true), noOpener}},
        {"explore user appearance themes",
         {"The folder could not be shown:", Platform::getAppearanceDirectory(true), noOpener}},
        {"convert old preset / bank file", {"The old preset or bank file cannot be chosen:", noChooser}},
    };
    // Each entry must give exactly one notice titled "Warning!" and leave no modal view. Anything
    // written to stderr meanwhile is captured and dropped.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry);
        listener.notices.clear();
        ::testing::internal::CaptureStderr();
        chooseMainMenu(c.entry);
        ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(listener.notices.size(), 1u);
        EXPECT_EQ(listener.notices[0].title, "Warning!");
        EXPECT_EQ(listener.notices[0].lines, c.lines);
        EXPECT_EQ(frame->getModalView(), nullptr);
    }
    // The conversion entry never reached the core.
    EXPECT_TRUE(core.conversions.empty());

    // With the programs there, no notice: a cancel in the chooser is the user's own choice.
    none.install("xdg-open");
    // With xdg-open and zenity installed, neither entry raises a notice, and xdg-open receives the
    // web address as its only argument.
    none.install("zenity", 1);
    listener.notices.clear();
    chooseMainMenu("www.ombrelune.com");
    chooseMainMenu("convert old preset / bank file");
    EXPECT_TRUE(listener.notices.empty());
    EXPECT_EQ(none.arguments("xdg-open"), Strings{"https://www.ombrelune.com"});

    // With zenity gone again, the log viewer's Save reports through its own error box, not through
    // the editor's notice.
    none.remove("zenity");
    listener.notices.clear();
    chooseMainMenu("open diagnostic log");
    auto* viewer = modal<StringsViewer>("CViewContainer");
    ASSERT_NE(viewer, nullptr);
    ::testing::internal::CaptureStderr();
    click(viewer->getBackgroundView()->getSaveRect());
    ::testing::internal::GetCapturedStderr();
    ASSERT_NE(viewer->getErrorBox(), nullptr);
    EXPECT_EQ(viewer->getErrorBox()->getLines(), (Strings{"The log cannot be saved:", noChooser}));
    EXPECT_TRUE(listener.notices.empty());
}

// The zoom starts at 3 and the theme at 0. Choosing theme 1 reaches the listener after the initial
// 0.
TEST_F(MainMenu, ThemeAndZoomChoicesReachTheEditor)
{
    open(3.f, 0);
    EXPECT_EQ(toolbar.getZoomControl()->getValue(), 3.f);
    EXPECT_EQ(toolbar.getZoomControl()->getTag(), kZoomTag);
    choose(toolbar.getThemeMenu(), 1);
    EXPECT_EQ(listener.colours, (std::vector<int>{0, 1}));

    const CRect zoom = toolbar.getZoomControl()->getViewSize();
    // Clicks in the left quarter of the control step down and clicks in the right quarter step up.
    // Here that gives 3→4→5, a third click that stays at 5, then back to 4, and each of the four
    // clicks is reported.
    const CPoint minus(zoom.left + zoom.getWidth() / 4, zoom.getCenter().y);
    const CPoint plus(zoom.left + zoom.getWidth() * 3 / 4, zoom.getCenter().y);
    click(plus.x, plus.y);
    click(plus.x, plus.y);
    click(plus.x, plus.y); // the largest size stays the largest
    click(minus.x, minus.y);
    EXPECT_EQ(listener.zooms, (std::vector<float>{4.f, 5.f, 5.f, 4.f}));
}

// A NaN zoom falls back to 1 and a theme index of 7 falls back to 0; only that 0 reaches the
// listener.
TEST_F(MainMenu, AnInitialZoomOrThemeOutOfRangeIsBounded)
{
    open(std::nanf(""), 7);
    EXPECT_EQ(toolbar.getZoomControl()->getValue(), 1.f);
    EXPECT_EQ(toolbar.getThemeMenu()->getCurrentIndex(), 0);
    EXPECT_EQ(listener.colours, std::vector<int>{0});
}

// After a preset is made dirty, the bank menu, zoom control and theme menu sit at fixed
// design-size rectangles.
TEST_F(MainMenu, TheToolbarAtTwoSizes)
{
    open();
    library.getCurrentProgram()->changeParameterValue(0, 0.9f);
    toolbar.checkIfPresetBecameDirty();
    snapshot("toolbar_design_size");
    EXPECT_EQ(toolbar.getBankMenu()->getViewSize(), CRect(192, 5, 412, 31));
    EXPECT_EQ(toolbar.getZoomControl()->getViewSize(), CRect(787, 10, 838, 26));
    EXPECT_EQ(toolbar.getThemeMenu()->getViewSize(), CRect(698, 5, 743, 31));

    // At 1.4 the editor hands over the scale; the painted theme mark's box comes from it.
    const float s = 1.4f;
    // At scale 1.4 the frame, font scale and theme rectangle are scaled before the view is built.
    // The preset and theme menus then start at their design x times 1.4 (414 × 1.4 = 579.6 and 698
    // × 1.4 = 977.2), within 1e-3.
    newFrame(s);
    fonts.setVerticalScaleFactor(s);
    toolbar.setToolbarRects(CRect(698 * s, 5 * s, 743 * s, 31 * s), CRect());
    CRect editorRect(0, 0, 840 * s, 568 * s);
    toolbar.CreateToolBarView(editorRect, frame.get(), s, s, kZoomTag, &fonts, ToolBar::kMenuAll);
    toolbar.setInitialSelections(3.f, 1, &about);
    EXPECT_NEAR(toolbar.getPresetMenu()->getViewSize().left, 414 * s, 1e-3);
    EXPECT_NEAR(toolbar.getThemeMenu()->getViewSize().left, 698 * s, 1e-3);
    snapshot("toolbar_zoom_1_4");

    // After a zoom change the save dialog covers the new frame.
    const CRect face(122 * s, 10 * s, 181 * s, 26 * s);
    // After onZoom with the save button's new face rectangle, the save dialog covers the whole new
    // frame.
    toolbar.onZoom(toolbar.getSaveButton(), face);
    EXPECT_EQ(toolbar.getSaveDialog()->getViewSize(), frame->getViewSize());
}

} // namespace
