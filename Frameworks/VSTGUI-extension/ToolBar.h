// The strip of controls across the top of the editor: the main menu, the preset browser
// (category and preset menus with their previous / next buttons), the compare label, the save
// button with its dialog, the theme menu and the zoom control. The editor owns one toolbar for
// the life of the plug-in instance and lets it build its views each time the window opens.
//
// Threads: UI thread only. The editor hands program changes that the core reports from other
// threads over to its idle pulse before calling programChanged. Every use of the preset library
// holds the lock given to setLibraryLock, because host threads use the library too.
#pragma once

#include "vstgui/vstgui.h"

#include <functional>
#include <memory>
#include <string>

class AboutBoxText;
class AppearanceManager;
class CKickPreviousNext;
class CKickTwiceZoom;
class CSimpleLabel;
class EditorToPluginCoreInterface;
class MultiActionDialogButton;
class PresetManager;
class SaveDialog;
class ScaledFontFactory;
class ToolBarListener;

namespace Platform
{
class Logger;
}

/** Shows the about box over the frame: a notice with title, count lines and a link to the help
    page infoFileName (none when null). Nothing happens without a frame. */
void MessAgeBox(VSTGUI::CFrame* frame, const char* title, const char* const* lines, int count,
                const char* infoFileName);

class ToolBar : public VSTGUI::IControlListener
{
  public:
    /** Main menu entries: each is added when its bit is set in the menu flags; the bit is the
        entry's tag. */
    enum MainMenuItem
    {
        kMenuWebPage = 1,
        kMenuAbout = 2,
        kMenuExplorePresets = 4,
        kMenuExploreThemes = 8,
        kMenuReloadThemes = 16,
        kMenuConvertOldPresets = 32,
        kMenuDiagnosticLog = 64, // only when some preset or theme file failed to load
        kMenuAll = 127,
    };
    /** Highest zoom level the zoom control offers (the editor's largest size). */
    static constexpr float kMaxZoomLevel = 5.f;
    /** Title of the notices that say what failed (a web page or folder that could not be opened,
        no file chooser), shown through the listener. */
    static constexpr const char* kNoticeTitle = "Warning!";

    /** Holds the preset library's lock until the answer is released (PluginCore::LibraryLock). */
    using LibraryLockFactory = std::function<std::shared_ptr<void>()>;

    ToolBar(PresetManager& presets, EditorToPluginCoreInterface& core, ToolBarListener& listener,
            AppearanceManager& themes, Platform::Logger& logger);
    ~ToolBar() override;
    ToolBar(const ToolBar&) = delete;
    ToolBar& operator=(const ToolBar&) = delete;

    /** The lock that serialises the toolbar's library calls with the host's threads; without
        one (tests) the library is used unguarded. */
    void setLibraryLock(LibraryLockFactory lockLibrary) { m_lockLibrary = std::move(lockLibrary); }

    // --- called by the editor ---
    /** The two rectangles the painted background reports (pixels at the current size): the
        theme menu's box and the filler. Call before CreateToolBarView. */
    void setToolbarRects(const VSTGUI::CRect& themeMenuRect, const VSTGUI::CRect& fillerRect);
    /** Builds all toolbar views into frame. editorRect is (0, 0, width, height); sx and sy the
        scale against 840 x 568; zoomTag the zoom control's tag (19001); menuFlags the main menu
        items (kMenuAll). fonts is not owned and must outlive the views. */
    void CreateToolBarView(VSTGUI::CRect& editorRect, VSTGUI::CFrame* frame, float sx, float sy, int zoomTag,
                           ScaledFontFactory* fonts, int menuFlags);
    /** After CreateToolBarView: shows the theme (and tells the listener setColours), the zoom
        level and the current preset. aboutText is not owned. */
    void setInitialSelections(float zoomLevel, int themeIndex, AboutBoxText* aboutText);
    /** Shows that category and program index in the preset-browser menus, filling them again
        first when the library's lists changed since they were filled. */
    void programChanged(unsigned long category, unsigned long program);
    /** Turns "compare" red the first time the current program is found edited. */
    void checkIfPresetBecameDirty();
    /** After a zoom change, for every frame view with its new size. */
    void onZoom(VSTGUI::CView* view, const VSTGUI::CRect& newSize);
    /** The editor's frame is about to go (editor close): the toolbar forgets its views and does
        nothing with them until the next CreateToolBarView. */
    void forgetViews();
    /** Asks the listener to select the theme at the theme menu's current index. */
    void handleColourSelected();

