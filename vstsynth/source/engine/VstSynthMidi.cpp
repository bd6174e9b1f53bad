// The voice engine's MIDI handling and note start and stop. Audio thread.
#include "VstSynth.h"

#include "DspToEditorInterface.h"
#include "DspToPluginCoreInterface.h"

#include <algorithm>
#include <cmath>

namespace
{
// The equal-tempered semitone ratio, the twelfth root of 2.
constexpr double kSemitone = 1.059463094359;
// One step of the 14-bit pitch wheel relative to its centre, so a wheel offset times this unit
// spans about -1..1.
constexpr double kBendUnit = 0.0001220703125; // 1 / 8192

/** Controller targets, each with the switch that enables it, in the order they are set. */
struct Route
{
    // The switch parameter; the route is taken only while its value is at least 0.5.
    int switchId;
    int targetId;
};
// Every enabled target gets the same scaled controller value, in this array's order, each through
// setParameterNow, so it takes effect within the current block.
constexpr Route kControllerRoutes[] = {{kCC2Volume, kVolume},
                                       {kCC2Brighter1, kBrighter1},
                                       {kCC2Brighter2, kBrighter2},
                                       {kCC2Chorus, kChorus},
                                       {kCC2Ratio, kRatio},
                                       {kCC2Breath, kBreath},
                                       {kCC2BellowsRate, kBellowsRate},
                                       {kCC2Modulation1, kModulation1},
                                       {kCC2Modulation2, kModulation2}};
/** Aftertouch targets in order of precedence: only the first enabled one is set. */
constexpr Route kAftertouchRoutes[] = {
    {kAT2Volume, kVolume}, {kAT2Brighter1, kBrighter1}, {kAT2Brighter2, kBrighter2}, {kAT2Chorus, kChorus}};
} // namespace

