#pragma once

#include <cfloat>

// The vector paths need SSE2 and float arithmetic without extended precision, so that every lane
// computes exactly what the scalar code computes; elsewhere the scalar code runs.
#if (defined(__SSE2__) || defined(_M_X64)) && defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
#define TAVO_SSE2 1
#include <emmintrin.h>

/** flushDenormal (Denormal.h) on four lanes. */
inline __m128 flushDenormal4(__m128 x)
{
    const __m128i exponent = _mm_and_si128(_mm_castps_si128(x), _mm_set1_epi32(0x7f800000));
    return _mm_andnot_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(exponent, _mm_setzero_si128())), x);
}
#endif

#if defined(__GNUC__) && defined(__i386__)
// 32-bit hosts may call with a stack aligned to 4 bytes only; vector spills need 16.
#define TAVO_REALIGN_STACK __attribute__((force_align_arg_pointer))
#else
#define TAVO_REALIGN_STACK
#endif
