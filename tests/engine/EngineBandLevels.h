#pragma once
// Band levels of the engine's output, measured with FFTW (which has no mingw build: the tests that
// need this run on Linux only).
#include <cstddef>
#include <vector>

/** Level in dB of each band between neighbouring `edges` (Hz) over x[from, to): the power
 *  spectrum of Hann-windowed frames of about 46 ms, averaged; a full-scale sine gives 0 dB. */
std::vector<double> bandLevels(const std::vector<float>& x, double rate, size_t from, size_t to,
                               const std::vector<double>& edges);
