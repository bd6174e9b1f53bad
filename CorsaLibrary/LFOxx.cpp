/*
 * Turns rate settings into a phase step of 4 f / rate. On each tick it advances the chosen
 * waveform's phase, maps it to an output, flushes tiny values to 0 and applies a squared fade-in.
 * Waveforms 7 and 8 and smoother() all advance one shared slew state. setSR recomputes neither the
 * step nor the fade step, so the rate and fade time are set after it.
 */
#include "LFOxx.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
constexpr float kTiny = 1e-29f; // outputs below this magnitude are given as 0

float sineOf(float x)
{
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
} // namespace

void LFOx::init()
{
    const Random keep = m_random;
    *this = LFOx();
    m_random = keep;
}

void LFOx::setPureRate(float hz)
{
    const float f = std::max(hz, 1e-11f); // NaN also gives the floor
    // A phase travel of 4 covers one cycle: the ramps run -2..2 and the triangle goes -1..1 and
    // back. At 48 kHz, 2 Hz gives a step of 4 / 24000, about 1.67e-4.
    m_step = 4.0f / (m_sampleRate / f);
    m_walkCoefficient = (kTwoPi / m_sampleRate) * std::min(6500.0f, 2.5f * f + 10.0f);
    const float b = f / 2.0f;
    // The walk gain falls as the rate rises: it is 19 at 0 Hz and about 15.2 at 10 Hz (b = 5).
    m_walkGain = (1.2837f * b + 19.0f) / (0.001495f * b * b + 0.1275f * b + 1.0f);
}

void LFOx::setRate(float x)
{
    // The frequency is ((d x max - 1) x + 1) / d. With max 100 and d 10, x = 0 gives 0.1 Hz and x
    // = 1 gives 100 Hz. The walk smoothing and gain are left unchanged.
    m_step = 4.0f / (m_sampleRate * m_minDivisor / ((m_minDivisor * m_maxFrequency - 1.0f) * x + 1.0f));
}

void LFOx::setMaxMinFreq(long maxHz, long minDivisor)
{
    m_maxFrequency = static_cast<float>(maxHz);
    // The step is not recomputed here, so setRate has to be called again for the new range to take
    // effect.
    m_minDivisor = minDivisor <= 0 ? 1.0f : static_cast<float>(minDivisor);
}

void LFOx::setWaveform(int waveform)
{
    m_waveform = std::min(waveform, 10);
}

void LFOx::setPhaze(float x)
{
    x = std::isnan(x) ? 0.0f : std::clamp(x, 0.0f, 1.0f);
    m_phaseOffset = 2.0f * x - 1.0f;
}

void LFOx::setSR(float sampleRate)
{
    if (!std::isfinite(sampleRate) || sampleRate <= 0.0f)
        return;
    m_sampleRate = sampleRate;
    m_walkCoefficient = (kTwoPi / sampleRate) * 200.0f;
}

void LFOx::setFadeTime(float seconds)
{
    const float samples = seconds * m_sampleRate;
    // The fade is applied squared to the output. A fade time of 0.1 s at 48 kHz gives a step of
    // 1/4800.
    m_fadeStep = (std::isfinite(samples) && samples > 1.0f) ? 1.0f / samples : 1.0f;
}

void LFOx::sync(float t)
{
    // d is the phase travelled in t samples. Each case adds the offset scaled to that waveform's
    // phase range: -1..1 for the triangles, 0..2 for the squares and -2..2 for the ramps.
    const float d = t * m_step;
    switch (m_waveform)
    {
    case 0:
    case 4:
        m_phase = d + m_phaseOffset;
        m_rising = true;
        break;
    case 2:
    case 10:
        m_phase = d + m_phaseOffset + 1.0f;
        m_rising = true;
        break;
    case 1:
        m_phase = d + 2.0f * m_phaseOffset;
        break;
    case 3:
        m_phase = d - 2.0f * m_phaseOffset;
        break;
    case 6:
    case 8:
    case 9:
        m_phase = d + 2.0f * m_phaseOffset;
        m_held = randomValue();
        break;
    default: // 5, 7 and frozen waveforms keep their state
        break;
    }
}

float LFOx::randomValue()
{
    return static_cast<float>(m_random.bipolar());
}

