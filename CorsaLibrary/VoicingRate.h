#pragma once

/**
 * The voicing rate in Hz: the time base the instrument's sound is set at, whatever rate the host
 * runs at. Envelope times, the one-pole filters' and the LFO's coefficients, the click and breath
 * tables and the reverb's line lengths are counted in samples of this rate; the reed voice's
 * modulation delay and comb keep their response at this rate. A float, exact in float and double
 * alike, so that it takes the type of the sums it appears in.
 */
inline constexpr float kVoicingRate = 44100.0f;
