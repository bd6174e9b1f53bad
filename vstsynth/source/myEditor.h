#pragma once
/*
 * The plug-in editor: the instrument panel in a frame of the host's window.
 *
 * The editor object lives as long as the plug-in; each open builds a fresh view tree (painted
 * background, controls, value labels, help box, on-screen keyboard, toolbar) at the zoom level
 * kept in the preferences, and each close throws it away. Every position is given on a design
 * panel of 840 x 568 and scaled to the current size.
 *
 * Threads: the host drives open, close and idle on its user-interface thread, and so run the
 * controls, the toolbar and the theme and zoom changes. The core may call refreshParameter,
 * programChanged and setDisplayParameterInt from any thread (host threads; the audio thread for
 * MIDI program changes and keys played by MIDI): they only store the news in atomics, which the
 * next idle applies to the views. Nothing there blocks, allocates or touches a view. The Windows
 * editor also holds a critical section of its own while it closes (see close); nothing else
 * takes it.
 */
#include "EditorCore.h"
#include "HelpTexts.h"
#include "ParameterIds.h"
#include "PreferencesRegistry.h"
#include "AppearanceFactory.h"
#include "AppearanceManager.h"
#include "TavoAppearance.h"
#include "ToolBar.h"
#include "ToolBarListener.h"

#include "ControlConfig.h"
#include "vstgui/vstgui.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#ifdef _WIN32
#include "CriticalSection.h" // the lock held while closing
#endif

class CMultiSwitch;
class CToolTip;
class EditorToPluginCoreInterface;
class Keyboard;
class PresetManager;
class ScaledFontFactory;
class Vst2Plugin;

namespace Platform
{
class Logger;
}

/** Width, height and scale of zoom `level` (truncated; outside 0..5 gives level 1). */
void getWidthAndHeight(float level, double& width, double& height, float& scaleX, float& scaleY);

