// The voice engine: set-up, lifecycle, the hand-over of changes to the audio thread, and the
// block render.
#include "VstSynth.h"

#include "DspToPluginCoreInterface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kReverbInputOffset = -1.0000000031710769e-29f;
constexpr float kPressureSmoothing = 8.0f; // Hz, the aftertouch amount's low-pass
constexpr float kQuietLevel = 1e-5f;       // -100 dBFS: below it the output counts as silent
constexpr float kRingOutEnd = 1e-12f;      // -240 dB: the sound box's ring-out has died away
// The sound box's slowest ring, its high-pass at 39 Hz (box size 1), swings at about 28 Hz: its
// output passes near zero every 18 ms however loud it still is, so the ring-out ends only after
// it has stayed below kRingOutEnd for longer than that.
constexpr double kRingOutQuietTime = 0.025; // s

/** Zero for zero and subnormal values (exponent bits all zero). */
inline float flushSubnormal(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits & 0x7F800000u) == 0 ? 0.0f : x;
}

void clearMemory(MultiButterworth& filter)
{
    filter.m_x1 = filter.m_x2 = filter.m_y1 = filter.m_y2 = 0.0f;
}

/** The weights of the reads between the tables' entries at other rates than theirs: one for the
 *  process, made by the first synth made (so not on the audio thread). */
const FractionalReadTable& tableReadWeights()
{
    static FractionalReadTable table;
    static const bool made = (table.setBand(fractionalDelayBand(kVoicingRate)), true);
    (void)made;
    return table;
}

/** Bellows modes by int(10 x BellowsMode): modulation depth, tone and pan switches. */
struct BellowsMode
{
    float depth;
    bool tone;
    bool pan;
};
constexpr BellowsMode kBellowsModes[11] = {{0.0f, false, false}, {0.11f, true, false}, {0.19f, true, false},
                                           {0.26f, true, false}, {0.11f, true, true},  {0.19f, true, true},
                                           {0.26f, true, true},  {0.29f, false, true}, {0.32f, false, true},
                                           {0.35f, false, true}, {0.38f, false, true}};
} // namespace

// --- slow sines ---

void VstSynth::retuneSlowSines(int slot)
{
    slowSine045[static_cast<size_t>(slot)].retune(0.45, 2.8274333133294083); // 2 pi x 0.45 Hz
    slowSine12[static_cast<size_t>(slot)].retune(1.2, 7.5398226682211265);   // 2 pi x 1.2 Hz
}

// --- construction ---

VstSynth::VstSynth(uint64_t seed)
    : m_tableRead(&tableReadWeights()), m_random(seed), bellowsLfo(seed ^ 0x4C464F78ull)
{
    for (auto& v : m_values)
        v.store(0.0f, std::memory_order_relaxed);
    for (auto& held : m_heldKeys)
        held.store(false, std::memory_order_relaxed);
    for (int k = 0; k < kNumVoiceSlots; ++k)
        ampEnvelopePointers[static_cast<size_t>(k)] = &ampEnvelope[static_cast<size_t>(k)];
    voiceNote.fill(-1);
    polyPressure.fill(-1);
}

VstSynth::~VstSynth() = default;

