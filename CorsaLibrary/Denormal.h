#pragma once
#include <cstdint>
#include <cstring>

/**
 * Flushes a float whose exponent bits are all zero (zero or subnormal) to exactly 0.
 * Filter and reverb memories pass through this so that a decaying tail never drops
 * into slow subnormal arithmetic. Audio thread; no branch on the sign.
 */
inline float flushDenormal(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & 0x7f800000u) == 0 ? 0.0f : x;
}
