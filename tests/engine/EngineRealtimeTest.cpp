// The audio thread allocates nothing: global operator new and delete are replaced by counting
// versions, and every kind of work the engine does while rendering is driven inside the count.
#include "EngineHarness.h"
#include "PluginCore.h"
#include "Vst2Plugin.h"
#include "createEffectInstance.h"

#include <gtest/gtest.h>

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
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

/** Counts the allocations and frees made while `work` runs. */
template <typename Work> long allocationsDuring(Work&& work)
{
    gAllocations = 0;
    gCounting = true;
    work();
    gCounting = false;
    return gAllocations.load();
}
} // namespace

namespace
{
void countedFree(void* p)
{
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

namespace
{
/** A block's worth of MIDI messages, built before the count starts. */
struct Block
{
    VstMidiEvent events[16] = {};
    EventList list;
    void add(int offset, uint8_t status, uint8_t data1, uint8_t data2)
    {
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
};

std::vector<Block> busyBlocks()
{
    std::vector<Block> blocks(64);
    for (size_t b = 0; b < blocks.size(); ++b)
    {
        Block& block = blocks[b];
        const auto key = uint8_t(36 + (b * 7) % 60);
        block.add(0, 0x90, key, uint8_t(20 + b));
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
} // namespace

TEST(EngineRealtime, TheCountSeesAllocations)
{
    EXPECT_EQ(allocationsDuring([] { delete new std::vector<int>(3); }), 4);
}

TEST(EngineRealtime, RenderingAllocatesNothing)
{
    EngineHarness engine;
    engine.set({{kCC2Volume, 1.0f},
                {kCC2Brighter1, 1.0f},
                {kCC2Ratio, 1.0f},
                {kCC2Chorus, 1.0f},
                {kAT2Brighter2, 1.0f},
                {kCrtlAftertouch, 0.5f},
                {kKeys, 0.8f},
                {kReverbMix, 0.8f},
                {kBellowsMode, 0.5f},
                {kHiBoost, 1.0f},
                {kGainChange, 1.0f},
                {kCoupler, 0.4f}});
    std::vector<Block> blocks = busyBlocks();
    std::vector<float> left(128), right(128);
    float* outputs[2] = {left.data(), right.data()};
    engine.render(1);

    const long allocations = allocationsDuring(
        [&]
        {
            for (size_t b = 0; b < blocks.size(); ++b)
            {
                // Changes published by other threads, applied by the audio thread at the block's start.
                engine.synth.setParameter(int(b % kNumParameters), float(b % 10) / 10.0f);
                engine.synth.playGUIKeyNote(int8_t(60 + b % 12), b % 2 == 0);
                if (b == 30)
                    engine.synth.setSampleRate(48000.0f);
                engine.synth.processEvents(blocks[b].list.get());
                engine.synth.processReplacing(nullptr, outputs, 128);
            }
            // Sleep and waking.
            for (int i = 0; i < 4 * 48000 / 128 + 400; ++i)
                engine.synth.processReplacing(nullptr, outputs, 128);
            engine.synth.processEvents(blocks[0].list.get());
            engine.synth.processReplacing(nullptr, outputs, 128);
        });
    EXPECT_EQ(allocations, 0);
}

TEST(EngineRealtime, ThePlugInsAudioCallsAllocateNothing)
{
    AEffect* effect = VSTPluginMain([](AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) -> intptr_t
                                    { return opcode == audioMasterVersion ? 2400 : 0; });
    ASSERT_NE(effect, nullptr);
    std::vector<Block> blocks = busyBlocks();
    std::vector<float> left(256), right(256);
    float* outputs[2] = {left.data(), right.data()};
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    const long allocations = allocationsDuring(
        [&]
        {
            for (size_t b = 0; b < blocks.size(); ++b)
            {
                if (b == 40)
                    continue; // a program change is the core's business (it selects a preset)
                effect->dispatcher(effect, effProcessEvents, 0, 0, blocks[b].list.get(), 0.0f);
                effect->processReplacing(effect, nullptr, outputs, 256);
            }
        });
    EXPECT_EQ(allocations, 0);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}