class myEditor : public EditorCore,
                 public VSTGUI::IControlListener,
                 public ToolBarListener,
                 public VSTGUI::CBaseObject
{
  public:
    static constexpr int kDesignWidth = 840;
    static constexpr int kDesignHeight = 568;
    static constexpr int kNumZoomLevels = 6;
    static constexpr float kZoomScales[kNumZoomLevels] = {0.89f, 1.0f, 1.22f, 1.4f, 1.7f, 1.98f};

    static constexpr int kFirstKeyNote = 48; // MIDI note of the keyboard's first key
    /** Milliseconds between two updates of the help box. */
    static constexpr uint32_t kHoverInterval = 99;
    static const char* const kFontName; // "Tahoma_Small"

    myEditor(Vst2Plugin* effect, PresetManager& presetManager, EditorToPluginCoreInterface& core,
             Platform::Logger& log, const char* pluginKey);
    ~myEditor() override;
    myEditor(const myEditor&) = delete;
    myEditor& operator=(const myEditor&) = delete;

    // --- host (user-interface thread) ---
    /** Builds the frame in the host's window (an X11 window id; null: headless). */
    bool open(void* parentWindow) override;
    void close() override;
    /** True while a frame exists (also a frame without a window). */
    bool isOpen() const override;
    /** Applies what the core sent, pumps the frame, shows a pending message or notice, updates the
     *  help box. */
    void idle() override;

    // --- core (any thread) ---
    void refreshParameter(int id, float value) override;
    void programChanged(unsigned long category, unsigned long program) override;
    void setDisplayParameterInt(int id, int value) override;
    /** The text is not copied: it must outlive the next idle that has a frame. */
    void displayStaticMessage(const char* text) override;

    // --- notices (any thread but the audio thread) ---
    /** Queues a notice (title and lines, copied); the next idle without a dialog open shows it as
     *  a box over the panel, one at a time. While open, the editor is also the platform's notice
     *  board, where message boxes go. Dropped when the editor closes. */
    void showNotice(const std::string& title, const std::vector<std::string>& lines) override;

    // --- controls, toolbar, dependencies (user-interface thread) ---
    void valueChanged(VSTGUI::CControl* control) override;
    /** A parameter's control starts or ends a gesture: the host hears of it (touch automation).
     *  No other control ever reaches the host: their tags are not parameter ids. */
    void controlBeginEdit(VSTGUI::CControl* control) override;
    void controlEndEdit(VSTGUI::CControl* control) override;
    /** The frame's gesture calls carry bare tags, which dialog buttons share with parameter ids:
     *  the gestures reach the host through controlBeginEdit and controlEndEdit instead. */
    void beginEdit(int32_t index) override;
    void endEdit(int32_t index) override;
    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;
    void setColours(int themeIndex) override;
    void handleZoom(float level) override;
    void requestApppearanceReload() override;

    // --- panel (user-interface thread) ---
    /** Updates the help box for the mouse position. */
    void Mouse_Hover(VSTGUI::CFrame* frame);
    /** Shows or hides the advanced controls and their labels. */
    void setAdditionalViewsVisibility(bool visible);
    /** Renews the display texts of a parameter's control and value label. */
    void refreshDisplay(int tag);
    void updateKeyboard(int id, int value);

    // --- state, for the host's window and for tests ---
    double getWidth() const { return m_width; }
    double getHeight() const { return m_height; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    /** The control of `tag` while open (null when none). */
    VSTGUI::CControl* getControl(int tag) const;
    /** The layout rectangle of `tag` at the current size. */
    const VSTGUI::CRect& getControlRect(int tag) const;
    Keyboard* getKeyboard() const { return m_keyboard; }
    ScaledFontFactory* getFontFactory() const { return m_fontFactory; }
    CToolTip* getToolTip() const { return m_toolTip; }
    CMultiSwitch* getAdvancedViewSwitch() const { return m_advancedViewSwitch; }
    ToolBar& getToolBar() { return m_toolBar; }
    TavoAppearance& getAppearance() { return m_appearance; }
    AppearanceManager& getAppearanceManager() { return m_appearanceManager; }
    PreferencesRegistry& getPreferences() { return m_preferences; }
    ConfigSwitch& getSwitchColours() { return m_switchColours; }
    ConfigSlider& getSliderColours() { return m_sliderColours; }

  private:
    // --- building the panel ---
    void textureFrame(VSTGUI::CFrame* frame);
    void createControls();
    void applyOwnThemeColours();
    void addControl(VSTGUI::CControl* control, int tag);
    void CreateKnobView(int tag, int positions, bool showValue);
    void CreateSliderFlat(int tag);
    void CreateSliderNano(int tag);
    void CreateOnOffDisplay(int tag, const char* text);
    void CreateValueDisplay(int label, int parameter);
    void CreateHideableLabel(int tag, const char* text, const VSTGUI::CRect& rect);
    void CreateSwitchOnOff(int tag);
    void CreateFlatSliderWithSideLabels(int tag, const char* first, const char* second);
    void CreateSegmentSwitch(int tag, const char* first, const char* second);
    void CreateReverbMenu();
    /** Gives the reverb menu the kit's menu font at the current zoom. */
    void scaleReverbMenuFont();
    void CreateAdvancedViewSwitch();
    void DisplayHelperAndValue(int id, VSTGUI::CControl* control, VSTGUI::CControl* label);

    // --- applying the core's news at idle ---
    /** Shows a parameter's value in its control; unless `always`, only when the control does not
     *  show it already. */
    void applyParameter(int id, float value, bool always);
    void applyPendingNews();
    /** Shows the library's current program in the toolbar, unless the library is busy. */
    void applyProgramNews();
    void showPendingMessage();

    /** Ends every gesture the host still believes open (the editor closes). */
    void endOpenGestures();

    ConfigSwitch m_switchColours; // the small on/off switches and the reverb menu
    ConfigSlider m_sliderColours; // the two wide sliders with side labels (24, 25)
    int32_t m_lastKeyboardKey = -1;
    VSTGUI::CRect m_themeMenuRect;
    VSTGUI::CRect m_toolbarFillerRect;
    std::array<VSTGUI::CControl*, kNumControlTags> m_controls{}; // owned by the frame; valid while open
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    ScaledFontFactory* m_fontFactory; // owned
    Keyboard* m_keyboard = nullptr;   // views of the open frame
    CToolTip* m_toolTip = nullptr;
    CMultiSwitch* m_advancedViewSwitch = nullptr;
    double m_width = kDesignWidth;
    double m_height = kDesignHeight;
    double m_previousWidth = kDesignWidth;
    double m_previousHeight = kDesignHeight;
    std::array<VSTGUI::CRect, kNumControlTags> m_controlRects{};
    const char* m_fontName;
    VSTGUI::CFontRegistry m_fontRegistry;
    uint32_t m_lastHoverTicks = 0;
    std::atomic<const char*> m_pendingMessage{nullptr};
    struct Notice
    {
        std::string title;
        std::vector<std::string> lines;
    };
    std::mutex m_noticesMutex; // held only to queue or take a notice
    std::deque<Notice> m_notices;
    std::array<bool, kNumParameters> m_gestureOpen{}; // begin edit sent to the host, end not yet

    PreferencesRegistry m_preferences;
    AppearanceFactory m_appearanceFactory;
    AppearanceManager m_appearanceManager;
    TavoAppearance m_appearance;
    PresetManager& m_presetManager;
    EditorToPluginCoreInterface& m_core;
    ToolBar m_toolBar;

    // --- news from the core, any thread to the user-interface thread ---
    std::array<std::atomic<float>, kNumParameters> m_newValues;
    std::array<std::atomic<bool>, kNumParameters> m_newValueFlags;
    std::atomic<bool> m_anyNewValue{false};
    std::atomic<bool> m_newProgram{false};
    // Per key: 1 lit, -1 darkened since the last idle, 0 nothing new.
    std::array<std::atomic<int8_t>, 128> m_newKeyMarks;
    std::atomic<bool> m_anyNewKeyMark{false};

#ifdef _WIN32
    /** Held by close while it lets go of the host's window, the keyboard, the help box and the
        advanced-view switch. */
    Platform::CriticalSection m_closeLock;
#endif
};
