/*
 * Runs a per-sample envelope whose state moves through attack, decay, sustain, release and idle
 * inside tick. A fade state is put in front of the attack when a sounding note is started again.
 * Setters and keyOn store control values and call updateValues, which turns times, velocity gain
 * and key tracking into per-sample steps that tick adds or subtracts. tickMany and tickUntilIdle
 * loop over tick and stop calling it once the level can no longer change. When smoothing is on,
 * the one-pole smoother filters tick's output and decides when release ends in idle.
 */
#include "ADSR.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

ADSR::ADSR()
{
    m_smoother.setPureFreq(10000.0f); // the filter holds it at its upper limit
}

void ADSR::setAttackTime(float x)
{
    // Quadratic control curve: x = 0.5 gives 2.5 s and x = 1 gives 10 s.
    m_attackTime = 10.0f * x * x;
    updateValues();
}

void ADSR::setDecayTime(float x)
{
    m_decayTime = 10.0f * x * x;
    updateValues();
}

void ADSR::setSustainLevel(float x)
{
    // Tiny values snap to 0 so that decay ends in silence. When looped they are kept, so only an
    // exact 0 makes tick loop back into attack.
    m_sustainLevel = (x < 0.001f && !m_looped) ? 0.0f : x;
    updateValues();
}

void ADSR::setReleaseTime(float x)
{
    m_releaseTime = 14.0f * x * x;
    updateValues();
}

void ADSR::setVelocity(float x)
{
    m_velocitySensitivity = 0.998f * x + 0.001f;
}

void ADSR::keyOn(int velocity, int note)
{
    // The rate from setSR is taken over only here, so steps made before this key-on still use the
    // old rate.
    m_rate = m_rateSetting;
    m_state = kAttack;
    m_releasePending = false;
    // A sounding envelope with a slow attack would jump to its new start: fade out first.
    if (!m_monoMode && m_level > 0.0f && m_attackStep < 0.1f)
        m_state = kFade;
    const float s = m_velocitySensitivity;
    const float v = static_cast<float>(velocity) / 127.0f;
    // Example: s = 0.999 and velocity 64 give v ≈ 0.504 and a gain of about 0.255. Velocity 127
    // always gives 1.
    m_velocityGain = 1.0f - s + v * v * s;
    m_note = note;
    updateValues();
}

void ADSR::keyOff()
{
    // A key-off in attack or decay is deferred; decay's end then goes to release instead of
    // sustain.
    if (m_percussion)
    {
        if (m_state == kSustain)
            m_state = kRelease;
        else
            m_releasePending = true;
        return;
    }
    if (m_level > 0.0f)
        m_state = kRelease;
    else
    {
        m_state = kIdle;
        m_level = 0.0f;
    }
    m_releasePending = false;
}

void ADSR::Reset()
{
    m_level = 0.0f;
    m_state = kIdle;
}

float ADSR::trackingFactor(float amount) const
{
    // Example: keys 36..96 give a span of 60. Note 66 with amount 0.5 gives a distance of 30, f =
    // 0.75, and a factor of 0.5625. A negative amount measures from the high end instead.
    const int span = std::abs(m_highTrack - m_lowTrack);
    if (span == 0) // one key, nothing to track across
        return 1.0f;
    // Distance from the low end towards the high end; keys outside the range take its end value.
    int distance = m_highTrack >= m_lowTrack ? m_note - m_lowTrack : m_lowTrack - m_note;
    distance = std::clamp(distance, 0, span);
    if (amount < 0.0f)
        distance = span - distance;
    const float f = 1.0f - static_cast<float>(distance) * std::fabs(amount) / static_cast<float>(span);
    return f * f;
}

float ADSR::stepFor(float seconds) const
{
    // A zero, negative or NaN length gives a step of 1, so the segment ends within one sample.
    if (!(seconds > 0.0f))
        return 1.0f;
    // Example: peak 1 over 2.5 s at 44100 samples per second gives 1/110250 per sample.
    return static_cast<float>(static_cast<double>(m_peak) / (static_cast<double>(seconds) * m_rate));
}

