// The instrument's 47 parameters: their definitions, display texts and labels, and what a value
// does to the engine.
#include "Parameters.h"
#include "VstSynth.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Registers every parameter with its name and normalized default; the functions below map these
// 0..1 values to what the engine uses.
void VstSynth::defineParameters(Parameters& p)
{
    p.define(kVolume, "Volume", 0.3f, false);
    p.define(kBrighter1, "Brighter1", 0.4f, false);
    p.define(kBrighter2, "Brighter2", 0.3f, false);
    p.define(kHarmonics11, "Harmonics11", 0.396f, false);
    p.define(kHarmonics12, "Harmonics12", 0.305f, false);
    p.define(kModulation1, "Modulation1", 0.9f, false);
    p.define(kHarmonics21, "Harmonics21", 0.396f, false);
    p.define(kHarmonics22, "Harmonics22", 0.305f, false);
    p.define(kModulation2, "Modulation2", 0.9f, false);
    p.define(kResonance, "Resonance", 0.5f, false);
    p.define(kChorus, "Chorus", 0.5f, false);
    p.define(kRatio, "Ratio", 0.0f, false);
    p.define(kKeys, "Keys", 0.5f, "click");
    p.define(kBellowsRate, "BellowsRate", 0.21f, true); // label "ms" or "Hz" by BellowsMode
    p.define(kBellowsMode, "BellowsMode", 0.5f, false);
    p.define(kBreath, "Breath", 0.5f, false);
    p.define(kMasterP, "MasterP", 0.5f, "ST");
    // The default 0.86 gives 15 x 0.86 = 12.9, truncated to step 12, which is 14 voices.
    p.define(kVoices, "Voices", 0.86f, false);
    p.define(kCoupler, "Coupler", 0.0f, false);
    p.define(kChanger, "Changer", 0.5f, false);
    p.define(kCrtlAftertouch, "CrtlAftertouch", 0.0f, false);
    p.define(kVelocityAmp, "VelocityAmp", 0.3f, false);
    p.define(kTuneComb, "TuneComb", 0.0f, false);
    p.define(kHiBoost, "HiBoost", 0.0f, false);
    p.define(kChorusLHMix, "ChorusLHMix", 1.0f, false);
    p.define(kBoxSize, "BoxSize", 1.0f, false);
    p.define(kGainChange, "GainChange", 0.0f, false);
    p.define(kKTSwitch, "KTSwitch", 0.0f, false);
    p.define(kPBRange, "PBRange", 0.0f, false);
    p.define(kCCSource, "CCSource", 0.0f, false);
    p.define(kCCValue, "CCValue", 1.0f, false);
    p.define(kCC2Volume, "CC2Volume", 0.0f, false);
    p.define(kAT2Volume, "AT2Volume", 0.0f, false);
    p.define(kCC2Brighter1, "CC2Brighter1", 0.0f, false);
    p.define(kAT2Brighter1, "AT2Brighter1", 0.0f, false);
    p.define(kCC2Brighter2, "CC2Brighter2", 0.0f, false);
    p.define(kAT2Brighter2, "AT2Brighter2", 0.0f, false);
    p.define(kCC2Modulation1, "CC2Modulation1", 0.0f, false);
    p.define(kCC2Modulation2, "CC2Modulation2", 0.0f, false);
    p.define(kCC2Chorus, "CC2Chorus", 0.0f, false);
    p.define(kAT2Chorus, "AT2Chorus", 0.0f, false);
    p.define(kCC2Ratio, "CC2Ratio", 0.0f, false);
    p.define(kCC2Breath, "CC2Breath", 0.0f, false);
    p.define(kCC2BellowsRate, "CC2BellowsRate", 0.0f, false);
    p.define(kBank1Phase, "Bank1Phase", 0.0f, false);
    p.define(kReverbMix, "ReverbMix", 0.0f, false);
    // The default 0.095 rounds to index 1, an extra harmonic ratio of 1.0.
    p.define(kHrPlus, "Hr+", 0.095f, false);
}

// --- what a value means ---

int VstSynth::polyphonyFor(float v)
{
    // 16 steps of the truncated 15 x v; only v = 1 reaches the last step. For example, v = 0.2
    // gives step 3, which is 4 voices.
    static constexpr int kVoicesByStep[16] = {1, 2, 4, 4, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14, 16, 16};
    // Written as a negated test so that NaN is rejected as well.
    if (!(v >= 0.0f && v <= 1.0f))
        return -1;
    const int a = static_cast<int>(15.0f * v);
    return a >= 0 && a <= 15 ? kVoicesByStep[a] : -1;
}