// Reads the event due at the current sample. The status is masked to its upper nibble, so all MIDI
// channels are treated alike. The data bytes are masked to 7 bits, which keeps data1 a valid index
// into the 128-entry key arrays.
void VstSynth::EventsTickSynth()
{
    const VstMidiEvent* event = currentMidiEvent();
    if (!event)
        return;
    wake(true);
    const int status = static_cast<uint8_t>(event->midiData[0]) & 0xF0;
    const int data1 = static_cast<uint8_t>(event->midiData[1]) & 0x7F;
    const int data2 = static_cast<uint8_t>(event->midiData[2]) & 0x7F;
    switch (status)
    {
    case 0x80:
    case 0x90:
        // A note-on with velocity 0 is a note-off, as MIDI allows.
        if (status == 0x80 || data2 == 0)
        {
            setNote(data1, data2, false);
            if (m_editorLink)
                m_editorLink->postDisplayParameterInt(kKeyUpId, data1);
        }
        else
        {
            // The key's stored poly pressure sets the amount only until channel aftertouch
            // arrives, which clears polyPressurePreset. For example, pressure 64 with depth 1
            // gives 64/127 x 1.4 x 1, about 0.71.
            if (polyPressure[static_cast<size_t>(data1)] != -1 && polyPressurePreset)
                pressureAmount =
                    pressureDepth != 0.0f && pressureAmount < 1.5f
                        ? polyPressure[static_cast<size_t>(data1)] / 127.0f * 1.4f * pressureDepth
                        : 0.0f;
            setNote(data1, data2, true);
            if (m_editorLink)
                m_editorLink->postDisplayParameterInt(kKeyDownId, data1);
        }
        break;
    case 0xA0:
        // Only stored here; it is used at this key's next note-on.
        polyPressure[static_cast<size_t>(data1)] = data2;
        break;
    case 0xB0:
    {
        const float g = data2 / 127.0f;
        // CCSource selects the controller number as 44 x value + 1.5, truncated: 0 selects
        // controller 1 and 1 selects controller 45, the same number getParameterDisplay shows.
        if (data1 == static_cast<int>(44 * value(kCCSource) + 1.5))
        {
            // The routed value is CCValue scaled by the controller position, floored at 1e-4.
            const float routed = std::max(1e-4f, value(kCCValue) * g);
            for (const Route& route : kControllerRoutes)
                if (value(route.switchId) >= 0.5f)
                    setParameterNow(route.targetId, routed);
        }
        // Controller 11 sets m_expression directly, 0..1.
        if (data1 == 11)
            m_expression = g;
        // Controllers 123 and 126 release every envelope, clear the held keys and empty the note
        // list.
        if (data1 == 123 || data1 == 126)
        {
            releaseAllEnvelopes();
            noteList.reset();
        }
        break;
    }
    case 0xC0:
        if (m_coreLink)
            m_coreLink->setProgram(static_cast<unsigned long>(data1));
        break;
    case 0xD0:
    {
        const float d = data1 / 127.0f;
        // Channel pressure 0..1 is scaled by depth x 1.4, e.g. full pressure at depth 0.5 gives
        // 0.7. It is floored at 1e-4 while a depth is set.
        pressureAmount = pressureDepth != 0.0f ? std::max(1e-4f, pressureDepth * d * 1.4f) : 0.0f;
        polyPressurePreset = false;
        // Unlike controllers, only the first enabled aftertouch route is set.
        for (const Route& route : kAftertouchRoutes)
            if (value(route.switchId) >= 0.5f)
            {
                setParameterNow(route.targetId, pressureAmount);
                break;
            }
        break;
    }
    case 0xE0:
    {
        // PBRange gives 0..12 semitones; up is the ratio at full upward bend.
        const int range = static_cast<int>(12 * value(kPBRange) + 0.5);
        const auto up = static_cast<float>(std::pow(kSemitone, range));
        // The 14-bit wheel value runs from 0 to 16383 with its centre at 8192.
        const int wheel = data2 * 128 + data1;
        if (wheel >= 8196)
        {
            // x runs from about 0 to 1, and the bend moves linearly from 1 to up. With a range of
            // 2, wheel 16383 gives about 1.1225.
            const auto x = static_cast<float>(wheel * kBendUnit - 1.0);
            pitchBend = up * x + 1.0f - x;
        }
        else if (wheel >= 8189)
            pitchBend = 1.0f; // dead zone around the centre 8192
        else
        {
            // Downward bend mirrors the upward one as its reciprocal: wheel 0 gives h = 1 and a
            // bend of 1/up.
            const auto h = static_cast<float>((8192 - wheel) * kBendUnit);
            pitchBend = 1.0f / (up * h + 1.0f - h);
        }
        break;
    }
    default:
        break;
    }
}

