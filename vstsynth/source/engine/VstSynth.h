#pragma once

#include "FractionalDelay.h"
/*
 * The instrument's voice engine: 17 reed-voice slots (voice, amplitude and breath envelope, two
 * slow sines each), the note list, the bellows LFO, the one-pole and biquad filters, the key-click,
 * breath-noise and key-level tables and the reverb. Renders sample by sample and applies each MIDI
 * event at its sample offset.
 *
 * Threads:
 * - DoProcess, EventsTickSynth and setNote run on the host's audio thread only.
 * - setParameter comes from any thread. The value goes into the atomic value table at once (the
 *   render reads the per-sample values from there); what the value does to voices, envelopes,
 *   the note list, the filters and the reverb is applied by the audio thread at the start of the
 *   next block (a bit per parameter marks it pending). MIDI controllers routed to parameters are
 *   applied by the audio thread at once.
 * - handleSampleRateChanged and resume come on host threads: they only publish the change, and
 *   the audio thread rebuilds filters, voices and the reverb at the start of the next block.
 * - playGUIKeyNote comes on the editor's thread (or any other): notes travel through a lock-free
 *   queue that the audio thread empties at the start of each block.
 * - getParameterDisplay, getParameterLabel and DmVal read the value table only.
 * Nothing on the audio thread allocates, locks or waits.
 */
#include "ADSR.h"
#include "DspEngine.h"
#include "Filter.h"
#include "KeyTables.h"
#include "LFOxx.h"
#include "MidiNote.h"
#include "MpscQueue.h"
#include "MultiButterworth.h"
#include "ParameterIds.h"
#include "Random.h"
#include "SlowSine.h"
#include "Tavo.h"
#include "TavoQuad.h"
#include "VoicingRate.h"
#include "revmodel.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>

class VstSynth : public DspEngine
{
  public:
    static constexpr int kNumVoiceSlots = 17;
    static constexpr int kGuiNoteVelocity = 102;

    static_assert(2 * kNumVoiceSlots <= SlowSine::kMaxMany, "the idle slots' sines advance together");

    /** `seed` starts the engine's pseudo-random generator (tables, click starts, LFO). */
    explicit VstSynth(uint64_t seed = Random::kDefaultSeed);
    ~VstSynth() override;
    VstSynth(const VstSynth&) = delete;
    VstSynth& operator=(const VstSynth&) = delete;

    void defineParameters(Parameters& parameters) override;
    void initProcess() override;
    void resume() override;
    void suspend() override {}
    void handleNewProgram() override {}
    void setParameter(int id, float value) override;
    void getParameterLabel(int id, char* text, unsigned long size) override;
    void getParameterDisplay(int id, char* text, unsigned long size) override;
    void DoProcess(float** inputs, float** outputs, int frames) override;
    void onStartRenderingNextBlock() override {}
    void EventsTickSynth() override;
    /** Audio thread only (MIDI, and the on-screen keyboard's queue). */
    void setNote(int key, int velocity, bool on) override;
    float DmVal(long id) override;
    void handleSampleRateChanged() override;

    /** The on-screen keyboard: key -1 releases every voice; other keys play at velocity 102.
     *  Any thread; the note is applied at the start of the next block. */
    void playGUIKeyNote(int8_t key, bool on);

    /** Sets the three sound-box filters from a BoxSize value. Audio thread (or before rendering). */
    void setBoxSize(float v);
    /** Fills the output level per key; the argument is not used. */
    void initKeyTrkArray(float);
    /** Fills the recorded key click. */
    void createKeys();

    // --- what the engine does with a value (shared by the render, the MIDI handling and the
    //     display texts, so that they always agree) ---
    /** Voices: 1, 2, 4, .. 16 voices, or -1 for a value outside 0..1 (polyphony unchanged). */
    static int polyphonyFor(float v);
    /** Changer: -12..12 semitones. */
    static int transpositionFor(float v);
    /** Coupler: 0, -12, -5 or +7 semitones. */
    static int couplerIntervalFor(float v);
    /** Hr+: the extra harmonic ratio of bank 1. */
    static float extraHarmonicFor(float v);
    /** A key moved by the transposition or the coupler, folded into 0..127 by octaves. */
    static int foldKey(int key);

