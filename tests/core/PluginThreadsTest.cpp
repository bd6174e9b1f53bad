// The audio thread renders while a host thread sets parameters (and asks for their texts) and the
// editor's thread plays the on-screen keyboard: run under ThreadSanitizer (label "threads").
#include "PluginCore.h"
#include "Vst2Plugin.h"
#include "VstSynth.h"
#include "createEffectInstance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

TEST(EngineThreads, RenderParametersAndOnScreenKeysAtOnce)
{
    AEffect* effect = VSTPluginMain([](AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) -> intptr_t
                                    { return opcode == audioMasterVersion ? 2400 : 0; });
    ASSERT_NE(effect, nullptr);
    // effect->object holds the AudioEffect base, so it is cast to that type first and then down to
    // Vst2Plugin.
    auto* plugin = static_cast<Vst2Plugin*>(static_cast<AudioEffect*>(effect->object));
    PluginCore& core = plugin->getCore();
    // Processing is resumed before any thread renders.
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);

    std::atomic<bool> done{false};
    std::atomic<long> blocks{0};
    bool finite = true;
    std::thread audio(
        [&]
        {
            std::vector<float> left(128), right(128);
            float* outputs[2] = {left.data(), right.data()};
            VstMidiEvent note{};
            note.type = kVstMidiType;
            note.byteSize = sizeof note;
            struct
            {
                int32_t numEvents;
                intptr_t reserved;
                VstEvent* events[2];
            } list{1, 0, {reinterpret_cast<VstEvent*>(&note), nullptr}};
            // At least 400 blocks run, and the loop goes on until the host and editor threads are
            // done, so rendering overlaps their whole work.
            for (long b = 0; !done.load() || b < 400; ++b)
            {
                // Alternates MIDI note-on (0x90) and note-off (0x80) over 24 keys starting at 48.
                note.midiData[0] = char(b % 2 ? 0x80 : 0x90);
                note.midiData[1] = char(48 + b % 24);
                note.midiData[2] = 100;
                effect->dispatcher(effect, effProcessEvents, 0, 0, &list, 0.0f);
                effect->processReplacing(effect, nullptr, outputs, 128);
                // finite is written only by this thread and read after join, so it needs no
                // atomic.
                for (float x : left)
                    finite = finite && std::isfinite(x);
                blocks = b;
            }
        });
    std::thread host(
        [&]
        {
            char text[64];
            for (int i = 0; i < 3000; ++i)
            {
                const int id = i % kNumParameters;
                // Values cycle through 0.0 to 1.0 in tenths across the parameter ids.
                effect->setParameter(effect, id, float(i % 11) / 10.0f);
                effect->dispatcher(effect, effGetParamDisplay, id, 0, text, 0.0f);
                effect->getParameter(effect, id);
                if (i % 1000 == 999)
                    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr,
                                       i % 2000 ? 48000.0f : 44100.0f);
            }
        });
    std::thread editor(
        [&]
        {
            for (int i = 0; i < 3000; ++i)
                core.changedDisplayParameterInt(i % 2 ? 64 : 63, 60 + i % 12);
            core.changedDisplayParameterInt(64, 255); // release every voice
        });
    host.join();
    editor.join();
    done = true;
    audio.join();
    EXPECT_TRUE(finite);
    // b starts at 0, so 400 blocks leave the counter at 399 or more.
    EXPECT_GE(blocks.load(), 399);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}
