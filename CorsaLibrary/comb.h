#pragma once
#include "Denormal.h"
#include "ReverbLine.h"

/**
 * Damped feedback comb of the reverb: the line's output feeds back through a one-pole
 * low-pass (the damping). Audio thread for process; no allocation.
 */
class comb : public ReverbLine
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

    /** Zeroes the line and the damping memory, so that nothing written before comes back. */
    void mute()
    {
        ReverbLine::mute();
        m_filterState = 0.0f;
    }

    /** Writes input into the line and gives the sample written `size` calls ago. */
    float process(float input)
    {
        const float y = flushDenormal(read());
        m_filterState = flushDenormal(m_filterState * m_damping + y * m_dampingComplement);
        writeAndAdvance(input + m_filterState * m_feedback);
        return y;
    }

  private:
    float m_feedback = 0.0f;
    float m_filterState = 0.0f; // damping low-pass memory
    float m_damping = 0.0f;
    float m_dampingComplement = 1.0f;
};
