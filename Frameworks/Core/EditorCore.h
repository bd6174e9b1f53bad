#pragma once
/*
 * The editor as the plug-in core sees it.
 *
 * The core calls these operations from whichever thread caused the change: host threads, the
 * editor's thread and, for MIDI program changes and keys played by MIDI, the host's audio thread.
 * Implementations must not block, allocate or draw in them: keep the news in atomics (values,
 * dirty flags) and apply it on the editor's thread at idle.
 *
 * Until the GUI kit's AEffGUIEditor is available this derives from the VST kit's AEffEditor;
 * swap the base class when it lands (the constructor argument stays the effect).
 */
#include "AEffEditor.h"

class EditorCore : public AEffEditor
{
public:
    explicit EditorCore(AudioEffect* effect) : AEffEditor(effect) {}

    /** Show a parameter's new value (normalised). Any thread. */
    virtual void refreshParameter(int id, float value) = 0;
    /** Another program became current: the library's category index and program index. Any thread. */
    virtual void programChanged(unsigned long category, unsigned long program) = 0;
    /** An integer display value: 63 key pressed, 64 key released by MIDI (value = note). Any thread. */
    virtual void setDisplayParameterInt(int id, int value) = 0;
    /** Shows a fixed message. Editor's thread. */
    virtual void displayStaticMessage(const char* text) = 0;
};
