#pragma once
#include <cmath>
#include <functional>

namespace dsp_effects_test
{
constexpr double kPi = 3.14159265358979323846;

/** Steady-state gain of a per-sample process at hz: feeds a unit sine, lets it settle,
 * then takes the output's amplitude at hz by correlation over the next samples. */
inline double measuredGain(const std::function<float(float)>& process, double hz, double rate)
{
    const int settle = 20000;
    const int measure = 44100;
    double re = 0.0, im = 0.0;
    for (int n = 0; n < settle + measure; ++n)
    {
        const double w = 2.0 * kPi * hz * n / rate;
        const double y = process(static_cast<float>(std::sin(w)));
        if (n >= settle)
        {
            re += y * std::cos(w);
            im += y * std::sin(w);
        }
    }
    return 2.0 * std::hypot(re, im) / measure;
}
} // namespace dsp_effects_test
