#pragma once

#include "Filter.h"
#include "VoicingRate.h"

#include <cstdint>

/**
 * Linear attack, decay, sustain and release envelope with a velocity curve, ticked once per
 * sample. A still-sounding envelope that is started again first fades out over at most
 * 100 samples at 44.1 kHz (unless in mono mode). Times are in seconds at the rate set by setSR
 * (kVoicingRate unless told otherwise), taken over at every key-on.
 *
 * Setters and keyOn recompute the per-sample steps (divisions); tick only adds and compares.
 * Everything runs on the audio thread once the envelope exists; nothing allocates.
 */
class ADSR
{
  public:
    // States, as getState gives them.
    static constexpr int kAttack = 0;
    static constexpr int kDecay = 1;
    static constexpr int kSustain = 2;
    static constexpr int kRelease = 3;
    static constexpr int kIdle = 4;
    static constexpr int kFade = 5; // ramp down before a new attack

    ADSR();
    virtual ~ADSR() = default;

    // --- settings used by the instrument; x is the 0..1 control value ---
    /** Attack of 10 x^2 seconds. */
    void setAttackTime(float x);
    /** Decay of 10 x^2 seconds. */
    void setDecayTime(float x);
    /** Sustain as a fraction of the peak; below 0.001 it is 0 unless looped. */
    void setSustainLevel(float x);
    /** Release of 14 x^2 seconds. */
    void setReleaseTime(float x);
    /** Velocity sensitivity 0..1 (stored as 0.001..0.999); takes effect at the next keyOn. */
    void setVelocity(float x);

    /** Starts the envelope; velocity 0..127 sets the peak. */
    void keyOn(int velocity, int note);
    /** Releases it from the current level. */
    void keyOff();
    /** Silent and idle at once. */
    void Reset();
    /** Next value. */
    float tick();
    /** `frames` values of tick into out: the held values (sustain, idle) written at once. */
    void tickMany(float* out, int frames);
    /** As tickMany, but stops after the value with which the envelope falls idle (or was idle
     *  before it); returns the values written. */
    int tickUntilIdle(float* out, int frames);
    int getState() const { return m_state; }
    /** Recomputes peak, sustain value and steps from the settings and the last key-on. */
    void updateValues();

    // --- offered by the library, not used by the instrument ---
    /** Decay runs back into attack when the sustain level is exactly 0. */
    void setLoopedEnv(bool on) { m_looped = on; }
    /** Output through a one-pole low-pass; frequency in Hz set after the first decay step. */
    void setVelocitySmoth(bool on, long frequency);
    /** No fade on retrigger. */
    void setMonoMode(bool on) { m_monoMode = on; }
    /** Sustain only after the key is up: a key-off in attack or decay waits for the decay's end. */
    void setPercussionMode() { m_percussion = true; }
    /** Attack target as a fraction of the peak. */
    void setDecayLevel(float x) { m_decayLevel = x; }
    /** Smoother frequency in Hz now; the smoothing frequency follows after the first decay step. */
    void setFirstAttack(long frequency);
    /** Level falling (amount > 0) or rising (< 0) across the tracking keys, -1..1. */
    void setVolumeKeyTracking(float amount);
    /** Times shortening across the tracking keys, -1..1. */
    void setSpeedKeyTracking(float amount);
    /** Key range of the tracking, 0..127 each. */
    void setLowTrack(int key);
    void setHighTrack(int key);
    void setType(int t) { m_type = t; }
    /** Samples per second for the steps from the next keyOn, and for the fade at once (0.01 per
     *  sample at 44.1 kHz, the same time at other rates); not finite or not above 0 is ignored. */
    void setSR(float rate);
    /** Gives x unchanged. */
    static float fastroot(float x, int n);

    // --- read-out ---
    float getLevel() const { return m_level; }
    float getPeak() const { return m_peak; }
    float getSustainValue() const { return m_sustainValue; }
    float getAttackStep() const { return m_attackStep; }
    float getDecayStep() const { return m_decayStep; }
    float getReleaseStep() const { return m_releaseStep; }
    float getAttackTime() const { return m_attackTime; }
    float getDecayTime() const { return m_decayTime; }
    float getReleaseTime() const { return m_releaseTime; }
    float getSustainLevel() const { return m_sustainLevel; }
    float getVelocitySensitivity() const { return m_velocitySensitivity; }

  private:
    /** Key-tracking factor (1 - distance x |amount| / span)^2, with the key held inside the range. */
    float trackingFactor(float amount) const;
    /** Level per sample for a segment of the given length, 1 for a length of 0. */
    float stepFor(float seconds) const;

    float m_attackTime = 0.001f;  // seconds
    float m_decayTime = 0.0f;     // seconds
    float m_sustainLevel = 1.0f;  // fraction of the peak
    float m_releaseTime = 0.001f; // seconds
    float m_attackStep = 0.01f;   // level per sample
    float m_decayStep = 0.01f;
    float m_releaseStep = 0.01f;
    float m_effectiveAttack = 0.01f; // seconds, after key tracking
    float m_effectiveDecay = 0.01f;
    float m_effectiveRelease = 0.01f;
    float m_velocityGain = 1.27f; // peak from the last key-on's velocity
    float m_level = 0.0f;
    bool m_percussion = false;
    bool m_releasePending = false; // key up during attack or decay in percussion mode
    bool m_looped = false;
    int32_t m_state = kIdle;
    float m_velocitySensitivity = 1.0f;
    double m_rate = kVoicingRate; // samples per second of the steps, from m_rateSetting at key-on
    float m_volumeKeyTracking = 0.0f;
    float m_speedKeyTracking = 0.0f;
    int32_t m_lowTrack = 0;
    int32_t m_highTrack = 127;
    float m_sustainValue = 1.0f; // sustain level x peak
    float m_peak = 1.0f;         // velocity gain after key tracking
    int32_t m_note = 60;
    int32_t m_type = 0;
    bool m_monoMode = false;
    float m_decayLevel = 1.0f; // attack target / peak
    FilterOneP m_smoother;
    bool m_velocitySmooth = false;
    long m_smoothFrequency = 20; // Hz, given to the smoother after the first decay step
    bool m_smootherPending = true;
    float m_rateSetting = kVoicingRate;
    float m_fadeStep = 0.01f; // level per sample of the fade before a new attack
};
