/*
 * Implements the one-pole filter and the two-stage state-variable filter. Setters turn a 0..1
 * control or a value in Hz into a coefficient held to a stable range for the stored sample rate.
 * setSR does not recompute it, so a frequency setter must follow a rate change. The tick methods
 * run one sample through the memories, flushing subnormals to 0. The state-variable filter feeds a
 * tap of its first stage into the second, then through an optional smoother and a gain that glides
 * one step per sample towards the target set by setRezo.
 */
#include "Filter.h"

#include "Denormal.h"
#include "VoicingRate.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kTwoPi = 6.2831855f; // 2 pi as a float

bool usableRate(float sampleRate)
{
    return std::isfinite(sampleRate) && sampleRate > 0.0f;
}

/** Upper cut-off limit: the given one at 44.1 kHz and above, scaled with lower rates so
 * the coefficient (2 pi f / rate) never passes its 44.1 kHz value and stays stable. */
float upperLimit(float limitAt44k, float sampleRate)
{
    return sampleRate >= kVoicingRate ? limitAt44k : limitAt44k * (sampleRate / kVoicingRate);
}

float clampFreq(float hz, float lower, float upper)
{
    if (!(hz >= lower)) // also catches NaN
        return lower;
    return std::min(hz, upper);
}
} // namespace

// --- FilterOneP ---

void FilterOneP::init()
{
    *this = FilterOneP();
}

void FilterOneP::setPureFreq(float hz)
{
    // At 22050 Hz the limit is 3550 Hz, giving 2 pi x 3550 / 22050 ≈ 1.0116, the same as 7100 Hz
    // at 44.1 kHz.
    const float f = clampFreq(hz, 1.0f, upperLimit(7100.0f, m_sampleRate));
    m_coefficient = (kTwoPi / m_sampleRate) * f;
}

void FilterOneP::setFreq(float x)
{
    const float scale = (kTwoPi / m_sampleRate) * 6500.0f;
    const float g = static_cast<float>(static_cast<double>(x * x * x + 0.03f) * scale);
    // The NaN test comes first because std::clamp passes NaN through. At 44.1 kHz, x = 1 gives
    // 1.03 x 0.926 ≈ 0.954.
    m_coefficient = std::isnan(g) ? 0.02f : std::clamp(g, 0.02f, 1.0f);
}

void FilterOneP::setSR(float sampleRate)
{
    if (usableRate(sampleRate))
        m_sampleRate = sampleRate;
}

float FilterOneP::tick(float x)
{
    // d uses the memory before this sample's update, so the high-pass value and the low-pass value
    // come from the same state.
    const float d = x - m_state;
    const float l = m_coefficient * d + m_state;
    m_low = flushDenormal(l);
    m_output = m_type == 1 ? d : l;
    m_state = m_low;
    return m_output;
}

float FilterOneP::ticklow(float x)
{
    m_state = flushDenormal((x - m_state) * m_coefficient + m_state);
    return m_state;
}

float FilterOneP::tickhigh(float x)
{
    const float d = x - m_state;
    m_low = flushDenormal(m_coefficient * d + m_state);
    m_output = d;
    m_state = m_low;
    return d;
}

void FilterOneP::tickboth(float x, float* out)
{
    // Unlike tickhigh, the high-pass value is flushed as well.
    const float d = flushDenormal(x - m_state);
    m_difference = d;
    m_state = flushDenormal(m_state + d * m_coefficient);
    if (out)
    {
        out[0] = m_state;
        out[1] = d;
    }
}

// --- Filter ---

void Filter::init()
{
    *this = Filter();
}

void Filter::setSR(float sampleRate)
{
    if (usableRate(sampleRate))
        m_sampleRate = sampleRate;
}

void Filter::setFreq(float x)
{
    const float f = (kTwoPi / m_sampleRate) * 6500.0f * x * x;
    // x = 0 gives 0, held up to 0.01.
    m_f = std::isnan(f) ? 0.01f : std::clamp(f, 0.01f, 1.0f);
}

