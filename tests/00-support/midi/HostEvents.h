#pragma once
// MIDI events and event lists as a host hands them to a plug-in, for the tests that play one.
#include "vst2_abi.h"

#include <cstdint>
#include <vector>

namespace testmidi
{
/** One MIDI message `offset` samples into the block. */
inline VstMidiEvent midiEvent(int offset, int status, int data1, int data2)
{
    VstMidiEvent event{};
    event.type = kVstMidiType;
    event.byteSize = sizeof(VstMidiEvent);
    event.deltaFrames = offset;
    event.midiData[0] = static_cast<char>(status);
    event.midiData[1] = static_cast<char>(data1);
    event.midiData[2] = static_cast<char>(data2);
    return event;
}

/** A host's event list over its own copy of `events`; `list` points into it. A test may free the
 *  whole or overwrite `events` after handing `list` over, as a host may. */
struct HostEventList
{
    explicit HostEventList(std::vector<VstMidiEvent> midi) : events(std::move(midi))
    {
        memory.assign(sizeof(VstEvents) + events.size() * sizeof(VstEvent*), 0);
        list = reinterpret_cast<VstEvents*>(memory.data());
        list->numEvents = static_cast<int32_t>(events.size());
        for (size_t i = 0; i < events.size(); ++i)
            list->events[i] = reinterpret_cast<VstEvent*>(&events[i]);
    }
    HostEventList(const HostEventList&) = delete;
    HostEventList& operator=(const HostEventList&) = delete;

    std::vector<VstMidiEvent> events;
    std::vector<char> memory;
    VstEvents* list = nullptr;
};
} // namespace testmidi
