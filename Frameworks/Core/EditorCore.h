#pragma once
/*
 * The editor as the plug-in core sees it.
 *
 * The core calls these operations from whichever thread caused the change: host threads, the
 * editor's thread and, for MIDI program changes and keys played by MIDI, the host's audio thread.
 * Implementations must not block, allocate or draw in them: keep the news in atomics (values,
 * dirty flags) and apply it on the editor's thread at idle.
 *
 * The base is the GUI kit's editor binding: the host's editor calls (open, close, idle) build and
 * drive a kit frame in the host's window.
 */
#include "vstgui/aeffguieditor.h"

class EditorCore : public VSTGUI::AEffGUIEditor
{
  public:
    explicit EditorCore(AudioEffect* effect) : AEffGUIEditor(effect) {}

    /** Show a parameter's new value (normalised). Any thread. */
    virtual void refreshParameter(int id, float value) = 0;
    /** Another program became current: the library's category index and program index. Any thread. */
    virtual void programChanged(unsigned long category, unsigned long program) = 0;
    /** An integer display value: 63 key pressed, 64 key released by MIDI (value = note). Any thread. */
    virtual void setDisplayParameterInt(int id, int value) = 0;
    /** Shows a fixed message. Editor's thread. */
    virtual void displayStaticMessage(const char* text) = 0;
};
