#include "DelayL.h"

#include "FractionalDelay.h"
#include "Simd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

DelayL::DelayL(float d, long longest)
{
    FractionalTapWeights::prepare(); // the taps' table, made here rather than on the audio thread
    newDelay(longest);
    setDelay(d);
}

void DelayL::setDelay(float d)
{
    m_glideLeft = 0;
    placeRead(d);
}

void DelayL::glideDelay(float d, int samples)
{
    if (samples <= 1 || !(d <= static_cast<float>(m_maxDelay)) || d < 0.0f)
    {
        setDelay(d);
        return;
    }
    m_glideTarget = d;
    m_glideStep = (d - m_delay) / static_cast<float>(samples);
    m_glideLeft = samples;
    m_tapWhole = -1.0f; // the taps are placed again at the first step
}

void DelayL::stepGlide()
{
    if (--m_glideLeft > 0 && m_spacing != 1.0f)
    {
        // Moving on every sample: the two taps are read as they are, not merged first.
        placeTaps(m_delay + m_glideStep, m_writeIndex);
        m_merged.length = 0;
        return;
    }
    placeRead(m_glideLeft == 0 ? m_glideTarget : m_delay + m_glideStep);
}

void DelayL::setTapSpacing(float spacing)
{
    const float held = std::isfinite(spacing) && spacing > 1.0f ? spacing : 1.0f;
    if (held == m_spacing)
        return; // the read positions stay exactly where they are
    m_spacing = held;
    // Spacings beyond the kept outputs feed back the oldest one.
    const float back = std::min(held, static_cast<float>(kOutputs - 2));
    m_outputTap = static_cast<int>(back);
    m_outputFraction = back - static_cast<float>(m_outputTap);
    m_outputs.fill(0.0f);
    m_tapWeights.setSpacing(held);
    placeRead(m_delay);
}

DelayL::Tap DelayL::placeTap(float delay, long write) const
{
    float position = static_cast<float>(write) - delay;
    while (position < 0.0f)
        position += static_cast<float>(m_lineLength);
    long index = static_cast<long>(position);
    const float f = position - static_cast<float>(index);
    Tap tap;
    tap.index = index - 2;
    while (tap.index < 0)
        tap.index += m_lineLength;
    while (tap.index >= m_lineLength)
        tap.index -= m_lineLength;
    // Least-squares weights up to 16 kHz at this rate (m_spacing x kVoicingRate), from the table.
    m_tapWeights.weights(f, 1.0f, tap.weight);
    return tap;
}

void DelayL::mergeTaps()
{
    long apart = m_sooner.index - m_later.index;
    if (apart < 0)
        apart += m_lineLength;
    m_merged.length = 0;
    if (apart + 6 > kMerged)
        return;
    m_merged.index = m_later.index;
    m_merged.length = static_cast<int>((apart + 6 + 3) & ~3L);
    std::fill(std::begin(m_merged.weight), std::end(m_merged.weight), 0.0f);
    for (int k = 0; k < 6; ++k)
    {
        m_merged.weight[k] += m_later.weight[k] * m_laterShare;
        m_merged.weight[apart + k] += m_sooner.weight[k] * (1.0f - m_laterShare);
    }
}

void DelayL::placeTaps(float d, long write)
{
    // The later tap must stay within the line: the delay is held at the longest that allows.
    d = heldTapDelay(d);
    m_delay = d;
    const float coarse = d / m_spacing;
    const float whole = std::floor(coarse);
    m_laterShare = coarse - whole;
    // While the whole part stays, so do the taps' delays (only the shares move, as in a glide).
    if (whole == m_tapWhole)
        return;
    m_tapWhole = whole;
    m_sooner = placeTap(whole * m_spacing, write);
    m_later = placeTap((whole + 1.0f) * m_spacing, write);
}

