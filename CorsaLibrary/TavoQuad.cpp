#include "TavoQuad.h"

#include "Simd.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// In every lane the vector path computes exactly what the scalar operator computes (the phase
// wraps round half to even through the 32-bit conversion and keep x - round(x) exact below 2^30,
// like the scalar wrap).
#if defined(TAVO_SSE2)
#define TAVO_QUAD_SSE2 1
#endif

TavoQuad::TavoQuad()
{
    for (Row& row : m_rows)
        for (int l = 0; l < kLanes; ++l)
            row.a[l] = row.b[l] = row.x[l] = row.y[l] = 0.0f;
}

void TavoQuad::setLane(int lane, Tavo* voice, float* output)
{
    const auto l = static_cast<size_t>(lane);
    m_voices[l] = voice;
    m_states[l] = voice ? &voice->renderState() : nullptr;
    m_outputs[l] = output;
    m_frames[l] = 0;
    m_scale[l] = voice ? voice->keyTrkFactor() : 0.0f;
}

void TavoQuad::render()
{
#if defined(TAVO_QUAD_SSE2)
    renderVector();
#else
    renderLanes();
#endif
    m_voices.fill(nullptr);
    m_states.fill(nullptr);
    m_frames.fill(0);
}

void TavoQuad::renderLanes()
{
    for (size_t l = 0; l < kLanes; ++l)
    {
        Tavo* voice = m_voices[l];
        if (!voice)
            continue;
        for (int n = 0; n < m_frames[l]; ++n)
        {
            m_outputs[l][n] = voice->tickpoly();
            const Row& row = m_rows[static_cast<size_t>(n) + 1];
            TavoRenderState* state = m_states[l];
            state->m_toneA = row.a[l];
            state->m_toneB = row.b[l];
            state->m_toneX = row.x[l];
            state->m_toneY = row.y[l];
        }
    }
}

void TavoQuad::runCombs()
{
    for (size_t l = 0; l < kLanes; ++l)
    {
        TavoRenderState* voice = m_states[l];
        if (!voice || m_frames[l] == 0)
            continue;
        const float* sums = m_sums.data() + l;
        float* out = m_outputs[l];
        if (voice->m_combOn)
            voice->m_combOut = voice->m_combLine.feedbackBlock(sums, kLanes, out, m_frames[l],
                                                               voice->m_combFeedback, voice->m_combOut);
        else
            for (int n = 0; n < m_frames[l]; ++n)
                out[n] = sums[n * kLanes];
    }
}

