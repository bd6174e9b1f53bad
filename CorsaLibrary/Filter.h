#pragma once

#include "VoicingRate.h"

/**
 * One-pole low-pass / high-pass filter in single precision.
 *
 * The low-pass memory moves by a share g (the coefficient) of the difference between
 * the input and itself each sample; the high-pass value is the input minus the memory
 * before this sample's update. Frequencies are computed for the stored sample rate,
 * kVoicingRate until setSR says otherwise (the engine's one-pole filters keep that time base).
 * Memories are flushed to 0 when they turn subnormal.
 */
class FilterOneP
{
  public:
    FilterOneP() = default;

    /** Back to the constructed state: memory 0, coefficient 1, type 0, kVoicingRate. */
    void init();

    /** Cut-off in Hz, held to 1..7100 Hz. Below 44.1 kHz the upper limit scales with
     * the rate, so the coefficient never passes its 44.1 kHz maximum (about 1.0116)
     * and the filter stays stable. Any thread before processing, else audio thread. */
    void setPureFreq(float hz);
    /** Normalised control 0..1 with a cubic law; coefficient held to 0.02..1. */
    void setFreq(float x);
    /** 1: tick gives the high-pass value; any other value: the low-pass value. */
    void setType(int type) { m_type = type; }
    /** Stores the rate (samples per second); the coefficient is not recomputed.
     * Rates that are not positive and finite are ignored. */
    void setSR(float sampleRate);

    // --- audio thread ---
    /** One sample; low-pass or high-pass value by type. */
    float tick(float x);
    /** One sample of the low-pass only. */
    float ticklow(float x);
    /** One sample; gives the high-pass value whatever the type. */
    float tickhigh(float x);
    /** One sample; out (may be null) receives { low-pass memory, high-pass value }. */
    void tickboth(float x, float* out);

    float getCoefficient() const { return m_coefficient; }
    float getState() const { return m_state; }
    float getOutput() const { return m_output; }
    float getLow() const { return m_low; }
    float getDifference() const { return m_difference; }
    int getType() const { return m_type; }
    float getSR() const { return m_sampleRate; }

  private:
    float m_state = 0.0f;       // low-pass memory
    float m_coefficient = 1.0f; // share of the difference taken per sample
    int m_type = 0;
    float m_output = 0.0f;     // last value given by tick / tickhigh
    float m_low = 0.0f;        // last low-pass value of tick / tickhigh
    float m_difference = 0.0f; // last high-pass value of tickboth
    float m_sampleRate = kVoicingRate;
};

/**
 * Two-stage state-variable filter with a gliding coefficient and output gain.
 * Offered by the library; the instrument does not use it. Type selects the taps of
 * each stage (see tick, tickhbn); with 2 poles only the first stage is used.
 */
class Filter
{
  public:
    Filter() = default;

    void init();
    void setType(int type) { m_type = type; }
    void setPole(int poles) { m_poles = poles; }
    void setSmooth(bool on) { m_smooth = on; }
    /** Stores the rate; the coefficient is not recomputed. Non-positive rates are ignored. */
    void setSR(float sampleRate);
    /** Normalised control 0..1, square law up to 6500 Hz; coefficient held to 0.01..1. */
    void setFreq(float x);
    /** Cut-off in Hz, held to 1..7200 Hz (the upper limit scaled down below 44.1 kHz). */
    void setPureFreq(float hz);
    /** Resonance 0.3..0.95: damping q = 2 (1 - r), gain target 0.95 - 0.9 r. */
    void setRezo(float r);

    // --- audio thread ---
    float tick(float x);
    float ticklow(float x);
    float tickhbn(float x);
    float tickBB(float x, float amount);

    /** Moves the coefficient glider one step (0.01) towards target; gives its value. */
    float Glider2(float target);
    /** Moves the gain glider one step (0.001) towards target; gives its value. */
    float Glider(float target);

    float getCoefficient() const { return m_f; }
    float getDamping() const { return m_q; }
    float getGainTarget() const { return m_gainTarget; }
    float getLastOutput() const { return m_lastOut; }

  private:
    void stage1(float u);
    void stage2(float u);
    float smoothAndGain(float s);

    float m_band1 = 0.0f, m_low1 = 0.0f, m_band2 = 0.0f, m_low2 = 0.0f;
    float m_gainGlide = 0.0f; // gain glider's current value
    float m_z = 0.0f;         // output smoother memory
    float m_coefGlide = 0.0f; // coefficient glider's current value
    float m_f = 6.2831855f / kVoicingRate * 6500.0f;
    float m_q = 1.0f;
    float m_gainTarget = 1.0f;
    float m_lastOut = 0.0f;
    int m_poles = 4;
    int m_type = 0;
    float m_h1 = 0.0f, m_h2 = 0.0f; // high-pass values of the last tick
    float m_s1 = 0.0f, m_s2 = 0.0f; // last selections (repeated by unknown types)
    float m_hbnSelection = 0.0f;    // last selection of tickhbn
    bool m_smooth = true;
    float m_sampleRate = kVoicingRate;
};

/** Empty holder offered by the library for smoothing settings; nothing uses it. */
class Smoother
{
  public:
    virtual ~Smoother() = default;

  private:
    float m_sampleRate = kVoicingRate;
    float m_a = 0.0f;
    float m_b = 0.0f;
    float m_c = 1.0f;
    float m_d = 22.0f;
    float m_e = 0.0f;
};
