#include "FractionalDelay.h"

#include "VoicingRate.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int kPoints = 6;
constexpr double kPi = 3.14159265358979323846;
constexpr double kExact = 1e4;

/** The integral of cos(w x) for w from 0 to band. */
double bandIntegral(double band, double x)
{
    return std::fabs(x) < 1e-12 ? band : std::sin(band * x) / x;
}
} // namespace

void fractionalDelayWeights(double fraction, double bandEdge, float share, float* weights, int points)
{
    // Minimising the integral of |sum w_k e^(-j w k) - e^(-j w fraction)|^2 over w up to the edge
    // gives the normal equations sum_l w_l I(k - l) = I(k - fraction); a tiny ridge keeps them
    // solvable for a narrow band.
    const int n = points == 4 ? 4 : kPoints;
    const int lowest = n == 4 ? -1 : -2; // the first point
    double normal[kPoints][kPoints + 1];
    double apart[2 * kPoints - 1]; // I(k - l), by k - l + n - 1
    for (int d = 0; d < 2 * n - 1; ++d)
        apart[d] = bandIntegral(bandEdge, d - (n - 1));
    for (int k = 0; k < n; ++k)
    {
        // Heavily weighted: the gain (sum of weights) and the delay (first moment) at 0 Hz exact,
        // since a comb's feedback repeats any error at low frequencies.
        const double dk = (k + lowest) - fraction;
        for (int l = 0; l < n; ++l)
        {
            const double dl = (l + lowest) - fraction;
            normal[k][l] = apart[k - l + n - 1] + (k == l ? 1e-9 : 0.0) + kExact * (1.0 + dk * dl);
        }
        normal[k][n] = bandIntegral(bandEdge, dk) + kExact;
    }
    for (int col = 0; col < n; ++col) // symmetric positive definite: no pivoting needed
    {
        for (int r = 0; r < n; ++r)
        {
            if (r == col)
                continue;
            const double k = normal[r][col] / normal[col][col];
            for (int c = col; c <= n; ++c)
                normal[r][c] -= k * normal[col][c];
        }
    }
    for (int k = 0; k < n; ++k)
        weights[k] = static_cast<float>(share * normal[k][n] / normal[k][k]);
}

double fractionalDelayBand(double rate)
{
    return std::min(2.0 * kPi * 16000.0 / rate, 0.9 * kPi);
}

void FractionalReadTable::setBand(double bandEdge)
{
    for (int step = 0; step <= kSteps; ++step)
        fractionalDelayWeights(static_cast<double>(step) / kSteps, bandEdge, 1.0f,
                               &m_weights[static_cast<size_t>(step) * kPoints]);
    m_set = true;
}

namespace
{
constexpr int kFixedLowest = -2;                         // fractions from -2
constexpr int kFixedPositions = 3 * kFixedReadSteps + 1; // to 1

/** The fitted weights of `points` points for `positions` fractions from `lowest` on, `steps` to
 *  the sample, at every spacing of FractionalTapWeights (row r: spacing 2^(r / kRowsPerOctave)):
 *  row, position, point. */
std::vector<float> weightRows(int positions, int lowest, int steps, int points = kPoints)
{
    using W = FractionalTapWeights;
    const auto n = static_cast<size_t>(points);
    std::vector<float> rows(static_cast<size_t>(W::kRows) * static_cast<size_t>(positions) * n);
    for (int row = 0; row < W::kRows; ++row)
    {
        const double band = fractionalDelayBand(double(kVoicingRate) *
                                                std::exp2(static_cast<double>(row) / W::kRowsPerOctave));
        for (int step = 0; step < positions; ++step)
            fractionalDelayWeights(lowest + static_cast<double>(step) / steps, band, 1.0f,
                                   &rows[(static_cast<size_t>(row) * static_cast<size_t>(positions) +
                                          static_cast<size_t>(step)) *
                                         n],
                                   points);
    }
    return rows;
}

/** Weights of FractionalTapWeights: row, step s (fraction s / kSteps), point. */
const std::vector<float>& tapTable()
{
    using W = FractionalTapWeights;
    static const std::vector<float> table = weightRows(W::kSteps + 1, 0, W::kSteps);
    return table;
}

/** Weights of fixedReadWeights: row, position s (fraction -2 + s / kFixedReadSteps), point. */
const std::vector<float>& fixedTable()
{
    static const std::vector<float> table = weightRows(kFixedPositions, kFixedLowest, kFixedReadSteps);
    return table;
}

/** The same for four points: row, position s (fraction s / kFixedReadSteps), point. */
constexpr int kFourPositions = kFixedReadSteps + 1;
const std::vector<float>& fixedFourTable()
{
    static const std::vector<float> table = weightRows(kFourPositions, 0, kFixedReadSteps, 4);
    return table;
}

/** The row below a spacing and the share of the one above it (the spacing's place among the rows). */
void spacingRows(double spacing, int& lower, int& upper, double& share)
{
    using W = FractionalTapWeights;
    const double at =
        std::clamp(std::log2(spacing) * W::kRowsPerOctave, 0.0, static_cast<double>(W::kRows - 1));
    lower = static_cast<int>(at); // a whole `at` takes its row as it is
    upper = std::min(lower + 1, W::kRows - 1);
    share = at - lower;
}
} // namespace

void FractionalTapWeights::prepare()
{
    tapTable();
    fixedTable();
    fixedFourTable();
}

void fixedReadWeights(double spacing, double fraction, float* weights, int points)
{
    int lower = 0, upper = 0;
    double t = 0.0;
    spacingRows(spacing, lower, upper, t);
    const bool four = points == 4;
    const size_t n = four ? 4 : kPoints;
    const std::vector<float>& table = four ? fixedFourTable() : fixedTable();
    const int positions = four ? kFourPositions : kFixedPositions;
    const int lowest = four ? 0 : kFixedLowest;
    const size_t row = static_cast<size_t>(positions) * n;
    const double at = std::clamp((fraction - lowest) * kFixedReadSteps, 0.0, positions - 1.0);
    const int step = std::min(static_cast<int>(at), positions - 2);
    const double u = at - step;
    const float* low = &table[static_cast<size_t>(lower) * row + static_cast<size_t>(step) * n];
    const float* high = &table[static_cast<size_t>(upper) * row + static_cast<size_t>(step) * n];
    for (size_t k = 0; k < n; ++k)
    {
        const double below = low[k] + u * (low[k + n] - low[k]);
        const double above = high[k] + u * (high[k + n] - high[k]);
        weights[k] = static_cast<float>(below + t * (above - below));
    }
}

void FractionalTapWeights::setSpacing(float spacing)
{
    int lower = 0, upper = 0;
    double share = 0.0;
    spacingRows(static_cast<double>(spacing), lower, upper, share);
    const auto t = static_cast<float>(share);
    constexpr size_t kRow = static_cast<size_t>(kSteps + 1) * kPoints;
    const float* low = &tapTable()[static_cast<size_t>(lower) * kRow];
    const float* high = &tapTable()[static_cast<size_t>(upper) * kRow];
    for (size_t i = 0; i < kRow; ++i)
        m_weights[i] = low[i] + t * (high[i] - low[i]);
}
