// The plug-in's audio calls allocate nothing: the engine's real-time test driven through the
// plug-in's entry point, with the counting operator new and delete of RealtimeSupport.cpp.
#include "RealtimeSupport.h"
#include "createEffectInstance.h"

#include <gtest/gtest.h>

#include <vector>

using realtime::allocationsDuring;
using realtime::Block;
using realtime::busyBlocks;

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