void VstSynth::initProcess()
{
    masterGain = 1.0f;
    bellowsLfo.setWaveform(4);
    bellowsLfo.setMaxMinFreq(100, 6);
    noteList.setVoices(m_polyphony);
    frameOut[0] = frameOut[1] = 0.0f;
    silentSamples = 0;
    for (int k = 0; k < kNumVoiceSlots; ++k)
    {
        ADSR& amp = ampEnvelope[static_cast<size_t>(k)];
        amp.setAttackTime(0.0f);
        amp.setDecayTime(0.0f);
        amp.setSustainLevel(1.0f);
        amp.setReleaseTime(0.2f);
        amp.keyOff();
        ADSR& breath = breathEnvelope[static_cast<size_t>(k)];
        breath.setAttackTime(0.01f);
        breath.setDecayTime(0.2f);
        breath.setSustainLevel(0.4f);
        breath.setReleaseTime(0.01f);
        breath.keyOff();
        FilterOneP& filter = onePoleFilters[static_cast<size_t>(k)];
        filter.setPureFreq(800.0f);
        filter.setType(0);
        amp.setDecayTime(0.0421f);
        amp.setReleaseTime(0.0421f);
        voiceNote[static_cast<size_t>(k)] = -1;
    }
    m_attackSetting = 0.0f;
    tableNoiseFilter.setPureFreq(930.0f);
    tableNoiseFilter.setType(1);

    double frequency = 8.175798915636872;
    for (size_t n = 0; n < freqtab.size(); ++n)
    {
        freqtab[n] = static_cast<float>(frequency);
        frequency *= 1.059463094359;
    }

    createKeys();
    activeNotes = 1.0f;
    initKeyTrkArray(1.0f);
    createSynthClick(synthClick.data(), tableNoiseFilter, onePoleFilters[0], m_random, m_renderRate);
    createBreathNoise(breathNoise.data(), tableNoiseFilter, onePoleFilters[1], m_random);

    clickIndex = 0;
    noiseIndex = 0;
    m_clickSettled = false;
    pressureAmount = 0.0f;
    pressureDepth = 0.0f;
    polyPressure.fill(-1);
    pressureSmoother().setPureFreq(onePoleHz(kPressureSmoothing));
    bellowsMode = 2;
    smoothedGain = 0.0f;
    fineTune = 1.0f;
    polyPressurePreset = true;
    pitchBend = 1.0f;
    reverbFade = 0.0f;
    reverbInputGain = 1.1f;

    // The biquads, the voices and the reverb are built for the voicing rate; a host that set another rate
    // before this set-up gets it applied now.
    if (getSampleRate() != m_renderRate)
        applySampleRate(getSampleRate());
}

void VstSynth::createKeys()
{
    createRecordedClick(recordedClick.data());
}

void VstSynth::initKeyTrkArray(float)
{
    createKeyLevel(keyLevel.data());
}

void VstSynth::resume()
{
    // The sound-box filters are rebuilt by the audio thread at its next block.
    m_pendingParameters.fetch_or(uint64_t{1} << kBoxSize, std::memory_order_release);
}

void VstSynth::handleSampleRateChanged()
{
    // Host thread: every value is sent again (and applied with the new rate by the audio thread),
    // then the audio thread rebuilds its rate-dependent objects before that.
    m_pendingRate.store(getSampleRate(), std::memory_order_relaxed);
    m_rateChangePending.store(true, std::memory_order_release);
    if (m_coreLink)
        m_coreLink->reloadCurrentProgram();
}

void VstSynth::applySampleRate(double rate)
{
    m_renderRate = rate;
    const float rateFloat = static_cast<float>(rate);
    hiBoostFilter.reinitialise(rateFloat);
    hiBoostFilter.bandpassSetCoef(4500.0f, 2500.0f);
    m_hiBoostAt5400 = false;
    bodyLowPass.reinitialise(rateFloat);
    bodyHighPass.reinitialise(rateFloat);
    bodyBandPass.reinitialise(rateFloat);
    m_ringOutQuietLimit = static_cast<int>(kRingOutQuietTime * rate);
    setBoxSize(value(kBoxSize));
    for (int k = 0; k < kNumVoiceSlots; ++k)
    {
        voices[static_cast<size_t>(k)].reset(rateFloat);
        for (SlowSine* sine : {&slowSine045[static_cast<size_t>(k)], &slowSine12[static_cast<size_t>(k)]})
            sine->rate = rateFloat;
        retuneSlowSines(k);
    }
    reverb.updateSamplerate(true, rateFloat);

    // Every time constant keeps its length in seconds: the envelopes (from their next key-on),
    // the bellows LFO (its rate is set again at the next block), the click and pressure filters,
    // the tables' playback and the reverb's lines and damping.
    for (ADSR& envelope : ampEnvelope)
        envelope.setSR(rateFloat);
    for (ADSR& envelope : breathEnvelope)
        envelope.setSR(rateFloat);
    bellowsLfo.setSR(rateFloat);
    clickFilter().setSR(rateFloat);
    pressureSmoother().setSR(rateFloat);
    pressureSmoother().setPureFreq(onePoleHz(kPressureSmoothing));
    m_tableStep = kVoicingRate / rate;
    reverb.setTimeBase(rateFloat);
}

