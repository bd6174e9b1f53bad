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

void DspEngine::setSampleRate(float rate)
{
    if (!std::isfinite(rate) || rate <= 0.0f)
        return;
    const double wide = rate;
    if (wide == m_sampleRate)
        return;
    m_sampleRate = wide;
    handleSampleRateChanged();
}

int32_t DspEngine::processEvents(VstEvents* events)
{
    // The host may free its list before the block is rendered, so the MIDI events are copied.
    m_eventCount = 0;
    const int32_t count = events ? events->numEvents : 0;
    for (int32_t i = 0; i < count && m_eventCount < kMaxBlockEvents; ++i)
    {
        const VstEvent* event = events->events[i];
        if (event && event->type == kVstMidiType)
            std::memcpy(&m_events[static_cast<size_t>(m_eventCount++)], event, sizeof(VstMidiEvent));
    }
    m_eventIndex = m_eventCount > 0 ? 0 : -1;
    onStartRenderingNextBlock();
    return 1;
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
