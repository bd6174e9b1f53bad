#pragma once

#include "DelayL.h"
#include "ModuleFMop.h"
#include "VoicingRate.h"

#include <array>
#include <cstddef>
#include <cstdint>

/**
 * What a reed voice renders from and leaves behind sample by sample, apart from its settings:
 * Tavo::tickpoly advances it for one voice, TavoQuad for four voices side by side, both on this
 * one type. Tavo's setters alone set it up; TavoQuad reaches it through Tavo::renderState.
 */
struct TavoRenderState
{
    static constexpr int kOperators = 6;
    /** Modulation inputs kept for the delay above the voicing rate; longer delays (above 308.7 kHz)
     *  are held at kModulationHistory - 1 samples. */
    static constexpr int kModulationHistory = 8;
    /** Rows read between samples (Tavo::setModulationInputs); kModulationFewerPoints from
     *  kFewerPointsSpacing times the voicing rate (176.4 kHz) on. */
    static constexpr int kModulationPoints = 6;
    static constexpr int kModulationFewerPoints = 4;
    static constexpr double kFewerPointsSpacing = 4.0;

    /** The comb line with its delay and its longest delay in samples. */
    TavoRenderState(float combDelay, long longestComb) : m_combLine(combDelay, longestComb) {}

    std::array<ModuleFMop, kOperators> m_operators;                       // operators 1 to 6
    float m_toneA = 0.0f, m_toneB = 0.0f, m_toneX = 0.0f, m_toneY = 0.0f; // radians per unit output
    DelayL m_combLine;
    float m_combFeedback = 0.0f;
    float m_combOut = 0.0f; // last comb output
    bool m_combOn = false;
    // The modulation inputs of the last samples, newest first (row 0), when they act later than
    // after one sample: the input used is rows first..first + points - 1 weighted.
    std::array<std::array<float, kOperators>, kModulationHistory> m_modulationHistory{};
    bool m_modulationDelayed = false;                               // later than after one sample
    int m_modulationFirst = 0;                                      // first row read
    int m_modulationPoints = 1;                                     // rows read from there
    std::array<float, kModulationHistory> m_modulationWeight{1.0f}; // weights of the rows, 0 outside
};

/**
 * One reed voice: two banks of three phase-modulation sine operators (operators 1-3 at the
 * key frequency, 4-6 at half of it times the bank ratio, detuned by the chorus), summed and
 * fed through a feedback comb resonator, with a per-key brightness table.
 *
 * All memory (the comb's 44,101-sample line) is allocated at construction. tickpoly, the
 * tone setters and setPitch run on the audio thread; the other setters do the divisions.
 */
class Tavo : private TavoRenderState
{
  public:
    using TavoRenderState::kModulationFewerPoints;
    using TavoRenderState::kModulationHistory;
    using TavoRenderState::kModulationPoints;
    using TavoRenderState::kOperators;
    static constexpr int kKeys = 128;
    static constexpr long kLongestComb = 44100; // samples

    Tavo();
    virtual ~Tavo() = default;

    /** Next output sample. Audio thread. */
    float tickpoly();

    // --- modulation depths, scaled by the brightness of the current key; audio thread ---
    /** Self-feedback and inner link of bank 1. */
    void setToneA(float x) { m_toneA = x * keyTrkFactor(); }
    /** Self-feedback and inner link of bank 2. */
    void setToneB(float x) { m_toneB = x * keyTrkFactor(); }
    /** Modulators into the carrier of bank 1; depths below 1e-9 become 0. */
    void setToneX(float x) { m_toneX = gatedDepth(x * keyTrkFactor()); }
    /** Modulators into the carrier of bank 2; depths below 1e-9 become 0. */
    void setToneY(float x) { m_toneY = gatedDepth(x * keyTrkFactor()); }
    /** Brightness factor of the current key, which the tone setters apply. */
    float keyTrkFactor() const { return m_keyTrk[static_cast<size_t>(m_keyTrkNote & 127)]; }
    /** A modulator depth as setToneX and setToneY store it: below 1e-9 (or NaN) it is 0. */
    static float gatedDepth(float v) { return v >= 1e-9f ? v : 0.0f; }
    /** Key whose brightness factor the tone setters apply (masked to 0..127). */
    void setABXYKeyTrkNote(int key) { m_keyTrkNote = key; }

    /** Pitch factor of the whole voice (pitch bend times fine tune). Audio thread, per sample. */
    void setPitch(float p);