float VstSynth::onePoleHz(float hz) const
{
    if (m_renderRate == kVoicingRate)
        return hz;
    // The one-pole filter takes (2 pi / rate) x hz as the share of the difference per sample;
    // the share g at 44.1 kHz, held for 44100 / rate of a sample, is 1 - (1 - g)^(44100 / rate).
    const double g = 2.0 * M_PI * hz / kVoicingRate;
    const double share = 1.0 - std::pow(1.0 - g, kVoicingRate / m_renderRate);
    return static_cast<float>(share * m_renderRate / (2.0 * M_PI));
}

// --- hand-over to the audio thread ---

void VstSynth::applyPendingChanges()
{
    if (m_rateChangePending.exchange(false, std::memory_order_acquire))
    {
        const double rate = m_pendingRate.load(std::memory_order_relaxed);
        if (rate != m_renderRate)
            applySampleRate(rate);
    }
    uint64_t pending = m_pendingParameters.exchange(0, std::memory_order_acquire);
    while (pending)
    {
        const int id = __builtin_ctzll(pending);
        pending &= pending - 1;
        applyParameter(id, value(id));
    }
    GuiNote note;
    while (m_guiNotes.pop(note))
    {
        wake(true); // like a MIDI note, a key of the on-screen keyboard restarts the silence count
        if (note.key == -1)
            releaseAllEnvelopes();
        else if (note.key >= 0)
            setNote(note.key, kGuiNoteVelocity, note.on);
    }
}

void VstSynth::playGUIKeyNote(int8_t key, bool on)
{
    m_guiNotes.push(GuiNote{key, on}); // a full queue drops the key press
}

void VstSynth::wake(bool restartSilence)
{
    m_asleep = false;
    if (restartSilence)
        silentSamples = 0;
}

void VstSynth::clearTails()
{
    reverb.mute();
    for (MultiButterworth* filter : {&hiBoostFilter, &bodyLowPass, &bodyHighPass, &bodyBandPass})
        clearMemory(*filter);
}

int VstSynth::soundingVoices() const
{
    int count = 0;
    for (int k = 0; k < m_polyphony && k < kNumVoiceSlots; ++k)
        if (ampEnvelope[static_cast<size_t>(k)].getState() != ADSR::kIdle)
            ++count;
    return count;
}

// --- the block render ---

