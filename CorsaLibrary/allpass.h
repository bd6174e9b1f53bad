#pragma once
#include "Denormal.h"

/**
 * Schroeder all-pass of the reverb's diffusion chain. The line is storage owned by the
 * reverb; only its first `size` samples are used. Audio thread for process.
 */
class allpass
{
public:
    void setfeedback(float value) { m_feedback = value; }
    float getfeedback() const { return m_feedback; }
    /** Line storage and the length in use (samples, at least 1). */
    void setbuffer(float* buffer, int size)
    {
        m_buffer = buffer;
        m_size = size;
        m_position = 0;
    }
    int getsize() const { return m_size; }
    void mute()
    {
        for (int i = 0; i < m_size; ++i)
            m_buffer[i] = 0.0f;
    }

    float process(float input)
    {
        const float b = flushDenormal(m_buffer[m_position]);
        m_buffer[m_position] = input + b * m_feedback;
        if (++m_position >= m_size)
            m_position = 0;
        return b - input;
    }

private:
    float m_feedback = 0.0f;
    float* m_buffer = nullptr;
    int m_size = 0;
    int m_position = 0;
};