int VstSynth::transpositionFor(float v)
{
    // Truncates: 0 gives -12, 0.5 gives 0, 1 gives +12, but 0.49 gives 11 - 12 = -1.
    return static_cast<int>(24.0f * v) - 12;
}

int VstSynth::couplerIntervalFor(float v)
{
    static constexpr int kIntervals[4] = {0, -12, -5, 7};
    // Rounds 3 x v to the nearest of four steps. A value outside 0..1 that lands beyond them gives
    // -12, the octave.
    const int index = static_cast<int>(3.0f * v + 0.5f);
    return index >= 0 && index <= 3 ? kIntervals[index] : -12;
}

float VstSynth::extraHarmonicFor(float v)
{
    static constexpr float kRatios[10] = {0.5f, 1.0f, 1.5f, 2.3333333f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f};
    // Rounds to one of ten ratios; an index out of range gives 1.0.
    const int index = static_cast<int>(9.0f * v + 0.5f);
    return index >= 0 && index <= 9 ? kRatios[index] : 1.0f;
}

int VstSynth::foldKey(int key)
{
    // Moves by whole octaves, so the pitch class is kept: 140 becomes 116.
    while (key > 127)
        key -= 12;
    while (key < 0)
        key += 12;
    return key;
}

float VstSynth::DmVal(long id)
{
    // Unknown ids read as 0.
    return id >= 0 && id < kNumParameters ? value(static_cast<int>(id)) : 0.0f;
}

// --- setting values ---

void VstSynth::setParameter(int id, float v)
{
    // Ignored for unknown ids, which also keeps the shift below within the 64-bit mask.
    if (id < 0 || id >= kNumParameters)
        return;
    // The value table is written first. The release on the mask makes this store visible to the
    // thread that reads the bit with acquire ordering.
    m_values[static_cast<size_t>(id)].store(v, std::memory_order_relaxed);
    // The audio thread applies the value's effects at the start of its next block.
    m_pendingParameters.fetch_or(uint64_t{1} << id, std::memory_order_release);
}

void VstSynth::setParameterNow(int id, float v)
{
    // No pending bit is set: the caller is the audio thread, which applies the value at once.
    m_values[static_cast<size_t>(id)].store(v, std::memory_order_relaxed);
    applyParameter(id, v);
}

