// The product plug-in as a host sees it: VSTPluginMain with a fake host callback, then the AEffect.
#include "PluginCore.h"
#include "Program.h"
#include "Vst2Plugin.h"
#include "VstSynth.h"
#include "createEffectInstance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
// Counts automation notices the fake host receives; SetUp resets it.
int gAutomateCalls = 0;
// The version the fake host reports; zero makes VSTPluginMain refuse.
intptr_t gVersion = kVstVersion;

// Answers only the version query and counts automation calls; every other opcode gets 0.
intptr_t VSTCALLBACK fakeHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    if (opcode == audioMasterVersion)
        return gVersion;
    if (opcode == audioMasterAutomate)
        ++gAutomateCalls;
    return 0;
}

struct PluginFixture : ::testing::Test
{
    AEffect* effect = nullptr;
    Vst2Plugin* plugin = nullptr;
    float left[32] = {};
    float right[32] = {};
    float* outputs[2] = {left, right};

    void SetUp() override
    {
        gVersion = kVstVersion;
        gAutomateCalls = 0;
        effect = VSTPluginMain(fakeHost);
        ASSERT_NE(effect, nullptr);
        // The AEffect's object is the AudioEffect base, so it is cast to that type before casting
        // down to Vst2Plugin.
        plugin = static_cast<Vst2Plugin*>(static_cast<AudioEffect*>(effect->object));
    }
    void TearDown() override
    {
        // effect stays null if the assertion in SetUp failed, so close is sent only to a created
        // effect.
        if (effect)
            dispatch(effClose);
    }
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }
    std::string text(int32_t opcode, int32_t index = 0)
    {
        // Zeroed, so an opcode that writes nothing yields an empty string.
        char buffer[128] = {};
        dispatch(opcode, index, 0, buffer);
        return buffer;
    }
    // The static cast relies on the plug-in's engine being a VstSynth.
    VstSynth& synth() { return static_cast<VstSynth&>(plugin->getEngine()); }
    void render() { effect->processReplacing(effect, nullptr, outputs, 32); }
};
} // namespace

TEST(TavoPluginEntry, HostReportingVersionZeroGetsNoPlugin)
{
    gVersion = 0;
    EXPECT_EQ(VSTPluginMain(fakeHost), nullptr);
    // A null callback gets no plug-in either.
    EXPECT_EQ(VSTPluginMain(nullptr), nullptr);
    gVersion = kVstVersion;
}

TEST_F(PluginFixture, IdentityCountsAndFlags)
{
    EXPECT_EQ(effect->magic, kEffectMagic);
    EXPECT_EQ(effect->numPrograms, 1);
    // 47 parameters means ids 0 to 46, so 47 is the first id outside the table in the tests below.
    EXPECT_EQ(effect->numParams, 47);
    EXPECT_EQ(effect->numInputs, 0);
    EXPECT_EQ(effect->numOutputs, 2);
    // Four characters are packed into the id, the first in the top byte.
    EXPECT_EQ(effect->uniqueID, ('T' << 24) | ('A' << 16) | ('v' << 8) | 'o');
    for (int flag : {effFlagsIsSynth, effFlagsCanReplacing, effFlagsProgramChunks, effFlagsHasEditor})
        EXPECT_TRUE(effect->flags & flag) << flag;
    EXPECT_EQ(text(effGetEffectName), "Tavo LX");
    EXPECT_EQ(text(effGetProductString), "Tavo LX");
    EXPECT_EQ(text(effGetVendorString), "https://www.ombrelune.com");
    EXPECT_EQ(dispatch(effGetVendorVersion), 1);
    EXPECT_EQ(dispatch(effGetPlugCategory), kPlugCategSynth);
    EXPECT_EQ(dispatch(effGetNumMidiInputChannels), 1);
    EXPECT_EQ(dispatch(effGetNumMidiOutputChannels), 0);
    EXPECT_EQ(text(effGetProgramName), "Init");
    char name[32] = {};
    // The index asked for lies beyond the single program, yet the call returns 1 with the current
    // program's name.
    EXPECT_EQ(dispatch(effGetProgramNameIndexed, 7, 3, name), 1);
    EXPECT_STREQ(name, "Init");
}

