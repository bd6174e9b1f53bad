#pragma once

#include "FractionalDelay.h"

#include <algorithm>

/**
 * The delay line shared by the reverb's combs and all-passes: storage owned by the
 * reverb, of which the first `size` samples are in use, and the read/write position.
 * A line is read either a whole number of samples back (its size), or, for a line that
 * keeps at a higher rate the delay in seconds it has at a lower one, a fractional delay
 * between samples by six of them.
 */
class ReverbLine
{
  public:
    /** Line storage and the length in use (samples, at least 1); restarts the position. The
     *  read gives the sample written `size` calls ago. */
    void setbuffer(float* buffer, int size)
    {
        m_buffer = buffer;
        m_size = size;
        m_position = 0;
        m_delay = static_cast<float>(size);
        m_fractional = false;
    }
    /**
     * Line storage of `store` samples read `delay` samples back (4 or more), between samples
     * by weights of six samples around it that keep the level up to 16 kHz at `rate` (Hz); the length in use
     * is the delay's whole part plus 4 (held within the store). Restarts the position.
     */
    void setbufferDelay(float* buffer, int store, double delay, double rate);
    int getsize() const { return m_size; }
    /** Samples between a write and its read (the size, or the fractional delay). */
    float getdelay() const { return m_delay; }
    /** Read between samples (setbufferDelay). */
    bool isFractional() const { return m_fractional; }
    /** Calls of a run whose reads all lie among the samples written before it (readRun). */
    int runLimit() const { return m_fractional ? m_size - 6 : m_size; }
    /** Longest run of readRun. */
    static constexpr int kMaxRun = 64;
    /** Zeroes the line in use. */
    void mute()
    {
        for (int i = 0; i < m_size; ++i)
            m_buffer[i] = 0.0f;
    }

  protected:
    /** The sample written `delay` calls ago. */
    float read() const
    {
        if (!m_fractional)
            return m_buffer[m_position];
        float scratch[6];
        return weighSix(readSamples(scratch), m_weights);
    }
    /** The six samples of a read between samples, oldest first: in the line where they lie in a
     *  row (all but five positions of it), else copied in order into `scratch` (six floats). */
    const float* readSamples(float* scratch) const
    {
        int i = m_position + m_oldest;
        if (i >= m_size)
            i -= m_size;
        if (i <= m_size - 6)
            return m_buffer + i;
        for (int k = 0; k < 6; ++k)
        {
            scratch[k] = m_buffer[i];
            if (++i == m_size)
                i = 0;
        }
        return scratch;
    }
    /**
     * flushDenormal(read()) of the next `frames` calls (1..min(kMaxRun, runLimit())) to `out`, which
     * has room for `frames` rounded up to four: the same numbers, for a line read between samples,
     * four calls at a time. A run that short reads only samples written before it, so its reads can
     * all be made before its writes (writeRun).
     */
    void readRun(float* out, int frames) const;
    /** writeAndAdvance of `frames` values (at most the line's size) in turn: copied up to the
     *  line's end, the rest from its start. */
    void writeRun(const float* values, int frames)
    {
        const int first = std::min(frames, m_size - m_position);
        std::copy(values, values + first, m_buffer + m_position);
        std::copy(values + first, values + frames, m_buffer);
        m_position += frames;
        if (m_position >= m_size)
            m_position -= m_size;
    }
    /** The weights of readSamples' samples. */
    const float* readWeights() const { return m_weights; }
    /** Writes over the oldest sample and moves on, wrapping at `size`. */
    void writeAndAdvance(float value)
    {
        m_buffer[m_position] = value;
        if (++m_position >= m_size)
            m_position = 0;
    }

  private:
    float* m_buffer = nullptr;
    int m_size = 0; // samples in use
    int m_position = 0;
    float m_delay = 0.0f;
    bool m_fractional = false;
    int m_oldest = 0;        // the first of the six samples read, counted on from the position
    float m_weights[6] = {}; // oldest sample first
};