void VstSynth::applyParameter(int id, float v)
{
    // An invalid Voices value keeps the current polyphony, which is still handed to the note list.
    if (id == kVoices)
    {
        const int polyphony = polyphonyFor(v);
        if (polyphony > 0)
            m_polyphony = polyphony;
        noteList.setVoices(m_polyphony);
        // Switching to mono clears the note list and resets every envelope.
        if (m_polyphony == 1)
        {
            noteList.reset();
            for (int k = 0; k < kNumVoiceSlots; ++k)
            {
                ampEnvelope[static_cast<size_t>(k)].Reset();
                breathEnvelope[static_cast<size_t>(k)].Reset();
            }
        }
    }
    if (id == kMasterP || id == kChorus || id == kRatio)
        fineTune = static_cast<float>(std::pow(1.0594631433486938, 2.0 * value(kMasterP) - 1.0));

    // Maps a harmonic value to 1..12; the default 0.396 gives 5.
    const auto harmonic = [this](int h) { return static_cast<int>(11 * value(h) + 1.5); };
    // setPitch runs for every slot whatever the id, so any parameter change also reapplies
    // fineTune to all voices.
    for (int k = 0; k < kNumVoiceSlots; ++k)
    {
        Tavo& voice = voices[static_cast<size_t>(k)];
        switch (id)
        {
        case kHarmonics11:
        case kHarmonics12:
        case kHarmonics21:
        case kHarmonics22:
            voice.setParameter(harmonic(kHarmonics11), harmonic(kHarmonics12), harmonic(kHarmonics21),
                               harmonic(kHarmonics22));
            break;
        case kModulation1:
            // The slot's last key is set before the tone, as setNote does at note-on.
            voice.setABXYKeyTrkNote(voiceNote[static_cast<size_t>(k)]);
            voice.setToneX(value(kModulation1));
            break;
        case kModulation2:
            voice.setABXYKeyTrkNote(voiceNote[static_cast<size_t>(k)]);
            voice.setToneY(value(kModulation2));
            break;
        case kResonance:
            voice.setResonance(0.8f * value(kResonance));
            break;
        case kChorus:
            // Chorus spans 0.5..0.5081.
            voice.setChorus(0.0081f * value(kChorus) + 0.5f);
            break;
        case kRatio:
            // Ratio 0, 0.5 and 1 round to 1, 2 and 3.
            voice.setRatio(static_cast<int>(2 * value(kRatio) + 1.5));
            break;
        case kVelocityAmp:
            ampEnvelope[static_cast<size_t>(k)].setVelocity(v);
            break;
        case kTuneComb:
            voice.setTuneComb(v >= 0.5f ? 2.0f : 1.0f);
            break;
        case kChorusLHMix:
            voice.setChorusLHMix(value(kChorusLHMix));
            break;
        case kKTSwitch:
            voice.setKeyTrkOnOff(v >= 0.5f);
            break;
        case kHrPlus:
            voice.setOpA2NONint(extraHarmonicFor(v));
            break;
        default:
            break;
        }
        voice.setPitch(fineTune);
    }

    switch (id)
    {
    case kCrtlAftertouch:
        // Negative values give depth 0. Since depth is sqrt(v), 0.25 already gives half depth.
        pressureDepth = std::sqrt(v > 0.0f ? v : 0.0f);
        break;
    // Both settings cut every sounding note: envelopes are reset and voices rebuilt at the current
    // render rate.
    case kVoices:
    case kCoupler:
        for (int k = 0; k < kNumVoiceSlots; ++k)
        {
            ampEnvelope[static_cast<size_t>(k)].Reset();
            breathEnvelope[static_cast<size_t>(k)].Reset();
            voices[static_cast<size_t>(k)].reset(static_cast<float>(m_renderRate));
            voices[static_cast<size_t>(k)].setAttack(0.0f, value(kBank1Phase));
        }
        break;
    case kBoxSize:
        setBoxSize(v);
        break;
    case kReverbMix:
        setReverbSpace(v);
        break;
    // A phase change clears notes and envelopes and sets each voice's attack, but does not rebuild
    // the voices.
    case kBank1Phase:
        noteList.reset();
        for (int k = 0; k < kNumVoiceSlots; ++k)
        {
            ampEnvelope[static_cast<size_t>(k)].Reset();
            breathEnvelope[static_cast<size_t>(k)].Reset();
            voices[static_cast<size_t>(k)].setAttack(0.0f, value(kBank1Phase));
        }
        break;
    default:
        break;
    }
}

void VstSynth::setBoxSize(float v)
{
    // At higher rates the low-pass keeps the response it has at 44.1 kHz, whose bilinear warping
    // near 22 kHz dulls the top octave (up to 5 dB at 15 kHz) as the presets were voiced.
    bodyLowPass.lowpassSetCoefAsAt(static_cast<float>(14000.0 * std::pow(static_cast<double>(0.6642857f), v)),
                                   kVoicingRate);
    // BoxSize 0 gives a low-pass at 14000 Hz, a high-pass at 1100 Hz and a band-pass at 720 Hz.
    // BoxSize 1 moves them to about 9300, 39 and 1500 Hz.
    bodyHighPass.highpassSetCoef(static_cast<float>(1100.0 * std::pow(static_cast<double>(0.035454545f), v)));
    bodyBandPass.bandpassSetCoef(static_cast<float>(720.0 * std::pow(static_cast<double>(2.0833335f), v)),
                                 400.0f);
}

void VstSynth::setReverbSpace(float v)
{
    struct Space
    {
        float room, wet, damping;
    };
    static constexpr Space kSpaces[4] = {
        {0.16f, 0.12f, 0.5f}, {0.23f, 0.16f, 0.88f}, {0.45f, 0.36f, 0.88f}, {0.89f, 0.52f, 0.46f}};
    static constexpr Space kOff = {0.52f, 0.52f, 0.4f};
    // Rounds 4 x v and subtracts 1: v = 0 gives -1 and falls back to kOff; 0.25..1 select spaces
    // 0..3.
    const int k = static_cast<int>(4 * v + 0.5) - 1;
    const Space& space = k >= 0 && k <= 3 ? kSpaces[k] : kOff;
    reverb.setroomsize(space.room);
    // The table's damping values are inverted here before they reach the reverb.
    reverb.setdamp(2.0f - space.damping);
    reverb.setwidth(1.0f);
    reverb.setwet(0.9f * space.wet);
    reverb.setdry(1.0f - 0.9f * space.wet);
    reverb.setNotIdle();
    // Bigger, wetter spaces get less input: space 3 gives 1 - 0.2225 - 0.13, about 0.65.
    reverbInputGain = 1.0f - 0.25f * space.room - 0.25f * space.wet;
}