TEST_F(PluginFixture, CanDoAnswers)
{
    // Only the three receive abilities answer 1. Anything else gets -1, including an empty string
    // and a longer name sharing a valid prefix, so the whole string must match.
    const std::pair<const char*, intptr_t> cases[] = {{"receiveVstEvents", 1},
                                                      {"receiveVstMidiEvent", 1},
                                                      {"receiveVstTimeInfo", 1},
                                                      {"sendVstMidiEvent", -1},
                                                      {"", -1},
                                                      {"receiveVstEventsX", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(dispatch(effCanDo, 0, 0, const_cast<char*>(c.first)), c.second) << c.first;
}

TEST_F(PluginFixture, OutputProperties)
{
    // Indices 0 to 5 are answered: the first two are flagged stereo and active, the rest active
    // only. Index 6 is refused and leaves the zeroed pin unchanged.
    for (int index = 0; index <= 6; ++index)
    {
        VstPinProperties pin;
        std::memset(&pin, 0, sizeof(pin));
        const intptr_t answer = dispatch(effGetOutputProperties, index, 0, &pin);
        if (index > 5)
        {
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(pin.flags, 0);
            continue;
        }
        EXPECT_EQ(answer, 1);
        EXPECT_STREQ(pin.label, "ZRM");
        EXPECT_EQ(pin.flags, index <= 1 ? (kVstPinIsActive | kVstPinIsStereo) : kVstPinIsActive) << index;
    }
}

TEST_F(PluginFixture, ParameterTexts)
{
    EXPECT_EQ(text(effGetParamName, 20), "CrtlAftertouch");
    EXPECT_EQ(text(effGetParamName, 46), "Hr+");
    EXPECT_EQ(text(effGetParamLabel, 12), "click");
    EXPECT_EQ(text(effGetParamLabel, 16), "ST");
    EXPECT_EQ(text(effGetParamLabel, 0), "");
    EXPECT_EQ(text(effGetParamLabel, 13), "Hz"); // BellowsMode 0.5: a modulation mode
    // Moving parameter 14 to 0.05 switches parameter 13's dynamic label from Hz to ms.
    effect->setParameter(effect, 14, 0.05f);
    EXPECT_EQ(text(effGetParamLabel, 13), "ms");
    // 47 is one past the last id and -1 is below the first; both give empty text.
    EXPECT_EQ(text(effGetParamName, 47), "");
    EXPECT_EQ(text(effGetParamDisplay, -1), "");
}

TEST_F(PluginFixture, HostParameterValues)
{
    struct Case
    {
        int32_t id;
        float sent;
        float read;
    };
    const float volume = effect->getParameter(effect, 0);
    // Out-of-range finite values are clamped. NaN and the infinities are refused and leave Volume
    // at its earlier value. The synth's value must match the plug-in's each time.
    const Case cases[] = {{5, 0.7f, 0.7f},  {5, 1.5f, 1.0f},       {5, -2.0f, 0.0f},
                          {0, NAN, volume}, {0, INFINITY, volume}, {0, -INFINITY, volume}};
    for (const Case& c : cases)
    {
        effect->setParameter(effect, c.id, c.sent);
        EXPECT_FLOAT_EQ(effect->getParameter(effect, c.id), c.read) << c.id << " " << c.sent;
        EXPECT_FLOAT_EQ(synth().DmVal(c.id), c.read);
    }
    // Ids 47 and 1000 lie outside the table and are ignored, and reading 47 gives 0. The program
    // is dirty from the accepted sets to parameter 5.
    effect->setParameter(effect, 47, 0.5f);
    effect->setParameter(effect, 1000, 0.5f);
    EXPECT_EQ(effect->getParameter(effect, 47), 0.0f);
    EXPECT_TRUE(plugin->getCore().getActiveProgram()->isDirty());
}

TEST_F(PluginFixture, EditorControlGivesOneAutomationNotice)
{
    // An editor change reaches the program and the synth and raises exactly one automation notice
    // to the host.
    plugin->getCore().paramValueChanged(3, 0.25f);
    EXPECT_EQ(gAutomateCalls, 1);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 3), 0.25f);
    EXPECT_FLOAT_EQ(synth().DmVal(3), 0.25f);
}

