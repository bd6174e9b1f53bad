#pragma once

#include "FractionalDelay.h"

#include <array>
#include <cstddef>
#include <vector>

/**
 * Delay line read between samples. The plain read weights the two samples around the read
 * position linearly. With a tap spacing above 1 (setTapSpacing, for a line running at spacing
 * times the voicing rate) it reads two taps of six samples each, whose least-squares weights keep
 * the response up to 16 kHz (FractionalTapWeights), as the line at the voicing rate responds.
 * The line is allocated at construction (and by newDelay); tickmod touches no memory outside it
 * whatever the delay.
 */
class DelayL
{
  public:
    /** Delay in samples; maxDelay is the longest delay (negative counts as 0). Not the audio thread. */
    DelayL(float delay, long maxDelay);
    DelayL(const DelayL&) = default;
    DelayL& operator=(const DelayL&) = default;

    /**
     * Delay in samples. Above maxDelay, infinite or NaN: the longest delay (reads the oldest
     * sample). Below 0: no delay, reported as 0.5. Measured from the next written sample.
     */
    void setDelay(float d);
    /**
     * Moves the delay to d (as setDelay holds it) in `samples` equal steps, one before each of the
     * next ticks, so that the read position slides instead of jumping; 1 or less sets it at once.
     * setDelay ends a glide.
     */
    void glideDelay(float d, int samples);
    bool isGliding() const { return m_glideLeft > 0; }

    /**
     * Reads the line as the same line at a rate `spacing` times lower reads it: a delay d becomes
     * k and k + 1 samples of that rate (k x spacing and (k + 1) x spacing samples here, each read
     * by six samples, FractionalTapWeights), weighted by the fraction of d / spacing, so that a
     * comb keeps the response it has at the lower rate; delays are then held between 3 x spacing
     * and maxDelay - spacing - 2 samples. The lower rate is the voicing rate (kVoicingRate): the
     * taps' weights are fitted for spacing x kVoicingRate. 1 (or less, or not finite): the plain
     * read.
     */
    void setTapSpacing(float spacing);
    /** The output that a feedback comb on this line feeds back with the next input: `last` (the
     *  last output), or with taps of a lower rate the output one sample of that rate ago. */
    float fedBack(float last) const { return m_spacing == 1.0f ? last : fedBackOfTaps(); }
    float getTapSpacing() const { return m_spacing; }

    /** Writes x and gives the line's output d samples earlier, read between samples as the class
     *  says (linear, or the two fitted taps). Audio thread. */
    float tickmod(float x)
    {
        if (m_glideLeft > 0)
            stepGlide();
        if (m_spacing != 1.0f)
            return tickTwoTaps(x);
        m_line[m_writeIndex] = x;
        if (++m_writeIndex == m_lineLength)
            m_writeIndex = 0;
        long next = m_readIndex + 1;
        if (next == m_lineLength)
            next = 0;
        const float out = m_line[m_readIndex] * m_fractionComplement + m_line[next] * m_fraction;
        m_readIndex = next;
        return out;
    }

    /**
     * A feedback comb on the line, `frames` samples: y = tickmod(x + last x feedback), then
     * last = y, for x at every `stride`-th float of input; y goes to output (apart from input).
     * Returns the last y (`last` itself when frames is 0). Audio thread.
     */
    float feedbackBlock(const float* input, long stride, float* output, int frames, float feedback,
                        float last);

    /** Zeroes the line. */
    void clear();
    /** Replaces the line by a zeroed one for delays up to maxDelay and keeps the delay within it. Allocates.
     */
    void newDelay(long maxDelay);

    float getDelay() const { return m_delay; }
    long getMaxDelay() const { return m_maxDelay; }
    long getLineLength() const { return m_lineLength; }

