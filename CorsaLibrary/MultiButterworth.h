#pragma once

#include "VoicingRate.h"

/**
 * Coefficients and memory of one second-order (biquad) section, with set-ups for a
 * Butterworth low-pass, a Butterworth high-pass and a band-pass. Coefficients are
 * double, memories float; a0 is 1 and not stored.
 *
 * The class has no rate setter: the owner re-initialises it at a rate change
 * (reinitialise, or by writing the public fields) and calls a coefficient setter again.
 * Frequencies are held between 1 Hz and just below the Nyquist frequency of the stored
 * rate, so the section never becomes unstable at low rates.
 */
class MultiButterworth
{
  public:
    MultiButterworth() = default;
    ~MultiButterworth() {}

    /** Butterworth low-pass, cut-off in Hz. Not on the audio thread's hot path (tan). */
    void lowpassSetCoef(float hz);
    /**
     * Low-pass that sounds at this rate as the Butterworth low-pass (cut-off hz) sounds at
     * designRate: up to matchedUpToHz its magnitude follows that section's digital response,
     * bilinear warping near designRate's Nyquist frequency included (within a few hundredths
     * of a dB), by a second-order section fitted by least squares. At designRate and below, and
     * should the fit not give a stable section, the plain Butterworth low-pass. Not on the
     * audio thread's hot path (64 tangents).
     */
    void lowpassSetCoefAsAt(float hz, double designRate, double matchedUpToHz = 16000.0);
    /** Butterworth high-pass, cut-off in Hz. */
    void highpassSetCoef(float hz);
    /** Band-pass around centreHz with the given bandwidth in Hz. */
    void bandpassSetCoef(float centreHz, float bandwidthHz);

    /** Magnitude of the current section's response at hz for the given rate. */
    float getCf_Mag(double hz, double rate) const;

    /** Clears coefficients and memory and stores a new rate (samples per second). */
    void reinitialise(float sampleRate);

    /** One sample of the direct form I: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2, in
     * double on the float memories, stored as float. No flushing. Audio thread. */
    float tick(float x)
    {
        const double y = m_b0 * x + m_b1 * m_x1 + m_b2 * m_x2 - m_a1 * m_y1 - m_a2 * m_y2;
        m_x2 = m_x1;
        m_x1 = x;
        m_y2 = m_y1;
        m_y1 = static_cast<float>(y);
        return m_y1;
    }

    // Coefficients (a0 = 1), memories and rate; public so the owner can re-initialise.
    double m_b0 = 0.0, m_b1 = 0.0, m_b2 = 0.0, m_a1 = 0.0, m_a2 = 0.0;
    float m_x1 = 0.0f, m_x2 = 0.0f, m_y1 = 0.0f, m_y2 = 0.0f;
    float m_sampleRate = kVoicingRate;
};

/** Magnitude of (b0 + b1 z^-1 + .. + b5 z^-5) / (a0 + a1 z^-1 + .. + a5 z^-5) at
 * w = 2 pi hz / rate. */
double cf_mag(double hz, double rate, double b0, double b1, double b2, double b3, double b4, double b5,
              double a0, double a1, double a2, double a3, double a4, double a5);

/** Phase in radians of the same response, atan2(Im H, Re H) at z = e^(jw), in -pi..pi. */
double cf_phi(double hz, double rate, double b0, double b1, double b2, double b3, double b4, double b5,
              double a0, double a1, double a2, double a3, double a4, double a5);

/** 20 log10(x) in dB; -1000 for x below 9e-51. */
double cf_lin2db(double x);
