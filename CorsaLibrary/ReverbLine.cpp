#include "ReverbLine.h"

#include "FractionalDelay.h"
#include "VoicingRate.h"

#include <algorithm>
#include <cmath>

void ReverbLine::setbufferDelay(float* buffer, int store, double delay, double rate)
{
    // The samples written J - 2 to J + 3 calls ago (J the delay's whole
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
    float weights[6]; // points -2..3, the sample written J + k calls ago at point k
    fixedReadWeights(rate / double(kVoicingRate), fraction,
                     weights);  // no solve: this may be the audio thread
    for (int m = 0; m < 6; ++m) // oldest first: J + 3 - m calls ago
        m_weights[m] = weights[5 - m];
}