void VstSynth::DoProcess(float**, float** outputs, int frames)
{
    if (!outputs || frames <= 0)
        return;
    float* left = outputs[0];
    float* right = outputs[1];
    applyPendingChanges();

    if (m_asleep && !currentMidiEvent())
    {
        // Nothing can wake the engine in this block: silence, and no work.
        if (left)
            std::memset(left, 0, sizeof(float) * static_cast<size_t>(frames));
        if (right)
            std::memset(right, 0, sizeof(float) * static_cast<size_t>(frames));
        forgetEvents();
        return;
    }

    // Per-block values.
    masterGain = value(kVolume) * m_baseGainFactor * m_expression * 0.32f;
    couplerGain = value(kCoupler) == 0.0f ? 1.0f : 0.899f;
    BlockSettings block{};
    block.breath = value(kBreath);
    block.keys = value(kKeys);
    const float rate = value(kBellowsRate);
    bellowsLfo.setPureRate(12.0f * rate * rate);
    bellowsMode = static_cast<int64_t>(10 * value(kBellowsMode));
    const BellowsMode mode =
        bellowsMode >= 0 && bellowsMode <= 10 ? kBellowsModes[bellowsMode] : BellowsMode{0.0f, false, false};
    block.depth = mode.depth;
    block.tone = mode.tone;
    block.pan = mode.pan;
    const float attack = bellowsMode == 0 ? 0.4f * rate * rate + 0.0455f : 0.0755f;
    if (attack != m_attackSetting) // the envelopes recompute their steps only for a new value
    {
        for (ADSR& envelope : ampEnvelope)
            envelope.setAttackTime(attack);
        m_attackSetting = attack;
    }
    if (!m_hiBoostAt5400)
    {
        hiBoostFilter.bandpassSetCoef(5400.0f, 2500.0f);
        m_hiBoostAt5400 = true;
    }
    const double sr = m_renderRate;
    block.fadeStep = (1.0f / static_cast<float>(static_cast<int>(sr * 0.0063492064364254475))) * 0.05f;
    block.gainCoefficient = static_cast<float>(16.0 / sr);
    block.click = block.keys > 0.5f ? 1 : block.keys < 0.5f ? -1 : 0;
    block.clickGain = block.click > 0 ? (block.keys - 0.5) * 2.0 : (0.5 - block.keys) * 2.0;
    block.panBase = mode.tone ? 2.0f + mode.depth : 2.0f;
    block.silenceLimit = static_cast<int64_t>(4.0 * sr);
    block.polyphony = std::min(m_polyphony, kNumVoiceSlots);

    int j = 0;
    while (j < frames)
    {
        EventsTick(j + 1);
        // The samples up to the next one at which an event falls due form a span without events.
        int end = frames;
        if (const VstMidiEvent* next = currentMidiEvent())
            end = std::max(j + 1, std::min(next->deltaFrames - 1, frames - 1));
        while (j < end)
        {
            if (m_asleep)
            {
                frameOut[0] = frameOut[1] = 0.0f;
                for (int i = j; i < end; ++i)
                {
                    if (left)
                        left[i] = 0.0f;
                    if (right)
                        right[i] = 0.0f;
                }
                j = end;
                break;
            }
            // A run ends at the latest with the sample at which the engine may fall asleep.
            const int64_t untilSleep = block.silenceLimit - silentSamples + 1;
            const int n =
                static_cast<int>(std::max<int64_t>(1, std::min<int64_t>({end - j, kRunFrames, untilSleep})));
            renderRun(block, left, right, j, n);
            j += n;
        }
    }
    forgetEvents();
}

float VstSynth::clickSample(const BlockSettings& block, float input)
{
    if (block.click == 0)
        return 0.0f;
    float y = 0.0f;
    if (!(m_clickSettled && input == 0.0f)) // a settled filter gives 0 for 0 and stays settled
    {
        y = clickFilter().tick(input);
        m_clickSettled = input == 0.0f && y == 0.0f;
    }
    return static_cast<float>(y * block.clickGain);
}

void VstSynth::renderRun(const BlockSettings& block, float* left, float* right, int first, int frames)
{
    runSharedValues(block, frames);
    const int sounding = runEnvelopesAndSines(block, frames);
    runVoices(block, sounding);
    const int soundingFrames = runMix(block, sounding, frames);
    runOutput(block, left, right, first, frames, soundingFrames);
}

namespace
{
/** The click position one table entry on: it stays on the last entry (0) once there. */
inline int64_t nextClickIndex(int64_t index)
{
    return index < kClickTableSize - 1 ? index + 1 : index;
}

/** The noise position one entry on: after the last entry the noise loops from entry 511. */
inline int64_t nextNoiseIndex(int64_t index)
{
    return index < kBreathNoiseSize - 1 ? index + 1 : 511;
}

/** The table at `index` plus a fraction of an entry, from the entries two before to three after
 *  (`next` steps on) with the weights w of FractionalReadTable. */
template <typename Next>
inline float fittedBetween(const float* table, int64_t size, int64_t index, const float* w, Next next)
{
    if (index >= 2 && index + 4 < size) // all six entries in a row (next steps on by one there)
        return weighSix(table + index - 2, w);
    const int64_t before = index > 0 ? index - 1 : 0;
    const int64_t twoBefore = before > 0 ? before - 1 : 0;
    const int64_t after = next(index);
    const int64_t twoAfter = next(after);
    const int64_t threeAfter = next(twoAfter);
    const auto at = [table](int64_t i) { return table[static_cast<size_t>(i)]; };
    const float x[6] = {at(twoBefore), at(before), at(index), at(after), at(twoAfter), at(threeAfter)};
    return weighSix(x, w);
}
} // namespace