void DelayL::placeRead(float d)
{
    if (m_spacing != 1.0f)
    {
        m_tapWhole = -1.0f; // the merged read starts from freshly placed taps
        placeTaps(d, m_writeIndex);
        mergeTaps();
        return;
    }
    float position;
    if (!(d <= static_cast<float>(m_maxDelay))) // beyond the line, infinite or NaN
    {
        position = static_cast<float>(m_writeIndex + 1);
        m_delay = static_cast<float>(m_maxDelay);
    }
    else if (d < 0.0f)
    {
        position = static_cast<float>(m_writeIndex);
        m_delay = 0.5f;
    }
    else
    {
        position = static_cast<float>(m_writeIndex) - d;
        m_delay = d;
    }
    while (position < 0.0f)
        position += static_cast<float>(m_lineLength);

    m_readIndex = static_cast<long>(position);
    m_fraction = position - static_cast<float>(m_readIndex);
    m_fractionComplement = 1.0f - m_fraction;
    // The float sum above can round up to the line's length itself (a tiny delay at index 0),
    // and the longest delay reads one past the write index: both wrap to the line's start.
    while (m_readIndex >= m_lineLength)
        m_readIndex -= m_lineLength;
}

#if defined(TAVO_AVX)
namespace
{
/** readRunsInRow's vector loop eight outputs at a time (frames rounded down to a multiple of 8):
 *  the same sums in the same order. Returns the outputs made. */
TAVO_TARGET_AVX int readRunsEight(const float* x, const float* w, int count, int frames, float* out)
{
    using Eight = EightFloats;
    using EightAnywhere = EightFloatsAnywhere;
    Eight weights[16];
    for (int k = 0; k < count && k < 16; ++k)
        weights[k] = Eight{} + w[k];
    int m = 0;
    for (; m + 8 <= frames; m += 8)
    {
        Eight s0{}, s1{}, s2{}, s3{};
        const float* from = x + m;
        for (int k = 0; k < count; k += 4)
        {
            s0 += *reinterpret_cast<const EightAnywhere*>(from + k) * weights[k];
            s1 += *reinterpret_cast<const EightAnywhere*>(from + k + 1) * weights[k + 1];
            s2 += *reinterpret_cast<const EightAnywhere*>(from + k + 2) * weights[k + 2];
            s3 += *reinterpret_cast<const EightAnywhere*>(from + k + 3) * weights[k + 3];
        }
        const Eight sum = (s0 + s1) + (s2 + s3);
        std::memcpy(out + m, &sum, sizeof sum);
    }
    return m;
}

/** readTwoTapsInRow's vector loop eight outputs at a time (frames rounded down to a multiple of 8):
 *  the same sums in the same order. Returns the outputs made. */
TAVO_TARGET_AVX int readTwoTapsEight(const float* x, const float* v, const float* y, const float* w,
                                     const float* shares, int frames, float* out)
{
    using Eight = EightFloats;
    using EightAnywhere = EightFloatsAnywhere;
    Eight sooner[6], later[6];
    for (int k = 0; k < 6; ++k)
    {
        sooner[k] = Eight{} + v[k];
        later[k] = Eight{} + w[k];
    }
    int m = 0;
    for (; m + 8 <= frames; m += 8)
    {
        // Each tap's six products summed as weighSix sums them.
#define TAVO_SIX(at, weight)                                                                                 \
    ((*reinterpret_cast<const EightAnywhere*>((at) + m) * weight[0] +                                        \
      *reinterpret_cast<const EightAnywhere*>((at) + m + 1) * weight[1]) +                                   \
     (*reinterpret_cast<const EightAnywhere*>((at) + m + 2) * weight[2] +                                    \
      *reinterpret_cast<const EightAnywhere*>((at) + m + 3) * weight[3]) +                                   \
     (*reinterpret_cast<const EightAnywhere*>((at) + m + 4) * weight[4] +                                    \
      *reinterpret_cast<const EightAnywhere*>((at) + m + 5) * weight[5]))
        const Eight share = *reinterpret_cast<const EightAnywhere*>(shares + m);
        const Eight sum = TAVO_SIX(x, sooner) * ((Eight{} + 1.0f) - share) + TAVO_SIX(y, later) * share;
#undef TAVO_SIX
        std::memcpy(out + m, &sum, sizeof sum);
    }
    return m;
}
} // namespace
#endif

