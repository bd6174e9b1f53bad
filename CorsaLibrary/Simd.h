#pragma once

#include <cfloat>

// The vector paths need SSE2 and float arithmetic without extended precision, so that every lane
// computes exactly what the scalar code computes; elsewhere the scalar code runs.
#if (defined(__SSE2__) || defined(_M_X64)) && defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
#define TAVO_SSE2 1
#include <emmintrin.h>
#endif

#if defined(__GNUC__) && defined(__i386__)
// 32-bit hosts may call with a stack aligned to 4 bytes only; vector spills need 16.
#define TAVO_REALIGN_STACK __attribute__((force_align_arg_pointer))
#else
#define TAVO_REALIGN_STACK
#endif
