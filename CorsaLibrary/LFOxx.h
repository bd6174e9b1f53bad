#pragma once
#include "Random.h"
#include "VoicingRate.h"

#include <cstdint>

/**
 * Low-frequency oscillator with eleven waveforms (0 to 10): 0 triangle, 1 rising ramp,
 * 2 rounded square (outward), 3 falling ramp, 4 sine-shaped triangle, 5 random walk,
 * 6 sample and hold, 7 smoothed random walk, 8 smoothed sample and hold, 9 random steps
 * with a wobble, 10 rounded square (inward). One value per tick, normally -1..1.
 *
 * The random shapes draw from a generator that the oscillator owns, seeded by its owner
 * (constructor or seedRandom); init() does not reseed it, so the random sequence carries
 * on like the oscillator's other random state. Copying copies the generator's state.
 * Single precision throughout; the sines are taken in double and rounded to float.
 */
class LFOx
{
  public:
    explicit LFOx(uint64_t seed = Random::kDefaultSeed) : m_random(seed) {}

    /** Every field back to its constructed value (not the generator). */
    void init();
    /** Restarts the random sequence. */
    void seedRandom(uint64_t seed) { m_random.setSeed(seed); }

    // --- set-up and block rate ---
    /** Frequency in Hz (at least 1e-11); also sets the random walk's smoothing and gain. */
    void setPureRate(float hz);
    /** 0..1 between 1 / minimum divisor Hz and the maximum frequency. */
    void setRate(float x);
    /** Range of setRate; a minimum divisor of 0 or less is stored as 1. */
    void setMaxMinFreq(long maxHz, long minDivisor);
    /** Waveform 0..10; above 10 gives 10; a negative number freezes the output. */
    void setWaveform(int waveform);
    /** Start phase for sync, 0..1 (held to that range). */
    void setPhaze(float x);
    /** Samples per second; rates that are not positive and finite are ignored. */
    void setSR(float sampleRate);
    /** Walk gain 1 (for drawing the walk at full scale). */
    void gainForDisplay() { m_walkGain = 1.0f; }
    /** Starts a fade-in from 0.00001. */
    void startFade() { m_fade = 0.00001f; }
    /** Fade-in time in seconds; 0 or less (or not finite) means no fade-in. */
    void setFadeTime(float seconds);

    // --- audio thread ---
    /** Restarts the waveform at the phase offset plus t samples of travel. */
    void sync(float t);
    /** Advances one sample and gives the new output. No allocation. */
    float tick();
    /** One step of the slew smoother on the current output. */
    float smoother();

    float getPhase() const { return m_phase; }
    float getOutput() const { return m_output; }
    float getStep() const { return m_step; }
    int getWaveform() const { return m_waveform; }
    float getMaxFrequency() const { return m_maxFrequency; }
    float getMinDivisor() const { return m_minDivisor; }
    float getPhaseOffset() const { return m_phaseOffset; }
    float getSR() const { return m_sampleRate; }
    float getWalkCoefficient() const { return m_walkCoefficient; }
    float getWalkGain() const { return m_walkGain; }
    float getHeld() const { return m_held; }
    float getFade() const { return m_fade; }

  private:
    float randomValue();  // uniform -1..1
    float slew(float v);  // the slew smoother S(v)
    void bounce();        // phase motion of waveforms 0 and 4
    void advanceSquare(); // phase motion and base of waveforms 2 and 10

    float m_phase = -1.0f;
    float m_output = 0.0f;
    float m_step = 0.0f; // phase increment per sample, 4 f / rate
    int m_waveform = 2;
    bool m_rising = true;
    float m_held = 0.0f;           // held random value of waveforms 6, 8, 9
    float m_maxFrequency = 100.0f; // Hz
    float m_minDivisor = 1.0f;
    float m_phaseOffset = -1.0f;
    float m_sampleRate = kVoicingRate;
    float m_walk = 0.0f;
    float m_walkCoefficient = 0.01f;
    float m_walkGain = 5.0f;
    float m_smoothed = 0.0f;
    float m_fadeStep = 0.01f;
    float m_fade = 1.0f;       // at 1 or more no fade is applied
    float m_squareBase = 0.8f; // base of waveforms 2 and 10 for this tick

    Random m_random;
};
