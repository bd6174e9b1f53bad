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

void MultiButterworth::lowpassSetCoefAsAt(float hz, double designRate, double matchedUpToHz)
{
    const double fs = m_sampleRate;
    lowpassSetCoef(hz); // below the design rate, and the fall-back
    if (!(fs > designRate && designRate > 0.0))
        return;
    MultiButterworth reference;
    reference.m_sampleRate = static_cast<float>(designRate);
    reference.lowpassSetCoef(hz);

    // With u = W / W_top, W = tan^2(pi f / fs) (the squared frequency of the bilinear transform at
    // this rate), a second-order section has |H|^2 = (1 + n1 u + n2 u^2) / (1 + d1 u + d2 u^2). The
    // reference's |H|^2 = g at f gives g (1 + d1 u + d2 u^2) - (1 + n1 u + n2 u^2) = 0, linear in
    // the four unknowns: a least-squares fit over the points up to top, weighted for relative error.
    const double top = std::min(matchedUpToHz, 0.45 * designRate);
    const double topSquared = std::pow(std::tan(kPi * top / fs), 2.0);
    constexpr int kPoints = 64;
    double normal[4][5] = {}; // the normal equations, right-hand side in the last column
    for (int i = 1; i <= kPoints; ++i)
    {
        const double f = top * i / kPoints;
        const double u = std::pow(std::tan(kPi * f / fs), 2.0) / topSquared;
        const double magnitude = reference.getCf_Mag(f, designRate);
        const double g = magnitude * magnitude;
        const double row[5] = {g * u, g * u * u, -u, -u * u, 1.0 - g};
        const double weight = 1.0 / (g * g);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c)
                normal[r][c] += weight * row[r] * row[c];
    }
    for (int col = 0; col < 4; ++col) // Gaussian elimination with partial pivoting
    {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(normal[r][col]) > std::fabs(normal[pivot][col]))
                pivot = r;
        for (int c = 0; c < 5; ++c)
            std::swap(normal[col][c], normal[pivot][c]);
        if (!(std::fabs(normal[col][col]) > 0.0))
            return;
        for (int r = 0; r < 4; ++r)
        {
            if (r == col)
                continue;
            const double k = normal[r][col] / normal[col][col];
            for (int c = col; c < 5; ++c)
                normal[r][c] -= k * normal[col][c];
        }
    }
    const double d1 = normal[0][4] / normal[0][0], d2 = normal[1][4] / normal[1][1];
    const double n1 = normal[2][4] / normal[2][2], n2 = normal[3][4] / normal[3][3];

    // 1 + d1 u + d2 u^2 = |1 + a s + b s^2|^2 at s = j sqrt(u) for b = sqrt(d2), a = sqrt(d1 + 2 b);
    // the same for the numerator. Poles in the left half-plane need a and b above 0.
    const double bd = std::sqrt(d2), bn = std::sqrt(n2);
    const double ad = std::sqrt(d1 + 2.0 * bd), an = std::sqrt(n1 + 2.0 * bn);
    if (!(bd > 0.0 && ad > 0.0 && std::isfinite(bd) && std::isfinite(ad) && std::isfinite(an) &&
          std::isfinite(bn)))
        return;
    // In s = (1 - z^-1) / (1 + z^-1), scaled by the top's tangent: 1 + A s + B s^2 times (1 + z^-1)^2
    // is (1 + A + B) + (2 - 2 B) z^-1 + (1 - A + B) z^-2.
    const double scale = std::sqrt(topSquared);
    const double An = an / scale, Bn = bn / topSquared, Ad = ad / scale, Bd = bd / topSquared;
    const double d0 = 1.0 + Ad + Bd;
    m_b0 = (1.0 + An + Bn) / d0;
    m_b1 = (2.0 - 2.0 * Bn) / d0;
    m_b2 = (1.0 - An + Bn) / d0;
    m_a1 = (2.0 - 2.0 * Bd) / d0;
    m_a2 = (1.0 - Ad + Bd) / d0;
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
