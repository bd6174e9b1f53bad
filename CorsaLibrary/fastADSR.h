#pragma once
#include "Filter.h"
#include "VoicingRate.h"

/**
 * Attack-decay-sustain-release envelope: a linear attack, exponential decay and release
 * (each covers ten elevenths of its remaining distance in its time), a sustain pedal,
 * an optional decay-attack loop and a mono mode that cross-fades a retriggered note.
 * Times are in seconds at the coefficient rate, which a key-on takes over from setSR.
 * Not used by the instrument's voices; the library's envelope view draws with it.
 */
class fastADSR
{
  public:
    enum State
    {
        kAttack = 0,
        kDecay = 1,
        kSustain = 2,
        kRelease = 3,
        kIdle = 4,
        kMonoCrossfade = 5,
    };

    fastADSR();

    /** Idle, level and output 0, pedal and gate off, both rates back to kVoicingRate. */
    void Reset();

    // --- settings ---
    /** Seconds; negative times count as 0 (an attack of one tick). */
    void setAttackTime(float seconds);
    void setDecayTime(float seconds);
    void setReleaseTime(float seconds);
    /** 0..1; below 0.001 stored as 0 (the decay then ends in idle). */
    void setSustainLevel(float level);
    /** Velocity sensitivity 0..1, stored as 0.998 v + 0.001. */
    void setVelocity(float sensitivity);
    /** Recomputes the velocity gain as a key-on would, without starting. */
    void updateVelocity(int velocity);
    void setMonoMode(bool on) { m_mono = on; }
    /** Repeats attack and decay count times (3: without end); zeroes the repeats done. */
    void setLoopedEnv(bool looped, int count);
    /** Samples per second for the next key-on; not positive and finite: ignored. */
    void setSR(float sampleRate);
    /** Frequency of the velocity-smoothing filter in Hz. */
    void setFirstAttack(long hz);
    void setVelocitySmoth(bool on, long hz);

    // Stored only; no operation reads them.
    void setPercussionMode(float value);
    void setDecayLevel(float value);
    void setVolumeKeyTracking(float value);
    void setSpeedKeyTracking(float value);
    void setLowTrack(int key);
    void setHighTrack(int key);
    void setType(int type) { m_type = type; }

    // --- playing ---
    void keyOn(int velocity, int key);
    void keyOff();
    void setSusPedal(bool down);
    /** One sample; gives the output (level x velocity gain). No allocation. */
    float tick();

    int getState() const { return m_state; }
    void setState(int state) { m_state = state; }
    void setValue(float level) { m_level = level; }

    /** The identity: this build offers no approximate root. */
    static float fastroot(float x, int n);

    float getLevel() const { return m_level; }
    float getOutput() const { return m_output; }
    float getGain() const { return m_gain; }
    float getSustainLevel() const { return m_sustain; }
    float getAttackIncrement() const { return m_attackIncrement; }
    float getDecayFactor() const { return m_decayFactor; }
    float getReleaseFactor() const { return m_releaseFactor; }
    double getCoefficientRate() const { return m_coefficientRate; }
    int getKey() const { return m_key; }
    const FilterOneP& getSmoothingFilter() const { return m_smoothingFilter; }

  private:
    void updateCoefficients();
    void computeGain(int velocity);

    float m_attackTime = 0.001f;  // seconds
    float m_decayTime = 0.0f;     // seconds
    float m_sustain = 1.0f;       // 0..1
    float m_releaseTime = 0.001f; // seconds
    float m_attackIncrement = 0.01f;
    float m_gain = 1.27f; // velocity gain
    float m_level = 0.0f;
    float m_output = 0.0f;
    float m_lastLevel = 0.0f;
    float m_crossfade = 0.0f; // 0..1 in the mono cross-fade
    bool m_looped = false;
    int m_loopCount = 0; // 3: without end
    int m_loopIndex = 0;
    int m_state = kIdle;
    float m_sensitivity = 1.0f;
    double m_coefficientRate = kVoicingRate;
    float m_appliedSustain = 1.0f;
    int m_key = 60;
    bool m_mono = false;
    float m_decayFactor = 0.987f, m_decayOffset = 0.0f;
    float m_releaseFactor = 0.987f, m_releaseOffset = 0.0f;
    float m_sampleRate = kVoicingRate;
    bool m_pedal = false;
    bool m_gate = false;

    FilterOneP m_smoothingFilter; // configured by the smoothing setters; unused by tick
    bool m_velocitySmooth = false;
    long m_smoothingHz = 500;

    float m_percussionMode = 0.0f;
    float m_decayLevel = 0.0f;
    float m_volumeKeyTracking = 0.0f;
    float m_speedKeyTracking = 0.0f;
    int m_lowTrack = 0;
    int m_highTrack = 127;
    int m_type = 0;
};
