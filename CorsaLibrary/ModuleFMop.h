#pragma once

#include "VoicingRate.h"

#include <cfloat>
#include <cmath>

/**
 * One sine operator of the reed voice: a phase accumulator in cycles, a phase-modulation
 * input in radians and a polynomial sine. Audio thread, except the setters of the rate,
 * which the owner calls between samples.
 */
class ModuleFMop
{
  public:
    ModuleFMop() = default;
    virtual ~ModuleFMop() = default;

    /** Rate in Hz; a rate that is not finite and above 0 keeps the previous one. */
    void setSampleRate(float sr);
    /** Base frequency in Hz. */
    void setHz(float x) { m_hz = x; }
    /** Phase-modulation input in radians, used at the next tick. */
    void setFM(float x) { m_fm = x; }
    /** Frequency multiple. */
    void setRatio(float x) { m_ratio = x; }
    /** Pitch factor. */
    void setPitch(float x) { m_pitch = x; }
    /** Phase in cycles; the next tick wraps it into [-0.5, 0.5). */
    void setPhase(float x)
    {
        m_phase = x;
        m_lastPhase = x;
    }

    /** x truncated toward zero; NaN gives 0, values beyond the int range the nearest end. */
    static int conversion(float x);

    /**
     * Phase wrap into [-0.5, 0.5): x minus the nearest integer, halves rounding up (x minus
     * floor(x + 0.5)), so strong negative modulation stays in the polynomial's range too. A
     * value that is not finite or beyond 2^30 cycles gives 0, which restarts a poisoned
     * operator cleanly.
     */
    static float wrap(float x)
    {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
        // Round to nearest by the 1.5 x 2^52 trick (exact in double for every float in range,
        // no integer conversions on the audio path), then move the tie +0.5 down to -0.5.
        const double d = static_cast<double>(x);
        if (!(std::fabs(d) < 1073741824.0))
            return 0.0f;
        const double magic = 6755399441055744.0;
        const double r = d - ((d + magic) - magic);
        return static_cast<float>(r >= 0.5 ? r - 1.0 : r);
#else
        return wrapReference(x); // extended-precision arithmetic would defeat the trick
#endif
    }

    /** The same wrap by floor; the plain form that wrap is checked against. */
    static float wrapReference(float x)
    {
        const double shifted = static_cast<double>(x) + 0.5;
        if (!(shifted > -1073741824.0 && shifted < 1073741824.0))
            return 0.0f;
        long whole = static_cast<long>(shifted);
        if (static_cast<double>(whole) > shifted)
            --whole; // floor for negative values
        return static_cast<float>(static_cast<double>(x) - static_cast<double>(whole)); // exact
    }

    /** sin(2 pi q) for q in [-0.5, 0.5] by a polynomial: 0 at 0 and +-0.5, +-1 at +-0.25. */
    static float sine(float q)
    {
        const float m = q < 0.0f ? -q : q;
        return (m - 0.732963f) * ((m - 0.5f) * ((m + 0.232963f) * (q * 68.5949f)));
    }

    /** Phase and modulation back to 0 and a new rate (see setSampleRate). */
    void reset(float sr);

    /** Advances the phase by one sample and gives the modulated sine. Audio thread. */
    float tick()
    {
        const float increment = m_pitch * m_ratio * m_hz * m_invSampleRate;
        m_lastPhase = m_phase;
        const float p = wrap(m_phase + increment);
        m_phase = p;
        const float q = wrap(m_fm * 0.15915507f + p);
        m_lastOutPhase = q;
        m_lastMagnitude = q < 0.0f ? -q : q;
        return sine(q);
    }

    float getPhase() const
    {
        return m_phase;
    }
    float getLastPhase() const
    {
        return m_lastPhase;
    }
    float getLastOutPhase() const
    {
        return m_lastOutPhase;
    }
    float getLastMagnitude() const
    {
        return m_lastMagnitude;
    }
    float getHz() const
    {
        return m_hz;
    }
    float getFM() const
    {
        return m_fm;
    }
    float getRatio() const
    {
        return m_ratio;
    }
    float getPitch() const
    {
        return m_pitch;
    }
    float getSampleRate() const
    {
        return m_sampleRate;
    }

  private:
    friend class TavoQuad; // runs four voices' operators side by side

    float m_phase = 0.0f;         // cycles, [-0.5, 0.5) after a tick
    float m_hz = 220.0f;          // base frequency, Hz
    float m_fm = 1.0f;            // modulation input, radians
    float m_lastPhase = 0.0f;     // phase before the last advance, cycles
    float m_lastMagnitude = 0.0f; // |lastOutPhase|
    float m_lastOutPhase = 0.0f;  // last wrapped phase plus modulation, cycles
    float m_sampleRate = kVoicingRate;
    float m_invSampleRate = 1.0f / kVoicingRate;
    float m_ratio = 1.0f; // frequency multiple
    float m_pitch = 1.0f; // pitch factor
};
