#pragma once
#include "Denormal.h"

/**
 * Damped feedback comb of the reverb: the line's output feeds back through a one-pole
 * low-pass (the damping). The line is storage owned by the reverb; only its first
 * `size` samples are used. Audio thread for process; no allocation.
 */
class comb
{
public:
    void setfeedback(float value) { m_feedback = value; }
    float getfeedback() const { return m_feedback; }
    /** Damping 0..1 (the low-pass share kept from the previous state). */
    void setdamp(float value)
    {
        m_damping = value;
        m_dampingComplement = 1.0f - value;
    }
    float getdamp() const { return m_damping; }
    /** Line storage and the length in use (samples, at least 1). */
    void setbuffer(float* buffer, int size)
    {
        m_buffer = buffer;
        m_size = size;
        m_position = 0;
    }
    int getsize() const { return m_size; }
    /** Zeroes the line in use. */
    void mute()
    {
        for (int i = 0; i < m_size; ++i)
            m_buffer[i] = 0.0f;
    }

    /** Writes input into the line and gives the sample written `size` calls ago. */
    float process(float input)
    {
        const float y = flushDenormal(m_buffer[m_position]);
        m_filterState = flushDenormal(m_filterState * m_damping + y * m_dampingComplement);
        m_buffer[m_position] = input + m_filterState * m_feedback;
        if (++m_position >= m_size)
            m_position = 0;
        return y;
    }

private:
    float m_feedback = 0.0f;
    float m_filterState = 0.0f;      // damping low-pass memory
    float m_damping = 0.0f;
    float m_dampingComplement = 1.0f;
    float* m_buffer = nullptr;
    int m_size = 0;                  // samples in use
    int m_position = 0;
};
