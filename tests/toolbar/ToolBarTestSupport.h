// Shared fixture of the toolbar tests: a preset library and a theme library over the folders of
// an isolated user, a recording core and editor, and the toolbar built into a headless frame of
// the design size, driven by clicks and menu choices as a user gives them.
#pragma once

#include "AboutBoxText.h"
#include "CKickPreviousNext.h"
#include "CKickTwiceZoom.h"
#include "CSimpleLabel.h"
#include "MultiActionDialogButton.h"
#include "SaveDialog.h"
#include "ScaledFontFactory.h"
#include "ToolBar.h"
#include "ToolBarListener.h"

#include "AppearanceFactory.h"
#include "AppearanceManager.h"
#include "AppearanceTestSupport.h"
#include "EditorToPluginCoreInterface.h"
#include "PresetTestSupport.h"
#include "TestSupport.h"

#include "GuiTestSupport.h"
#include "vstgui/vstgui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace toolbartest
{

using namespace VSTGUI;
using Strings = std::vector<std::string>;

/** The plug-in core as the toolbar sees it: counts what it is told. */
class FakeCore : public EditorToPluginCoreInterface
{
  public:
    void programChanged() override { ++programChanges; }
    void paramValueSetChanged() override { ++valueSetChanges; }
    void paramValueChanged(unsigned long, float) override {}
    void changedDisplayParameterInt(int, int) override {}
    void requestPresetsFileConversion(const std::string& path, Platform::Logger& log) override
    {
        conversions.push_back(path);
        Platform::LogLine(log) << "Converting presets from the selected file:";
        if (onConversion)
            onConversion();
    }
    void requestForFormattedParameterString(int, char* text, unsigned long size) override
    {
        if (size > 0)
            text[0] = '\0';
    }
    std::shared_ptr<void> lockLibrary() override { return std::make_shared<int>(0); }
    std::shared_ptr<void> tryLockLibrary() override { return std::make_shared<int>(0); }

    int programChanges = 0;
    int valueSetChanges = 0;
    Strings conversions;
    std::function<void()> onConversion;
};

/** The editor as the toolbar sees it. */
class FakeListener : public ToolBarListener
{
  public:
    void setColours(int themeIndex) override { colours.push_back(themeIndex); }
    void handleZoom(float level) override { zooms.push_back(level); }
    void requestApppearanceReload() override
    {
        ++reloads;
        if (onReload)
            onReload();
    }
    void showNotice(const std::string& title, const std::vector<std::string>& lines) override
    {
        notices.push_back({title, lines});
    }

    struct Notice
    {
        std::string title;
        Strings lines;
    };
    std::vector<Notice> notices;
    std::vector<int> colours;
    std::vector<float> zooms;
    int reloads = 0;
    std::function<void()> onReload;
};

class FakeAboutText : public AboutBoxText
{
  public:
    const char* const* getLines() override { return kLines; }
    int numLines() override { return 2; }
    const char* infoFileName() override { return "Tavo Help/Tavo_Help.html"; }

  private:
    static constexpr const char* kLines[] = {"Tavo LX", "Version 1.0.0"};
};

class ToolBarTest : public PlatformTest::IsolatedUser
{
  protected:
    void SetUp() override
    {
        IsolatedUser::SetUp();
        setKitClock(&clock);
        std::filesystem::create_directories(m_temp / "bundle/Resources/Presets");
        std::filesystem::create_directories(m_temp / "bundle/Resources/Appearance");
        Platform::MacTesting::resetFolders();
        factoryFolder = Platform::getPresetsDirectory(false);
        userFolder = Platform::getPresetsDirectory(true);
        themeFolder = Platform::getAppearanceDirectory(true);
        AppearanceTest::defineEditorItems(themeFactory);
    }
    void TearDown() override
    {
        closeFrame();
        setKitClock(nullptr);
        CNewFileSelector::setScriptedAnswer(nullptr);
        IsolatedUser::TearDown();
    }

    // --- folders ---
    void factoryPreset(const std::string& relative, const std::string& name, float volume = 0.5f)
    {
        PlatformTest::writeFile(factoryFolder + relative, PresetTest::presetFile(name, volume));
    }
    void userPreset(const std::string& relative, const std::string& name, float volume = 0.5f)
    {
        PlatformTest::writeFile(userFolder + relative, PresetTest::presetFile(name, volume));
    }
    void theme(const std::string& file, const std::string& name)
    {
        PlatformTest::writeFile(themeFolder + file,
                                AppearanceTest::themeHead(name) + "  knobRimRGB: [1, 2, 3]\n");
    }
    /** Accordion: Bandoneon, Concertina, Musette; Harmonium: Organ; «Factory presets»: Top;
        «User presets»: Mine. Themes: Dark, Light. */
    void usualFolders()
    {
        factoryPreset("Accordion/Musette.yaml", "Musette", 0.1f);
        factoryPreset("Accordion/Bandoneon.yaml", "Bandoneon", 0.2f);
        factoryPreset("Accordion/Concertina.yaml", "Concertina", 0.3f);
        factoryPreset("Harmonium/Organ.yaml", "Organ", 0.4f);
        factoryPreset("Top.yaml", "Top", 0.6f);
        userPreset("Mine.yaml", "Mine", 0.7f);
        theme("dark.yaml", "Dark");
        theme("light.yaml", "Light");
    }

    /** Loads both libraries as the plug-in does and opens the toolbar in a new frame. */
    void open(float zoomLevel = 1.f, int themeIndex = 0)
    {
        library.loadPresets();
        library.selectProgram(0, 0);
        themes.loadThemes();
        openFrame(zoomLevel, themeIndex);
    }
    void openFrame(float zoomLevel = 1.f, int themeIndex = 0)
    {
        newFrame(1.f);
        CRect editorRect(0, 0, kWidth, kHeight);
        toolbar.CreateToolBarView(editorRect, frame.get(), 1.f, 1.f, kZoomTag, &fonts, ToolBar::kMenuAll);
        toolbar.setInitialSelections(zoomLevel, themeIndex, &about);
    }
    /** A new headless frame of the design size times scale, after closing the last one. */
    void newFrame(float scale)
    {
        closeFrame();
        frame = owned(new CFrame(CRect(0, 0, kWidth * scale, kHeight * scale), nullptr));
        ASSERT_TRUE(frame->open(nullptr));
        frame->setBackgroundColor(CColor(60, 44, 36, 255));
    }
    /** As the editor closes: the toolbar forgets its views, then the frame goes. */
    void closeFrame()
    {
        toolbar.forgetViews();
        if (frame)
            frame->close(); // releases the frame's own reference
        frame.release();
    }

    // --- user input ---
    /** A press and its release a second after the last press (never a double click). */
    void click(CCoord x, CCoord y, int32_t buttons = kLButton)
    {
        clock.advance(1000);
        frame->platformOnMouseDown(CPoint(x, y), buttons);
        frame->platformOnMouseUp(CPoint(x, y), buttons);
    }
    void click(const CRect& r) { click(r.getCenter().x, r.getCenter().y); }
    /** The left (previous) or right (next) half of a kick button. */
    void clickHalf(const CControl* kick, bool next)
    {
        const CRect r = kick->getViewSize();
        click(r.left + r.getWidth() * (next ? 0.75 : 0.25), r.getCenter().y);
    }
    void choose(COptionMenu* menu, int32_t index) { ASSERT_TRUE(menu->chooseEntry(index)); }
    /** Index of the main menu entry with that text, -1 when absent. */
    int32_t mainMenuIndex(const std::string& text) const
    {
        COptionMenu* menu = toolbar.getMainMenu();
        for (int32_t i = 0; i < menu->getNbEntries(); ++i)
            if (text == menu->getEntry(i)->getTitle())
                return i;
        return -1;
    }
    void chooseMainMenu(const std::string& text)
    {
        const int32_t index = mainMenuIndex(text);
        ASSERT_GE(index, 0) << text;
        choose(toolbar.getMainMenu(), index);
    }

    // --- looking ---
    static Strings titles(const COptionMenu* menu)
    {
        Strings result;
        for (int32_t i = 0; i < menu->getNbEntries(); ++i)
            result.push_back(menu->getEntry(i)->getTitle());
        return result;
    }
    const char* shownPreset() const { return toolbar.getPresetMenu()->getCurrent()->getTitle(); }
    const char* shownCategory() const { return toolbar.getBankMenu()->getCurrent()->getTitle(); }
    std::string currentName() { return library.getCurrentProgram()->getName(); }
    /** Renders the frame (views lay out what they draw) and keeps a PNG in the test output
        folder. */
    void snapshot(const std::string& name) { guitest::snapshot(frame.get(), name); }

    static constexpr CCoord kWidth = 840;
    static constexpr CCoord kHeight = 568;
    static constexpr int kZoomTag = 19001;

    std::string factoryFolder;
    std::string userFolder;
    std::string themeFolder;
    Platform::Logger log;
    PresetTest::TestParameters parameters;
    ProgramFactory programFactory{parameters, "TavoLX", "1.0.0", log};
    PresetManager library{programFactory};
    AppearanceFactory themeFactory{log};
    AppearanceManager themes{themeFactory};
    FakeCore core;
    FakeListener listener;
    FakeAboutText about;
    ScaledFontFactory fonts{"Arial", 0};
    ToolBar toolbar{library, core, listener, themes, log};
    ManualClock clock{100000};
    SharedPointer<CFrame> frame;
};

} // namespace toolbartest