void DelayL::readRunsInRow(const float* line, long length, long index, const float* w, int count, int frames,
                           float* out)
{
    int m = 0;
#if defined(TAVO_AVX)
    if (g_wideVectors)
        m = readRunsEight(line + index, w, count, frames, out);
#endif
#if defined(TAVO_SSE2)
    // Four outputs at a time, each lane one output: the same sums in the same order. The weights
    // are spread over the lanes once, not for every four outputs.
    const float* x = line + index;
    __m128 weights[kMerged];
    for (int k = 0; k < count && k < kMerged; ++k)
        weights[k] = _mm_set1_ps(w[k]);
    for (; m + 4 <= frames; m += 4)
    {
        __m128 s0 = _mm_setzero_ps(), s1 = s0, s2 = s0, s3 = s0;
        const float* at = x + m;
        for (int k = 0; k < count; k += 4)
        {
            s0 = _mm_add_ps(s0, _mm_mul_ps(_mm_loadu_ps(at + k), weights[k]));
            s1 = _mm_add_ps(s1, _mm_mul_ps(_mm_loadu_ps(at + k + 1), weights[k + 1]));
            s2 = _mm_add_ps(s2, _mm_mul_ps(_mm_loadu_ps(at + k + 2), weights[k + 2]));
            s3 = _mm_add_ps(s3, _mm_mul_ps(_mm_loadu_ps(at + k + 3), weights[k + 3]));
        }
        _mm_storeu_ps(out + m, _mm_add_ps(_mm_add_ps(s0, s1), _mm_add_ps(s2, s3)));
    }
#endif
    for (; m < frames; ++m)
        out[m] = readRun(line, length, index + m, w, count);
}

void DelayL::writeRun(float* line, long& write, std::array<float, kOutputs>& kept, unsigned& at,
                      const float* input, long stride, const float* outputs, int run, float feedback) const
{
    // Write m feeds back newest(m - sooner) and newest(m - later): newest(j) is the run's output
    // j - 1 for j >= 1, else the kept one j back from the last (newest(0)). Read where they lie,
    // not copied into one row first (a row just stored would be read back before the stores land).
    const auto newest = [&](int j)
    { return j >= 1 ? outputs[j - 1] : kept[(at + static_cast<unsigned>(j)) & (kOutputs - 1)]; };
    const float laterShare = m_outputFraction, soonerShare = 1.0f - m_outputFraction;
    const int sooner = m_outputTap - 1, later = m_outputTap;
    const long length = m_lineLength;
    long next = write; // in a local: the stores into the line cannot change it
    const auto writeOne = [&](int m)
    {
        const float back = newest(m - sooner) * soonerShare + newest(m - later) * laterShare;
        line[next] = input[m * stride] + back * feedback;
        if (++next == length)
            next = 0;
    };
    int m = 0;
#if defined(TAVO_SSE2)
    // The writes whose fed-back outputs are all the run's: four at a time where they lie in a row,
    // the same sums in the same order.
    for (; m < run && m <= later; ++m)
        writeOne(m);
    const __m128 soonerShares = _mm_set1_ps(soonerShare), laterShares = _mm_set1_ps(laterShare);
    const __m128 feedbacks = _mm_set1_ps(feedback);
    for (; m + 4 <= run && next + 4 <= length; m += 4)
    {
        const __m128 back = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(outputs + m - sooner - 1), soonerShares),
                                       _mm_mul_ps(_mm_loadu_ps(outputs + m - later - 1), laterShares));
        const float* in = input + m * stride;
        const __m128 x = _mm_setr_ps(in[0], in[stride], in[2 * stride], in[3 * stride]);
        _mm_storeu_ps(line + next, _mm_add_ps(x, _mm_mul_ps(back, feedbacks)));
        next += 4;
        if (next == length)
            next = 0;
    }
