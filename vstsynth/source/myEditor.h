#pragma once
/*
 * The plug-in editor.
 *
 * Minimal form until the full panel lands: a frame of 840 x 568 with a plain background and one
 * on-off button for the switch parameter "CC2Volume" (31), which reaches the core as a parameter
 * change. Values the core sends arrive on any thread; they are kept in atomics and shown at idle.
 */
#include "EditorCore.h"

#include "vstgui/ccontrol.h"

#include <array>
#include <atomic>

class EditorToPluginCoreInterface;
class PresetManager;
class Vst2Plugin;

namespace Platform
{
class Logger;
}

namespace VSTGUI
{
class CTextButton;
}

class myEditor : public EditorCore, public VSTGUI::IControlListener
{
  public:
    static constexpr int kWidth = 840;
    static constexpr int kHeight = 568;
    static constexpr int kMaxParameters = 64;
    static constexpr int kSwitchTag = 31; // CC2Volume
    /** Where the switch sits on the panel, in pixels. */
    static constexpr int kSwitchLeft = 40, kSwitchTop = 60, kSwitchRight = 200, kSwitchBottom = 96;

    myEditor(Vst2Plugin* effect, PresetManager& presetManager, EditorToPluginCoreInterface& core,
             Platform::Logger& log, const char* pluginKey);

    /** Builds the frame in the host's window (an X11 window id; null gives a frame without a
     *  window). False when no window could be made. */
    bool open(void* parentWindow) override;
    void close() override;
    /** Shows the values the core sent, then pumps the frame. */
    void idle() override;

    void refreshParameter(int id, float value) override;
    void programChanged(unsigned long category, unsigned long program) override;
    void setDisplayParameterInt(int id, int value) override;
    void displayStaticMessage(const char*) override {}

    /** Editor's thread: a control changed; parameter tags reach the core. */
    void valueChanged(VSTGUI::CControl* control) override;

    float shownValue(int id) const;

  private:
    PresetManager& m_presetManager;
    EditorToPluginCoreInterface& m_core;
    Platform::Logger& m_log;
    const char* m_pluginKey;
    std::array<std::atomic<float>, kMaxParameters> m_values{};
    std::atomic<unsigned long> m_category{0};
    std::atomic<unsigned long> m_program{0};
    VSTGUI::CTextButton* m_switch = nullptr; // owned by the frame while open
};