    // --- read-outs (audio thread's state; for tests, between blocks) ---
    bool isKeyHeld(int key) const;
    bool isAsleep() const { return m_asleep; }
    int getPolyphony() const { return m_polyphony; }
    float getPitchBend() const { return pitchBend; }
    float getFineTune() const { return fineTune; }
    float getExpression() const { return m_expression; }
    float getPressureAmount() const { return pressureAmount; }
    float getReverbFade() const { return reverbFade; }
    int soundingVoices() const;
    const Tavo& getVoice(int slot) const { return voices[static_cast<size_t>(slot)]; }
    const ADSR& getAmpEnvelope(int slot) const { return ampEnvelope[static_cast<size_t>(slot)]; }
    const MidiNote& getNoteList() const { return noteList; }

  private:
    struct GuiNote
    {
        int8_t key = 0;
        bool on = false;
    };

    /** Samples rendered together: the voices run side by side over a run of this many samples. */
    static constexpr int kRunFrames = TavoQuad::kMaxFrames;

    /** What the render reads once per block. */
    struct BlockSettings
    {
        float breath;
        float keys;
        float depth; // bellows modulation depth
        bool tone;   // the bellows factor scales amplitude and brightness
        bool pan;    // the bellows factor pans the output
        float panBase;
        float fadeStep;
        float gainCoefficient;
        int click;        // 1: synthesized click, -1: recorded click, 0: none (Keys at its middle)
        double clickGain; // (Keys - 0.5) x 2 for the synthesized click, (0.5 - Keys) x 2 for the recorded
        int64_t silenceLimit;
        int polyphony;
    };

    // --- the block render: one run, in stages ---
    /**
     * Renders `frames` samples (1..kRunFrames) from `first` on, within which no event falls due
     * and the engine cannot fall asleep before the last sample. The stages below run in turn and
     * hand their results over in the m_run arrays.
     */
    void renderRun(const BlockSettings& block, float* left, float* right, int first, int frames);
    /** The run's shared per-sample values: click and noise positions, bellows factor. */
    void runSharedValues(const BlockSettings& block, int frames);
    /** Envelopes and slow sines of every slot; lists the sounding slots in m_runSlots and
     *  returns their number. */
    int runEnvelopesAndSines(const BlockSettings& block, int frames);
    /** Depths and voice output of the sounding slots, four voices at once. */
    void runVoices(const BlockSettings& block, int sounding);
    /** The voices' sum per sample in slot order (with noise, coupler, key level and click);
     *  returns how many of the first samples have a sounding voice. */
    int runMix(const BlockSettings& block, int sounding, int frames);
    /** HiBoost and sound box (or its ring-out) and gain per sample, the reverb and its fade (in
     *  while ReverbMix is above 0, else out) over the run, then sleep and pan per sample. */
    void runOutput(const BlockSettings& block, float* left, float* right, int first, int frames,
                   int soundingFrames);
    /** One sample of the mix through HiBoost, the sound box, pressure and the smoothed gain. */
    float soundBoxSample(const BlockSettings& block, float x, bool hiBoost, float boxSize, bool gainChange);
    /** One sample of the sound box's ring-out after the last voice (0 once it has died away). */
    float soundBoxRingOut();
    /** The key click of one sounding voice (the click filter advances once per voice). */
    float clickSample(const BlockSettings& block, float input);

    /** What a value does beyond the value table (voices, envelopes, filters, reverb). Audio thread. */
    void applyParameter(int id, float v);
    /** Stores and applies at once: MIDI controllers and aftertouch. Audio thread. */
    void setParameterNow(int id, float v);
    void setReverbSpace(float v);
    /** Block start: the published rate change, pending parameters, on-screen keyboard notes. */
    void applyPendingChanges();
    void applySampleRate(double rate);
    void startClick();
    /** Whether the slot's amplitude envelope is not idle. */
    bool isSounding(int slot) const;
    /** Tunes a voice to hz; a voice that still sounds glides its comb there. */
    void tune(Tavo& voice, float hz, bool sounding);
    static constexpr double kTakeoverGlide = 0.010; // seconds of the comb's glide at a takeover
    /** The frequency that gives a one-pole filter at the render rate the response it has for
     *  `hz` at 44.1 kHz (its coefficient is linear in the frequency). */
    float onePoleHz(float hz) const;
    /** The slot's two slow sines get wrap length and increment from their stored rate. */
    void retuneSlowSines(int slot);
    void releaseAllEnvelopes();
    /** Clears the memories of the reverb and the biquads (the engine falls asleep). */
    void clearTails();
    void wake(bool restartSilence);
    float value(int id) const { return m_values[static_cast<size_t>(id)].load(std::memory_order_relaxed); }