// --- texts ---

void VstSynth::getParameterLabel(int id, char* text, unsigned long size)
{
    if (!text || size == 0)
        return;
    text[0] = '\0';
    if (id == kBellowsRate && size >= 4) // attack time in the attack mode, else a rate
        std::snprintf(text, size, "%s", static_cast<int>(10 * value(kBellowsMode)) < 1 ? "ms" : "Hz");
}

void VstSynth::getParameterDisplay(int id, char* text, unsigned long size)
{
    if (!text || size == 0)
        return;
    text[0] = '\0';
    if (id < 0 || id >= kNumParameters)
        return;
    const float v = value(id);
    // snprintf truncates to the host's buffer size and always terminates the text.
    const auto print1 = [&](double x) { std::snprintf(text, size, "%1.1f", x); };
    const auto print2 = [&](double x) { std::snprintf(text, size, "%1.2f", x); };
    const auto printInt = [&](int x) { std::snprintf(text, size, "%d", x); };
    const auto printText = [&](const char* s) { std::snprintf(text, size, "%s", s); };
    switch (id)
    {
    case kHarmonics11:
    case kHarmonics12:
    case kHarmonics21:
    case kHarmonics22:
        // Shows the same 1..12 harmonic the voices get, with one decimal.
        print1(static_cast<int>(11 * v + 1.5));
        break;
    case kRatio:
    {
        static const char* const kNames[3] = {"octave", "==", "fifth"};
        const int index = static_cast<int>(2 * v + 0.5);
        if (index >= 0 && index <= 2)
            printText(kNames[index]);
        break;
    }
    case kKeys:
        // Shows the distance from the middle, 0..1, where the click is off.
        print1(std::fabs(2 * v - 1));
        break;
    case kBellowsRate:
        // Rate mode shows 12 x v squared in hertz, e.g. 0.53 for the default 0.21. Attack mode
        // shows 45.5..445.5 ms.
        if (static_cast<int>(10 * value(kBellowsMode)) > 0)
            print1(12 * v * v);
        else
            print1((0.4 * v * v + 0.0455) * 1000);
        break;
    case kBellowsMode:
    {
        // The host's field holds 7 characters: it gets short forms of the same names.
        static const char* const kNames[11] = {"attack",     "lfo mono 1", "lfo mono 2", "lfo mono 3",
                                               "mod pan 1",  "mod pan 2",  "mod pan 3",  "only pan 1",
                                               "only pan 2", "only pan 3", "only pan 4"};
        static const char* const kShortNames[11] = {"attack",  "mono 1",  "mono 2",  "mono 3",
                                                    "m.pan 1", "m.pan 2", "m.pan 3", "pan 1",
                                                    "pan 2",   "pan 3",   "pan 4"};
        // Truncates, so only v = 1 reaches "only pan 4".
        const int index = static_cast<int>(10 * v);
        if (index >= 0 && index <= 10)
            printText(size > std::strlen(kNames[index]) ? kNames[index] : kShortNames[index]);
        break;
    }
    case kMasterP:
        print2(2 * v - 1);
        break;
    case kVoices:
    {
        const int polyphony = polyphonyFor(v); // the number the engine plays
        // An invalid value leaves the text empty.
        if (polyphony == 1)
            printText("mono");
        else if (polyphony > 1)
            std::snprintf(text, size, "  %d", polyphony);
        break;
    }
    case kCoupler:
    {
        static const char* const kNames[4] = {"off", "octave", "fourth", "fifth"};
        const int index = static_cast<int>(3 * v + 0.5);
        if (index >= 0 && index <= 3)
            printText(kNames[index]);
        break;
    }
    case kChanger:
    {
        const int t = transpositionFor(v); // the shift the engine applies
        // Positive shifts get "+" and others a leading space, e.g. "+5", " 0", " -3".
        std::snprintf(text, size, "%s%d", t > 0 ? "+" : " ", t);
        break;
    }
    case kVelocityAmp:
        // VelocityAmp is shown as a rounded percentage.
        printInt(static_cast<int>(100 * v + 0.5));
        break;
    case kPBRange:
        printInt(static_cast<int>(12 * v + 0.5));
        break;
    case kCCSource:
        printInt(static_cast<int>(44 * v + 1.5));
        break;
    case kBank1Phase:
        print2(v);
        break;
    case kHrPlus:
        print2(extraHarmonicFor(v));
        break;
    default:
        print1(v);
        break;
    }
}
