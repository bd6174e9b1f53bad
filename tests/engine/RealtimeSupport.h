#pragma once
// Allocation counting for the real-time tests: a test program that compiles RealtimeSupport.cpp
// has the global operator new and delete replaced by counting versions. Also a busy set of MIDI
// blocks, built before any count starts.
#include "EngineHarness.h"

#include <cstdint>
#include <vector>

namespace realtime
{
void startCounting();
/** Stops counting; answers the allocations and frees made since startCounting. */
long stopCounting();

/** Counts the allocations and frees made while `work` runs. */
template <typename Work> long allocationsDuring(Work&& work)
{
    startCounting();
    work();
    return stopCounting();
}

/** A block's worth of MIDI messages. */
struct Block
{
    VstMidiEvent events[16] = {};
    EventList list;
    void add(int offset, uint8_t status, uint8_t data1, uint8_t data2);
};

/** 64 blocks with notes, routed controllers, expression, pressures, pitch bend, all-notes-off,
    a program change (block 40) and a note past the block's end. */
std::vector<Block> busyBlocks();
} // namespace realtime
