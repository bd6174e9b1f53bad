#pragma once

#include <array>
#include <cstddef>

/**
 * Weights of the six samples at points -2..3 (in samples) that read a line at `fraction`
 * (0..1 between points 0 and 1 for a centred read; -2..3 reads off centre, as a read that has
 * no later samples must): the least-squares fit of the delay's response from 0 to
 * `bandEdge` (radians per sample, 0 < bandEdge < pi), so that up to that edge the read keeps
 * the level within a few tenths of a dB even where a polynomial loses more (at 48 kHz, near
 * 15 kHz). Not the audio thread's hot path (a 6 by 6 solve). Each weight is scaled by `share`.
 */
void fractionalDelayWeights(double fraction, double bandEdge, float share, float* weights);

/** The band edge for a line at `rate` (Hz) that should keep its response up to 16 kHz (held
 *  below the Nyquist frequency). */
double fractionalDelayBand(double rate);

/**
 * fractionalDelayWeights for fractions 0..1 in kSteps steps, made once for a band edge, for reads
 * whose fraction changes every sample (a table played at another rate). The nearest step is
 * within 1/2048 of a sample of the fraction.
 */
class FractionalReadTable
{
  public:
    static constexpr int kSteps = 1024;
    static constexpr int kPoints = 6;

    /** Makes the weights for `bandEdge` (as fractionalDelayWeights); not the audio thread. */
    void setBand(double bandEdge);
    bool isSet() const { return m_set; }
    /** The weights of the points -2..3 at the step nearest to `fraction` (0..1). */
    const float* weights(double fraction) const
    {
        return &m_weights[static_cast<size_t>(fraction * kSteps + 0.5) * kPoints];
    }

  private:
    std::array<float, (kSteps + 1) * kPoints> m_weights{};
    bool m_set = false;
};
