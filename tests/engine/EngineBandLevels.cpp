/*
 * Measures the average power in each frequency band of a float signal. Each half-overlapping
 * Hann-windowed frame goes through one FFTW real-to-complex plan, which is built over the frame
 * and spectrum buffers and reused for every frame. Each bin's power is added to the band whose
 * edges enclose its frequency. The sums are then scaled so that a full-scale sine gives 0 dB.
 */
#include "EngineBandLevels.h"

#include "EngineHarness.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>

std::vector<double> bandLevels(const std::vector<float>& x, double rate, size_t from, size_t to,
                               const std::vector<double>& edges)
{
    clampRange(x, from, to);
    // Frames of about 46 ms whatever the rate, so that every rate gets the same resolution in Hz.
    const int n = static_cast<int>(std::lround(rate * 2048.0 / 44100.0));
    std::vector<double> power(edges.size() > 1 ? edges.size() - 1 : 0, 0.0);
    // With fewer samples than one frame, this returns zeros rather than dB levels. With fewer than
    // two edges, it returns an empty vector.
    if (n < 2 || to - from < size_t(n) || power.empty())
        return power;
    std::vector<double> window(static_cast<size_t>(n)), frame(static_cast<size_t>(n));
    double windowEnergy = 0.0;
    for (int i = 0; i < n; ++i)
    {
        window[size_t(i)] = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / n);
        windowEnergy += window[size_t(i)] * window[size_t(i)];
    }
    std::vector<fftw_complex> spectrum(size_t(n / 2 + 1));
    fftw_plan plan = fftw_plan_dft_r2c_1d(n, frame.data(), spectrum.data(), FFTW_ESTIMATE);
    int frames = 0;
    for (size_t start = from; start + size_t(n) <= to; start += size_t(n / 2), ++frames)
    {
        for (int i = 0; i < n; ++i)
            frame[size_t(i)] = window[size_t(i)] * x[start + size_t(i)];
        fftw_execute(plan);
        for (int k = 1; k <= n / 2; ++k)
        {
            const double hz = k * rate / n;
            // upper_bound needs ascending edges. A bin exactly on an edge goes to the band that
            // edge opens. Bins below the first edge or at or above the last give -1 or
            // power.size() and are dropped. The DC bin is skipped because k starts at 1.
            const auto band = std::upper_bound(edges.begin(), edges.end(), hz) - edges.begin() - 1;
            if (band >= 0 && size_t(band) < power.size())
                power[size_t(band)] += spectrum[size_t(k)][0] * spectrum[size_t(k)][0] +
                                       spectrum[size_t(k)][1] * spectrum[size_t(k)][1];
        }
    }
    fftw_destroy_plan(plan);
    // A full-scale sine within one band gives 0 dB.
    const double fullScale = n * windowEnergy / 4.0 * frames;
    for (double& p : power)
        p = 10.0 * std::log10(p / fullScale + 1e-30);
    return power;
}
