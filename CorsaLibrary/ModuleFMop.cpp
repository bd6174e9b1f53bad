/*
 * Out-of-line operator members: a rate setter that keeps the rate's reciprocal for tick, a
 * saturating truncation to int, and a reset that zeroes the phase state.
 */
#include "ModuleFMop.h"

#include <cmath>
#include <climits>

void ModuleFMop::setSampleRate(float sr)
{
    if (!(std::isfinite(sr) && sr > 0.0f))
        return;
    m_sampleRate = sr;
    m_invSampleRate = 1.0f / sr;
}

int ModuleFMop::conversion(float x)
{
    if (std::isnan(x))
        return 0;
    // 2^31 is the smallest float above INT_MAX, and casting it or anything beyond is undefined, so
    // both ends saturate instead.
    if (x >= 2147483648.0f)
        return INT_MAX;
    if (x <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(x);
}

void ModuleFMop::reset(float sr)
{
    m_phase = 0.0f;
    m_fm = 0.0f;
    m_lastPhase = 0.0f;
    m_lastMagnitude = 0.0f;
    m_lastOutPhase = 0.0f;
    setSampleRate(sr);
}
