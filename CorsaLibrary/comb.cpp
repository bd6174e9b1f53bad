/*
 * Runs the reverb's comb filters four lines to a vector. processFour sums each line's six weighted
 * samples into its output and hands the four outputs to dampAndWriteFour, which runs the damping
 * low-pass and writes each line. processEightRun does the same for two groups of four over a whole
 * run, keeping the lines' damping states as vectors in a local ring and putting them back
 * afterwards. Each group takes the feedback, damping, spacing and ring position of its first comb,
 * so its lines must share them and have processed as many samples. Without SSE2 both entry points
 * call comb::process line by line, adding outputs in the same order.
 */
#include "comb.h"

#include "Simd.h"

#include <utility>

#if defined(TAVO_SSE2)
namespace
{
/** Two floats from p in the low lanes, 0 in the high ones. */
inline __m128 loadPair(const float* p)
{
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))); // no alignment needed
}
} // namespace

// All four lines use the first comb's settings and ring position; every comb's m_stateAt is
// overwritten with the advanced position.
inline void comb::dampAndWriteFour(comb* four, const float* reads, float input)
{
    const __m128 y = _mm_loadu_ps(reads);
    const comb& first = four[0];
    alignas(16) float before[4];
    int at = first.m_stateAt;
    __m128 held;
    if (first.m_spaced)
    {
        // A tap of 1 gives the newest state at m_stateAt; with m_stateAt 0 and a tap of 2 the
        // index is (0 - 2 + 1) & 7 = 7, wrapping within the eight kept states.
        const auto back = [at](int samples)
        { return static_cast<size_t>((at - samples + 1) & (kStates - 1)); };
        const size_t sooner = back(first.m_stateTap), later = back(first.m_stateTap + 1);
        alignas(16) float previous[4];
        for (int l = 0; l < 4; ++l)
        {
            before[l] = four[l].m_states[sooner];
            previous[l] = four[l].m_states[later];
        }
        // A spacing of 2.5 gives tap 2 and fraction 0.5, so held is half of each of the two
        // states.
        held = _mm_add_ps(_mm_mul_ps(_mm_load_ps(before), _mm_set1_ps(1.0f - first.m_stateFraction)),
                          _mm_mul_ps(_mm_load_ps(previous), _mm_set1_ps(first.m_stateFraction)));
        // The position moves before the new state is stored, as in processSpaced, so the newest
        // state sits at m_stateAt.
        at = (at + 1) & (kStates - 1);
    }
    else
    {
        for (int l = 0; l < 4; ++l)
            before[l] = four[l].m_filterState;
        held = _mm_load_ps(before);
    }
    const __m128 state = flushDenormal4(_mm_add_ps(_mm_mul_ps(held, _mm_set1_ps(first.m_damping)),
                                                   _mm_mul_ps(y, _mm_set1_ps(first.m_dampingComplement))));
    alignas(16) float states[4], writes[4];
    _mm_store_ps(states, state);
    _mm_store_ps(writes, _mm_add_ps(_mm_set1_ps(input), _mm_mul_ps(state, _mm_set1_ps(first.m_feedback))));
    for (int l = 0; l < 4; ++l)
    {
        comb& c = four[l];
        // Both paths keep m_filterState current, spaced or not.
        c.m_filterState = states[l];
        if (first.m_spaced)
        {
            c.m_stateAt = at;
            c.m_states[static_cast<size_t>(at)] = states[l];
        }
        c.writeAndAdvance(writes[l]);
    }
}

