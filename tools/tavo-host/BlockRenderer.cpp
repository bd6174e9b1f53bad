/*
 * Plays a MIDI sequence through a loaded plug-in and hands its output to a sink, one block at a
 * time. render sorts the messages, converts their times to frames, and sizes the event storage
 * once for the busiest block before the plug-in is resumed. Each block then gets the events that
 * fall inside it with offsets relative to the block start, the sample position, a process call on
 * cleared buffers, and the sink. The event array and MIDI events are reused from block to block.
 */
#include "BlockRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace vsthost
{

BlockRenderer::BlockRenderer(PluginInstance& plugin) : m_plugin(plugin) {}

void BlockRenderer::prepareEvents(size_t capacity)
{
    // Raising a capacity of 0 to 1 keeps the storage non-empty for a sequence without messages.
    capacity = std::max<size_t>(capacity, 1);
    m_midiEvents.assign(capacity, VstMidiEvent{});
    size_t bytes = offsetof(VstEvents, events) + capacity * sizeof(VstEvent*);
    // For small capacities the computed size can fall below the declared struct, which already
    // holds two pointers.
    bytes = std::max(bytes, sizeof(VstEvents));
    // Rounds up to whole intptr_t words, which also aligns the pointers: 41 bytes with 8-byte
    // words gives 6 words.
    m_eventsStorage.assign((bytes + sizeof(intptr_t) - 1) / sizeof(intptr_t), 0);
    m_events = reinterpret_cast<VstEvents*>(m_eventsStorage.data());
    // The pointer array runs past the two entries the struct declares; it is reached through
    // its own pointer rather than by indexing the declared array out of its bounds.
    m_eventSlots =
        reinterpret_cast<VstEvent**>(reinterpret_cast<char*>(m_events) + offsetof(VstEvents, events));
}

bool BlockRenderer::render(const MidiSequence& sequence, int64_t totalFrames, const BlockSink& sink,
                           const Progress& progress)
{
    m_eventsSent = 0;
    // Sorting a copy leaves the caller's sequence unchanged.
    MidiSequence sorted = sequence;
    sorted.sort();
    const std::vector<MidiMessage>& messages = sorted.messages();
    const double rate = m_plugin.options().sampleRate;
    const int32_t blockSize = std::max<int32_t>(1, m_plugin.options().blockSize);

    std::vector<int64_t> frames(messages.size());
    for (size_t i = 0; i < messages.size(); ++i)
        frames[i] = std::llround(messages[i].seconds * rate);

    // Storage is sized once for the busiest block, before any audio call.
    size_t busiest = 0;
    for (size_t i = 0, j = 0; i < frames.size(); i = j)
    {
        int64_t block = frames[i] / blockSize;
        // The messages are sorted, so same-block messages are consecutive: with blocks of 512,
        // frames 0, 100 and 600 form groups of 2 and 1, and busiest is 2.
        for (j = i; j < frames.size() && frames[j] / blockSize == block; ++j)
        {
        }
        busiest = std::max(busiest, j - i);
    }
    prepareEvents(busiest);

    const int32_t numOutputs = std::max<int32_t>(0, m_plugin.effect()->numOutputs);
    const int32_t numInputs = std::max<int32_t>(0, m_plugin.effect()->numInputs);
    std::vector<std::vector<float>> outputBuffers(static_cast<size_t>(numOutputs),
                                                  std::vector<float>(static_cast<size_t>(blockSize)));
    // At least two input buffers are provided even when the plug-in declares none.
    std::vector<std::vector<float>> inputBuffers(static_cast<size_t>(std::max(numInputs, 2)),
                                                 std::vector<float>(static_cast<size_t>(blockSize)));
    std::vector<float*> outputs, inputs;
    for (auto& b : outputBuffers)
        outputs.push_back(b.data());
    for (auto& b : inputBuffers)
        inputs.push_back(b.data());

    m_plugin.resume();
    size_t next = 0;
    for (int64_t start = 0; start < totalFrames; start += blockSize)
    {
        // The last block is shorter: 1000 frames in blocks of 512 gives 512, then 488.
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(blockSize, totalFrames - start));
        int32_t count = 0;
        while (next < messages.size() && frames[next] < start + n)
        {
            VstMidiEvent& e = m_midiEvents[static_cast<size_t>(count)];
            e = VstMidiEvent{};
            e.type = kVstMidiType;
            e.byteSize = sizeof(VstMidiEvent);
            // deltaFrames is the event's offset inside this block, e.g. frame 600 in the block
            // starting at 512 gives 88.
            e.deltaFrames = static_cast<int32_t>(frames[next] - start);
            e.flags = kVstMidiEventIsRealtime;
            std::memcpy(e.midiData, messages[next].bytes, messages[next].size);
            m_eventSlots[count] = reinterpret_cast<VstEvent*>(&e);
            ++count;
            ++next;
        }
        m_plugin.setSamplePosition(static_cast<double>(start));
        if (count > 0)
        {
            m_events->numEvents = count;
            m_events->reserved = 0;
            m_plugin.processEvents(m_events);
            m_eventsSent += count;
        }
        for (auto& b : outputBuffers)
            std::fill(b.begin(), b.begin() + n, 0.0f);
        // The events stay untouched in m_midiEvents until the next block is prepared.
        m_plugin.process(inputs.data(), outputs.data(), n);
        // When the sink returns false, rendering stops before the remaining blocks and render
        // returns false.
        if (!sink(outputs.data(), numOutputs, n))
            return false;
        if (progress)
            progress(start + n, totalFrames);
    }
    return true;
}

} // namespace vsthost