void VstSynth::runSharedValues(const BlockSettings& block, int frames)
{
    const float* clickTable = block.click > 0 ? synthClick.data() : recordedClick.data();
    const bool tableRate = m_tableStep == 1.0; // one table entry per sample
    // The click's last entries are 0: once the click sits on its last entry, every read there is 0.
    constexpr int64_t kLastClick = kClickTableSize - 1;
    const bool silentEnd = clickTable[kLastClick] == 0.0f && clickTable[kLastClick - 1] == 0.0f &&
                           clickTable[kLastClick - 2] == 0.0f;
    for (size_t i = 0; i < static_cast<size_t>(frames); ++i)
    {
        if (tableRate)
        {
            clickIndex = nextClickIndex(clickIndex);
            noiseIndex = nextNoiseIndex(noiseIndex);
            m_runNoise[i] = block.breath * breathNoise[static_cast<size_t>(noiseIndex)];
            m_runClick[i] = clickTable[static_cast<size_t>(clickIndex)];
        }
        else
        {
            // The tables hold 44.1 kHz sound: at another rate they play at their own speed,
            // read between entries with weights fitted up to 16 kHz (two entries alone lost
            // up to 3 dB of the top band).
            for (m_clickFraction += m_tableStep; m_clickFraction >= 1.0; m_clickFraction -= 1.0)
                clickIndex = nextClickIndex(clickIndex);
            for (m_noiseFraction += m_tableStep; m_noiseFraction >= 1.0; m_noiseFraction -= 1.0)
                noiseIndex = nextNoiseIndex(noiseIndex);
            m_runNoise[i] =
                block.breath * fittedBetween(breathNoise.data(), kBreathNoiseSize, noiseIndex,
                                             m_tableRead->weights(m_noiseFraction), nextNoiseIndex);
            m_runClick[i] = silentEnd && clickIndex == kLastClick
                                ? 0.0f
                                : fittedBetween(clickTable, kClickTableSize, clickIndex,
                                                m_tableRead->weights(m_clickFraction), nextClickIndex);
        }
        float r = 1.0f;
        if (bellowsMode != 0)
            r = 1.0f + block.depth * bellowsLfo.tick();
        m_runBellows[i] = r;
    }
    bellowsFactor = m_runBellows[static_cast<size_t>(frames) - 1];
}

