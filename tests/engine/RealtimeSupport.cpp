/*
 * Replaces the global operator new and delete (plain, array and sized forms) with versions that
 * use malloc and free and, while a shared atomic flag is set, add one to a shared counter for each
 * allocation and each non-null free. startCounting zeroes the counter before raising the flag;
 * stopCounting lowers it and answers the total. Block::add appends a MIDI event to its fixed array
 * and points the event list at it; busyBlocks fills 64 blocks this way.
 */
#include "RealtimeSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* countedAllocation(std::size_t size)
{
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-byte request asks malloc for one byte, so that new still gets a non-null pointer;
    // failure throws bad_alloc.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void countedFree(void* p)
{
    // Deleting null frees nothing and is not counted.
    if (p && gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}
} // namespace

void* operator new(std::size_t size)
{
    return countedAllocation(size);
}
void* operator new[](std::size_t size)
{
    return countedAllocation(size);
}
void operator delete(void* p) noexcept
{
    countedFree(p);
}
void operator delete[](void* p) noexcept
{
    countedFree(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    countedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    countedFree(p);
}

namespace realtime
{
void startCounting()
{
    // Zeroed before the flag goes up, so no count from an earlier run carries over.
    gAllocations = 0;
    gCounting = true;
}

long stopCounting()
{
    gCounting = false;
    return gAllocations.load();
}

void Block::add(int offset, uint8_t status, uint8_t data1, uint8_t data2)
{
    // busyBlocks adds at most nine events to a block, within the 16 slots.
    VstMidiEvent& e = events[list.numEvents];
    e.type = kVstMidiType;
    e.byteSize = sizeof(VstMidiEvent);
    e.deltaFrames = offset;
    e.midiData[0] = char(status);
    e.midiData[1] = char(data1);
    e.midiData[2] = char(data2);
    list.events[list.numEvents] = reinterpret_cast<VstEvent*>(&e);
    ++list.numEvents;
}

std::vector<Block> busyBlocks()
{
    std::vector<Block> blocks(64);
    for (size_t b = 0; b < blocks.size(); ++b)
    {
        Block& block = blocks[b];
        // Keys stay within 36..95; for example, b = 9 gives 63 % 60 = 3, so key 39.
        const auto key = uint8_t(36 + (b * 7) % 60);
        block.add(0, 0x90, key, uint8_t(20 + b));
        // Releases the key that block b + 5 starts.
        block.add(3, 0x80, uint8_t(36 + ((b + 5) * 7) % 60), 0);
        block.add(5, 0xB0, 1, uint8_t(b * 2));         // routed controller
        block.add(6, 0xB0, 11, uint8_t(100 + b % 27)); // expression
        block.add(7, 0xD0, uint8_t(b), 0);             // channel pressure
        block.add(8, 0xA0, key, 90);                   // key pressure
        block.add(9, 0xE0, uint8_t(b), uint8_t(b));    // pitch bend
        if (b % 16 == 15)
            block.add(10, 0xB0, 123, 0);
        if (b == 40)
            block.add(11, 0xC0, 3, 0);              // program change
        block.add(200, 0x90, uint8_t(key + 1), 60); // past the block's end
    }
    return blocks;
}
} // namespace realtime