    std::array<std::atomic<float>, kNumParameters> m_values;
    std::atomic<uint64_t> m_pendingParameters{0};
    std::atomic<bool> m_rateChangePending{false};
    std::atomic<double> m_pendingRate{kVoicingRate};
    double m_renderRate = kVoicingRate;     // the rate the audio thread's objects are set for
    double m_tableStep = 1.0;               // table entries per output sample, kVoicingRate / rate
    double m_clickFraction = 0.0;           // position between clickIndex and the next entry
    double m_noiseFraction = 0.0;           // position between noiseIndex and the next entry
    const FractionalReadTable* m_tableRead; // weights of the reads between entries
    MpscQueue<GuiNote, 256> m_guiNotes;
    std::array<std::atomic<bool>, 128> m_heldKeys;
    Random m_random;
    bool m_hiBoostAt5400 = false;   // the HiBoost band-pass holds its 5400 Hz coefficients
    bool m_bodyRinging = false;     // the sound-box filters still ring after the last voice
    int m_ringOutQuiet = 0;         // samples the ring-out has stayed below its end level
    int m_ringOutQuietLimit = 1102; // ... after which it ends (kRingOutQuietTime at the rate)

    std::array<ADSR, kNumVoiceSlots> ampEnvelope;
    std::array<ADSR, kNumVoiceSlots> breathEnvelope;
    std::array<ADSR*, kNumVoiceSlots> ampEnvelopePointers{};
    LFOx bellowsLfo;
    MidiNote noteList;
    std::array<Tavo, kNumVoiceSlots> voices;
    std::array<FilterOneP, kNumVoiceSlots> onePoleFilters;
    FilterOneP tableNoiseFilter;
    MultiButterworth hiBoostFilter;
    MultiButterworth bodyLowPass;
    MultiButterworth bodyHighPass;
    MultiButterworth bodyBandPass;
    float activeNotes = 1.0f;
    float smoothedGain = 0.0f;
    float bellowsFactor = 1.0f;
    float couplerGain = 1.0f;
    float fineTune = 1.0f;
    int64_t silentSamples = 0;
    int64_t bellowsMode = 2;
    int64_t clickIndex = 0;
    std::array<float, kClickTableSize> synthClick{};
    std::array<float, kBreathNoiseSize> breathNoise{};
    int64_t noiseIndex = 0;
    std::array<float, kClickTableSize> recordedClick{};
    float pressureAmount = 0.0f;
    float pressureDepth = 0.0f;
    float pitchBend = 1.0f;
    std::array<int64_t, 128> polyPressure{};
    bool polyPressurePreset = true;
    std::array<float, kKeyLevelSize> keyLevel{};
    std::array<int32_t, kNumVoiceSlots> voiceNote{};
    revmodel reverb;
    float reverbFade = 0.0f;
    float reverbInputGain = 1.1f;
    std::array<SlowSine, kNumVoiceSlots> slowSine045{};
    std::array<SlowSine, kNumVoiceSlots> slowSine12{};
    std::array<float, 128> freqtab{};

    // Work of one run (renderRun); audio thread.
    TavoQuad m_quad;
    std::array<std::array<float, kRunFrames>, kNumVoiceSlots> m_runVoice{};  // voice outputs
    std::array<std::array<float, kRunFrames>, kNumVoiceSlots> m_runLevel{};  // amplitude P
    std::array<std::array<float, kRunFrames>, kNumVoiceSlots> m_runBreath{}; // breath envelope
    std::array<int, kNumVoiceSlots> m_runFrames{}; // samples each slot sounds in the run
    std::array<int, kNumVoiceSlots> m_runSlots{};  // the slots sounding in the run, in order
    std::array<float, kRunFrames> m_runBellows{};  // bellows factor r
    std::array<float, kRunFrames> m_runNoise{};    // Breath x breath noise
    std::array<float, kRunFrames> m_runClick{};    // click table entry
    std::array<float, kRunFrames> m_runMix{};      // sum of the voices
    std::array<std::array<float, kRunFrames>, kNumVoiceSlots> m_runSine12{}; // slow sine values
    std::array<std::array<float, kRunFrames>, kNumVoiceSlots> m_runSine045{};
    float m_attackSetting = 0.0f; // the attack setting the amplitude envelopes hold
    bool m_clickSettled = false;  // the click filter holds exactly 0 (its output for an input of 0 is 0)

    FilterOneP& clickFilter() { return onePoleFilters[2]; }
    FilterOneP& pressureSmoother() { return onePoleFilters[3]; }
};
