// The audio thread allocates nothing: global operator new and delete are replaced by counting
// versions (RealtimeSupport.cpp), and every kind of work the engine does while rendering is driven
// inside the count.
#include "EngineHarness.h"
#include "HostEvents.h"
#include "RealtimeSupport.h"

#include <gtest/gtest.h>

#include <vector>

using realtime::allocationsDuring;
using realtime::Block;
using realtime::busyBlocks;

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
    // A crowded block in two lists: more controller messages than the engine's buffer takes, then
    // the note-offs of every key, which it keeps beyond the buffer.
    std::vector<VstMidiEvent> crowded;
    for (int i = 0; i < 3 * DspEngine::kMaxBlockEvents; ++i)
        crowded.push_back(testmidi::midiEvent(i % 128, 0xB0, 1 + i % 3, i % 128));
    std::vector<VstMidiEvent> ends;
    for (int key = 0; key < 128; ++key)
        ends.push_back(testmidi::midiEvent(127, 0x80, key, 0));
    testmidi::HostEventList crowdedList(crowded), endsList(ends);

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
            engine.synth.processEvents(crowdedList.list);
            engine.synth.processEvents(endsList.list);
            engine.synth.processReplacing(nullptr, outputs, 128);
            // Sleep and waking.
            for (int i = 0; i < 4 * 48000 / 128 + 400; ++i)
                engine.synth.processReplacing(nullptr, outputs, 128);
            engine.synth.processEvents(blocks[0].list.get());
            engine.synth.processReplacing(nullptr, outputs, 128);
        });
    EXPECT_EQ(allocations, 0);
}