TEST_F(PluginFixture, ChunkRoundTrip)
{
    // The chunk is taken at 0.125, then the value moves to 0.9. Setting the chunk back must
    // restore 0.125 in both the plug-in and the synth.
    effect->setParameter(effect, 7, 0.125f);
    void* data = nullptr;
    const intptr_t size = dispatch(effGetChunk, 0, 0, &data);
    ASSERT_GT(size, 3);
    std::string chunk(static_cast<const char*>(data), static_cast<size_t>(size));
    effect->setParameter(effect, 7, 0.9f);
    EXPECT_EQ(dispatch(effSetChunk, 0, static_cast<intptr_t>(chunk.size()), &chunk[0]), 1);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 7), 0.125f);
    EXPECT_FLOAT_EQ(synth().DmVal(7), 0.125f);
}

TEST_F(PluginFixture, EditorRectangle)
{
    ERect* rect = nullptr;
    ASSERT_EQ(dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 840);
    EXPECT_EQ(rect->bottom - rect->top, 568);
}

TEST_F(PluginFixture, OnScreenKeys)
{
    PluginCore& core = plugin->getCore();
    core.changedDisplayParameterInt(63, 60);
    core.changedDisplayParameterInt(63, 61);
    render();
    EXPECT_TRUE(synth().isKeyHeld(60));
    EXPECT_TRUE(synth().isKeyHeld(61));
    core.changedDisplayParameterInt(64, 60);
    core.changedDisplayParameterInt(62, 61); // not a key id
    render();
    EXPECT_FALSE(synth().isKeyHeld(60));
    EXPECT_TRUE(synth().isKeyHeld(61));
    core.changedDisplayParameterInt(64, -1); // release every voice
    render();
    EXPECT_FALSE(synth().isKeyHeld(61));
    core.changedDisplayParameterInt(63, 62);
    render();
    core.changedDisplayParameterInt(63, 255); // 0xFF is -1 as a signed 8-bit key
    render();
    EXPECT_FALSE(synth().isKeyHeld(62));
    core.changedDisplayParameterInt(63, 200); // -56: not a key, ignored
    render();
    // After the ignored -56 no key in the whole MIDI range may be held.
    for (int key = 0; key < 128; ++key)
        EXPECT_FALSE(synth().isKeyHeld(key)) << key;
}

TEST_F(PluginFixture, MidiNotesAndSilence)
{
    VstMidiEvent on{};
    on.type = kVstMidiType;
    on.byteSize = sizeof(on);
    // deltaFrames 3 places the note three samples into the block.
    on.deltaFrames = 3;
    on.midiData[0] = static_cast<char>(0x90);
    on.midiData[1] = 64;
    on.midiData[2] = 90;
    VstEvents list{};
    list.numEvents = 1;
    // VstEvents declares a two-entry events array, so one event fits without extra storage.
    list.events[0] = reinterpret_cast<VstEvent*>(&on);
    // Filled with 1.0 beforehand, so any sample the render left unwritten would fail the bound
    // below.
    std::fill(std::begin(left), std::end(left), 1.0f);
    EXPECT_EQ(dispatch(effProcessEvents, 0, 0, &list), 1);
    render();
    EXPECT_TRUE(synth().isKeyHeld(64));
    for (float sample : left) // written over; the note's attack starts from silence
        EXPECT_LT(std::fabs(sample), 0.1f);
}
