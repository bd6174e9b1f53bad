#include "DspEngine.h"

#include <cmath>
#include <cstring>

void DspEngine::connectToCore(DspToPluginCoreInterface& core, DspToEditorInterface& editor)
{
    m_coreLink = &core;
    m_editorLink = &editor;
}

void DspEngine::globalInit()
{
    forgetEvents();
    m_sampleRate = 44100.0;
    m_expression = 1.0f;
    m_asleep = true;
    m_baseGainFactor = 0.5f;
    voiceSignal = 0.0f;
}

bool DspEngine::isPlayableSampleRate(float rate)
{
    return std::isfinite(rate) && rate >= kLowestSampleRate && rate <= kHighestSampleRate;
}

void DspEngine::setSampleRate(float rate)
{
    if (!isPlayableSampleRate(rate))
        return;
    const double wide = rate;
    if (wide == m_sampleRate)
        return;
    m_sampleRate = wide;
    handleSampleRateChanged();
}

namespace
{
/** The kind of state a message sets (0 to kStateKinds - 1), or -1 for a note-on or a system
 *  message, which sets none that a later message of its kind replaces. */
int stateKind(const VstMidiEvent& event)
{
    const int status = static_cast<uint8_t>(event.midiData[0]) & 0xF0;
    const int data1 = static_cast<uint8_t>(event.midiData[1]) & 0x7F;
    const int data2 = static_cast<uint8_t>(event.midiData[2]) & 0x7F;
    switch (status)
    {
    case 0x80:
        return data1;
    case 0x90:
        return data2 == 0 ? data1 : -1; // velocity 0 ends the note
    case 0xA0:
        return 128 + data1;
    case 0xB0:
        return 256 + data1;
    case 0xC0:
        return 384;
    case 0xD0:
        return 385;
    case 0xE0:
        return 386;
    default:
        return -1;
    }
}
} // namespace

int32_t DspEngine::processEvents(VstEvents* events)
{
    // The host may free its list before the block is rendered, so the MIDI events are copied.
    // Lists that come before the same block add up, in the order they came.
    const int32_t count = events ? events->numEvents : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const VstEvent* event = events->events[i];
        if (event && event->type == kVstMidiType)
            takeEvent(*reinterpret_cast<const VstMidiEvent*>(event));
    }
    if (m_eventCount > 0 && m_eventIndex < 0)
        m_eventIndex = 0;
    onStartRenderingNextBlock();
    return 1;
}

void DspEngine::takeEvent(const VstMidiEvent& event)
{
    if (m_eventCount < kMaxBlockEvents)
    {
        std::memcpy(&m_events[static_cast<size_t>(m_eventCount++)], &event, sizeof(VstMidiEvent));
        return;
    }
    // Full: a message that sets a state keeps its kind's place after the others (the first of
    // its kind makes it), holding the latest message of that kind. At most one place per kind,
    // so the buffer cannot overflow.
    const int kind = stateKind(event);
    if (kind < 0)
        return;
    if (m_eventCount == kMaxBlockEvents) // the block's first kind beyond the buffer
        m_foldedAt.fill(-1);
    int16_t& at = m_foldedAt[static_cast<size_t>(kind)];
    if (at < 0)
        at = static_cast<int16_t>(m_eventCount++);
    std::memcpy(&m_events[static_cast<size_t>(at)], &event, sizeof(VstMidiEvent));
}

void DspEngine::processReplacing(float** inputs, float** outputs, int frames)
{
    m_blockFrames = frames;
    if (outputs && frames > 0)
        DoProcess(inputs, outputs, frames);
    // Whatever the renderer left (offsets at or past the block's end) is applied now, so that no
    // note-off is lost and no note hangs.
    EventsTick(frames);
    forgetEvents();
}

void DspEngine::EventsTick(int sample)
{
    if (m_eventIndex < 0)
        return;
    while (m_eventIndex < m_eventCount)
    {
        const int offset = m_events[static_cast<size_t>(m_eventIndex)].deltaFrames;
        // Due: offset 0, the offset of this sample, an offset already passed (a list out of
        // order), or any offset once the block's last sample is reached.
        const bool due = offset <= sample || sample >= m_blockFrames;
        if (!due)
            return;
        EventsTickSynth();
        ++m_eventIndex;
    }
}

const VstMidiEvent* DspEngine::currentMidiEvent() const
{
    if (m_eventIndex < 0 || m_eventIndex >= m_eventCount)
        return nullptr;
    return &m_events[static_cast<size_t>(m_eventIndex)];
}

void DspEngine::forgetEvents()
{
    m_eventCount = 0;
    m_eventIndex = -1;
}