void VstSynth::setNote(int key, int velocity, bool on)
{
    // An out-of-range key is ignored, so the note list and voices are left unchanged.
    if (key < 0 || key > 127) // keys come from outside (MIDI, the editor): never index with them
        return;
    velocity &= 127;
    const int interval = couplerIntervalFor(value(kCoupler));
    const int transposition = transpositionFor(value(kChanger));
    wake(false);
    const size_t lastSlot = kNumVoiceSlots - 1;
    if (on)
    {
        m_heldKeys[static_cast<size_t>(key)].store(true, std::memory_order_relaxed);
        // NoteOn returns the slot the note takes, or a negative value.
        const int s = noteList.NoteOn(key, velocity, ampEnvelopePointers.data());
        // In mono legato the note list gives -1 and only voice 0 is retuned.
        const int v = std::min(m_polyphony == 1 || s < 0 ? 0 : s, kNumVoiceSlots - 1);
        // Whether the voices to be tuned still sound, before their envelopes start again.
        const bool sounding = isSounding(v);
        const bool partnerSounding = v + 1 < kNumVoiceSlots && isSounding(v + 1);
        // Envelopes start only for a real slot. With a coupler interval, the next slot's amplitude
        // envelope starts too; at the last slot the clamp points back at the slot itself.
        if (s >= 0 && s < kNumVoiceSlots)
        {
            const int noteVelocity = noteList.NoteV(s);
            ampEnvelope[static_cast<size_t>(s)].keyOn(noteVelocity, 60);
            if (interval != 0)
                ampEnvelope[std::min(static_cast<size_t>(s) + 1, lastSlot)].keyOn(noteVelocity, 60);
            breathEnvelope[static_cast<size_t>(s)].keyOn(noteVelocity, 60);
        }
        Tavo& voice = voices[static_cast<size_t>(v)];
        // Transposed keys are folded back into range: key 120 moved up by 12 becomes 132, which
        // folds to 120.
        tune(voice, freqtab[static_cast<size_t>(foldKey(key + transposition))], sounding);
        if (interval != 0 && v + 1 < kNumVoiceSlots)
            tune(voices[static_cast<size_t>(v) + 1],
                 freqtab[static_cast<size_t>(foldKey(key + interval + transposition))] * 1.001f,
                 partnerSounding);
        // Keys above its middle click at note-on; below, the click starts at note-off.
        if (value(kKeys) > 0.5f)
            startClick();
        voiceNote[static_cast<size_t>(v)] = key;
        voice.setABXYKeyTrkNote(key);
        voice.setToneX(value(kModulation1));
        voice.setABXYKeyTrkNote(key);
        voice.setToneY(value(kModulation2));
        retuneSlowSines(v);
        // activeNotes stays between 1 and the polyphony.
        activeNotes = std::min(activeNotes + 1.0f, static_cast<float>(m_polyphony));
    }
    else
    {
        m_heldKeys[static_cast<size_t>(key)].store(false, std::memory_order_relaxed);
        const int s = noteList.NoteOff(key);
        if (s >= 0 && s < kNumVoiceSlots)
        {
            ampEnvelope[static_cast<size_t>(s)].keyOff();
            if (interval != 0)
                ampEnvelope[std::min(static_cast<size_t>(s) + 1, lastSlot)].keyOff();
            breathEnvelope[static_cast<size_t>(s)].keyOff();
        }
        // In mono, voice 0 returns to the note the list now reports as last, gliding if it still
        // sounds.
        if (m_polyphony == 1)
            tune(voices[0],
                 freqtab[static_cast<size_t>(foldKey((noteList.LastNote() & 127) + transposition))],
                 isSounding(0));
        activeNotes = std::max(activeNotes - 1.0f, 1.0f);
        if (value(kKeys) < 0.5f)
            startClick();
    }
}

bool VstSynth::isSounding(int slot) const
{
    return ampEnvelope[static_cast<size_t>(slot)].getState() != ADSR::kIdle;
}

void VstSynth::tune(Tavo& voice, float hz, bool sounding)
{
    // A voice taken over while it sounds (a stolen slot, mono legato): its comb still rings with
    // the old note, and a jump of the comb's delay would click. The delay glides instead.
    if (sounding)
        voice.glideHz(hz, static_cast<int>(kTakeoverGlide * m_renderRate + 0.5));
    else
        voice.setHz(hz);
}

void VstSynth::startClick()
{
    // r is 0..240. It picks both the click filter's cutoff, 500..4100 Hz, and the starting entry
    // in the click table.
    const int r = static_cast<int>(m_random.uniform() * 240.5);
    clickFilter().setPureFreq(onePoleHz(static_cast<float>(15 * r + 500)));
    clickIndex = r;
    m_clickFraction = 0.0;
}

// Envelopes go to release rather than being reset, so sounding notes fade out; the note list is
// left to the caller.
void VstSynth::releaseAllEnvelopes()
{
    for (int k = 0; k < kNumVoiceSlots; ++k)
    {
        ampEnvelope[static_cast<size_t>(k)].keyOff();
        breathEnvelope[static_cast<size_t>(k)].keyOff();
    }
    for (auto& held : m_heldKeys)
        held.store(false, std::memory_order_relaxed);
}

bool VstSynth::isKeyHeld(int key) const
{
    // Out-of-range keys read as not held.
    return key >= 0 && key <= 127 && m_heldKeys[static_cast<size_t>(key)].load(std::memory_order_relaxed);
}