float LFOx::slew(float v)
{
    // The output moves by 0.01 x |gap| x gap per sample, so larger gaps close faster: a gap of 0.5
    // closes by 0.0025, a gap of 1 by 0.01.
    const float k = std::max(0.01f * std::fabs(v - m_smoothed), kTiny);
    float y = k * v + (1.0f - k) * m_smoothed;
    if (std::fabs(y) < kTiny)
        y = 0.0f;
    m_smoothed = y;
    return y;
}

float LFOx::smoother()
{
    m_output = slew(m_output);
    return m_output;
}

void LFOx::bounce()
{
    // The step that would cross a turning point is taken back, so the turn repeats
    // the previous phase and the phase never settles on +-1.
    if (m_rising)
    {
        m_phase += m_step;
        if (m_phase >= 1.0f)
        {
            m_phase -= m_step;
            m_rising = false;
        }
    }
    else
    {
        m_phase -= m_step;
        if (m_phase <= -1.0f)
        {
            m_phase += m_step;
            m_rising = true;
        }
    }
}

void LFOx::advanceSquare()
{
    m_phase += m_step / 2.0f;
    if (m_phase > 2.0f)
    {
        m_phase = 0.0f;
        // For the single tick at the wrap, the base is 0.8 times the previous output instead of
        // +-0.8.
        m_squareBase = 0.8f * m_output;
    }
    else
    {
        m_squareBase = m_phase <= 1.0f ? 0.8f : -0.8f;
    }
}

float LFOx::tick()
{
    if (m_waveform < 0)
        return m_output;

    float out = 0.0f;
    switch (m_waveform)
    {
    case 0:
        bounce();
        out = m_phase;
        break;
    case 1:
        m_phase += m_step;
        if (m_phase >= 2.0f)
            m_phase = -2.0f;
        out = m_phase / 2.0f;
        break;
    case 2:
        advanceSquare();
        out = static_cast<float>(static_cast<double>(m_squareBase) +
                                 static_cast<double>(0.2f) * std::sin(static_cast<double>(kPi * m_phase)));
        break;
    case 3:
        m_phase -= m_step;
        if (m_phase <= -2.0f)
            m_phase = 2.0f;
        out = m_phase / 2.0f;
        break;
    case 4:
        bounce();
        // 1.6 radians lies just past pi/2, so the peak (sin 1.6, about 0.9996) comes at phase
        // 0.98, just before the turn.
        out = sineOf(1.6f * m_phase);
        break;
    case 5:
        m_walk += (randomValue() - m_walk) * m_walkCoefficient;
        out = m_walk * m_walkGain;
        break;
    case 6:
        // Stepping by twice the step over the same -2..2 range draws a new value twice per cycle,
        // where waveforms 8 and 9 draw once.
        m_phase += 2.0f * m_step;
        if (m_phase >= 2.0f)
        {
            m_phase = -2.0f;
            m_held = randomValue();
        }
        out = m_held;
        break;
    case 7:
        m_walk += (randomValue() - m_walk) * m_walkCoefficient;
        out = slew(m_walk * m_walkGain);
        break;
    case 8:
    case 9:
        m_phase += m_step;
        if (m_phase >= 2.0f)
        {
            m_phase = -2.0f;
            m_held = randomValue();
        }
        if (m_waveform == 8)
        {
            out = slew(m_held);
        }
        else
        {
            // The argument runs from pi/2 to 3pi/2 as the phase goes from -2 to 2. The wobble
            // therefore falls from 0.2 to -0.2 across each held step, mirrored for negative held
            // values.
            const float w = 0.2f * sineOf(kPi + kPi * m_phase / 4.0f);
            out = m_held > 0.0f ? 0.8f * m_held + w : 0.8f * m_held - w;
        }
        break;
    default: // 10
        advanceSquare();
        out = static_cast<float>(static_cast<double>(m_squareBase) +
                                 static_cast<double>(0.2f) *
                                     std::sin(static_cast<double>(kPi * m_phase + kPi)));
        break;
    }

    if (std::fabs(out) < kTiny)
        out = 0.0f;
    if (m_fade < 1.0f)
    {
        out *= m_fade * m_fade;
        m_fade += m_fadeStep;
    }
    m_output = out;
    return out;
}
