#pragma once

#include <vector>

/**
 * Delay line with linear interpolation between two samples. The line is allocated at
 * construction (and by newDelay); tickmod touches no memory outside it whatever the delay.
 */
class DelayL
{
  public:
    /** Delay in samples; maxDelay is the longest delay (negative counts as 0). Not the audio thread. */
    DelayL(float delay, long maxDelay);
    DelayL(const DelayL&) = default;
    DelayL& operator=(const DelayL&) = default;

    /**
     * Delay in samples. Above maxDelay, infinite or NaN: the longest delay (reads the oldest
     * sample). Below 0: no delay, reported as 0.5. Measured from the next written sample.
     */
    void setDelay(float d);
    /**
     * Moves the delay to d (as setDelay holds it) in `samples` equal steps, one before each of the
     * next ticks, so that the read position slides instead of jumping; 1 or less sets it at once.
     * setDelay ends a glide.
     */
    void glideDelay(float d, int samples);
    bool isGliding() const { return m_glideLeft > 0; }

    /** Writes x and gives the line's output d samples earlier, interpolated. Audio thread. */
    float tickmod(float x)
    {
        if (m_glideLeft > 0)
            stepGlide();
        m_line[m_writeIndex] = x;
        if (++m_writeIndex == m_lineLength)
            m_writeIndex = 0;
        long next = m_readIndex + 1;
        if (next == m_lineLength)
            next = 0;
        const float out = m_line[m_readIndex] * m_fractionComplement + m_line[next] * m_fraction;
        m_readIndex = next;
        return out;
    }

    /**
     * A feedback comb on the line, `frames` samples: y = tickmod(x + last x feedback), then
     * last = y, for x at every `stride`-th float of input; y goes to output. Returns the last y
     * (`last` itself when frames is 0). Audio thread.
     */
    float feedbackBlock(const float* input, long stride, float* output, int frames, float feedback,
                        float last);

    /** Zeroes the line. */
    void clear();
    /** Replaces the line by a zeroed one for delays up to maxDelay and keeps the delay within it. Allocates.
     */
    void newDelay(long maxDelay);

    float getDelay() const { return m_delay; }
    long getMaxDelay() const { return m_maxDelay; }
    long getLineLength() const { return m_lineLength; }

  private:
    /** Read position for delay d, as setDelay gives it. */
    void placeRead(float d);
    /** The next step of a glide. */
    void stepGlide();

    float m_fraction = 0.0f;           // fractional part of the read position
    float m_fractionComplement = 1.0f; // 1 - fraction
    long m_writeIndex = 0;
    long m_readIndex = 0;
    long m_lineLength = 1; // maxDelay + 1
    long m_maxDelay = 0;   // samples
    float m_delay = 0.0f;  // samples
    std::vector<float> m_line;
    float m_glideStep = 0.0f;   // samples of delay per tick while gliding
    float m_glideTarget = 0.0f; // samples
    int m_glideLeft = 0;        // ticks until the glide reaches its target
};