  private:
    /** Read position for delay d, as setDelay gives it. */
    void placeRead(float d);
    /** tickmod with the two taps of setTapSpacing. */
    float tickTwoTaps(float x)
    {
        m_line[static_cast<size_t>(m_writeIndex)] = x;
        if (++m_writeIndex == m_lineLength)
            m_writeIndex = 0;
        float out;
        if (m_merged.length > 0)
        {
            out = readMerged();
            if (++m_merged.index == m_lineLength)
                m_merged.index = 0;
        }
        else
        {
            out = readTap(m_sooner) * (1.0f - m_laterShare) + readTap(m_later) * m_laterShare;
            if (++m_sooner.index == m_lineLength)
                m_sooner.index = 0;
            if (++m_later.index == m_lineLength)
                m_later.index = 0;
        }
        m_outputAt = (m_outputAt + 1) & (kOutputs - 1);
        m_outputs[static_cast<size_t>(m_outputAt)] = out;
        return out;
    }
    /** The output `spacing` samples ago, between two of the last outputs. */
    float fedBackOfTaps() const
    {
        const auto at = [this](int back)
        { return m_outputs[static_cast<size_t>((m_outputAt - back) & (kOutputs - 1))]; };
        return at(m_outputTap - 1) * (1.0f - m_outputFraction) + at(m_outputTap) * m_outputFraction;
    }
    /** A tap: the line between two samples by the two samples before the read position and the
     *  four from there on (the fitted weights of FractionalTapWeights). */
    struct Tap
    {
        long index = 0; // the first of the six samples
        float weight[6] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    };
    /** The two taps as one read of the samples from the later tap's first to the sooner tap's
     *  last (their weights added where they overlap), padded to a multiple of four; length 0
     *  when they lie more than kMerged samples apart. */
    static constexpr int kMerged = 16;
    struct MergedTaps
    {
        long index = 0; // the first sample
        int length = 0;
        float weight[kMerged] = {};
    };
    /** m_delay (d held within the line), the shares, and m_sooner and m_later, which are placed
     *  again only when their delays change (the whole part of d / spacing, m_tapWhole). */
    void placeTaps(float d, long write);
    /** d held as placeTaps holds it. */
    float heldTapDelay(float d) const { return heldBetween(d, longestTapDelay(), 3.0f * m_spacing); }
    float longestTapDelay() const { return static_cast<float>(m_maxDelay) - m_spacing - 2.0f; }
    /** d held between shortest and longest (NaN and beyond: longest; shortest where they cross). */
    static float heldBetween(float d, float longest, float shortest)
    {
        if (!(d <= longest))
            return longest > shortest ? longest : shortest;
        return d < shortest ? shortest : d;
    }
    /** Samples from n on of a glide with taps of a lower rate in which the taps stay where they
     *  are (only the shares move), made several at a time; 0 when none can be. */
    int glideRun(const float* input, long stride, float* output, int frames, float feedback);
    /** Samples made several at a time: at most this many. */
    static constexpr int kLongestRun = 64;
    static constexpr int kOutputs = 16; // outputs kept for fedBackOfTaps
    /** The writes of a comb with taps of a lower rate for `run` (up to kLongestRun) samples whose
     *  outputs are known: line[write...] = input + fed back x feedback (the fed back values as
     *  fedBackOfTaps gives them), write moved on; the kept outputs `kept` (newest at `at`) take
     *  the run's. */
    void writeRun(float* line, long& write, std::array<float, kOutputs>& kept, unsigned& at,
                  const float* input, long stride, const float* outputs, int run, float feedback) const;
    /** m_merged from m_sooner and m_later. */
    void mergeTaps();
    float readMerged() const
    {
        return readRun(m_line.data(), m_lineLength, m_merged.index, m_merged.weight, m_merged.length);
    }
    /** `count` (a multiple of 4) samples of a line of `length` from `index` on, wrapping, weighted. */
    static float readRun(const float* line, long length, long index, const float* w, int count)
    {
        if (index <= length - count) // in a row: four sums side by side
        {
            const float* x = line + index;
            float s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
            for (int k = 0; k < count; k += 4)
            {
                s0 += x[k] * w[k];
                s1 += x[k + 1] * w[k + 1];
                s2 += x[k + 2] * w[k + 2];
                s3 += x[k + 3] * w[k + 3];
            }
            return (s0 + s1) + (s2 + s3);
        }
        float sum = 0.0f;
        for (int k = 0; k < count; ++k)
        {
            sum += line[index] * w[k];
            if (++index == length)
                index = 0;
        }
        return sum;
    }
    /** out[m] = readRun(line, length, index + m, w, count) for m < frames, the runs all in a row. */
    static void readRunsInRow(const float* line, long length, long index, const float* w, int count,
                              int frames, float* out);
    /** Up to `count` next steps of a glide from `delay` while the whole part of d / spacing stays
     *  m_tapWhole: how many, their shares to `shares`, and `delay` moved on to the last of them
     *  (each step adds to the last one, as stepGlide makes them). */
    int glideSteps(int count, float* shares, float& delay) const;
    /** out[m] = the sooner tap's read x (1 - shares[m]) + the later tap's x shares[m], both taps
     *  moved on by m (frames up to kLongestRun, the reads in a row). */
    static void readTwoTapsInRow(const float* line, const Tap& sooner, const Tap& later, const float* shares,
                                 int frames, float* out);
    /** The tap `delay` samples back from the next written sample. */
    Tap placeTap(float delay, long write) const;
    float readTap(const Tap& tap) const
    {
        long i = tap.index;
        float sum = 0.0f;
        if (i <= m_lineLength - 6) // the six samples in a row (all but five positions of the line)
            return weighSix(m_line.data() + i, tap.weight);
        for (int k = 0; k < 6; ++k)
        {
            sum += m_line[static_cast<size_t>(i)] * tap.weight[k];
            if (++i == m_lineLength)
                i = 0;
        }
        return sum;
    }
    /** The next step of a glide. */
    void stepGlide();

    float m_fraction = 0.0f;           // fractional part of the read position
    float m_fractionComplement = 1.0f; // 1 - fraction
    long m_writeIndex = 0;
    long m_readIndex = 0;
    long m_lineLength = 1; // maxDelay + 1
    long m_maxDelay = 0;   // samples
    float m_delay = 0.0f;  // samples
    std::vector<float> m_line;
    float m_glideStep = 0.0f;   // samples of delay per tick while gliding
    float m_glideTarget = 0.0f; // samples
    int m_glideLeft = 0;        // ticks until the glide reaches its target
    // Two taps (setTapSpacing): the spacing, the taps and their shares, and both as one read.
    float m_spacing = 1.0f;
    Tap m_sooner, m_later;
    MergedTaps m_merged;
    float m_laterShare = 0.0f;         // the later tap's share, the sooner's 1 - it
    float m_tapWhole = -1.0f;          // the taps' delays in samples of the lower rate: this and one more
    FractionalTapWeights m_tapWeights; // the taps' weights over the fraction at this spacing
    // The last outputs with two taps (newest at m_outputAt), for fedBack; spacing = tap + fraction.
    std::array<float, kOutputs> m_outputs{};
    int m_outputAt = 0;
    int m_outputTap = 1;
    float m_outputFraction = 0.0f;
};