#endif
    for (; m < run; ++m)
        writeOne(m);
    write = next;
    // The run's last outputs join the kept ones (the newest at `at` + run), in at most two pieces.
    const int from = std::max(0, run - kOutputs);
    const auto place = static_cast<int>((at + static_cast<unsigned>(from) + 1) & (kOutputs - 1));
    const int before = std::min(run - from, kOutputs - place); // up to the end of the kept ones
    std::copy(outputs + from, outputs + from + before, kept.begin() + place);
    std::copy(outputs + from + before, outputs + run, kept.begin());
    at = (at + static_cast<unsigned>(run)) & (kOutputs - 1);
}

int DelayL::glideSteps(int count, float* shares, float& delay) const
{
    // coarse = d / spacing, whole = floor(coarse): delays are held at 3 x spacing or more, so
    // coarse is at least 3 and below 2^31, where truncation is the floor. The members read in
    // locals: the stores into shares cannot change them.
    const float step = m_glideStep, spacing = m_spacing, tapWhole = m_tapWhole;
    const float longest = longestTapDelay(), shortest = 3.0f * spacing;
    const auto held = [longest, shortest](float d) { return heldBetween(d, longest, shortest); };
    int m = 0;
#if defined(TAVO_SSE2)
    const __m128 spacings = _mm_set1_ps(spacing), tapWholes = _mm_set1_ps(tapWhole);
    for (; m + 4 <= count; m += 4)
    {
        alignas(16) float d[4];
        d[0] = held(delay + step);
        d[1] = held(d[0] + step);
        d[2] = held(d[1] + step);
        d[3] = held(d[2] + step);
        const __m128 coarse = _mm_div_ps(_mm_setr_ps(d[0], d[1], d[2], d[3]), spacings); // from registers
        const __m128 whole = _mm_cvtepi32_ps(_mm_cvttps_epi32(coarse));
        _mm_storeu_ps(shares + m, _mm_sub_ps(coarse, whole));
        const int moved = _mm_movemask_ps(_mm_cmpneq_ps(whole, tapWholes));
        if (moved != 0)
        {
            int first = 0;
            while (!(moved & (1 << first)))
                ++first;
            if (first > 0)
                delay = d[first - 1];
            return m + first;
        }
        delay = d[3];
    }
#endif
    for (; m < count; ++m)
    {
        const float d = held(delay + step);
        const float coarse = d / spacing;
        const float whole = std::floor(coarse);
        if (whole != tapWhole)
            break;
        delay = d;
        shares[m] = coarse - whole;
    }
    return m;
}

void DelayL::readTwoTapsInRow(const float* line, const Tap& sooner, const Tap& later, const float* shares,
                              int frames, float* out)
{
    int m = 0;
#if defined(TAVO_AVX)
    if (g_wideVectors)
        m = readTwoTapsEight(line + sooner.index, sooner.weight, line + later.index, later.weight, shares,
                             frames, out);
#endif
#if defined(TAVO_SSE2)
    // Four outputs at a time, each tap's six products summed as weighSix sums them.
    const float* x = line + sooner.index;
    const float* y = line + later.index;
    __m128 v[6], w[6];
    for (int k = 0; k < 6; ++k)
    {
        v[k] = _mm_set1_ps(sooner.weight[k]);
        w[k] = _mm_set1_ps(later.weight[k]);
    }
    const auto six = [](const float* at, const __m128* weight)
    {
        __m128 p[6];
        for (int k = 0; k < 6; ++k)
            p[k] = _mm_mul_ps(_mm_loadu_ps(at + k), weight[k]);
        return _mm_add_ps(_mm_add_ps(_mm_add_ps(p[0], p[1]), _mm_add_ps(p[2], p[3])), _mm_add_ps(p[4], p[5]));
    };
    for (; m + 4 <= frames; m += 4)
    {
        const __m128 share = _mm_loadu_ps(shares + m);
        _mm_storeu_ps(out + m, _mm_add_ps(_mm_mul_ps(six(x + m, v), _mm_sub_ps(_mm_set1_ps(1.0f), share)),
                                          _mm_mul_ps(six(y + m, w), share)));
    }
#endif
    for (; m < frames; ++m)
        out[m] = weighSix(line + sooner.index + m, sooner.weight) * (1.0f - shares[m]) +
                 weighSix(line + later.index + m, later.weight) * shares[m];
}

