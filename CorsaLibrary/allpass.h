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

  private:
    float m_feedback = 0.0f;
};
