#include "MultiButterworth.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kSqrt2 = 1.4142135623730951;

/** Holds a frequency between 1 Hz and just below Nyquist (0.499 of the rate): at and
 * beyond Nyquist the tangent of the bilinear transform turns infinite or negative and
 * the poles leave the unit circle. */
double holdFrequency(float hz, double fs)
{
    const double upper = 0.499 * fs;
    double f = hz;
    if (!(f >= 1.0))
        f = 1.0;
    return std::min(f, upper);
}

/** The sums N (or D) of cf_mag: sum c_i^2 + sum_k 2 cos(k w) sum_i c_i c_(i+k). */
double powerSum(const double (&c)[6], double w)
{
    double sum = 0.0;
    for (int i = 0; i < 6; ++i)
        sum += c[i] * c[i];
    for (int k = 1; k < 6; ++k)
    {
        double cross = 0.0;
        for (int i = 0; i + k < 6; ++i)
            cross += c[i] * c[i + k];
        sum += 2.0 * std::cos(k * w) * cross;
    }
    return sum;
}
} // namespace

void MultiButterworth::lowpassSetCoef(float hz)
{
    const double fs = m_sampleRate;
    const double C = 1.0 / std::tan(kPi * holdFrequency(hz, fs) / fs);
    const double c = 1.0 / (1.0 + kSqrt2 * C + C * C);
    m_b0 = c;
    m_b1 = 2.0 * c;
    m_b2 = c;
    m_a1 = 2.0 * c * (1.0 - C * C);
    m_a2 = c * (1.0 - kSqrt2 * C + C * C);
}

void MultiButterworth::highpassSetCoef(float hz)
{
    const double fs = m_sampleRate;
    const double C = std::tan(kPi * holdFrequency(hz, fs) / fs);
    const double c = 1.0 / (1.0 + kSqrt2 * C + C * C);
    m_b0 = c;
    m_b1 = -2.0 * c;
    m_b2 = c;
    m_a1 = 2.0 * c * (C * C - 1.0);
    m_a2 = c * (1.0 - kSqrt2 * C + C * C);
}

void MultiButterworth::bandpassSetCoef(float centreHz, float bandwidthHz)
{
    const double fs = m_sampleRate;
    const double C = 1.0 / std::tan(kPi * holdFrequency(bandwidthHz, fs) / fs);
    const double D = 2.0 * std::cos(2.0 * kPi * holdFrequency(centreHz, fs) / fs);
    const double c = 1.0 / (C + 1.0);
    m_b0 = c;
    m_b1 = 0.0;
    m_b2 = -c;
    m_a1 = -C * D * c;
    m_a2 = (C - 1.0) * c;
}

float MultiButterworth::getCf_Mag(double hz, double rate) const
{
    return static_cast<float>(cf_mag(hz, rate, m_b0, m_b1, m_b2, 0, 0, 0, 1.0, m_a1, m_a2, 0, 0, 0));
}

void MultiButterworth::reinitialise(float sampleRate)
{
    *this = MultiButterworth();
    m_sampleRate = sampleRate;
}

double cf_mag(double hz, double rate, double b0, double b1, double b2, double b3, double b4, double b5,
              double a0, double a1, double a2, double a3, double a4, double a5)
{
    const double w = 2.0 * kPi * hz / rate;
    const double b[6] = {b0, b1, b2, b3, b4, b5};
    const double a[6] = {a0, a1, a2, a3, a4, a5};
    return std::sqrt(powerSum(b, w) / powerSum(a, w));
}

double cf_phi(double hz, double rate, double b0, double b1, double b2, double b3, double b4, double b5,
              double a0, double a1, double a2, double a3, double a4, double a5)
{
    const double w = 2.0 * kPi * hz / rate;
    const double b[6] = {b0, b1, b2, b3, b4, b5};
    const double a[6] = {a0, a1, a2, a3, a4, a5};
    // H(e^jw) = sum b_k e^(-jkw) / sum a_k e^(-jkw)
    double nr = 0.0, ni = 0.0, dr = 0.0, di = 0.0;
    for (int k = 0; k < 6; ++k)
    {
        nr += b[k] * std::cos(k * w);
        ni -= b[k] * std::sin(k * w);
        dr += a[k] * std::cos(k * w);
        di -= a[k] * std::sin(k * w);
    }
    // N / D = N conj(D) / |D|^2; the positive |D|^2 does not change the angle
    return std::atan2(ni * dr - nr * di, nr * dr + ni * di);
}

double cf_lin2db(double x)
{
    return x < 9e-51 ? -1000.0 : 20.0 * std::log10(x);
}
