/*
 * A sample-by-sample ADSR envelope. The setters clamp their input and call updateCoefficients,
 * which turns the times into per-tick steps at m_coefficientRate. keyOn copies the rate from setSR
 * into m_coefficientRate, so a new sample rate takes effect only at the next key-on. tick runs the
 * state machine and scales the level by the velocity gain from computeGain. keyOff and setSusPedal
 * share the gate and pedal flags, so release starts only once the key is up and the pedal is off.
 */
#include "fastADSR.h"

#include <algorithm>
#include <cmath>

namespace
{
// A segment multiplies by exp(-ln 11 / samples) each tick, so after `samples` ticks 1/11 of the
// distance remains; e.g. 480 samples gives a factor of about 0.99502.
constexpr double kLn11 = 2.397895336151123; // ln 11: each segment covers 10/11 in its time
constexpr float kTiny = 1e-29f;

float clampUnit(float x)
{
    return std::isnan(x) ? 0.0f : std::clamp(x, -1.0f, 1.0f);
}

/** Per-tick factor of an exponential segment of `samples` length; an empty segment
 * jumps at once. */
float segmentFactor(double samples)
{
    return samples > 0.0 ? static_cast<float>(std::exp(-kLn11 / samples)) : 0.0f;
}
} // namespace

fastADSR::fastADSR()
{
    m_smoothingFilter.setPureFreq(500.0f);
}

void fastADSR::Reset()
{
    m_state = kIdle;
    m_level = 0.0f;
    m_output = 0.0f;
    m_lastLevel = 0.0f;
    m_crossfade = 0.0f;
    m_loopIndex = 0;
    m_pedal = false;
    m_gate = false;
    m_sampleRate = kVoicingRate;
    m_coefficientRate = kVoicingRate;
}

void fastADSR::updateCoefficients()
{
    const double R = m_coefficientRate;
    const double attackSamples = static_cast<double>(m_attackTime) * R;
    // An attack shorter than one tick reaches the top on the first tick.
    m_attackIncrement = attackSamples > 1.0 ? static_cast<float>(1.0 / attackSamples) : 1.0f;
    m_appliedSustain = m_sustain;
    m_decayFactor = segmentFactor(static_cast<double>(m_decayTime) * R);
    // Decay aims 0.0001 below sustain so the level really crosses the tick's sustain + 0.001
    // threshold instead of nearing it forever; release aims at -0.0001 to pass 0.0001 the same
    // way.
    m_decayOffset = (1.0f - m_decayFactor) * (m_appliedSustain - 0.0001f);
    m_releaseFactor = segmentFactor(static_cast<double>(m_releaseTime) * R);
    m_releaseOffset = (1.0f - m_releaseFactor) * -0.0001f;
}

void fastADSR::setAttackTime(float seconds)
{
    m_attackTime = seconds > 0.0f ? seconds : 0.0f;
    updateCoefficients();
}

void fastADSR::setDecayTime(float seconds)
{
    m_decayTime = seconds > 0.0f ? seconds : 0.0f;
    updateCoefficients();
}

void fastADSR::setReleaseTime(float seconds)
{
    m_releaseTime = seconds > 0.0f ? seconds : 0.0f;
    updateCoefficients();
}

void fastADSR::setSustainLevel(float level)
{
    m_sustain = (level < 0.001f || std::isnan(level)) ? 0.0f : level;
    updateCoefficients();
}

void fastADSR::setVelocity(float sensitivity)
{
    m_sensitivity = 0.998f * sensitivity + 0.001f;
}

void fastADSR::computeGain(int velocity)
{
    const float v = static_cast<float>(velocity) / 127.0f;
    // With sensitivity s and v = velocity/127 the gain is 1 - s + v²s; e.g. s = 0.999, velocity
    // 64: v² ≈ 0.254, gain ≈ 0.255.
    float gain = 1.0f - m_sensitivity + v * v * m_sensitivity;
    if (gain < 0.001f)
        gain = 0.0f;
    else if (gain > 1.0f)
        gain = 1.0f;
    m_gain = gain;
}

void fastADSR::updateVelocity(int velocity)
{
    computeGain(velocity);
}

void fastADSR::setLoopedEnv(bool looped, int count)
{
    m_looped = looped;
    m_loopCount = count;
    m_loopIndex = 0;
}

void fastADSR::setSR(float sampleRate)
{
    if (std::isfinite(sampleRate) && sampleRate > 0.0f)
        m_sampleRate = sampleRate;
}

