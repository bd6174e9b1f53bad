/*
 * Keeps the engine's parameter values and held keys in atomic tables, formats parameter labels and
 * display texts, and turns MIDI events and on-screen keyboard presses into held-key changes.
 * Keyboard presses are queued by playGUIKeyNote and applied only by DoProcess at the start of a
 * block, before its per-frame event ticks. Program changes and sample-rate changes go to the core
 * link when one is set. Every output sample is written as zero.
 */
#include "VstSynth.h"

#include "DspToEditor.h"
#include "DspToPlugin.h"

#include <cstdio>

VstSynth::VstSynth()
{
    for (auto& value : m_values)
        value.store(0.0f, std::memory_order_relaxed);
    for (auto& held : m_heldKeys)
        held.store(false, std::memory_order_relaxed);
}

void VstSynth::setParameter(int id, float value)
{
    // Ids outside 0..46 are ignored here, and DmVal answers 0 for them, so no caller can index
    // past the table.
    if (id >= 0 && id < kNumParameters)
        m_values[static_cast<size_t>(id)].store(value, std::memory_order_relaxed);
}

float VstSynth::DmVal(long id)
{
    return id >= 0 && id < kNumParameters ? m_values[static_cast<size_t>(id)].load(std::memory_order_relaxed) : 0.0f;
}

void VstSynth::getParameterLabel(int id, char* text, unsigned long size)
{
    if (!text || size == 0)
        return;
    text[0] = '\0';
    // Only id 13 gets a label. With BellowsMode at 0.05, 10 x 0.05 = 0.5 truncates to 0 and gives
    // "ms". At 0.5 it truncates to 5 and gives "Hz".
    if (id == 13 && size >= 4) // BellowsRate: attack time in the attack mode, else a rate
        std::snprintf(text, size, "%s", static_cast<int>(10.0f * DmVal(14)) < 1 ? "ms" : "Hz");
}

void VstSynth::getParameterDisplay(int id, char* text, unsigned long size)
{
    if (!text || size == 0)
        return;
    std::snprintf(text, size, "%1.2f", static_cast<double>(DmVal(id)));
}

void VstSynth::handleSampleRateChanged()
{
    if (m_coreLink)
        m_coreLink->reloadCurrentProgram();
}

void VstSynth::playGUIKeyNote(int8_t key, bool on)
{
    m_guiNotes.push(GuiNote{key, on}); // a full queue drops the key press
}

void VstSynth::applyGuiNotes()
{
    GuiNote note{};
    while (m_guiNotes.pop(note))
    {
        if (note.key == -1)
            releaseAllVoices();
        else
            setNote(note.key, kGuiNoteVelocity, note.on);
    }
}

void VstSynth::releaseAllVoices()
{
    for (auto& held : m_heldKeys)
        held.store(false, std::memory_order_relaxed);
}

void VstSynth::setNote(int key, int, bool on)
{
    if (key < 0 || key > 127) // keys come from outside (MIDI, the editor): never index with them
        return;
    m_heldKeys[static_cast<size_t>(key)].store(on, std::memory_order_relaxed);
}

bool VstSynth::isKeyHeld(int key) const
{
    return key >= 0 && key <= 127 && m_heldKeys[static_cast<size_t>(key)].load(std::memory_order_relaxed);
}

void VstSynth::EventsTickSynth()
{
    const VstMidiEvent* event = currentMidiEvent();
    if (!event)
        return;
    const int status = static_cast<uint8_t>(event->midiData[0]) & 0xF0;
    const int data1 = static_cast<uint8_t>(event->midiData[1]) & 0x7F;
    const int data2 = static_cast<uint8_t>(event->midiData[2]) & 0x7F;
    // A note-on with velocity 0 counts as a note-off, so 0x80 and a 0x90 with data2 0 both clear
    // the key.
    const bool noteOn = status == 0x90 && data2 > 0;
    if (noteOn || status == 0x80 || status == 0x90)
    {
        setNote(data1, data2, noteOn);
        // 63 and 64 are the key-down and key-up display ids, with the note number as value.
        if (m_editorLink)
            m_editorLink->postDisplayParameterInt(noteOn ? 63 : 64, data1);
    }
    else if (status == 0xC0 && m_coreLink)
        m_coreLink->setProgram(static_cast<unsigned long>(data1));
}

void VstSynth::DoProcess(float**, float** outputs, int frames)
{
    applyGuiNotes();
    for (int j = 0; j < frames; ++j)
    {
        EventsTick(j + 1);
        for (int ch = 0; ch < 2; ++ch)
            if (outputs[ch])
                outputs[ch][j] = 0.0f;
    }
}