    // --- settings from the parameters ---
    /** Comb feedback = 0.9 x; 0 switches the comb off. */
    void setResonance(float x);
    /** Comb tuning factor, 1 or 2. */
    void setTuneComb(float t);
    /** Detune of bank 2, 0.5 = none. */
    void setChorus(float c);
    /** Multiple of bank 2: 1, 2 or 3; a change restarts the phases. */
    void setRatio(int n);
    /** Blend of the chorus laws: 0 = same offset in Hz on every key, 1 = fixed ratio. */
    void setChorusLHMix(float m);
    /** Frequency multiples of operators 2, 3, 5 and 6; a change restarts the phases. */
    void setParameter(int a, int b, int c, int d);
    /** Key frequency in Hz. */
    void setHz(float f);
    /** Key frequency in Hz for a voice that still sounds: the comb's delay glides to its new
     *  length over `samples` samples (no jump in the ringing comb). */
    void glideHz(float f, int samples);
    /** Restarts every phase at 0 with the rate sr in Hz; the comb keeps its content. */
    void reset(float sr);
    /** New rate in Hz, phases untouched. Above 44.1 kHz the modulation inputs act 1/44100 s
     *  after the outputs they come from (read between the kept samples), as one sample at 44.1 kHz,
     *  and the comb reads its line and feeds back as at 44.1 kHz (DelayL::setTapSpacing), so that
     *  the voice keeps its spectrum at every rate; at 44.1 kHz and below after one sample. */
    void setSampleRate(float sr);
    /** Starting phases in cycles: bank 1 at startPhase + attack, bank 2 at attack. */
    void setAttack(float attack, float startPhase);
    /** Brightness falling with the key when on, flat when off. */
    void setKeyTrkOnOff(bool on) { initKeyTrkArray(on); }
    void initKeyTrkArray(bool on);
    /** Extra frequency factor of operator 2; a change restarts the phases. */
    void setOpA2NONint(float x);
    /** Recomputes the comb delay from rate, key frequency, tuning, chorus and bank ratio; with
     *  `glideSamples` above 1 the delay glides there. */
    void updateComb(int glideSamples = 0);

    // --- read-out ---
    const ModuleFMop& getOperator(int n) const { return m_operators[static_cast<size_t>(n)]; }
    float getToneA() const { return m_toneA; }
    float getToneB() const { return m_toneB; }
    float getToneX() const { return m_toneX; }
    float getToneY() const { return m_toneY; }
    const std::array<int32_t, 4>& getHarmonics() const { return m_harmonics; }
    float getChorus() const { return m_chorus; }
    int getRatio() const { return m_bankRatio; }
    const DelayL& getCombLine() const { return m_combLine; }
    float getCombFeedback() const { return m_combFeedback; }
    bool isCombOn() const { return m_combOn; }
    float getSampleRate() const { return m_sampleRate; }
    float getHz() const { return m_hz; }
    float getPitch() const { return m_pitch; }
    float getKeyTrk(int key) const { return m_keyTrk[static_cast<size_t>(key & 127)]; }
    /** Samples from an operator's output to the modulation input that it drives. */
    float getModulationDelay() const
    {
        return 1.0f + static_cast<float>(m_modulationTap) + m_modulationFraction;
    }

    /** The state that rendering advances, for TavoQuad. Audio thread. */
    TavoRenderState& renderState() { return *this; }

  private:
    /** Bank 2's chorus law from hz, chorus and mix, applied by the next setPitch. */
    void updateChorusLaw();
    /** The modulation inputs of the next sample from the newest ones, fm (6 values), through
     *  the history when the delay is longer than one sample. */
    void setModulationInputs(const float* fm);

    std::array<int32_t, 4> m_harmonics{}; // multiples of operators 2, 3, 5, 6
    float m_chorus = 0.0f;                // bank 2 detune, 0.5 = none
    int32_t m_bankRatio = 0;              // 1, 2 or 3
    float m_sampleRate = kVoicingRate;    // Hz
    float m_tuneComb = 1.0f;              // 1 or 2
    float m_pitch = 1.0f;                 // pitch factor of the voice
    float m_hz = 440.0f;                  // key frequency, Hz
    float m_chorusLHMix = 1.0f;           // 0 offset law .. 1 ratio law
    int32_t m_keyTrkNote = -1;            // key whose brightness applies
    std::array<float, kKeys> m_keyTrk;
    float m_opA2NONint = 0.0f; // extra frequency factor of operator 2
    float m_chorusLaw = 0.0f;  // bank 2 pitch / (voice pitch x bank ratio), kept by updateChorusLaw
    // The modulation delay beyond one sample (the rows read are in TavoRenderState).
    int m_modulationTap = 0;           // whole samples beyond one
    float m_modulationFraction = 0.0f; // and the fraction of a sample
};
