#pragma once
#include "allpass.h"
#include "comb.h"
#include "VoicingRate.h"

#include <cstdint>

/**
 * The reverb: per channel eight damped feedback combs in parallel, then four all-passes
 * in series; the right channel's lines are 23 samples longer than the left's. Every
 * line lives in a fixed store inside the object (no allocation). The lengths are given in
 * samples at 44.1 kHz; setTimeBase keeps their times and the damping's response at another
 * rate, so that the room sounds the same there (up to 192 kHz). Not copyable: the combs point into the
 * object's own stores.
 */
class revmodel
{
  public:
    static constexpr int kCombCount = 8;
    static constexpr int kAllpassCount = 4;
    static constexpr int kLineStore = 7200; // samples per line store: the longest line at 192 kHz

    revmodel();
    revmodel(const revmodel&) = delete;
    revmodel& operator=(const revmodel&) = delete;

    // --- settings (any thread before processing, or the audio thread) ---
    /** 0..1: comb feedback 0.7..0.98. */
    void setroomsize(float value);
    float getroomsize() const;
    /** 0..1: damping 0..0.4. */
    void setdamp(float value);
    float getdamp() const;
    /** 0..1: wet level 0..3. */
    void setwet(float value);
    float getwet() const;
    /** Dry level, stored unscaled. */
    void setdry(float value) { m_dry = value; }
    float getdry() const { return m_dry; }
    /** Stereo width 0..1 (1: each channel keeps its own reverb). */
    void setwidth(float value);
    float getwidth() const { return m_width; }
    /** Freeze (infinite hold, no input) when 0.5 or more. */
    void setmode(float value);
    float getmode() const { return m_mode >= 0.5f ? 1.0f : 0.0f; }
    /** Recomputes the derived gains and the comb settings. */
    void update();
    /** Zeroes every line in use; does nothing in freeze mode. */
    void mute();
    /** Records the host's rate (whole samples per second) and mutes when asked; the
     * line lengths stay as they are. */
    void updateSamplerate(bool muteLines, float rate);
    /** Lines and damping for `rate` (Hz): each line read rate / 44100 times its length back,
     *  between samples, and the damping low-pass keeping from its state of 1/44100 s ago, so that
     *  both respond as at 44.1 kHz below 22 kHz. Mutes the lines. At 44.1 kHz the constructed
     *  lengths and the plain damping. Not the audio thread while it processes. */
    void setTimeBase(float rate);

    // --- audio thread ---
    /** Processes one stereo frame from input[0], input[1]; gives the output frame (two
     * floats owned by the reverb). frames and skip are not used. */
    float* processmix(float* input, long frames, int skip);
    /** processmix of `frames` frames (inL[n], inR[n]) in turn to outL, outR: the same numbers. Where
     *  the lines are read between samples, runs of calls are made line by line (the reads of a
     *  run first, four calls at a time); m_frame is the last frame. */
    void processRun(const float* inL, const float* inR, float* outL, float* outR, int frames);
    /** Block form: frames frames, each pointer advancing by skip floats per frame. */
    void processreplace(float* inL, float* inR, float* outL, float* outR, long frames, int skip);
    /** Restarts the count of quiet output frames. */
    void setNotIdle() { m_idleCount = 0; }
    /** True after more than a second (at the recorded rate) of quiet output. */
    bool Idle() const { return m_idleCount > m_sampleRateWhole; }
    int64_t getIdleCount() const { return m_idleCount; }

    float getInputGain() const { return m_inputGain; }
    float getWetSame() const { return m_wetSame; }
    float getWetCross() const { return m_wetCross; }
    const comb& getComb(int channel, int index) const
    {
        return channel ? m_rightCombs[index] : m_leftCombs[index];
    }
    const allpass& getAllpass(int channel, int index) const
    {
        return channel ? m_rightAllpasses[index] : m_leftAllpasses[index];
    }

    /** Where the lines are read between samples (rates other than 44.1 kHz), the combs run four
     *  side by side (the default, true) or one by one: the same numbers. */
    void setSideBySide(bool on) { m_sideBySide = on; }

  private:
    /** Points every line at its store with its length for the time base. */
    void setLines();
    /** The wet and dry mix of one frame from the lines' outputs, and the idle count. */
    void mixFrame(float inLeft, float inRight, const float* lines);
    /** Runs both channels' combs and all-passes on one mono input; out = {left, right}. */
    void runLines(float mono, float* out);

    float m_inputGain = 0.015f;
    float m_roomsize = 0.84f;
    float m_effectiveRoom = 0.84f;
    float m_damp = 0.2f;
    float m_effectiveDamp = 0.2f;
    float m_wet = 1.0f;
    float m_wetSame = 1.0f;  // wet x (width / 2 + 0.5)
    float m_wetCross = 0.0f; // wet x (1 - width) / 2
    float m_dry = 0.0f;
    float m_width = 1.0f;
    float m_mode = 0.0f;
    float m_frame[2] = {0.0f, 0.0f};

    comb m_leftCombs[kCombCount];
    comb m_rightCombs[kCombCount];
    allpass m_leftAllpasses[kAllpassCount];
    allpass m_rightAllpasses[kAllpassCount];

    float m_combLines[2 * kCombCount][kLineStore];
    float m_allpassLines[2 * kAllpassCount][kLineStore];

    int64_t m_idleCount = 0; // frames of quiet output
    int64_t m_sampleRateWhole = static_cast<int64_t>(kVoicingRate);
    float m_timeBase = kVoicingRate; // rate that the line lengths and damping are set for
    bool m_sideBySide = true;
    int m_runLimit = 1; // longest run of processRun line by line (every line's runLimit, kMaxRun)
};
