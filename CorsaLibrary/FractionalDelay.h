#pragma once

/**
 * Weights of the six samples at points -2..3 (in samples) that read a line at `fraction`
 * (0..1) between points 0 and 1: the least-squares fit of the delay's response from 0 to
 * `bandEdge` (radians per sample, 0 < bandEdge < pi), so that up to that edge the read keeps
 * the level within a few tenths of a dB even where a polynomial loses more (at 48 kHz, near
 * 15 kHz). Not the audio thread's hot path (a 6 by 6 solve). Each weight is scaled by `share`.
 */
void fractionalDelayWeights(double fraction, double bandEdge, float share, float* weights);

/** The band edge for a line at `rate` (Hz) that should keep its response up to 16 kHz (held
 *  below the Nyquist frequency). */
double fractionalDelayBand(double rate);