#if defined(TAVO_QUAD_SSE2)
namespace
{
/** ModuleFMop::wrap on four lanes: x - round(x), a tie of +0.5 moved to -0.5, 0 beyond 2^30 or NaN. */
inline __m128 wrap4(__m128 x)
{
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 r = _mm_sub_ps(x, _mm_cvtepi32_ps(_mm_cvtps_epi32(x)));
    const __m128 tie = _mm_cmpge_ps(r, _mm_set1_ps(0.5f));
    const __m128 wrapped = _mm_sub_ps(r, _mm_and_ps(tie, _mm_set1_ps(1.0f)));
    const __m128 inRange = _mm_cmplt_ps(_mm_and_ps(x, absMask), _mm_set1_ps(1073741824.0f));
    return _mm_and_ps(wrapped, inRange);
}

/** wrap4 for values known to be finite and below 2^30 in magnitude. */
inline __m128 wrap4InRange(__m128 x)
{
    const __m128 r = _mm_sub_ps(x, _mm_cvtepi32_ps(_mm_cvtps_epi32(x)));
    const __m128 tie = _mm_cmpge_ps(r, _mm_set1_ps(0.5f));
    return _mm_sub_ps(r, _mm_and_ps(tie, _mm_set1_ps(1.0f)));
}

/** ModuleFMop::sine on four lanes, in the same order of operations. */
inline __m128 sine4(__m128 q)
{
    const __m128 m = _mm_and_ps(q, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
    const __m128 inner =
        _mm_mul_ps(_mm_add_ps(m, _mm_set1_ps(0.232963f)), _mm_mul_ps(q, _mm_set1_ps(68.5949f)));
    return _mm_mul_ps(_mm_sub_ps(m, _mm_set1_ps(0.732963f)),
                      _mm_mul_ps(_mm_sub_ps(m, _mm_set1_ps(0.5f)), inner));
}

inline __m128 select4(__m128 mask, __m128 a, __m128 b)
{
    return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

/** The six operators of four voices. */
struct Operators
{
    __m128 phase[Tavo::kOperators];
    __m128 increment[Tavo::kOperators];
    __m128 fm[Tavo::kOperators];
    __m128 lastPhase[Tavo::kOperators]; // tracked only by the masked steps
    __m128 lastOut[Tavo::kOperators];
};

/** The modulation inputs' history of the four voices when some act later than after one sample
 *  (Tavo::setModulationInputs): rows 0..last are kept, rows first..last are read with the weights. */
struct ModulationDelay
{
    // Row j of the history is ring[start + j]. The unmasked steps write each new row before the
    // others (start one less: nothing moves per sample); the masked ones move the rows in place.
    // Rows are whole vectors of the operators' inputs; operator 3's repeats operator 2's.
    __m128 ring[TavoQuad::kMaxFrames + Tavo::kModulationHistory][Tavo::kOperators];
    int start = TavoQuad::kMaxFrames;
    __m128 weight[Tavo::kModulationHistory];
    __m128 lanes = _mm_setzero_ps(); // all bits set in the lanes whose inputs are delayed
    bool allLanes = false;           // and whether those are all four
    int first = 0, last = 0;
};

/**
 * Samples [from, to) of Tavo::tickpoly on four lanes; the carriers' sum goes to sums. With
 * kMasked, a lane advances only while the sample is below its frame count, and the operators'
 * last phases are kept for the read-out. kPhasesInRange: every phase plus increment is known to
 * stay finite and below 2^30, so the phase wrap needs no range check. kNewestSixAllLanes (unmasked
 * delayed steps only): every lane's inputs are delayed and read by six rows from the newest on
 * (48 and 96 kHz): the newest row is taken from the register it was made in, not through the
 * ring, which keeps a store and a load off the path from one sample to the next.
 */
template <bool kMasked, bool kPhasesInRange, bool kDelayed, bool kNewestSixAllLanes, bool kKeepLast,
          int kWideRows>
TAVO_ALWAYS_INLINE void stepBody(Operators& ops, ModulationDelay& delay, const float* rows, size_t rowFloats,
                                 float* sums, int from, int to, __m128i frames)
{
    const __m128 toRadians = _mm_set1_ps(0.15915507f);
    int at = delay.start;
    const int points = delay.last - delay.first + 1;
    __m128* ring = &delay.ring[0][0];
    __m128 w[Tavo::kModulationPoints] = {};
    const __m128 delayedLanes = delay.lanes;
    const bool allLanes = delay.allLanes;
    if (kDelayed && !kMasked)
    {
        for (int j = 0; j < Tavo::kModulationPoints && j < points; ++j)
            w[j] = delay.weight[delay.first + j];
    }
    // kWideRows (unmasked delayed steps only, 0 for none): every lane's inputs are delayed and
    // read by that many rows (Tavo::kModulationPoints or kModulationFewerPoints), and the inputs of
    // operators 1 and 2 (and of 4 and 5), side by side in a row, are weighed as one eight-float
    // vector.
    constexpr bool kWide = kWideRows > 0;
#if defined(TAVO_AVX)
    using Eight = EightFloats;
    Eight w8[Tavo::kModulationPoints];
    if constexpr (kWide)
        for (int j = 0; j < kWideRows; ++j)
            w8[j] = __builtin_shufflevector(w[j], w[j], 0, 1, 2, 3, 0, 1, 2, 3);
#endif
    for (int n = from; n < to; ++n)
    {
        const float* row = rows + static_cast<size_t>(n) * rowFloats;
        const __m128 a = _mm_load_ps(row);
        const __m128 b = _mm_load_ps(row + 4);
        const __m128 x = _mm_load_ps(row + 8);
        const __m128 y = _mm_load_ps(row + 12);
        __m128 active = _mm_setzero_ps();
        if (kMasked)
            active = _mm_castsi128_ps(_mm_cmpgt_epi32(frames, _mm_set1_epi32(n)));
        __m128 s[Tavo::kOperators];
        for (int i = 0; i < Tavo::kOperators; ++i)
        {
            const __m128 advanced = _mm_add_ps(ops.phase[i], ops.increment[i]);
            const __m128 p = kPhasesInRange ? wrap4InRange(advanced) : wrap4(advanced);
            const __m128 q = wrap4(_mm_add_ps(_mm_mul_ps(ops.fm[i], toRadians), p));
            s[i] = sine4(q);
            if (kMasked)
            {
                ops.lastPhase[i] = select4(active, ops.phase[i], ops.lastPhase[i]);
                ops.lastOut[i] = select4(active, q, ops.lastOut[i]);
                ops.phase[i] = select4(active, p, ops.phase[i]);
            }
            else
            {
                if (kKeepLast)
                {
                    ops.lastPhase[i] = ops.phase[i];
                    ops.lastOut[i] = q;
                }
                ops.phase[i] = p;
            }
        }
        // Bank 1: operator 3 follows operator 2; bank 2: operator 6 follows operator 4.
        __m128 fm[Tavo::kOperators];
        fm[0] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a, s[0]), _mm_mul_ps(x, s[1])), _mm_mul_ps(s[2], x));
        fm[1] = _mm_mul_ps(a, s[1]);
        fm[2] = _mm_mul_ps(s[1], a);
        fm[3] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(b, s[3]), _mm_mul_ps(y, s[4])), _mm_mul_ps(s[5], y));
        fm[4] = _mm_mul_ps(s[4], b);
        fm[5] = _mm_mul_ps(b, s[3]);
        if (kDelayed && !kMasked)
        {
            --at;
            __m128* newest = ring + at * Tavo::kOperators;
            const __m128* read = ring + (at + delay.first) * Tavo::kOperators;
#if defined(TAVO_AVX)
            if constexpr (kWide)
            {
                // The same products summed in the same order as below, lane by lane.
                for (int i : {0, 1, 3, 4, 5})
                    newest[i] = fm[i];
                constexpr int r = Tavo::kOperators * 4; // floats from one row to the next
                constexpr int last = kWideRows - 1;
                const float* h = reinterpret_cast<const float*>(read);
                constexpr int lowest = kNewestSixAllLanes ? 1 : 0; // the newest row is in registers
                // Row j's inputs of operators 1 and 2 (i = 0) or of 4 and 5 (i = 3), read unaligned.
#define TAVO_PAIR(j, i) (*reinterpret_cast<const EightFloatsAnywhere*>(h + (j)*r + (i)*4))
                Eight first = w8[last] * TAVO_PAIR(last, 0), second = w8[last] * TAVO_PAIR(last, 3);
                __m128 fifth = _mm_mul_ps(w[last], read[last * Tavo::kOperators + 5]);
                for (int j = last - 1; j >= lowest; --j)
                {
                    first += w8[j] * TAVO_PAIR(j, 0);
                    second += w8[j] * TAVO_PAIR(j, 3);
                    fifth = _mm_add_ps(fifth, _mm_mul_ps(w[j], read[j * Tavo::kOperators + 5]));
                }
#undef TAVO_PAIR
                const __m128 sum[Tavo::kOperators] = {__builtin_shufflevector(first, first, 0, 1, 2, 3),
                                                      __builtin_shufflevector(first, first, 4, 5, 6, 7),
                                                      __m128(),
                                                      __builtin_shufflevector(second, second, 0, 1, 2, 3),
                                                      __builtin_shufflevector(second, second, 4, 5, 6, 7),
                                                      fifth};
                for (int i : {0, 1, 3, 4, 5})
                    fm[i] = kNewestSixAllLanes ? _mm_add_ps(sum[i], _mm_mul_ps(w[0], fm[i])) : sum[i];
                fm[2] = fm[1];
            }
            else
#endif
                for (int i = 0; i < Tavo::kOperators; ++i)
                {
                    if (i == 2) // operator 3's inputs are operator 2's (s2 a and a s2)
                    {
                        fm[2] = fm[1];
                        continue;
                    }
                    newest[i] = fm[i];
                    const __m128* h = read + i;
                    __m128 sum;
                    if (kNewestSixAllLanes ||
                        points == Tavo::kModulationPoints) // the same rows: a fixed count
                    {
                        // In Tavo::setModulationInputs' order, so that both give the same sums.
                        constexpr int r = Tavo::kOperators; // from one row to the next
                        constexpr int last = Tavo::kModulationPoints - 1;
                        sum = _mm_mul_ps(w[last], h[last * r]);
                        for (int j = last - 1; j > 0; --j)
                            sum = _mm_add_ps(sum, _mm_mul_ps(w[j], h[j * r]));
                        sum = _mm_add_ps(sum, _mm_mul_ps(w[0], kNewestSixAllLanes ? fm[i] : h[0]));
                    }
                    else
                    {
                        sum = _mm_mul_ps(delay.weight[delay.last], h[(points - 1) * Tavo::kOperators]);
                        for (int j = points - 2; j >= 0; --j)
                            sum = _mm_add_ps(
                                sum, _mm_mul_ps(delay.weight[delay.first + j], h[j * Tavo::kOperators]));
                    }
                    fm[i] = kNewestSixAllLanes || allLanes ? sum : select4(delayedLanes, sum, fm[i]);
                }
        }
        else if (kDelayed)
            for (int i = 0; i < Tavo::kOperators; ++i)
            {
                __m128(*history)[Tavo::kOperators] = delay.ring + at;
                for (int j = delay.last; j > 0; --j)
                    history[j][i] =
                        kMasked ? select4(active, history[j - 1][i], history[j][i]) : history[j - 1][i];
                history[0][i] = kMasked ? select4(active, fm[i], history[0][i]) : fm[i];
                __m128 sum = _mm_mul_ps(delay.weight[delay.last], history[delay.last][i]);
                for (int j = delay.last - 1; j >= delay.first; --j)
                    sum = _mm_add_ps(sum, _mm_mul_ps(delay.weight[j], history[j][i]));
                fm[i] = select4(delay.lanes, sum, fm[i]);
            }
        for (int i = 0; i < Tavo::kOperators; ++i)
            ops.fm[i] = kMasked ? select4(active, fm[i], ops.fm[i]) : fm[i];
        _mm_store_ps(sums + static_cast<size_t>(n) * TavoQuad::kLanes, _mm_add_ps(s[3], s[0]));
    }
    if (kDelayed && !kMasked)
    {
        for (int j = 0; j <= delay.last; ++j) // the rows written here left operator 3's out
            delay.ring[at + j][2] = delay.ring[at + j][1];
        delay.start = at;
    }
}

