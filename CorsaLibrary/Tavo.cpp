#include "Tavo.h"

#include "FractionalDelay.h"

#include <algorithm>
#include <cmath>

Tavo::Tavo() : TavoRenderState(200.0f, kLongestComb)
{
    m_keyTrk.fill(1.0f);
    updateChorusLaw();
}

float Tavo::tickpoly()
{
    ModuleFMop& op1 = m_operators[0];
    ModuleFMop& op2 = m_operators[1];
    ModuleFMop& op3 = m_operators[2];
    ModuleFMop& op4 = m_operators[3];
    ModuleFMop& op5 = m_operators[4];
    ModuleFMop& op6 = m_operators[5];

    // Bank 1: operator 3 follows operator 2; the new inputs act at the next sample (above
    // 44.1 kHz, 1/44100 s later).
    const float s1 = op1.tick();
    const float s2 = op2.tick();
    const float s3 = op3.tick();
    // Bank 2: operator 6 follows operator 4.
    const float s4 = op4.tick();
    const float s5 = op5.tick();
    const float s6 = op6.tick();
    const float fm[kOperators] = {(m_toneA * s1 + m_toneX * s2) + s3 * m_toneX, m_toneA * s2, s2 * m_toneA,
                                  (m_toneB * s4 + m_toneY * s5) + s6 * m_toneY, s5 * m_toneB, m_toneB * s4};
    setModulationInputs(fm);

    const float x = s4 + s1;
    if (!m_combOn)
        return x;
    m_combOut = m_combLine.tickmod(x + m_combLine.fedBack(m_combOut) * m_combFeedback);
    return m_combOut;
}

void Tavo::setModulationInputs(const float* fm)
{
    if (!m_modulationDelayed)
    {
        for (size_t i = 0; i < kOperators; ++i)
            m_operators[i].setFM(fm[i]);
        return;
    }
    for (size_t j = static_cast<size_t>(kModulationHistory) - 1; j > 0; --j)
        m_modulationHistory[j] = m_modulationHistory[j - 1];
    const auto first = static_cast<size_t>(m_modulationFirst);
    for (size_t i = 0; i < kOperators; ++i)
    {
        m_modulationHistory[0][i] = fm[i];
        // Oldest row first: the newest input comes in last, so the next sample waits on one
        // product and one sum only.
        size_t j = first + static_cast<size_t>(m_modulationPoints) - 1;
        float sum = m_modulationWeight[j] * m_modulationHistory[j][i];
        while (j-- > first)
            sum += m_modulationWeight[j] * m_modulationHistory[j][i];
        m_operators[i].setFM(sum);
    }
}

void Tavo::setPitch(float p)
{
    m_pitch = p;
    m_operators[0].setPitch(p);
    m_operators[1].setPitch(p * m_opA2NONint);
    m_operators[2].setPitch(p);
    const float bank2 = m_chorusLaw * m_pitch * static_cast<float>(m_bankRatio);
    m_operators[3].setPitch(bank2);
    m_operators[4].setPitch(bank2);
    m_operators[5].setPitch(bank2);
}

void Tavo::updateChorusLaw()
{
    // Offset law: half the key frequency plus the same offset in Hz on every key. A key
    // frequency of 0 (nothing to offset from) takes the plain half.
    const float offsetLaw = m_hz > 0.0f ? ((m_chorus - 0.5f) * 390.0f + m_hz) * 0.5f / m_hz : 0.5f;
    m_chorusLaw = (1.0f - m_chorusLHMix) * offsetLaw + m_chorus * m_chorusLHMix;
}

void Tavo::setResonance(float x)
{
    m_combFeedback = 0.9f * x;
    m_combOn = m_combFeedback != 0.0f;
}

void Tavo::setTuneComb(float t)
{
    m_tuneComb = t;
    updateComb();
}

void Tavo::setChorus(float c)
{
    m_chorus = c;
    updateChorusLaw();
    updateComb();
}

void Tavo::setRatio(int n)
{
    if (n == m_bankRatio)
        return;
    m_bankRatio = n;
    reset(m_sampleRate);
    updateComb();
}

void Tavo::setChorusLHMix(float m)
{
    m_chorusLHMix = m;
    updateChorusLaw();
}

void Tavo::setParameter(int a, int b, int c, int d)
{
    if (a == m_harmonics[0] && b == m_harmonics[1] && c == m_harmonics[2] && d == m_harmonics[3])
        return;
    m_harmonics = {a, b, c, d};
    m_operators[1].setRatio(static_cast<float>(a));
    m_operators[2].setRatio(static_cast<float>(b));
    m_operators[4].setRatio(static_cast<float>(c));
    m_operators[5].setRatio(static_cast<float>(d));
    reset(m_sampleRate);
}

void Tavo::setHz(float f)
{
    glideHz(f, 0);
}

