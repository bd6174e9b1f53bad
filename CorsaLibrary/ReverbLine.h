#pragma once

/**
 * The delay line shared by the reverb's combs and all-passes: storage owned by the
 * reverb, of which the first `size` samples are in use, and the read/write position.
 */
class ReverbLine
{
  public:
    /** Line storage and the length in use (samples, at least 1); restarts the position. */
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

  protected:
    /** The sample written `size` calls ago. */
    float read() const { return m_buffer[m_position]; }
    /** Writes over the sample just read and moves on, wrapping at `size`. */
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
};