int VstSynth::runEnvelopesAndSines(const BlockSettings& block, int frames)
{
    // Per slot: envelopes until the slot falls idle; then the slow sines (values while the slot
    // sounds; two slots at a time, idle slots all together). Each object advances exactly as
    // sample by sample.
    int sounding = 0;
    SlowSine* idleSines[2 * kNumVoiceSlots] = {};
    int idle = 0;
    for (int k = 0; k < block.polyphony; ++k)
    {
        const auto slot = static_cast<size_t>(k);
        ADSR& amp = ampEnvelope[slot];
        int n = 0;
        if (amp.getState() != ADSR::kIdle)
        {
            // The two envelopes are independent: the amplitude's run until it falls idle, then
            // the breath's for as many samples.
            n = amp.tickUntilIdle(m_runLevel[slot].data(), frames);
            breathEnvelope[slot].tickMany(m_runBreath[slot].data(), n);
        }
        m_runFrames[slot] = n;
        if (n > 0)
            m_runSlots[static_cast<size_t>(sounding++)] = k;
        else
        {
            idleSines[idle++] = &slowSine12[slot];
            idleSines[idle++] = &slowSine045[slot];
        }
    }
    SlowSine::advanceMany(idleSines, idle, frames);
    for (int s = 0; s < sounding;)
    {
        const auto slot = static_cast<size_t>(m_runSlots[static_cast<size_t>(s)]);
        const int n = m_runFrames[slot];
        const auto next =
            s + 1 < sounding ? static_cast<size_t>(m_runSlots[static_cast<size_t>(s) + 1]) : slot;
        if (next != slot && m_runFrames[next] == n)
        {
            SlowSine* sines[4] = {&slowSine12[slot], &slowSine045[slot], &slowSine12[next],
                                  &slowSine045[next]};
            float* values[4] = {m_runSine12[slot].data(), m_runSine045[slot].data(), m_runSine12[next].data(),
                                m_runSine045[next].data()};
            SlowSine::advanceAndValues<4>(sines, values, n);
            s += 2;
        }
        else
        {
            SlowSine* sines[2] = {&slowSine12[slot], &slowSine045[slot]};
            float* values[2] = {m_runSine12[slot].data(), m_runSine045[slot].data()};
            SlowSine::advanceAndValues<2>(sines, values, n);
            s += 1;
        }
    }
    for (int s = 0; s < sounding; ++s)
    {
        const auto slot = static_cast<size_t>(m_runSlots[static_cast<size_t>(s)]);
        for (int i = m_runFrames[slot]; i < frames; ++i) // the slot fell idle within the run
        {
            slowSine12[slot].advance();
            slowSine045[slot].advance();
        }
    }
    return sounding;
}

void VstSynth::runVoices(const BlockSettings& block, int sounding)
{
    // Values that MIDI controllers and other threads change: read once, as no event falls due
    // within the run.
    const float brighter1 = value(kBrighter1);
    const float brighter2 = value(kBrighter2);
    const float modulation1 = value(kModulation1);
    const float modulation2 = value(kModulation2);
    const float pitch = fineTune * pitchBend;

    // The depths per sample (the level takes the bellows factor in the tone modes), then the
    // voices four at a time.
    int lane = 0;
    for (int s = 0; s < sounding; ++s)
    {
        const auto slot = static_cast<size_t>(m_runSlots[static_cast<size_t>(s)]);
        const int n = m_runFrames[slot];
        float* level = m_runLevel[slot].data();
        const float* sines12 = m_runSine12[slot].data();
        const float* sines045 = m_runSine045[slot].data();
        Tavo& voice = voices[slot];
        voice.setPitch(pitch);
        m_quad.setLane(lane, &voice, m_runVoice[slot].data());
        for (int i = 0; i < n; ++i)
        {
            float p = level[i];
            float a, b;
            if (block.tone)
            {
                const float r = m_runBellows[static_cast<size_t>(i)];
                p *= r;
                a = brighter1 * p * r;
                b = brighter2 * p * r;
            }
            else
            {
                a = brighter1 * p;
                b = brighter2 * p;
            }
            level[i] = p;
            m_quad.setDepths(lane, i, a, b,
                             (modulation1 - modulation1 * (0.5f * sines045[i] + 0.5f) * 0.5f) * p,
                             (modulation2 - modulation2 * (0.5f * sines12[i] + 0.5f) * 0.25f) * p);
        }
        if (++lane == TavoQuad::kLanes)
        {
            m_quad.render();
            lane = 0;
        }
    }
    if (lane > 0)
        m_quad.render();
}