void Tavo::glideHz(float f, int samples)
{
    for (ModuleFMop& op : m_operators)
        op.setHz(f);
    m_hz = f;
    updateChorusLaw();
    updateComb(samples);
}

void Tavo::reset(float sr)
{
    for (ModuleFMop& op : m_operators)
        op.reset(sr);
    for (auto& inputs : m_modulationHistory)
        inputs.fill(0.0f);
    setSampleRate(sr);
}

void Tavo::setSampleRate(float sr)
{
    if (!(std::isfinite(sr) && sr > 0.0f))
        return;
    for (ModuleFMop& op : m_operators)
        op.setSampleRate(sr);
    if (sr == m_sampleRate)
        return; // the reads below depend on the rate alone (at 44.1 kHz the made voice's are right)
    m_sampleRate = sr;
    // One sample at 44.1 kHz in samples of this rate, beyond the one sample every rate has.
    const double beyond = std::min(std::max(static_cast<double>(sr) / kVoicingRate - 1.0, 0.0),
                                   static_cast<double>(kModulationHistory - 2));
    m_modulationTap = static_cast<int>(beyond);
    m_modulationFraction = static_cast<float>(beyond - m_modulationTap);
    m_modulationDelayed = beyond > 0.0;
    // The read between rows: six rows from up to two before the tap (never before row 0, the
    // newest, since the inputs are read in the loop that makes them), their weights fitted up to
    // 16 kHz at this rate. From 176.4 kHz on, 16 kHz lies low enough in the band for four rows
    // from one before the tap to keep the response as well (within 0.01 dB of the six rows', and
    // within 0.0008 of the exact delay's). A whole delay (88.2, 176.4 kHz) reads its row alone.
    const double spacing = static_cast<double>(sr) / kVoicingRate;
    const bool fewer = spacing >= kFewerPointsSpacing;
    m_modulationWeight.fill(0.0f);
    m_modulationPoints = fewer ? kModulationFewerPoints : kModulationPoints;
    m_modulationFirst =
        fewer ? std::min(m_modulationTap - 1, kModulationHistory - kModulationFewerPoints)
              : std::min(std::max(m_modulationTap - 2, 0), kModulationHistory - kModulationPoints);
    if (m_modulationFraction == 0.0f)
    {
        m_modulationFirst = m_modulationTap;
        m_modulationPoints = 1;
        m_modulationWeight[static_cast<size_t>(m_modulationTap)] = 1.0f;
    }
    else
        fixedReadWeights(spacing, beyond - m_modulationFirst - (fewer ? 1.0 : 2.0),
                         &m_modulationWeight[static_cast<size_t>(m_modulationFirst)], m_modulationPoints);
    // The comb reads its line where it does at 44.1 kHz, so that it keeps that response too.
    m_combLine.setTapSpacing(sr > kVoicingRate ? sr / kVoicingRate : 1.0f);
    updateComb(); // the comb's length in samples follows the rate at once
}

void Tavo::setAttack(float attack, float startPhase)
{
    for (int n = 0; n < 3; ++n)
        m_operators[static_cast<size_t>(n)].setPhase(startPhase + attack);
    for (int n = 3; n < kOperators; ++n)
        m_operators[static_cast<size_t>(n)].setPhase(attack);
}

void Tavo::initKeyTrkArray(bool on)
{
    if (!on)
    {
        m_keyTrk.fill(1.0f);
        return;
    }
    // Full brightness in the bass, a gentle fall to key 47, a quick drop over keys 48-52,
    // then a straight line to nothing at key 104.
    const float bassStep = 1.0f - 0.998f;
    const float kneeStep = 0.998f - 0.789f;
    for (int n = 0; n < kKeys; ++n)
    {
        float v;
        if (n <= 47)
            v = 1.0f - static_cast<float>(n) * bassStep / 47.0f;
        else if (n <= 52)
            v = 0.998f - static_cast<float>(n - 48) * kneeStep / 4.0f;
        else if (n <= 104)
            v = 0.789f - static_cast<float>(n - 53) * 0.789f / 51.0f;
        else
            v = 0.0f;
        m_keyTrk[static_cast<size_t>(n)] = v > 0.0f ? v : 0.0f;
    }
}

void Tavo::setOpA2NONint(float x)
{
    if (x == m_opA2NONint)
        return;
    m_opA2NONint = x;
    reset(m_sampleRate);
}

void Tavo::updateComb(int glideSamples)
{
    float d;
    if (m_bankRatio > 2)
        d = m_sampleRate / (m_hz * m_tuneComb);
    else
        d = m_sampleRate / (m_tuneComb * (static_cast<float>(m_bankRatio) * (m_hz * m_chorus)));
    if (glideSamples > 1)
        m_combLine.glideDelay(d, glideSamples);
    else
        m_combLine.setDelay(d); // an infinite or NaN delay is held at the line's longest
}
