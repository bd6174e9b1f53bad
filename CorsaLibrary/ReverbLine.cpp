#include "ReverbLine.h"

#include <algorithm>
#include <cmath>

void ReverbLine::setbufferDelay(float* buffer, int store, double delay)
{
    // The polynomial through the samples written J - 2 to J + 3 calls ago (J the delay's whole
    // part), evaluated at the delay; with J + 4 samples in use the oldest of them is the one the
    // next write replaces.
    const double held = std::clamp(delay, 4.0, static_cast<double>(store - 4));
    const int whole = static_cast<int>(std::floor(held));
    const double fraction = held - whole;
    m_buffer = buffer;
    m_size = whole + 4;
    m_position = 0;
    m_delay = static_cast<float>(held);
    m_fractional = true;
    // Relative to the position (the sample written `size` calls ago): J + 3 calls ago is one on.
    m_oldest = m_size - (whole + 3);
    for (int m = 0; m < 6; ++m) // the sample written J + 3 - m calls ago, at point k = 3 - m
    {
        const int k = 3 - m;
        double w = 1.0;
        for (int j = -2; j <= 3; ++j)
            if (j != k)
                w *= (fraction - j) / static_cast<double>(k - j);
        m_weights[m] = static_cast<float>(w);
    }
}