void ADSR::updateValues()
{
    m_peak = m_velocityGain;
    m_effectiveAttack = m_attackTime;
    m_effectiveDecay = m_decayTime;
    m_effectiveRelease = m_releaseTime;
    if (m_volumeKeyTracking != 0.0f)
        m_peak *= trackingFactor(m_volumeKeyTracking);
    if (m_speedKeyTracking != 0.0f)
    {
        const float f = trackingFactor(m_speedKeyTracking);
        m_effectiveAttack *= f;
        m_effectiveDecay *= f;
        m_effectiveRelease *= f;
    }
    m_attackStep = stepFor(m_effectiveAttack);
    m_decayStep = stepFor(m_effectiveDecay);
    m_releaseStep = stepFor(m_effectiveRelease);
    // Sustain is scaled by the tracked peak, so decay ends at the same fraction of any peak.
    m_sustainValue = m_sustainLevel * m_peak;
}

float ADSR::tick()
{
    switch (m_state)
    {
    case kAttack:
    {
        m_level += m_attackStep;
        const float target = m_peak * m_decayLevel;
        if (m_level >= target)
        {
            m_level = target;
            m_state = kDecay;
        }
        break;
    }
    case kDecay:
        // The smoother keeps its first frequency until the first decay sample, and then takes
        // m_smoothFrequency.
        if (m_smootherPending)
        {
            m_smoother.setPureFreq(static_cast<float>(m_smoothFrequency));
            m_smootherPending = false;
        }
        m_level -= m_decayStep;
        if (m_level <= m_sustainValue)
        {
            m_level = m_sustainValue;
            if (m_looped && m_sustainLevel == 0.0f)
                m_state = kAttack;
            else
                m_state = m_releasePending ? kRelease : kSustain;
        }
        break;
    case kRelease:
        m_level -= m_releaseStep;
        if (m_level <= 0.001f)
        {
            m_level = 0.0f;
            // With smoothing on, release leaves for idle only when the filtered output falls to
            // 0.001, as checked below.
            if (!m_velocitySmooth)
                m_state = kIdle;
        }
        break;
    case kFade:
        m_level -= m_fadeStep;
        if (m_level <= 0.001f)
        {
            m_level = 0.0f;
            m_state = kAttack;
        }
        break;
    default: // sustain, idle
        break;
    }
    if (!m_velocitySmooth)
        return m_level;
    const float smoothed = m_smoother.ticklow(m_level);
    if (m_state == kRelease && smoothed <= 0.001f)
    {
        m_level = 0.0f;
        m_state = kIdle;
    }
    return smoothed;
}

void ADSR::tickMany(float* out, int frames)
{
    for (int n = 0; n < frames; ++n)
    {
        // Without smoothing, sustain and idle leave the level unchanged, so the rest of the buffer
        // takes it directly.
        if (!m_velocitySmooth && (m_state == kSustain || m_state == kIdle))
        {
            std::fill(out + n, out + frames, m_level); // tick changes nothing there
            return;
        }
        out[n] = tick();
    }
}

int ADSR::tickUntilIdle(float* out, int frames)
{
    int n = 0;
    for (; n < frames && m_state != kIdle; ++n)
    {
        if (!m_velocitySmooth && m_state == kSustain)
        {
            std::fill(out + n, out + frames, m_level); // tick changes nothing there
            return frames;
        }
        out[n] = tick();
    }
    return n;
}

void ADSR::setVelocitySmoth(bool on, long frequency)
{
    m_velocitySmooth = on;
    m_smoothFrequency = frequency;
}

void ADSR::setFirstAttack(long frequency)
{
    m_smoother.setPureFreq(static_cast<float>(frequency));
    m_smootherPending = true;
}

namespace
{
float trackingAmount(float amount)
{
    return std::isnan(amount) ? 0.0f : std::clamp(amount, -1.0f, 1.0f);
}
} // namespace

void ADSR::setVolumeKeyTracking(float amount)
{
    m_volumeKeyTracking = trackingAmount(amount);
}

void ADSR::setSpeedKeyTracking(float amount)
{
    m_speedKeyTracking = trackingAmount(amount);
}

void ADSR::setLowTrack(int key)
{
    m_lowTrack = std::clamp(key, 0, 127);
}

void ADSR::setHighTrack(int key)
{
    m_highTrack = std::clamp(key, 0, 127);
}

void ADSR::setSR(float rate)
{
    if (std::isfinite(rate) && rate > 0.0f)
    {
        m_rateSetting = rate;
        // The step follows the rate ratio; at twice the voicing rate it is 0.005, so the fade
        // takes the same time.
        m_fadeStep = 0.01f * (kVoicingRate / rate); // exactly 0.01 at the voicing rate
    }
}

float ADSR::fastroot(float x, int)
{
    return x;
}
