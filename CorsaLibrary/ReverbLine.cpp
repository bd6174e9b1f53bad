#include "ReverbLine.h"

#include "Denormal.h"
#include "FractionalDelay.h"
#include "Simd.h"
#include "VoicingRate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

TAVO_REALIGN_STACK void ReverbLine::readRun(float* out, int frames) const
{
    // The six samples of call n are x[n..n + 5] of the line from the first call's oldest sample on:
    // the line itself where they lie in a row, else copied in order across the line's end.
    const int padded = (frames + 3) & ~3;
    float copy[kMaxRun + 5];
    int i = m_position + m_oldest;
    if (i >= m_size)
        i -= m_size;
    const int count = padded + 5, first = std::min(count, m_size - i);
    const float* x = m_buffer + i;
    if (first < count)
    {
        std::memcpy(copy, x, sizeof(float) * static_cast<size_t>(first));
        std::memcpy(copy + first, m_buffer, sizeof(float) * static_cast<size_t>(count - first));
        x = copy;
    }
    const float* w = m_weights;
#if defined(TAVO_SSE2)
    // read()'s sums in its order, for four calls in the lanes.
    const __m128 w0 = _mm_set1_ps(w[0]), w1 = _mm_set1_ps(w[1]), w2 = _mm_set1_ps(w[2]);
    const __m128 w3 = _mm_set1_ps(w[3]), w4 = _mm_set1_ps(w[4]), w5 = _mm_set1_ps(w[5]);
    for (int n = 0; n < padded; n += 4)
    {
        const float* p = x + n;
        const __m128 sum = _mm_add_ps(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(p), w0), _mm_mul_ps(_mm_loadu_ps(p + 1), w1)),
                       _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(p + 2), w2), _mm_mul_ps(_mm_loadu_ps(p + 3), w3))),
            _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(p + 4), w4), _mm_mul_ps(_mm_loadu_ps(p + 5), w5)));
        _mm_storeu_ps(out + n, flushDenormal4(sum));
    }
#else
    for (int n = 0; n < frames; ++n)
    {
        out[n] = flushDenormal(weighSix(x + n, w));
    }
#endif
}
