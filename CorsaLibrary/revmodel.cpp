#include "revmodel.h"

#include "FractionalDelay.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
constexpr float kFixedGain = 0.015f;
constexpr float kScaleWet = 3.0f;
constexpr float kScaleDamp = 0.4f;
constexpr float kScaleRoom = 0.28f;
constexpr float kOffsetRoom = 0.7f;
constexpr float kAllpassFeedback = 0.5f;
constexpr int kStereoSpread = 23;

// Line lengths in samples of the voicing rate, left channel; the right adds kStereoSpread.
constexpr int kCombTuning[revmodel::kCombCount] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1616};
constexpr int kAllpassTuning[revmodel::kAllpassCount] = {556, 441, 341, 225};

constexpr float kInputActivity = 0.1f;   // an input above this restarts the idle count
constexpr float kOutputActivity = 1e-4f; // an output at or below this counts as quiet
} // namespace

revmodel::revmodel()
{
    FractionalTapWeights::prepare(); // the lines' weights above 44.1 kHz come from its tables
    setLines();
    for (int i = 0; i < kAllpassCount; ++i)
    {
        m_leftAllpasses[i].setfeedback(kAllpassFeedback);
        m_rightAllpasses[i].setfeedback(kAllpassFeedback);
    }
    // Clear the whole stores, not only the lengths in use, so no byte is left unset.
    for (auto& line : m_combLines)
        for (float& v : line)
            v = 0.0f;
    for (auto& line : m_allpassLines)
        for (float& v : line)
            v = 0.0f;
    // room 0.84, damp 0.2, wet 1, dry 0, width 1, mode 0: the member initial values
    update();
    mute();
}

void revmodel::setroomsize(float value)
{
    m_roomsize = value * kScaleRoom + kOffsetRoom;
    update();
}

float revmodel::getroomsize() const
{
    return (m_roomsize - kOffsetRoom) / kScaleRoom;
}

void revmodel::setdamp(float value)
{
    m_damp = value * kScaleDamp;
    update();
}

float revmodel::getdamp() const
{
    return m_damp / kScaleDamp;
}

void revmodel::setwet(float value)
{
    m_wet = value * kScaleWet;
    update();
}

float revmodel::getwet() const
{
    return m_wet / kScaleWet;
}

void revmodel::setwidth(float value)
{
    m_width = value;
    update();
}

void revmodel::setmode(float value)
{
    m_mode = value;
    update();
}

void revmodel::update()
{
    m_wetSame = (m_width * 0.5f + 0.5f) * m_wet;
    m_wetCross = (1.0f - m_width) * 0.5f * m_wet;
    if (m_mode >= 0.5f)
    {
        m_effectiveRoom = 1.0f;
        m_effectiveDamp = 0.0f;
        m_inputGain = 0.0f;
    }
    else
    {
        m_effectiveRoom = m_roomsize;
        m_effectiveDamp = m_damp;
        m_inputGain = kFixedGain;
    }
    // At another rate the damping low-pass keeps from its state 1/44100 s ago (comb::setdampspacing),
    // so the plain damping gives its 44.1 kHz response.
    const float damping = m_effectiveDamp;
    for (int i = 0; i < kCombCount; ++i)
    {
        for (comb* c : {&m_leftCombs[i], &m_rightCombs[i]})
        {
            c->setfeedback(m_effectiveRoom);
            c->setdamp(damping);
        }
    }
}

void revmodel::mute()
{
    if (m_mode >= 0.5f)
        return;
    for (int i = 0; i < kCombCount; ++i)
    {
        m_leftCombs[i].mute();
        m_rightCombs[i].mute();
    }
    for (int i = 0; i < kAllpassCount; ++i)
    {
        m_leftAllpasses[i].mute();
        m_rightAllpasses[i].mute();
    }
}

void revmodel::updateSamplerate(bool muteLines, float rate)
{
    if (std::isfinite(rate) && rate >= 0.0f && rate < 1e12f)
        m_sampleRateWhole = static_cast<int64_t>(rate);
    if (muteLines)
        mute();
}

void revmodel::setTimeBase(float rate)
{
    if (!(std::isfinite(rate) && rate > 0.0f))
        return;
    m_timeBase = rate;
    setLines();
    update();
    mute();
}

void revmodel::setLines()
{
    // At 44.1 kHz whole lengths; elsewhere the same times, read between samples, and the damping's
    // state of 1/44100 s ago, so that the rooms' modes and their damping stay where they are.
    const double spacing = static_cast<double>(m_timeBase) / kVoicingRate;
    const bool plain = m_timeBase == kVoicingRate;
    const auto place = [&](ReverbLine& line, float* store, int samples)
    {
        if (plain)
            line.setbuffer(store, samples);
        else
            line.setbufferDelay(store, kLineStore, samples * spacing, m_timeBase);
    };
    for (int i = 0; i < kCombCount; ++i)
    {
        place(m_leftCombs[i], m_combLines[2 * i], kCombTuning[i]);
        place(m_rightCombs[i], m_combLines[2 * i + 1], kCombTuning[i] + kStereoSpread);
        for (comb* c : {&m_leftCombs[i], &m_rightCombs[i]})
            c->setdampspacing(plain ? 1.0f : static_cast<float>(spacing));
    }
    for (int i = 0; i < kAllpassCount; ++i)
    {
        place(m_leftAllpasses[i], m_allpassLines[2 * i], kAllpassTuning[i]);
        place(m_rightAllpasses[i], m_allpassLines[2 * i + 1], kAllpassTuning[i] + kStereoSpread);
    }
    m_runLimit = ReverbLine::kMaxRun;
    for (int i = 0; i < kCombCount; ++i)
        m_runLimit = std::min({m_runLimit, m_leftCombs[i].runLimit(), m_rightCombs[i].runLimit()});
    for (int i = 0; i < kAllpassCount; ++i)
        m_runLimit = std::min({m_runLimit, m_leftAllpasses[i].runLimit(), m_rightAllpasses[i].runLimit()});
}

