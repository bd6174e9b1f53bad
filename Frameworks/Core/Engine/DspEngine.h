#pragma once
/*
 * The abstract sound engine as the rest of the plug-in sees it. The base keeps the sample rate,
 * takes the host's events for the next block into its own fixed buffer and walks them sample by
 * sample, and holds the links back to the core and the editor. The product engine implements
 * the rest.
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

class DspToEditorInterface;
class DspToPluginCoreInterface;
class Parameters;

class DspEngine : public DspInterface
{
  public:
    /** Events taken per block; more are dropped (the audio thread cannot grow the buffer). */
    static constexpr int kMaxBlockEvents = 1024;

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

    /** Copies the host's MIDI events into the engine's buffer for the next block. Returns 1. */
    virtual int32_t processEvents(VstEvents* events);
    /** Renders a block with DoProcess; events still pending afterwards are applied, then forgotten. */
    virtual void processReplacing(float** inputs, float** outputs, int frames);
    /** Applies the events due before the sample `sample` - 1 (the renderer calls it with j + 1
     *  before sample j). Audio thread. */
    virtual void EventsTick(int sample);

    void connectToCore(DspToPluginCoreInterface& core, DspToEditorInterface& editor);
    void globalInit();
    /** Ignores 0, negative and non-finite rates and the rate already set; otherwise keeps it and
     *  calls handleSampleRateChanged. Host thread. */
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
    std::array<VstMidiEvent, kMaxBlockEvents> m_events{};
    int m_eventCount = 0;
    long m_eventIndex = -1; // next event to apply; -1 when the block has none
    int m_blockFrames = 0;  // length of the block being rendered
};