void Filter::setPureFreq(float hz)
{
    const float f = clampFreq(hz, 1.0f, upperLimit(7200.0f, m_sampleRate));
    m_f = static_cast<float>(6.28319 / m_sampleRate * f);
}

void Filter::setRezo(float r)
{
    r = std::isnan(r) ? 0.3f : std::clamp(r, 0.3f, 0.95f);
    // r = 0.5 gives q = 1 and a gain target of 0.5.
    m_q = 2.0f * (1.0f - r);
    m_gainTarget = 0.95f - 0.9f * r;
}

void Filter::stage1(float u)
{
    m_h1 = u - (m_q * m_band1 + m_low1);
    // The low memory takes the band value just updated, not the old one.
    m_band1 = flushDenormal(m_band1 + m_f * m_h1);
    m_low1 = flushDenormal(m_low1 + m_f * m_band1);
}

void Filter::stage2(float u)
{
    m_h2 = u - (m_q * m_band2 + m_low2);
    m_band2 = flushDenormal(m_band2 + m_f * m_h2);
    m_low2 = flushDenormal(m_low2 + m_f * m_band2);
}

float Filter::smoothAndGain(float s)
{
    if (m_smooth)
    {
        m_z = flushDenormal(m_z + Glider2(m_f) * (s - m_z));
        s = m_z;
    }
    m_lastOut = s;
    return s * Glider(m_gainTarget);
}

float Filter::tick(float x)
{
    stage1(x);
    // Type 3 and unknown types leave m_s1 at its last value.
    if (m_type == 0 || m_type == 1)
        m_s1 = m_low1;
    else if (m_type == 2)
        m_s1 = m_h1;
    // Two poles skip both the smoother and the gain.
    if (m_poles == 2)
        return m_s1;

    stage2(m_s1);
    if (m_type == 0)
        m_s2 = m_low2;
    else if (m_type == 1 || m_type == 2)
        m_s2 = m_h2;
    const float y = smoothAndGain(m_s2);
    // m_s2 keeps the smoothed value before the gain.
    m_s2 = m_lastOut;
    return y;
}

float Filter::ticklow(float x)
{
    stage1(x);
    stage2(m_low1);
    return smoothAndGain(m_low2);
}

float Filter::tickhbn(float x)
{
    stage1(x);
    // Types 0 and 1 leave the second stage's memories untouched.
    if (m_type == 2 || m_type == 3)
        stage2(m_low1);
    switch (m_type)
    {
    case 0:
        m_hbnSelection = m_low1;
        break;
    case 1:
        m_hbnSelection = x - m_low1;
        break;
    case 2:
        m_hbnSelection = m_band2;
        break;
    case 3:
        m_hbnSelection = x - m_band2;
        break;
    default:
        break;
    }
    if (!m_smooth)
        return m_hbnSelection;
    return smoothAndGain(m_hbnSelection);
}

float Filter::tickBB(float x, float amount)
{
    stage1(x);
    // Stage 2 does not run. With amount 0 the input passes unchanged, though stage 1 still
    // advances.
    return x + amount * m_q * m_band1;
}

/** One glider step: nothing when at the target; otherwise the value is first held to
 * lo..hi, then raised by step when below the target and lowered by step when then above
 * it, so a target closer than one step is never settled on. */
static float glide(float& current, float target, float lo, float hi, float step)
{
    if (current == target)
        return current;
    // With a target outside lo..hi, each call clamps and then steps. For example, a gain target of
    // 0.095 yields 0.102 on every call.
    current = std::clamp(current, lo, hi);
    if (target > current)
        current += step;
    if (current > target)
        current -= step;
    return current;
}

float Filter::Glider2(float target)
{
    return glide(m_coefGlide, target, 0.02f, 1.0f, 0.01f);
}

float Filter::Glider(float target)
{
    return glide(m_gainGlide, target, 0.103f, 0.67f, 0.001f);
}
