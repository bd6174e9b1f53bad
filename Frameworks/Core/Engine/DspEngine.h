#pragma once
/*
 * The abstract sound engine as the rest of the plug-in sees it. The base keeps the sample rate,
 * takes the host's events for the next block into its own fixed buffer and walks them sample by
 * sample, and holds the links back to the core and the editor. The product engine implements
 * the rest.
 *
 * The buffer is fixed (the audio thread cannot grow it), but no block loses what ends a note or
 * sets a value: once kMaxBlockEvents events are taken, a further note-off, controller, pressure,
 * program change or pitch bend is still kept, in a place of its own per kind (per key, per
 * controller number) after the others, the latest of each kind. Only further note-ons and
 * system messages are dropped, so the notes, controllers and wheels stand after the block as the
 * host left them.
 *
 * Threads: processEvents, processReplacing, EventsTick and DoProcess run on the host's audio
 * thread. setParameter comes from any thread (host threads, the editor, the audio thread for
 * MIDI controllers) and must stay lock-free; getParameterDisplay / getParameterLabel / DmVal
 * from host threads and the editor. setSampleRate comes on a host thread.
 */
#include "DspInterface.h"
#include "vst2_abi.h"

#include <array>
#include <cstdint>
#include <vector>

class DspToEditorInterface;
class DspToPluginCoreInterface;
class Parameters;

class DspEngine : public DspInterface
{
  public:
    /** Events taken per block in the order they come; beyond them only the latest of each kind
     *  that sets a state (kStateKinds) is kept. */
    static constexpr int kMaxBlockEvents = 2048;
    /** Kinds of message that set a state: note-off and key pressure per key, each controller
     *  number, program change, channel pressure and pitch bend. */
    static constexpr int kStateKinds = 3 * 128 + 3;

    virtual void defineParameters(Parameters& parameters) = 0;
    /** Builds the engine's objects; once, at start-up. */
    virtual void initProcess() = 0;
    virtual void resume() = 0;
    virtual void suspend() = 0;
    virtual void handleNewProgram() = 0;
    virtual void setParameter(int id, float value) = 0;
    /** The dynamic label of a parameter into `text` (`size` bytes, terminated). */
    virtual void getParameterLabel(int id, char* text, unsigned long size) = 0;
    /** A parameter value as display text into `text` (`size` bytes, terminated). */
    virtual void getParameterDisplay(int id, char* text, unsigned long size) = 0;
    /** Renders one block. Audio thread. */
    virtual void DoProcess(float** inputs, float** outputs, int frames) = 0;
    /** A new event list arrived. Audio thread. */
    virtual void onStartRenderingNextBlock() = 0;
    /** Applies the MIDI event at the current event index (currentMidiEvent()). Audio thread. */
    virtual void EventsTickSynth() = 0;
    virtual void setNote(int key, int velocity, bool on) = 0;
    /** The engine's current value of a parameter. */
    virtual float DmVal(long id) = 0;
    virtual void handleSampleRateChanged() = 0;
    ~DspEngine() override = default;

    /** Copies the host's MIDI events into the engine's buffer for the next block; a second list
     *  before the block adds to the first. Returns 1. */
    virtual int32_t processEvents(VstEvents* events);
    /** Renders a block with DoProcess; events still pending afterwards are applied, then forgotten. */
    virtual void processReplacing(float** inputs, float** outputs, int frames);
    /** Applies the events due before the sample `sample` - 1 (the renderer calls it with j + 1
     *  before sample j). Audio thread. */
    virtual void EventsTick(int sample);

    void connectToCore(DspToPluginCoreInterface& core, DspToEditorInterface& editor);
    void globalInit();
    /** The rates the engine plays at, in Hz. 8 kHz is the lowest rate that hosts and audio
     *  interfaces run at; below it the engine's shortest times lose their shape (at 157 Hz the
     *  reverb's cross-fade step becomes a step of no sample at all, below 8 Hz the output gain's
     *  smoothing, 16 / rate a sample, overshoots more each sample and the output grows without
     *  bound). 768 kHz is the highest rate that hosts and interfaces offer; far above it the
     *  engine's sample counts no longer fit their integers and a pitch glide towards an infinite
     *  comb delay never ends. */
    static constexpr double kLowestSampleRate = 8000.0;
    static constexpr double kHighestSampleRate = 768000.0;
    /** Whether the engine plays at `rate`: finite and from kLowestSampleRate to kHighestSampleRate. */
    static bool isPlayableSampleRate(float rate);

    /** Refuses a rate the engine does not play at (isPlayableSampleRate), keeping the one it has,
     *  and ignores the rate already set; otherwise keeps it and calls handleSampleRateChanged.
     *  Host thread. */
    void setSampleRate(float rate);
    double getSampleRate() const { return m_sampleRate; }

  protected:
    /** The event at the event index, or null when none is pending. Audio thread. */
    const VstMidiEvent* currentMidiEvent() const;
    /** Forgets the block's events. Audio thread. */
    void forgetEvents();

    // Shared with the product engine's renderer.
    float voiceSignal = 0.0f; // tone plus breath of the voice being rendered
    float frameOut[2] = {0.0f, 0.0f};
    float masterGain = 0.0f;
    bool sounded = false;
    int m_polyphony = 0;
    double m_sampleRate = 44100.0; // Hz
    bool m_asleep = true;
    float m_expression = 1.0f; // MIDI controller 11, 0..1
    float m_baseGainFactor = 0.5f;
    DspToPluginCoreInterface* m_coreLink = nullptr;
    DspToEditorInterface* m_editorLink = nullptr;

  private:
    /** Keeps one event of the host's: appended while there is room, else folded into its kind. */
    void takeEvent(const VstMidiEvent& event);

    // Made with the engine and never grown (nothing is allocated while rendering); kept out of the
    // engine object, which the reverb's lines already make nearly 1 MB, the whole stack of a
    // Windows thread.
    std::vector<VstMidiEvent> m_events = std::vector<VstMidiEvent>(kMaxBlockEvents + kStateKinds);
    int m_eventCount = 0;
    // Where each kind's latest event lies beyond the first kMaxBlockEvents (-1: none there yet);
    // only valid while the buffer holds more than kMaxBlockEvents.
    std::array<int16_t, kStateKinds> m_foldedAt{};
    long m_eventIndex = -1; // next event to apply; -1 when the block has none
    int m_blockFrames = 0;  // length of the block being rendered
};