int VstSynth::runMix(const BlockSettings& block, int sounding, int frames)
{
    const auto count = static_cast<size_t>(frames);
    // The voices' sum per sample, in slot order. A slot only stops within the run, so the
    // samples with a sounding voice are the first soundingFrames.
    int soundingFrames = 0;
    for (int s = 0; s < sounding; ++s)
        soundingFrames =
            std::max(soundingFrames, m_runFrames[static_cast<size_t>(m_runSlots[static_cast<size_t>(s)])]);
    bool clickSilent = block.click == 0;
    if (!clickSilent && m_clickSettled)
        clickSilent = std::all_of(m_runClick.begin(), m_runClick.begin() + soundingFrames,
                                  [](float x) { return x == 0.0f; });
    float* __restrict mix = m_runMix.data();
    std::fill(mix, mix + count, 0.0f);
    if (clickSilent)
    {
        // Every click sample is exactly 0 (adding it changes no sum): a voice's whole run at once.
        const float* __restrict noise = m_runNoise.data();
        for (int s = 0; s < sounding; ++s)
        {
            const auto slot = static_cast<size_t>(m_runSlots[static_cast<size_t>(s)]);
            const float* __restrict voice = m_runVoice[slot].data();
            const float* __restrict breathLevel = m_runBreath[slot].data();
            const float* __restrict level = m_runLevel[slot].data();
            const float keyGain = keyLevel[static_cast<size_t>(voiceNote[slot] & 127)];
            const auto n = static_cast<size_t>(m_runFrames[slot]);
            for (size_t i = 0; i < n; ++i)
                mix[i] += level[i] * (breathLevel[i] * noise[i] + voice[i] * couplerGain) * keyGain;
            if (m_runFrames[slot] == soundingFrames)
                voiceSignal = breathLevel[n - 1] * noise[n - 1] + voice[n - 1] * couplerGain;
        }
    }
    else
    {
        // The click filter advances once per sounding voice, sample by sample.
        for (size_t i = 0; i < count; ++i)
        {
            float sum = 0.0f;
            for (int s = 0; s < sounding; ++s)
            {
                const auto slot = static_cast<size_t>(m_runSlots[static_cast<size_t>(s)]);
                if (static_cast<int>(i) >= m_runFrames[slot])
                    continue;
                const float signal = m_runBreath[slot][i] * m_runNoise[i] + m_runVoice[slot][i] * couplerGain;
                voiceSignal = signal;
                const float d = clickSample(block, m_runClick[i]);
                sum +=
                    m_runLevel[slot][i] * signal * keyLevel[static_cast<size_t>(voiceNote[slot] & 127)] + d;
            }
            mix[i] = sum;
        }
    }
    return soundingFrames;
}

void VstSynth::runOutput(const BlockSettings& block, float* left, float* right, int first, int frames,
                         int soundingFrames)
{
    // Values read at every use; no event falls due within the run.
    const bool hiBoost = value(kHiBoost) >= 0.5f;
    const float boxSize = value(kBoxSize);
    const bool gainChange = value(kGainChange) >= 0.5f;
    const float w = value(kReverbMix);

    // The sound box sample by sample, then the reverb over the run (its lines run a whole run at
    // a time), then the fade, the pan and the sleep: the reverb's input depends on the sound box
    // alone.
    const auto count = static_cast<size_t>(frames);
    float dryLeft[kRunFrames], dryRight[kRunFrames];
    for (size_t i = 0; i < count; ++i)
    {
        if (static_cast<int>(i) < soundingFrames)
        {
            dryLeft[i] = dryRight[i] = soundBoxSample(block, m_runMix[i], hiBoost, boxSize, gainChange);
            m_bodyRinging = true;
            m_ringOutQuiet = 0;
        }
        else
        {
            dryLeft[i] = m_runMix[i];
            dryRight[i] = 0.0f;
            clearMemory(hiBoostFilter);
            if (m_bodyRinging)
                dryLeft[i] = dryRight[i] = soundBoxRingOut();
        }
    }

    // The reverb runs while ReverbMix is above 0 and while it fades out after; the fade's steps
    // depend on nothing else.
    const bool fadingIn = w > 0.0f;
    float fade[kRunFrames];
    size_t reverbFrames = 0;
    while (reverbFrames < count && (fadingIn || reverbFade > 0.0f))
    {
        if (fadingIn)
            reverbFade = reverbFade < 1.0f ? reverbFade + block.fadeStep : 1.0f;
        else
        {
            reverbFade -= block.fadeStep;
            if (reverbFade < 1e-7f)
                reverbFade = 0.0f;
        }
        fade[reverbFrames++] = reverbFade;
    }
    float wetLeft[kRunFrames], wetRight[kRunFrames];
    if (reverbFrames > 0)
    {
        float inLeft[kRunFrames], inRight[kRunFrames];
        for (size_t i = 0; i < reverbFrames; ++i)
        {
            inLeft[i] = dryLeft[i] * reverbInputGain + kReverbInputOffset;
            inRight[i] = dryRight[i] * reverbInputGain + kReverbInputOffset;
        }
        reverb.processRun(inLeft, inRight, wetLeft, wetRight, static_cast<int>(reverbFrames));
    }

    for (size_t i = 0; i < count; ++i)
    {
        sounded = static_cast<int>(i) < soundingFrames;
        frameOut[0] = dryLeft[i];
        frameOut[1] = dryRight[i];
        if (i < reverbFrames)
        {
            const float outLeft = flushSubnormal(wetLeft[i]);
            const float outRight = flushSubnormal(wetRight[i]);
            frameOut[0] = outLeft * fade[i] + (1.0f - fade[i]) * frameOut[0];
            frameOut[1] = outRight * fade[i] + (1.0f - fade[i]) * frameOut[1];
        }

        float outLeft = frameOut[0], outRight = frameOut[1];
        if (block.pan)
        {
            const float r = m_runBellows[i];
            outLeft = (block.panBase - r) * frameOut[0];
            outRight = r * frameOut[1];
        }
        const size_t at = static_cast<size_t>(first) + i;
        if (left)
            left[at] = outLeft;
        if (right)
            right[at] = outRight;

        // The engine sleeps once nothing has sounded for the silence time and the output has
        // stayed below -100 dBFS for as long: a reverb tail fades out by itself first.
        if (std::fabs(outLeft) >= kQuietLevel || std::fabs(outRight) >= kQuietLevel)
            silentSamples = 0;
        else if (!sounded && ++silentSamples > block.silenceLimit)
        {
            // Only at the run's last sample (the caller ends runs there; a restarted count only
            // moves the sleep later).
            silentSamples = 0;
            m_asleep = true;
            clearTails(); // an old tail must not come back at the next note
        }
    }
}

