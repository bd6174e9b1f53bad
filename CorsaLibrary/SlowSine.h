#pragma once
#include "VoicingRate.h"

#include <cmath>

/**
 * A slow modulation sine: sin(counter x increment), the counter running on by one sample and
 * wrapping after two periods. The value is kept as a rotating phasor in double precision while
 * the owner asks for it every sample (one rotation per sample instead of a sine), and taken
 * afresh from the counter after a wrap, a retune or a stretch without values.
 */
class SlowSine
{
  public:
    /** advanceMany handles up to this many sines at once. */
    static constexpr int kMaxMany = 36;

    float counter = 0.0f;      // samples
    float rate = kVoicingRate; // Hz
    float wrap = 440.0f;       // samples, 2 x rate / f
    float increment = 1.0f;    // radians per sample, 2 pi f / rate

    /** Wrap length and increment for hz (2 pi hz given as its exact constant) at the stored rate. */
    void retune(double hz, double twoPiHz);

    /** Advances the counter by one sample. */
    void advance()
    {
        const float old = counter;
        counter = old + 1.0f;
        if (old > wrap)
        {
            counter -= wrap;
            m_tracking = false;
        }
        if (m_steps < 2)
            ++m_steps;
    }

    /** The sine at the current counter. */
    float value()
    {
        if (m_tracking && m_steps == 1)
            rotate(m_sin, m_cos);
        else
            resync();
        m_steps = 0;
        return static_cast<float>(m_sin);
    }

    /** `frames` times advance, then value, for N sines side by side (values into outs[k][i]);
     *  the rotations run with the phasors in registers until a counter wraps. */
    template <int N> static void advanceAndValues(SlowSine* const* sines, float* const* outs, int frames);

    /** `frames` advances of each of `count` sines (at most kMaxMany), side by side. */
    static void advanceMany(SlowSine* const* sines, int count, int frames);

  private:
    /** The phasor (s, c) one increment on. */
    void rotate(double& s, double& c) const
    {
        const double next = s * m_stepCos + c * m_stepSin;
        c = c * m_stepCos - s * m_stepSin;
        s = next;
    }
    /** Inline, so that a copy of the sine can live in registers (nothing takes its address). */
    void resync()
    {
        const double angle = counter * increment; // float product, as the counter defines it
        m_sin = std::sin(angle);
        m_cos = std::cos(angle);
        m_stepSin = std::sin(static_cast<double>(increment));
        m_stepCos = std::cos(static_cast<double>(increment));
        m_tracking = true;
    }

    double m_sin = 0.0, m_cos = 1.0;         // phasor at the counter
    double m_stepSin = 0.0, m_stepCos = 1.0; // rotation by one increment
    int m_steps = 2;                         // advances since the last value
    bool m_tracking = false;                 // the phasor follows the counter
};

template <int N> void SlowSine::advanceAndValues(SlowSine* const* sines, float* const* outs, int frames)
{
    int i = 0;
    while (i < frames)
    {
        bool rotating = true;
        for (int k = 0; k < N; ++k)
            rotating = rotating && sines[k]->m_tracking && sines[k]->m_steps == 0;
        if (rotating)
        {
            double sin[N], cos[N];
            float at[N], wrapAt[N]; // in locals: the stores into outs cannot change them
            for (int k = 0; k < N; ++k)
            {
                sin[k] = sines[k]->m_sin;
                cos[k] = sines[k]->m_cos;
                at[k] = sines[k]->counter;
                wrapAt[k] = sines[k]->wrap;
            }
            for (; i < frames; ++i)
            {
                bool wraps = false; // the advance that wraps a counter goes the long way below
                for (int k = 0; k < N; ++k)
                    wraps = wraps || at[k] > wrapAt[k];
                if (wraps)
                    break;
                for (int k = 0; k < N; ++k)
                {
                    at[k] += 1.0f;
                    sines[k]->rotate(sin[k], cos[k]);
                    outs[k][i] = static_cast<float>(sin[k]);
                }
            }
            for (int k = 0; k < N; ++k)
            {
                sines[k]->m_sin = sin[k];
                sines[k]->m_cos = cos[k];
                sines[k]->counter = at[k];
            }
            if (i == frames)
                break;
        }
        for (int k = 0; k < N; ++k)
        {
            sines[k]->advance();
            outs[k][i] = sines[k]->value();
        }
        ++i;
    }
}