void fastADSR::setFirstAttack(long hz)
{
    m_smoothingHz = hz;
    m_smoothingFilter.setPureFreq(static_cast<float>(hz));
}

void fastADSR::setVelocitySmoth(bool on, long hz)
{
    m_velocitySmooth = on;
    setFirstAttack(hz);
}

void fastADSR::setPercussionMode(float value)
{
    m_percussionMode = clampUnit(value);
}

void fastADSR::setDecayLevel(float value)
{
    m_decayLevel = clampUnit(value);
}

void fastADSR::setVolumeKeyTracking(float value)
{
    m_volumeKeyTracking = clampUnit(value);
}

void fastADSR::setSpeedKeyTracking(float value)
{
    m_speedKeyTracking = clampUnit(value);
}

void fastADSR::setLowTrack(int key)
{
    m_lowTrack = std::clamp(key, 0, 127);
}

void fastADSR::setHighTrack(int key)
{
    m_highTrack = std::clamp(key, 0, 127);
}

void fastADSR::keyOn(int velocity, int key)
{
    // A mono retrigger during release fades into a new attack instead of jumping; in every other
    // case the attack climbs from the current level, which is not reset.
    if (m_mono && m_state == kRelease)
    {
        m_state = kMonoCrossfade;
        m_crossfade = 0.0f;
    }
    else
    {
        m_state = kAttack;
    }
    m_coefficientRate = m_sampleRate;
    computeGain(velocity);
    m_key = key;
    updateCoefficients();
    m_loopIndex = 0;
    m_gate = true;
}

void fastADSR::keyOff()
{
    // With the pedal down the note holds and only a near-silent level goes idle; the gate is
    // cleared either way so a later pedal release starts the release.
    if (!m_pedal && m_gate)
        m_state = m_level > 0.0f ? kRelease : kIdle;
    else if (m_level < 0.001f)
        m_state = kIdle;
    m_gate = false;
}

void fastADSR::setSusPedal(bool down)
{
    m_pedal = down;
    if (!m_gate && !down)
        m_state = m_level > 0.0f ? kRelease : kIdle;
}

float fastADSR::tick()
{
    switch (m_state)
    {
    case kAttack:
        m_level += m_attackIncrement;
        if (m_level >= 1.0f)
        {
            m_level = 1.0f;
            m_state = kDecay;
        }
        break;
    case kDecay:
        m_level = m_level * m_decayFactor + m_decayOffset;
        // Loop count 3 restarts the attack every time; count n restarts it n times (n = 2:
        // loopIndex 0 and 1 restart, 2 sustains). A restarted attack climbs from the snapped
        // sustain level.
        if (m_level <= m_appliedSustain + 0.001f)
        {
            if (m_looped && m_loopCount == 3)
                m_state = kAttack;
            else if (m_looped)
                m_state = m_loopIndex++ < m_loopCount ? kAttack : kSustain;
            else
                m_state = kSustain;
            m_level = m_appliedSustain;
            if (!m_looped && m_level <= 0.0001f)
            {
                m_level = 0.0f;
                m_state = kIdle;
            }
        }
        break;
    case kRelease:
        m_level = m_level * m_releaseFactor + m_releaseOffset;
        if (m_level <= 0.0001f)
        {
            m_level = 0.0f;
            m_state = kIdle;
        }
        break;
    case kMonoCrossfade:
    {
        m_level += m_attackIncrement;
        const float x = m_crossfade;
        // e is the tick count for the attack to cover 98% of the way from the last level to 1;
        // last level 0.5 and increment 0.02 give e = 24.5, so the fade lasts about 25 ticks and
        // blends toward 0.99 times the gain.
        const double e = std::max(static_cast<double>(1.0f - m_lastLevel) * 0.98 / m_attackIncrement, 0.0001);
        const float value =
            static_cast<float>(x * (m_attackIncrement * e + m_lastLevel) * m_gain + (1.0f - x) * m_output);
        m_crossfade += static_cast<float>(1.0 / e);
        if (m_crossfade > 1.0f)
            m_state = kAttack;
        // Returning here keeps m_output and m_lastLevel at their key-on values for the whole fade.
        return std::max(value, 0.0001f);
    }
    default: // sustain, idle and unknown states hold the level
        break;
    }
    // Flushes near-zero levels so later multiplies never work on subnormal floats.
    if (m_level < kTiny)
        m_level = 0.0f;
    m_lastLevel = m_level;
    m_output = m_level * m_gain;
    return m_output;
}

float fastADSR::fastroot(float x, int /*n*/)
{
    return x;
}
