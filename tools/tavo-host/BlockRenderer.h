#pragma once
/*
 * The host's audio loop: cuts a render into blocks, hands each block's MIDI events to the
 * plug-in at their exact sample offsets, then asks it for the block's audio.
 */
#include "MidiSequence.h"
#include "VstPlugin.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vsthost
{

class BlockRenderer
{
  public:
    /** Receives each rendered block: `channels` holds the plug-in's outputs; false stops the render. */
    typedef std::function<bool(const float* const* channels, int32_t numChannels, int32_t frames)> BlockSink;
    /** Reports progress after each block, in frames. */
    typedef std::function<void(int64_t done, int64_t total)> Progress;

    /** Renders with `plugin`, which must be created; it is opened and resumed as needed. */
    explicit BlockRenderer(PluginInstance& plugin);

    /**
     * Renders `totalFrames` frames, delivering the (sorted) messages of `sequence` at their
     * sample positions; messages at or past the end are not sent. False when the sink stops.
     */
    bool render(const MidiSequence& sequence, int64_t totalFrames, const BlockSink& sink,
                const Progress& progress = Progress());

    /** Events sent in the last render. */
    int64_t eventsSent() const { return m_eventsSent; }

  private:
    void prepareEvents(size_t capacity);

    PluginInstance& m_plugin;
    std::vector<VstMidiEvent> m_midiEvents;
    std::vector<intptr_t> m_eventsStorage; // a VstEvents header with room for its pointer array
    VstEvents* m_events = nullptr;
    VstEvent** m_eventSlots = nullptr;
    int64_t m_eventsSent = 0;
};

} // namespace vsthost
