#pragma once

#include <cfloat>

// The vector paths need SSE2 and float arithmetic without extended precision, so that every lane
// computes exactly what the scalar code computes; elsewhere the scalar code runs.
#if (defined(__SSE2__) || defined(_M_X64)) && defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
#define TAVO_SSE2 1
#include <emmintrin.h>
#include <xmmintrin.h>

/** flushDenormal (Denormal.h) on four lanes. */
inline __m128 flushDenormal4(__m128 x)
{
    const __m128i exponent = _mm_and_si128(_mm_castps_si128(x), _mm_set1_epi32(0x7f800000));
    return _mm_andnot_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(exponent, _mm_setzero_si128())), x);
}

/** Floats offset..offset + 3 of four rows turned into four vectors: lanes[k] holds float offset + k
 *  of row r in lane r. The rows are read four floats at a time (single floats stored and then
 *  read back as a vector would wait for the stores). */
inline void rowsToLanes(const float* const* rows, int offset, __m128* lanes)
{
    __m128 v0 = _mm_loadu_ps(rows[0] + offset), v1 = _mm_loadu_ps(rows[1] + offset);
    __m128 v2 = _mm_loadu_ps(rows[2] + offset), v3 = _mm_loadu_ps(rows[3] + offset);
    _MM_TRANSPOSE4_PS(v0, v1, v2, v3);
    lanes[0] = v0;
    lanes[1] = v1;
    lanes[2] = v2;
    lanes[3] = v3;
}

/** rowsToLanes the other way: lane r of lanes[k] goes to rows[r][offset + k]. */
inline void lanesToRows(const __m128* lanes, float* const* rows, int offset)
{
    __m128 v0 = lanes[0], v1 = lanes[1], v2 = lanes[2], v3 = lanes[3];
    _MM_TRANSPOSE4_PS(v0, v1, v2, v3);
    _mm_storeu_ps(rows[0] + offset, v0);
    _mm_storeu_ps(rows[1] + offset, v1);
    _mm_storeu_ps(rows[2] + offset, v2);
    _mm_storeu_ps(rows[3] + offset, v3);
}
#endif

#if defined(TAVO_SSE2) && defined(__GNUC__)
// Eight-float vectors where the processor has AVX: a function marked TAVO_TARGET_AVX may use them
// and must run only where avxAvailable() says so. Each lane computes what a four-float lane does
// (no fused multiply-add).
#define TAVO_AVX 1
#define TAVO_TARGET_AVX __attribute__((target("avx")))
#define TAVO_ALWAYS_INLINE __attribute__((always_inline)) inline

/** Eight floats, for TAVO_TARGET_AVX functions; loaded from anywhere through EightFloatsAnywhere
 *  (its alignment of 4 holds only where the type is named, not through auto or a return). */
typedef float EightFloats __attribute__((vector_size(32)));
typedef float EightFloatsAnywhere __attribute__((vector_size(32), aligned(4), may_alias));

/** Whether this processor and system run AVX instructions. */
inline bool avxAvailable()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

/** Whether the eight-float paths run: where the processor has AVX, unless turned off. */
inline bool g_wideVectors = avxAvailable();
#endif

/**
 * Off: the paths that take eight floats at a time where the processor has AVX take four, as
 * elsewhere (both give the same numbers); on: back to eight where the processor has AVX. For
 * tests; not while anything renders.
 */
inline void useWideVectors([[maybe_unused]] bool on)
{
#if defined(TAVO_AVX)
    g_wideVectors = on && avxAvailable();
#endif
}

#if defined(__GNUC__) && defined(__i386__)
// 32-bit hosts may call with a stack aligned to 4 bytes only; vector spills need 16.
#define TAVO_REALIGN_STACK __attribute__((force_align_arg_pointer))
#else
#define TAVO_REALIGN_STACK
#endif
