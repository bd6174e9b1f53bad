/*
 * Fills the engine's fixed tables: a copy of the stored click, a per-key level made of three
 * straight segments, a click built from a filtered tone-plus-noise burst under a fade envelope,
 * and filtered breath noise. The generated tables advance the caller's filters and generator, so
 * their contents depend on the state passed in.
 */
#include "KeyTables.h"

#include "Filter.h"
#include "Random.h"

#include <algorithm>
#include <cmath>

void createRecordedClick(float* out)
{
    std::copy(kRecordedClick, kRecordedClick + kClickTableSize, out);
}

void createKeyLevel(float* out)
{
    for (int n = 0; n < kKeyLevelSize; ++n)
    {
        const float key = static_cast<float>(n);
        // The segments meet where they hand over. Key 60, for example, gives 0.998 - 12 x 0.309 /
        // 35, about 0.892.
        if (n < 48)
            out[n] = 1.0f - key * (1.0f - 0.998f) / 47.0f;
        else if (n < 84)
            out[n] = 0.998f - (key - 48.0f) * (0.998f - 0.689f) / 35.0f;
        else
            out[n] = 0.689f - (key - 84.0f) * (0.689f - 0.2f) / 43.0f;
    }
}

void createSynthClick(float* out, FilterOneP& noiseFilter, FilterOneP& shapeFilter, Random& random,
                      double sampleRate)
{
    float gain = 0.0f;
    for (int j = 0; j < kClickTableSize; ++j)
    {
        const float noise = static_cast<float>(random.uniform() - 0.5) * 0.39f;
        // 2764.6035 is about 2 pi x 440: a 440 Hz tone at the set-up rate of 44.1 kHz
        const double tone = std::sin(static_cast<float>(j) * 2764.6035f / sampleRate);
        const float t = noiseFilter.tick(static_cast<float>(2.0 * tone + noise));

        // sweep 195 Hz -> 1170 Hz (j = 256) -> 195 Hz (j = 512), then the 1 Hz floor
        const double sweep = j * 0.001953125 - 0.5;
        shapeFilter.setPureFreq(static_cast<float>((0.3 - sweep * sweep) * 3900.0));
        const float u = shapeFilter.tick(t);

        // The gain rises to 199/200 = 0.995 and holds there until entry 411. It then drops by 0.01
        // per entry and reaches 0 near entry 510.
        if (j < 200)
            gain = static_cast<float>(j) / 200.0f;
        else if (j >= 411)
            gain = std::max(gain - 0.01f, 0.0f);

        float m = u * 1.2f * gain;
        // A sample beyond 1 in magnitude is halved rather than clipped, so 1.4 becomes 0.7.
        if (std::fabs(m) > 1.0f)
            m *= 0.5f;
        out[j] = j <= 511 ? m : 0.0f;
    }
}

void createBreathNoise(float* out, FilterOneP& noiseFilter, FilterOneP& lowPass, Random& random)
{
    lowPass.setPureFreq(1820.0f);
    for (int j = 0; j < kBreathNoiseSize; ++j)
    {
        const float x = static_cast<float>(random.uniform() - 0.5) * 0.32f;
        out[j] = lowPass.tick(noiseFilter.tick(x)) * 1.8f;
    }
}