template <bool kMasked, bool kPhasesInRange, bool kDelayed, bool kNewestSixAllLanes = false,
          bool kKeepLast = false>
inline void step(Operators& ops, ModulationDelay& delay, const float* rows, size_t rowFloats, float* sums,
                 int from, int to, __m128i frames)
{
    stepBody<kMasked, kPhasesInRange, kDelayed, kNewestSixAllLanes, kKeepLast, 0>(ops, delay, rows, rowFloats,
                                                                                  sums, from, to, frames);
}

#if defined(TAVO_AVX)
/** The unmasked delayed steps with kRows rows in every lane, the reads eight floats at a time. */
template <bool kNewestSixAllLanes, bool kKeepLast, int kRows>
TAVO_TARGET_AVX void stepWide(Operators& ops, ModulationDelay& delay, const float* rows, size_t rowFloats,
                              float* sums, int from, int to, __m128i frames)
{
    stepBody<false, true, true, kNewestSixAllLanes, kKeepLast, kRows>(ops, delay, rows, rowFloats, sums, from,
                                                                      to, frames);
}

/** A run of stepWide: the last sample unmasked too where every lane renders as many samples
 *  (`shortest` equals `longest`), which keeps the operators' last phases; else masked. */
template <bool kNewestSixAllLanes, int kRows>
void stepsWide(Operators& ops, ModulationDelay& delay, const float* rows, float* sums, int shortest,
               int longest, __m128i frames)
{
    stepWide<kNewestSixAllLanes, false, kRows>(ops, delay, rows, 16, sums, 0, shortest - 1, frames);
    if (shortest == longest)
        stepWide<kNewestSixAllLanes, true, kRows>(ops, delay, rows, 16, sums, shortest - 1, longest, frames);
    else
        step<true, true, true>(ops, delay, rows, 16, sums, shortest - 1, longest, frames);
}
#endif
} // namespace

