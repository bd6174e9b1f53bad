#pragma once
#include "Denormal.h"
#include "ReverbLine.h"

#include <algorithm>
#include <array>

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
    /**
     * The damping low-pass keeps from its state `samples` samples ago (1: the previous one), read
     * between the kept states: with the samples of 1/44100 s the low-pass has at any rate the
     * response it has at 44.1 kHz (below 22 kHz). Held within 1..kStates - 2; clears the states.
     */
    void setdampspacing(float samples)
    {
        const float held = samples > 1.0f ? std::min(samples, static_cast<float>(kStates - 2)) : 1.0f;
        m_stateTap = static_cast<int>(held);
        m_stateFraction = held - static_cast<float>(m_stateTap);
        m_spaced = held != 1.0f;
        m_states.fill(0.0f);
    }

    /** Zeroes the line and the damping memory, so that nothing written before comes back. */
    void mute()
    {
        ReverbLine::mute();
        m_filterState = 0.0f;
        m_states.fill(0.0f);
    }

    /** Writes input into the line and gives the sample written `size` calls ago. */
    float process(float input)
    {
        const float y = flushDenormal(read());
        if (m_spaced)
            return processSpaced(input, y);
        m_filterState = flushDenormal(m_filterState * m_damping + y * m_dampingComplement);
        writeAndAdvance(input + m_filterState * m_feedback);
        return y;
    }

    /**
     * process(input) of four combs side by side, their outputs to `outputs` (four floats): the
     * same numbers. For combs whose lines are read between samples (ReverbLine::setbufferDelay)
     * and that share their feedback, damping and damping spacing and have processed as many
     * samples since (as the reverb's do). Audio thread.
     */
    static void processFour(comb* four, float input, float* outputs);
    /**
     * processFour for `frames` calls (1..ReverbLine::kMaxRun, within every line's runLimit) with
     * inputs input[0..frames), on two groups of four combs of the same settings side by side: each
     * call's outputs of `four` are added to sums[n] one line after the other, those of `otherFour`
     * to otherSums[n]. The same numbers; the reads are made for the whole run first
     * (ReverbLine::readRun).
     */
    static void processEightRun(comb* four, comb* otherFour, const float* input, float* sums,
                                float* otherSums, int frames);

  private:
    static constexpr int kStates = 8;
    /** The damping low-pass (process, processSpaced) and the write of four combs side by side,
     *  given their reads (four floats). */
    static void dampAndWriteFour(comb* four, const float* reads, float input);
    float processSpaced(float input, float y)
    {
        const auto at = [this](int back)
        { return m_states[static_cast<size_t>((m_stateAt - back + 1) & (kStates - 1))]; };
        const float before = at(m_stateTap) * (1.0f - m_stateFraction) + at(m_stateTap + 1) * m_stateFraction;
        m_filterState = flushDenormal(before * m_damping + y * m_dampingComplement);
        m_stateAt = (m_stateAt + 1) & (kStates - 1);
        m_states[static_cast<size_t>(m_stateAt)] = m_filterState;
        writeAndAdvance(input + m_filterState * m_feedback);
        return y;
    }

    float m_feedback = 0.0f;
    float m_filterState = 0.0f; // damping low-pass memory
    float m_damping = 0.0f;
    float m_dampingComplement = 1.0f;
    // With a damping spacing: the last states (newest at m_stateAt), the tap and its fraction.
    bool m_spaced = false;
    std::array<float, kStates> m_states{};
    int m_stateAt = 0;
    int m_stateTap = 1;
    float m_stateFraction = 0.0f;
};
