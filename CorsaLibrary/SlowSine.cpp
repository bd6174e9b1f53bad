/*
 * Sets a sine's wrap length and step for a new frequency, and advances many sine counters at once
 * in four-lane float vectors that repeat advance's float steps exactly. After the batch, each sine
 * gets its counter back, loses phasor tracking if it wrapped, and has its step count raised toward
 * 2.
 */
#include "SlowSine.h"

#include <algorithm>
#include <cstdint>

void SlowSine::retune(double hz, double twoPiHz)
{
    // Two periods in samples: at rate 48000 and hz 480 the wrap is 200.
    wrap = static_cast<float>(2.0 * rate / hz);
    increment = static_cast<float>(twoPiHz / rate);
    // The increment changed, so the next value resyncs from the counter.
    m_tracking = false;
}

void SlowSine::advanceMany(SlowSine* const* sines, int count, int frames)
{
    // Four counters per vector; each sees exactly the float steps of advance (old + 1, minus the
    // wrap length when old was beyond it). Spare lanes never wrap.
    typedef float Floats __attribute__((vector_size(16)));
    typedef int32_t Mask __attribute__((vector_size(16)));
    constexpr int kVectors = (kMaxMany + 3) / 4;
    count = std::min(count, 4 * kVectors);
    const int vectors = (count + 3) / 4;
    Floats counters[kVectors], wraps[kVectors];
    Mask wrapped[kVectors];
    for (int v = 0; v < vectors; ++v)
    {
        for (int l = 0; l < 4; ++l)
        {
            const int j = 4 * v + l;
            counters[v][l] = j < count ? sines[j]->counter : 0.0f;
            // This wrap is so large that old > wrap never holds in spare lanes.
            wraps[v][l] = j < count ? sines[j]->wrap : 3.0e38f;
        }
        wrapped[v] = Mask{0, 0, 0, 0};
    }
    for (int i = 0; i < frames; ++i)
        for (int v = 0; v < vectors; ++v)
        {
            const Floats old = counters[v];
            const Floats next = old + 1.0f;
            const Mask over = old > wraps[v];
            // Lanes past the wrap take next - wrap, like advance's two steps; the rest take next.
            const Mask chosen = ((Mask)(next - wraps[v]) & over) | ((Mask)next & ~over); // bit casts
            counters[v] = (Floats)chosen;
            wrapped[v] |= over;
        }
    for (int j = 0; j < count; ++j)
    {
        SlowSine& sine = *sines[j];
        sine.counter = counters[j / 4][j % 4];
        if (wrapped[j / 4][j % 4])
            sine.m_tracking = false;
        // A batch of two or more frames reaches 2, so the next value resyncs rather than rotates.
        if (sine.m_steps < 2)
            sine.m_steps = std::min(2, sine.m_steps + frames);
    }
}