TAVO_REALIGN_STACK void comb::processFour(comb* four, float input, float* outputs)
{
    // The reads: each line's six products, turned so that each vector holds one product of all four
    // lines, then summed as ReverbLine::read sums them.
    float scratch[4][6];
    __m128 row[4], pair[4];
    for (int l = 0; l < 4; ++l)
    {
        // Each line gives six samples and six weights; the first four products fill one vector,
        // products 4 and 5 the low half of another.
        const float* x = four[l].readSamples(scratch[l]);
        const float* w = four[l].readWeights();
        row[l] = _mm_mul_ps(_mm_loadu_ps(x), _mm_loadu_ps(w));
        pair[l] = _mm_mul_ps(loadPair(x + 4), loadPair(w + 4));
    }
    _MM_TRANSPOSE4_PS(row[0], row[1], row[2], row[3]);
    const __m128 low = _mm_unpacklo_ps(pair[0], pair[1]); // lines 0, 1: product 4, then 5
    const __m128 high = _mm_unpacklo_ps(pair[2], pair[3]);
    // fourth takes the low halves (product 4 of each line) and fifth the high halves (product 5),
    // movehl placing low's upper pair before high's.
    const __m128 fourth = _mm_movelh_ps(low, high), fifth = _mm_movehl_ps(high, low);
    const __m128 y = flushDenormal4(_mm_add_ps(
        _mm_add_ps(_mm_add_ps(row[0], row[1]), _mm_add_ps(row[2], row[3])), _mm_add_ps(fourth, fifth)));

    // The outputs double as the reads dampAndWriteFour takes as four floats.
    _mm_storeu_ps(outputs, y);
    dampAndWriteFour(four, outputs, input);
}

