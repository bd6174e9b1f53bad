#pragma once
#include <cstdint>

/**
 * The DSP library's pseudo-random generator: a small, seeded xorshift generator with no
 * global state and no lock, so the same seed always gives the same tables and the same
 * sound. One instance belongs to one engine; it is safe on the audio thread.
 */
class Random
{
  public:
    static constexpr uint64_t kDefaultSeed = 0x5441766f4c580001ull;

    explicit Random(uint64_t seed = kDefaultSeed) { setSeed(seed); }

    /** Restarts the sequence. A seed of 0 is replaced by the default seed. */
    void setSeed(uint64_t seed)
    {
        // splitmix64 spreads any seed over the whole state
        uint64_t z = (seed ? seed : kDefaultSeed) + 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        m_state = z ^ (z >> 31);
        if (m_state == 0)
            m_state = kDefaultSeed;
    }

    /** Next raw 64-bit value (xorshift64*). */
    uint64_t next()
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545f4914f6cdd1dull;
    }

    /** Next 31-bit value, 0 .. 2^31 - 1, the range of a classic rand(). */
    int32_t next31() { return static_cast<int32_t>(next() >> 33); }

    /** Uniform in [0, 1): a 31-bit value times 2^-31. */
    double uniform() { return next31() * 4.656612873077393e-10; }

    /** Uniform in [-1, 1]. */
    double bipolar() { return 2.0 * next31() / 2147483647.0 - 1.0; }

  private:
    uint64_t m_state = kDefaultSeed;
};