    /** All toolbar views report here. */
    void valueChanged(VSTGUI::CControl* control) override;

    // --- views of the open frame (null while closed) ---
    VSTGUI::COptionMenu* getMainMenu() const { return m_mainMenu; }
    VSTGUI::COptionMenu* getBankMenu() const { return m_bankMenu; }
    VSTGUI::COptionMenu* getPresetMenu() const { return m_presetMenu; }
    CKickPreviousNext* getBankKick() const { return m_bankKick; }
    CKickPreviousNext* getPresetKick() const { return m_presetKick; }
    VSTGUI::COptionMenu* getThemeMenu() const { return m_themeMenu; }
    CKickTwiceZoom* getZoomControl() const { return m_zoomControl; }
    SaveDialog* getSaveDialog() const { return m_saveDialog; }
    MultiActionDialogButton* getSaveButton() const { return m_saveButton; }
    CSimpleLabel* getCompareLabel() const { return m_compareLabel; }
    CSimpleLabel* getValueSetLabel() const { return m_valueSetLabel; }
    bool isDirtyShown() const { return m_dirtyShown; }

  private:
    void addBanksToMenu();
    void addPresetsToMenu();
    /** Bring the category and preset menus to the library's lists after they changed. */
    void updateBankMenu();
    void updatePresetMenu();
    void resyncToolbarPresetControls();
    void handleAppearanceReload();
    void handleConvertOldPresetsBank();
    void handleBankChanged();
    void handlePresetChanged();
    void handleCompare();
    void handleMainMenu();
    bool openLogViewer(Platform::Logger& log, const char* title);
    /** Shows the folder in the file manager; a notice says so when it cannot. */
    void exploreFolder(const std::string& folder);
    /** The notice for a web page or folder the desktop did not open: what, which, and what the
        desktop lacks when that is the reason. */
    void noticeOpenFailed(const char* what, const std::string& target);
    void fillSaveDialog();
    void performSave();
    void saveAsNew();
    void overwriteCurrent();
    void showResponse(const std::string& message);
    void addThemesToMenu();
    SaveDialog* makeSaveDialog(const VSTGUI::CRect& editorRect);
    std::shared_ptr<void> lockLibrary() const;
    /** programChanged for the library's current category and program (read under its lock). */
    void showCurrentProgram();

    PresetManager& m_presetManager;
    EditorToPluginCoreInterface& m_core;
    ToolBarListener& m_listener;
    AppearanceManager& m_appearanceManager;
    VSTGUI::CFrame* m_frame{nullptr};
    VSTGUI::COptionMenu* m_mainMenu{nullptr};
    VSTGUI::COptionMenu* m_bankMenu{nullptr};
    VSTGUI::COptionMenu* m_presetMenu{nullptr};
    CKickPreviousNext* m_bankKick{nullptr};
    CKickPreviousNext* m_presetKick{nullptr};
    VSTGUI::COptionMenu* m_themeMenu{nullptr};
    CKickTwiceZoom* m_zoomControl{nullptr};
    SaveDialog* m_saveDialog{nullptr};
    MultiActionDialogButton* m_saveButton{nullptr};
    CSimpleLabel* m_compareLabel{nullptr};
    CSimpleLabel* m_valueSetLabel{nullptr};
    bool m_dirtyShown{false};
    AboutBoxText* m_aboutBoxText{nullptr};
    ScaledFontFactory* m_fontFactory{nullptr};
    Platform::Logger& m_logger;
    VSTGUI::CRect m_themeMenuRect;
    VSTGUI::CRect m_toolbarFillerRect;

    // The library's revision when the category and preset menus were last filled (kNoRevision:
    // not filled since the views were built), and the category the preset menu lists.
    static constexpr unsigned long kNoRevision = ~0ul;
    unsigned long m_bankMenuRevision{kNoRevision};
    unsigned long m_presetMenuRevision{kNoRevision};
    std::string m_presetMenuCategory;

    LibraryLockFactory m_lockLibrary;
    // The last conversion report: the log viewer shows it by reference, so it is kept until the
    // next conversion replaces it (the viewer is modal, so it has closed by then).
    std::unique_ptr<Platform::Logger> m_conversionReport;
};
