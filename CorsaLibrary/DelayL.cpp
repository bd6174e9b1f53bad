#include "DelayL.h"

#include <algorithm>

DelayL::DelayL(float d, long longest)
{
    newDelay(longest);
    setDelay(d);
}

void DelayL::setDelay(float d)
{
    m_glideLeft = 0;
    placeRead(d);
}

void DelayL::glideDelay(float d, int samples)
{
    if (samples <= 1 || !(d <= static_cast<float>(m_maxDelay)) || d < 0.0f)
    {
        setDelay(d);
        return;
    }
    m_glideTarget = d;
    m_glideStep = (d - m_delay) / static_cast<float>(samples);
    m_glideLeft = samples;
}

void DelayL::stepGlide()
{
    placeRead(--m_glideLeft == 0 ? m_glideTarget : m_delay + m_glideStep);
}

void DelayL::placeRead(float d)
{
    float position;
    if (!(d <= static_cast<float>(m_maxDelay))) // beyond the line, infinite or NaN
    {
        position = static_cast<float>(m_writeIndex + 1);
        m_delay = static_cast<float>(m_maxDelay);
    }
    else if (d < 0.0f)
    {
        position = static_cast<float>(m_writeIndex);
        m_delay = 0.5f;
    }
    else
    {
        position = static_cast<float>(m_writeIndex) - d;
        m_delay = d;
    }
    while (position < 0.0f)
        position += static_cast<float>(m_lineLength);

    m_readIndex = static_cast<long>(position);
    m_fraction = position - static_cast<float>(m_readIndex);
    m_fractionComplement = 1.0f - m_fraction;
    // The float sum above can round up to the line's length itself (a tiny delay at index 0),
    // and the longest delay reads one past the write index: both wrap to the line's start.
    while (m_readIndex >= m_lineLength)
        m_readIndex -= m_lineLength;
}

float DelayL::feedbackBlock(const float* input, long stride, float* output, int frames, float feedback,
                            float last)
{
    // While the delay glides, the read position moves before each sample: tickmod one by one.
    int n = 0;
    for (; n < frames && m_glideLeft > 0; ++n)
    {
        last = tickmod(input[n * stride] + last * feedback);
        output[n] = last;
    }
    input += n * stride;
    output += n;
    frames -= n;

    // tickmod with the positions in locals: stores into the line cannot change them.
    float* line = m_line.data();
    const long length = m_lineLength;
    const float fraction = m_fraction, complement = m_fractionComplement;
    long write = m_writeIndex, read = m_readIndex;
    for (int n = 0; n < frames; ++n)
    {
        line[write] = input[n * stride] + last * feedback;
        if (++write == length)
            write = 0;
        long next = read + 1;
        if (next == length)
            next = 0;
        last = line[read] * complement + line[next] * fraction;
        read = next;
        output[n] = last;
    }
    m_writeIndex = write;
    m_readIndex = read;
    return last;
}

void DelayL::clear()
{
    std::fill(m_line.begin(), m_line.end(), 0.0f);
}

void DelayL::newDelay(long longest)
{
    m_maxDelay = std::max(0L, longest);
    m_lineLength = m_maxDelay + 1;
    m_line.assign(static_cast<size_t>(m_lineLength), 0.0f);
    m_writeIndex = 0;
    m_readIndex = 0;
    setDelay(m_delay);
}