int DelayL::glideRun(const float* input, long stride, float* output, int frames, float feedback)
{
    // The steps of stepGlide up to the last (which places the read afresh), in stretches in which
    // the taps' whole part stays (only the shares move); where it changes, the taps are placed as
    // stepGlide places them at that sample. Every read is made before the run's writes.
    if (m_merged.length > 0 || m_tapWhole < 0.0f)
        return 0;
    const auto behind = [this](long index)
    {
        long gap = m_writeIndex - index;
        return gap < 0 ? gap + m_lineLength : gap;
    };
    // How many samples on both taps can read from here with every read six samples behind the
    // writes made before the run, and in a row.
    const auto reach = [&]()
    {
        return std::min({behind(m_sooner.index) - 5, behind(m_later.index) - 5,
                         m_lineLength - m_sooner.index - 5, m_lineLength - m_later.index - 5});
    };
    const auto moveTaps = [this](int steps)
    {
        for (Tap* tap : {&m_sooner, &m_later})
        {
            tap->index += steps;
            if (tap->index >= m_lineLength)
                tap->index -= m_lineLength;
        }
    };
    const int longest = std::min({frames, kLongestRun, m_glideLeft - 1});
    float shares[kLongestRun];
    float delay = m_delay;
    int run = 0;
    while (run < longest)
    {
        const long most = std::min(static_cast<long>(longest - run), reach());
        if (most <= 0)
            break;
        const int steps = glideSteps(static_cast<int>(most), shares + run, delay);
        readTwoTapsInRow(m_line.data(), m_sooner, m_later, shares + run, steps, output + run);
        moveTaps(steps);
        run += steps;
        if (steps == most)
            break;
        // The whole part changes at this step: the taps placed where stepGlide places them.
        long write = m_writeIndex + run;
        if (write >= m_lineLength)
            write -= m_lineLength;
        placeTaps(delay + m_glideStep, write);
        if (reach() < 1)
        {
            // Its reads do not all lie behind the writes or in a row: the run ends before this
            // step, which stepGlide makes again.
            m_tapWhole = -1.0f;
            break;
        }
        delay = m_delay;
        shares[run] = m_laterShare;
        output[run] = readTap(m_sooner) * (1.0f - m_laterShare) + readTap(m_later) * m_laterShare;
        moveTaps(1);
        ++run;
    }
    m_delay = delay;
    if (run == 0)
        return 0;
    m_laterShare = shares[run - 1];
    m_glideLeft -= run;
    auto at = static_cast<unsigned>(m_outputAt);
    writeRun(m_line.data(), m_writeIndex, m_outputs, at, input, stride, output, run, feedback);
    m_outputAt = static_cast<int>(at);
    return run;
}