void revmodel::runLines(float mono, float* out)
{
    if (std::fabs(mono) > kInputActivity)
        m_idleCount = 0;
    float left = 0.0f, right = 0.0f;
    if (m_sideBySide && m_leftCombs[0].isFractional())
    {
        // The same sums, the combs' reads and damping four lines at a time.
        static_assert(kCombCount % 4 == 0, "combs run in fours");
        float leftOut[kCombCount], rightOut[kCombCount];
        for (int i = 0; i < kCombCount; i += 4)
        {
            comb::processFour(&m_leftCombs[i], mono, &leftOut[i]);
            comb::processFour(&m_rightCombs[i], mono, &rightOut[i]);
        }
        for (int i = 0; i < kCombCount; ++i)
        {
            left += leftOut[i];
            right += rightOut[i];
        }
    }
    else
        for (int i = 0; i < kCombCount; ++i)
        {
            left += m_leftCombs[i].process(mono);
            right += m_rightCombs[i].process(mono);
        }
    for (int i = 0; i < kAllpassCount; ++i)
    {
        left = m_leftAllpasses[i].process(left);
        right = m_rightAllpasses[i].process(right);
    }
    out[0] = left;
    out[1] = right;
}

void revmodel::mixFrame(float inLeft, float inRight, const float* lines)
{
    // Each channel mixes the other's reverb output (not its already mixed frame) by the
    // cross gain; with width 1 the cross gain is 0.
    m_frame[0] = lines[0] * m_wetSame + lines[1] * m_wetCross + inLeft * m_dry;
    m_frame[1] = lines[1] * m_wetSame + lines[0] * m_wetCross + inRight * m_dry;
    if (std::fabs(m_frame[0]) > kOutputActivity)
        m_idleCount = 0;
    else
        ++m_idleCount;
}

float* revmodel::processmix(float* input, long /*frames*/, int /*skip*/)
{
    float lines[2];
    runLines((input[0] + input[1]) * m_inputGain, lines);
    mixFrame(input[0], input[1], lines);
    return m_frame;
}

void revmodel::processRun(const float* inL, const float* inR, float* outL, float* outR, int frames)
{
    if (!(m_sideBySide && m_leftCombs[0].isFractional()))
    {
        for (int n = 0; n < frames; ++n)
        {
            float input[2] = {inL[n], inR[n]};
            const float* out = processmix(input, 1, 1);
            outL[n] = out[0];
            outR[n] = out[1];
        }
        return;
    }
    // Every line's reads lie at least a run behind its writes: each line runs a whole run before
    // the next, in the order the sums of runLines need (the combs in turn, then the all-passes).
    for (int start = 0; start < frames; start += m_runLimit)
    {
        const int count = std::min(m_runLimit, frames - start);
        float mono[ReverbLine::kMaxRun], left[ReverbLine::kMaxRun], right[ReverbLine::kMaxRun];
        for (int n = 0; n < count; ++n)
        {
            mono[n] = (inL[start + n] + inR[start + n]) * m_inputGain;
            left[n] = right[n] = 0.0f;
        }
        static_assert(kCombCount % 4 == 0, "combs run in fours");
        for (int i = 0; i < kCombCount; i += 4)
            comb::processEightRun(&m_leftCombs[i], &m_rightCombs[i], mono, left, right, count);
        for (int i = 0; i < kAllpassCount; ++i)
        {
            m_leftAllpasses[i].processRun(left, count);
            m_rightAllpasses[i].processRun(right, count);
        }
        for (int n = 0; n < count; ++n)
        {
            if (std::fabs(mono[n]) > kInputActivity)
                m_idleCount = 0;
            const float lines[2] = {left[n], right[n]};
            mixFrame(inL[start + n], inR[start + n], lines);
            outL[start + n] = m_frame[0];
            outR[start + n] = m_frame[1];
        }
    }
}

void revmodel::processreplace(float* inL, float* inR, float* outL, float* outR, long frames, int skip)
{
    for (long n = 0; n < frames; ++n)
    {
        float lines[2];
        runLines((*inL + *inR) * m_inputGain, lines);
        *outL = *inL * m_dry + lines[0] * m_wetSame + lines[1] * m_wetCross;
        *outR = *inR * m_dry + lines[1] * m_wetSame + lines[0] * m_wetCross;
        inL += skip;
        inR += skip;
        outL += skip;
        outR += skip;
    }
}
