#pragma once

#include <array>
#include <cstddef>

/**
 * Weights of the six samples at points -2..3 (in samples) that read a line at `fraction`
 * (0..1 between points 0 and 1 for a centred read; -2..3 reads off centre, as a read that has
 * no later samples must): the least-squares fit of the delay's response from 0 to
 * `bandEdge` (radians per sample, 0 < bandEdge < pi), so that up to that edge the read keeps
 * the level within a few tenths of a dB even where a polynomial loses more (at 48 kHz, near
 * 15 kHz). A 6 by 6 solve: not for the audio thread (FractionalTapWeights reads it from a table).
 * Each weight is scaled by `share`. `points` 4: the four samples at points -1..2 instead.
 */
void fractionalDelayWeights(double fraction, double bandEdge, float share, float* weights, int points = 6);

/** Six samples x[0..5] weighed by w[0..5] and summed in pairs, in the one order every read
 *  between samples sums them (their vector forms too, so that both give the same numbers). */
inline float weighSix(const float* x, const float* w)
{
    return (x[0] * w[0] + x[1] * w[1]) + (x[2] * w[2] + x[3] * w[3]) + (x[4] * w[4] + x[5] * w[5]);
}

/** The band edge for a line at `rate` (Hz) that should keep its response up to 16 kHz (held
 *  below the Nyquist frequency). */
double fractionalDelayBand(double rate);

/**
 * fractionalDelayWeights(fraction, fractionalDelayBand(44100 x spacing), 1, weights, points) for
 * a read whose delay is fixed for a rate (a reverb line, a voice's modulation inputs), with
 * `fraction` -2..1 for six points (the off-centre reads included) or 0..1 for four: from a table
 * over the spacing (as FractionalTapWeights') and the fraction (kFixedReadSteps positions to the
 * sample), interpolated between neighbours in both. No solve and no allocation: fit for the audio
 * thread once FractionalTapWeights::prepare() has run. Fractions beyond the range are held there.
 */
void fixedReadWeights(double spacing, double fraction, float* weights, int points = 6);
constexpr int kFixedReadSteps = 128;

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

/**
 * fractionalDelayWeights(fraction, fractionalDelayBand(kVoicingRate x spacing)) for fractions 0..1,
 * for a line at `spacing` times the voicing rate whose read moves (a gliding delay): no solve on
 * the way. The weights come from one table per process over the spacing (kRows spacings from 1 to 16,
 * kRowsPerOctave to the octave) and the fraction (kSteps + 1 positions), interpolated between
 * neighbours: setSpacing between the two nearest spacings, weights() between the two nearest
 * positions. Interpolation keeps the gain and the delay at 0 Hz exact (both are linear in the
 * weights). Spacings above 16 (705.6 kHz) take the weights of 16.
 */
class FractionalTapWeights
{
  public:
    static constexpr int kSteps = 256;
    static constexpr int kRowsPerOctave = 16;
    static constexpr int kRows = 4 * kRowsPerOctave + 1; // spacings 1 to 16
    static constexpr int kPoints = 6;

    /** Makes the process's tables if they are not made yet (this one's kRows x (kSteps + 1) solves
     *  and fixedReadWeights'). Not the audio thread: the owners call it when they are made, before
     *  any setSpacing or fixedReadWeights. */
    static void prepare();

    /** The weights over the fraction for `spacing` (1 or more). No solve and no allocation. */
    void setSpacing(float spacing);
    /** The weights of the points -2..3 for `fraction` (0..1), each times `share`. */
    void weights(float fraction, float share, float* out) const
    {
        const float at = fraction * static_cast<float>(kSteps);
        int step = static_cast<int>(at);
        step = step < 0 ? 0 : (step >= kSteps ? kSteps - 1 : step);
        const float t = at - static_cast<float>(step);
        const float* low = &m_weights[static_cast<size_t>(step) * kPoints];
        const float* high = low + kPoints;
        for (int k = 0; k < kPoints; ++k)
            out[k] = share * (low[k] + t * (high[k] - low[k]));
    }

  private:
    std::array<float, (kSteps + 1) * kPoints> m_weights{};
};