inline float VstSynth::soundBoxSample(const BlockSettings& block, float x, bool hiBoost, float boxSize,
                                      bool gainChange)
{
    // The HiBoost stage only works on sounding voices: on silent samples its band-pass would put
    // its ring-out, unscaled by the output gain, on the left channel alone.
    if (hiBoost)
    {
        const float y = hiBoostFilter.tick(x);
        x += std::tanh(1.2f * y);
    }
    x *= 2.0f - boxSize;
    x += bodyBandPass.tick(x);
    x = bodyLowPass.tick(x);
    x = bodyHighPass.tick(x);
    if (pressureDepth != 0.0f)
        x *= pressureSmoother().tick(pressureAmount) + 0.5f;
    float target = masterGain;
    if (gainChange)
        target = masterGain * 3.4f / activeNotes;
    smoothedGain += (target - smoothedGain) * block.gainCoefficient;
    return x * smoothedGain;
}

inline float VstSynth::soundBoxRingOut()
{
    // The sound box rings out after the last voice instead of stopping dead, which clicked at the
    // end of low notes (the high-pass holds the most). Once its output has stayed below -240 dB
    // for longer than half its slowest swing, the memories are cleared and the frame is silent.
    // (A single quiet sample is only a zero crossing: which crossing first fell below the level
    // depended on the last bits of the arithmetic, and with them the length of the tail.)
    float y = bodyBandPass.tick(0.0f);
    y = bodyHighPass.tick(bodyLowPass.tick(y));
    if (pressureDepth != 0.0f)
        y *= pressureSmoother().getOutput() + 0.5f;
    y *= smoothedGain;
    if (std::fabs(y) >= kRingOutEnd)
        m_ringOutQuiet = 0;
    else if (++m_ringOutQuiet > m_ringOutQuietLimit)
    {
        y = 0.0f;
        for (MultiButterworth* filter : {&bodyLowPass, &bodyHighPass, &bodyBandPass})
            clearMemory(*filter);
        m_bodyRinging = false;
        m_ringOutQuiet = 0;
    }
    return y;
}