float DelayL::feedbackBlock(const float* input, long stride, float* output, int frames, float feedback,
                            float last)
{
    // While the delay glides, the read position moves before each sample: tickmod one by one.
    int n = 0;
    while (n < frames && m_glideLeft > 0)
    {
        const int run =
            m_spacing != 1.0f ? glideRun(input + n * stride, stride, output + n, frames - n, feedback) : 0;
        if (run > 0)
        {
            n += run;
            last = output[n - 1];
            continue;
        }
        last = tickmod(input[n * stride] + fedBack(last) * feedback);
        output[n++] = last;
    }
    input += n * stride;
    output += n;
    frames -= n;

    if (m_spacing != 1.0f && m_merged.length == 0)
    {
        for (int n = 0; n < frames; ++n)
        {
            last = tickTwoTaps(input[n * stride] + fedBackOfTaps() * feedback);
            output[n] = last;
        }
        return last;
    }
    if (m_spacing != 1.0f)
    {
        // tickTwoTaps with the merged read, its weights, the positions and the last outputs in
        // locals: stores into the line cannot change them.
        float* line = m_line.data();
        const long length = m_lineLength;
        const int count = m_merged.length;
        float weight[kMerged];
        std::copy(std::begin(m_merged.weight), std::end(m_merged.weight), weight);
        std::array<float, kOutputs> outputs = m_outputs;
        const auto sooner = static_cast<unsigned>(m_outputTap - 1),
                   later = static_cast<unsigned>(m_outputTap);
        const float laterShare = m_outputFraction, soonerShare = 1.0f - m_outputFraction;
        auto at = static_cast<unsigned>(m_outputAt);
        long write = m_writeIndex, read = m_merged.index;
        for (int n = 0; n < frames;)
        {
            // The samples that the next reads take were written before them as long as the read
            // stays `count` samples behind the write: those reads are made first, side by side,
            // where they lie in a row; then the writes. Otherwise one sample at a time.
            long gap = write - read;
            if (gap < 0)
                gap += length;
            const long ahead = std::min({static_cast<long>(frames - n), gap - count + 1,
                                         length - read - count + 1, static_cast<long>(kLongestRun)});
            if (ahead >= 4)
            {
                const int run = static_cast<int>(ahead);
                readRunsInRow(line, length, read, weight, count, run, output + n);
                writeRun(line, write, outputs, at, input + n * stride, stride, output + n, run, feedback);
                read += run;
                if (read >= length)
                    read -= length;
                n += run;
            }
            else
            {
                const float back = outputs[(at - sooner) & (kOutputs - 1)] * soonerShare +
                                   outputs[(at - later) & (kOutputs - 1)] * laterShare;
                line[write] = input[n * stride] + back * feedback;
                if (++write == length)
                    write = 0;
                output[n] = readRun(line, length, read, weight, count);
                if (++read == length)
                    read = 0;
                at = (at + 1) & (kOutputs - 1);
                outputs[at] = output[n];
                ++n;
            }
            last = output[n - 1];
        }
        m_writeIndex = write;
        m_merged.index = read;
        m_outputs = outputs;
        m_outputAt = static_cast<int>(at);
        return last;
    }

    // tickmod with the positions in locals: stores into the line cannot change them.
    float* line = m_line.data();
    const long length = m_lineLength;
    const float fraction = m_fraction, complement = m_fractionComplement;
    long write = m_writeIndex, read = m_readIndex;
    for (int n = 0; n < frames; ++n)
    {
        line[write] = input[n * stride] + last * feedback;
        if (++write == length)
            write = 0;
        long next = read + 1;
        if (next == length)
            next = 0;
        last = line[read] * complement + line[next] * fraction;
        read = next;
        output[n] = last;
    }
    m_writeIndex = write;
    m_readIndex = read;
    return last;
}

void DelayL::clear()
{
    std::fill(m_line.begin(), m_line.end(), 0.0f);
    m_outputs.fill(0.0f);
}

void DelayL::newDelay(long longest)
{
    m_maxDelay = std::max(0L, longest);
    m_lineLength = m_maxDelay + 1;
    m_line.assign(static_cast<size_t>(m_lineLength), 0.0f);
    m_writeIndex = 0;
    m_readIndex = 0;
    setDelay(m_delay);
}