TAVO_REALIGN_STACK void TavoQuad::renderVector()
{
    int longest = 0, shortest = kMaxFrames;
    for (size_t l = 0; l < kLanes; ++l)
        if (m_voices[l] && m_frames[l] > 0)
        {
            longest = std::max(longest, m_frames[l]);
            shortest = std::min(shortest, m_frames[l]);
        }
    if (longest == 0)
        return;

    // Gather: state, increments (multiplied in the operator's order) and the voices' depths, each
    // vector made from the four lanes' values in registers (lanes without a voice hold 0).
    Row& first = m_rows[0];
    const ModuleFMop* operators[kLanes] = {};
    for (size_t l = 0; l < kLanes; ++l)
    {
        const TavoRenderState* voice = m_states[l];
        const bool on = voice && m_frames[l] > 0;
        operators[l] = on ? voice->m_operators.data() : nullptr;
        first.a[l] = on ? voice->m_toneA : 0.0f;
        first.b[l] = on ? voice->m_toneB : 0.0f;
        first.x[l] = on ? voice->m_toneX : 0.0f;
        first.y[l] = on ? voice->m_toneY : 0.0f;
    }
    Operators ops;
    // Phases start within +-2^28 and advance by less than 2^20 cycles per sample: a phase plus
    // its increment stays far below 2^30 for the whole run (after the first wrap |phase| <= 0.5).
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    __m128 inRangeLanes = _mm_castsi128_ps(_mm_set1_epi32(-1));
    for (size_t i = 0; i < Tavo::kOperators; ++i)
    {
        float phase[kLanes], increment[kLanes], fm[kLanes];
        for (size_t l = 0; l < kLanes; ++l)
        {
            const ModuleFMop* op = operators[l] ? &operators[l][i] : nullptr;
            phase[l] = op ? op->m_phase : 0.0f;
            increment[l] = op ? op->m_pitch * op->m_ratio * op->m_hz * op->m_invSampleRate : 0.0f;
            fm[l] = op ? op->m_fm : 0.0f;
        }
        ops.phase[i] = _mm_setr_ps(phase[0], phase[1], phase[2], phase[3]);
        ops.increment[i] = _mm_setr_ps(increment[0], increment[1], increment[2], increment[3]);
        ops.fm[i] = _mm_setr_ps(fm[0], fm[1], fm[2], fm[3]);
        ops.lastPhase[i] = ops.lastOut[i] = _mm_setzero_ps();
        // |x| < limit is false for NaN, as std::fabs(x) < limit is.
        inRangeLanes = _mm_and_ps(
            inRangeLanes,
            _mm_and_ps(_mm_cmplt_ps(_mm_and_ps(ops.phase[i], absMask), _mm_set1_ps(268435456.0f)),
                       _mm_cmplt_ps(_mm_and_ps(ops.increment[i], absMask), _mm_set1_ps(1048576.0f))));
    }
    const bool inRange = _mm_movemask_ps(inRangeLanes) == 0xF;

    // Every lane's last sample keeps the operators' last phases: in the masked steps, or in the
    // last unmasked one where every lane renders as many samples (the delayed inputs' case below).
    static_assert(sizeof(Row) == 16 * sizeof(float), "rows are four vectors");
    const float* rows = m_rows[0].a;
    const __m128i frames = _mm_setr_epi32(m_frames[0], m_frames[1], m_frames[2], m_frames[3]);
    // Voices above 44.1 kHz: their modulation inputs' history and weights.
    ModulationDelay delay;
    bool delayed = false;
    delay.first = Tavo::kModulationHistory;
    for (size_t l = 0; l < kLanes; ++l)
        if (m_states[l] && m_frames[l] > 0)
        {
            delayed = delayed || m_states[l]->m_modulationDelayed;
            delay.first = std::min(delay.first, m_states[l]->m_modulationFirst);
            delay.last =
                std::max(delay.last, m_states[l]->m_modulationFirst + m_states[l]->m_modulationPoints - 1);
        }
    // The histories and weights of the four voices turned into vectors of the lanes (lanes without
    // a delayed voice read zeros and write to a scratch).
    static_assert(sizeof(TavoRenderState::m_modulationHistory) ==
                      sizeof(float) * Tavo::kModulationHistory * Tavo::kOperators,
                  "the history's rows follow each other");
    static_assert(Tavo::kModulationHistory % 4 == 0, "the weights are read four at a time");
    constexpr int kHistoryFloats = Tavo::kModulationHistory * Tavo::kOperators;
    alignas(16) static const float kNoHistory[kHistoryFloats] = {};
    alignas(16) float scratch[kHistoryFloats];
    const float* histories[kLanes];
    float* historiesBack[kLanes];
    const float* weights[kLanes];
    alignas(16) int32_t mask[kLanes];
    for (size_t l = 0; l < kLanes; ++l)
    {
        TavoRenderState* voice = m_states[l];
        const bool on = voice && m_frames[l] > 0;
        const bool lane = on && voice->m_modulationDelayed;
        histories[l] = lane ? voice->m_modulationHistory[0].data() : kNoHistory;
        historiesBack[l] = lane ? voice->m_modulationHistory[0].data() : scratch;
        // A lane whose inputs act after one sample reads row 0 alone.
        weights[l] = on ? voice->m_modulationWeight.data() : kNoHistory;
        mask[l] = lane ? -1 : 0;
    }
    // Rows 0..last as floats, rounded up to whole vectors (the part of a row beyond last goes back
    // unchanged or as the row before it: nothing reads it).
    const int historyFloats = delayed ? ((delay.last + 1) * Tavo::kOperators + 3) & ~3 : 0;
    for (int k = 0; k < historyFloats; k += 4)
        rowsToLanes(histories, k, &delay.ring[delay.start][0] + k);
    for (int k = 0; delayed && k < Tavo::kModulationHistory; k += 4)
        rowsToLanes(weights, k, delay.weight + k);
    delay.lanes = _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(mask)));
    delay.allLanes = (mask[0] & mask[1] & mask[2] & mask[3]) != 0;

    // With delayed inputs the masked steps move the whole history every sample: when every lane
    // renders as many samples, the last one runs unmasked as well.
    const bool even = shortest == longest;
    const int points = delay.last - delay.first + 1;
    const bool sixAllLanes = delayed && delay.allLanes && points == Tavo::kModulationPoints;
