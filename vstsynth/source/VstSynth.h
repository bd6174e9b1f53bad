#pragma once
/*
 * The instrument's engine.
 *
 * Minimal form until the voice engine lands: it keeps the value table, answers display texts and
 * labels, walks the MIDI events (notes are only recorded as held keys, program changes go to the
 * core) and renders silence. No DSP.
 *
 * Threads: setParameter / DmVal from any thread (the value table is atomic); the on-screen
 * keyboard's notes come on the editor's thread and reach the audio thread through a lock-free
 * single-producer queue, drained at the start of each block.
 */
#include "DspEngine.h"
#include "SpscQueue.h"

#include <array>
#include <atomic>
#include <cstdint>

class VstSynth : public DspEngine
{
public:
    static constexpr int kNumParameters = 47;
    static constexpr int kNumVoiceSlots = 17;
    static constexpr int kGuiNoteVelocity = 102;

    VstSynth();

    void defineParameters(Parameters& parameters) override;
    void initProcess() override {}
    void resume() override {}
    void suspend() override {}
    void handleNewProgram() override {}
    void setParameter(int id, float value) override;
    void getParameterLabel(int id, char* text, unsigned long size) override;
    void getParameterDisplay(int id, char* text, unsigned long size) override;
    void DoProcess(float** inputs, float** outputs, int frames) override;
    void onStartRenderingNextBlock() override {}
    void EventsTickSynth() override;
    void setNote(int key, int velocity, bool on) override;
    float DmVal(long id) override;
    void handleSampleRateChanged() override;

    /** The on-screen keyboard: key -1 releases every voice; other keys play at velocity 102.
     *  Editor's thread; the note is applied at the start of the next block. */
    void playGUIKeyNote(int8_t key, bool on);

    /** Whether a key is held (audio thread's view). */
    bool isKeyHeld(int key) const;

private:
    struct GuiNote
    {
        int8_t key;
        bool on;
    };

    void applyGuiNotes();
    void releaseAllVoices();

    std::array<std::atomic<float>, kNumParameters> m_values;
    SpscQueue<GuiNote, 256> m_guiNotes;
    std::array<std::atomic<bool>, 128> m_heldKeys;
};
