#pragma once
#include "Denormal.h"
#include "ReverbLine.h"

/** Schroeder all-pass of the reverb's diffusion chain. Audio thread for process. */
class allpass : public ReverbLine
{
  public:
    void setfeedback(float value) { m_feedback = value; }
    float getfeedback() const { return m_feedback; }

    float process(float input)
    {
        const float b = flushDenormal(read());
        writeAndAdvance(input + b * m_feedback);
        return b - input;
    }

    /** process of values[0..frames) in place (frames within kMaxRun and runLimit): the same numbers,
     *  the run's reads made first (readRun). */
    void processRun(float* values, int frames)
    {
        float reads[kMaxRun], writes[kMaxRun];
        readRun(reads, frames);
        for (int n = 0; n < frames; ++n)
        {
            writes[n] = values[n] + reads[n] * m_feedback;
            values[n] = reads[n] - values[n];
        }
        writeRun(writes, frames);
    }

  private:
    float m_feedback = 0.0f;
};