#if defined(TAVO_AVX)
    const bool fewerAllLanes = delayed && delay.allLanes && points == Tavo::kModulationFewerPoints;
    if (inRange && (sixAllLanes || fewerAllLanes) && g_wideVectors)
    {
        float* sums = m_sums.data();
        if (sixAllLanes && delay.first == 0)
            stepsWide<true, Tavo::kModulationPoints>(ops, delay, rows, sums, shortest, longest, frames);
        else if (sixAllLanes)
            stepsWide<false, Tavo::kModulationPoints>(ops, delay, rows, sums, shortest, longest, frames);
        else
            stepsWide<false, Tavo::kModulationFewerPoints>(ops, delay, rows, sums, shortest, longest, frames);
    }
    else
#endif
        if (inRange && sixAllLanes && delay.first == 0)
    {
        step<false, true, true, true>(ops, delay, rows, 16, m_sums.data(), 0, shortest - 1, frames);
        if (even)
            step<false, true, true, true, true>(ops, delay, rows, 16, m_sums.data(), shortest - 1, longest,
                                                frames);
        else
            step<true, true, true>(ops, delay, rows, 16, m_sums.data(), shortest - 1, longest, frames);
    }
    else if (inRange && delayed && even)
    {
        step<false, true, true>(ops, delay, rows, 16, m_sums.data(), 0, shortest - 1, frames);
        step<false, true, true, false, true>(ops, delay, rows, 16, m_sums.data(), shortest - 1, longest,
                                             frames);
    }
    else if (inRange && delayed)
    {
        step<false, true, true>(ops, delay, rows, 16, m_sums.data(), 0, shortest - 1, frames);
        step<true, true, true>(ops, delay, rows, 16, m_sums.data(), shortest - 1, longest, frames);
    }
    else if (inRange)
    {
        step<false, true, false>(ops, delay, rows, 16, m_sums.data(), 0, shortest - 1, frames);
        step<true, true, false>(ops, delay, rows, 16, m_sums.data(), shortest - 1, longest, frames);
    }
    else if (delayed)
    {
        step<false, false, true>(ops, delay, rows, 16, m_sums.data(), 0, shortest - 1, frames);
        step<true, false, true>(ops, delay, rows, 16, m_sums.data(), shortest - 1, longest, frames);
    }
    else
    {
        step<false, false, false>(ops, delay, rows, 16, m_sums.data(), 0, shortest - 1, frames);
        step<true, false, false>(ops, delay, rows, 16, m_sums.data(), shortest - 1, longest, frames);
    }
    for (int k = 0; k < historyFloats; k += 4)
        lanesToRows(&delay.ring[delay.start][0] + k, historiesBack, k);

    // Scatter back.
    alignas(16) float phase[Tavo::kOperators][kLanes];
    alignas(16) float fm[Tavo::kOperators][kLanes];
    alignas(16) float lastPhase[Tavo::kOperators][kLanes];
    alignas(16) float lastOut[Tavo::kOperators][kLanes];
    alignas(16) float lastMagnitude[Tavo::kOperators][kLanes];
    for (int i = 0; i < Tavo::kOperators; ++i)
    {
        _mm_store_ps(phase[i], ops.phase[i]);
        _mm_store_ps(fm[i], ops.fm[i]);
        _mm_store_ps(lastPhase[i], ops.lastPhase[i]);
        _mm_store_ps(lastOut[i], ops.lastOut[i]);
        const __m128 q = ops.lastOut[i]; // q < 0 ? -q : q, without a branch per lane
        const __m128 negative = _mm_cmplt_ps(q, _mm_setzero_ps());
        _mm_store_ps(lastMagnitude[i], select4(negative, _mm_sub_ps(_mm_setzero_ps(), q), q));
    }
    for (size_t l = 0; l < kLanes; ++l)
    {
        TavoRenderState* voice = m_states[l];
        if (!voice || m_frames[l] == 0)
            continue;
        for (size_t i = 0; i < Tavo::kOperators; ++i)
        {
            ModuleFMop& op = voice->m_operators[i];
            op.m_phase = phase[i][l];
            op.m_fm = fm[i][l];
            op.m_lastPhase = lastPhase[i][l];
            op.m_lastOutPhase = lastOut[i][l];
            op.m_lastMagnitude = lastMagnitude[i][l];
        }
        const Row& last = m_rows[static_cast<size_t>(m_frames[l])];
        voice->m_toneA = last.a[l];
        voice->m_toneB = last.b[l];
        voice->m_toneX = last.x[l];
        voice->m_toneY = last.y[l];
    }
    runCombs();
}
#else
void TavoQuad::renderVector()
{
    renderLanes();
}
#endif