TAVO_REALIGN_STACK void comb::processEightRun(comb* four, comb* otherFour, const float* input, float* sums,
                                              float* otherSums, int frames)
{
    // dampAndWriteFour over the run for both groups of four lines side by side (their damping
    // chains overlap): the lines' reads made first, the kept states in a local ring of vectors, the
    // newest of them in a register, and the writes gathered per line, all put back after the run.
    constexpr int G = 2;
    comb* const groups[G] = {four, otherFour};
    float* const sumsOf[G] = {sums, otherSums};
    alignas(16) float reads[G][4][kMaxRun];
    for (int g = 0; g < G; ++g)
        for (int l = 0; l < 4; ++l)
            groups[g][l].readRun(reads[g][l], frames);

    const comb& first = groups[0][0];
    static_assert(kStates % 4 == 0, "the kept states are turned four at a time");
    __m128 kept[G][kStates];
    __m128 state[G], newest[G];
    int at[G];
    for (int g = 0; g < G; ++g)
    {
        const comb* lines = groups[g];
        const float* const keptStates[4] = {lines[0].m_states.data(), lines[1].m_states.data(),
                                            lines[2].m_states.data(), lines[3].m_states.data()};
        // kept[g][i] ends up holding state i of the four lines in its four lanes.
        for (int k = 0; k < kStates; k += 4)
            rowsToLanes(keptStates, k, kept[g] + k);
        state[g] = _mm_setr_ps(lines[0].m_filterState, lines[1].m_filterState, lines[2].m_filterState,
                               lines[3].m_filterState);
        at[g] = lines[0].m_stateAt;
        // newest mirrors kept[g][at[g]], the state a tap of 1 reads.
        newest[g] = kept[g][at[g]];
    }
    const bool spaced = first.m_spaced;
    const int sooner = first.m_stateTap, later = first.m_stateTap + 1; // samples back
    const __m128 soonerShare = _mm_set1_ps(1.0f - first.m_stateFraction);
    const __m128 laterShare = _mm_set1_ps(first.m_stateFraction);
    const __m128 damping = _mm_set1_ps(first.m_damping), complement = _mm_set1_ps(first.m_dampingComplement);
    const __m128 feedback = _mm_set1_ps(first.m_feedback);
    alignas(16) float writes[G][4][kMaxRun];
    for (int n = 0; n < frames; n += 4)
    {
        // The outputs added to the sums line after line, four calls side by side; then turned so
        // that each row holds one call's reads of the four lines.
        __m128 row[G][4];
        for (int g = 0; g < G; ++g)
        {
            for (int l = 0; l < 4; ++l)
                row[g][l] = _mm_load_ps(&reads[g][l][n]);
            float* sum = sumsOf[g];
            if (n + 4 <= frames)
                _mm_storeu_ps(
                    &sum[n],
                    _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_loadu_ps(&sum[n]), row[g][0]), row[g][1]),
                                          row[g][2]),
                               row[g][3]));
            else
                for (int k = n; k < frames; ++k)
                    sum[k] = sum[k] + reads[g][0][k] + reads[g][1][k] + reads[g][2][k] + reads[g][3][k];
            _MM_TRANSPOSE4_PS(row[g][0], row[g][1], row[g][2], row[g][3]);
        }
        // Zeroed so that lanes past frames in the last block carry zeros through the transpose;
        // writeRun takes only frames values.
        __m128 written[G][4];
        for (int g = 0; g < G; ++g)
            for (int k = 0; k < 4; ++k)
                written[g][k] = _mm_setzero_ps();
        // Calls run in sample order because each state depends on the previous one; the two groups
        // interleave since their chains are independent.
        for (int k = 0; k < 4 && n + k < frames; ++k)
            for (int g = 0; g < G; ++g)
            {
                __m128 held = state[g];
                if (spaced)
                {
                    const __m128 soonerState =
                        sooner == 1 ? newest[g] : kept[g][(at[g] - sooner + 1) & (kStates - 1)];
                    held = _mm_add_ps(_mm_mul_ps(soonerState, soonerShare),
                                      _mm_mul_ps(kept[g][(at[g] - later + 1) & (kStates - 1)], laterShare));
                    at[g] = (at[g] + 1) & (kStates - 1);
                }
                state[g] =
                    flushDenormal4(_mm_add_ps(_mm_mul_ps(held, damping), _mm_mul_ps(row[g][k], complement)));
                if (spaced)
                {
                    kept[g][at[g]] = state[g];
                    newest[g] = state[g];
                }
                written[g][k] = _mm_add_ps(_mm_set1_ps(input[n + k]), _mm_mul_ps(state[g], feedback));
            }
        for (int g = 0; g < G; ++g)
        {
            _MM_TRANSPOSE4_PS(written[g][0], written[g][1], written[g][2], written[g][3]);
            for (int l = 0; l < 4; ++l)
                _mm_store_ps(&writes[g][l][n], written[g][l]);
        }
    }
    // Turns the ring back into each line's m_states and gives every line the shared position, so
    // later single-sample calls continue from the same states.
    for (int g = 0; g < G; ++g)
    {
        comb* lines = groups[g];
        float* const keptStates[4] = {lines[0].m_states.data(), lines[1].m_states.data(),
                                      lines[2].m_states.data(), lines[3].m_states.data()};
        for (int k = 0; k < kStates; k += 4)
            lanesToRows(kept[g] + k, keptStates, k);
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, state[g]);
        for (int l = 0; l < 4; ++l)
        {
            comb& c = lines[l];
            c.m_filterState = lanes[l];
            c.m_stateAt = at[g];
            c.writeRun(writes[g][l], frames);
        }
    }
}
#else
void comb::processFour(comb* four, float input, float* outputs)
{
    for (int l = 0; l < 4; ++l)
        outputs[l] = four[l].process(input);
}

void comb::processEightRun(comb* four, comb* otherFour, const float* input, float* sums, float* otherSums,
                           int frames)
{
    // Group four finishes its run before otherFour starts; the groups share no state, so the order
    // leaves the numbers unchanged.
    for (auto [lines, sum] : {std::pair{four, sums}, std::pair{otherFour, otherSums}})
        for (int n = 0; n < frames; ++n)
        {
            float outputs[4];
            processFour(lines, input[n], outputs);
            // Outputs are added one line after another, the order the SSE2 path keeps.
            for (int l = 0; l < 4; ++l)
                sum[n] += outputs[l];
        }
}
#endif
