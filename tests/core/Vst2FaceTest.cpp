// The VST 2.4 face driven through the AEffect record, as a host drives it, over the fakes.
#include "CoreFakes.h"

#include <cmath>

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Counts and records what the plug-in sends back through the host callback.
struct HostRecorder
{
    int automateCalls = 0;
    int lastIndex = -1;
    float lastValue = 0.0f;
    int updateDisplayCalls = 0;
    int wantMidiCalls = 0;
};
// The callback is a plain function, so it reaches the fixture's recorder through this global, set
// in SetUp and cleared in TearDown. While it is null, every call answers 0.
HostRecorder* gHost = nullptr;

intptr_t VSTCALLBACK recordingHost(AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float opt)
{
    if (!gHost)
        return 0;
    switch (opcode)
    {
    case audioMasterVersion:
        return kVstVersion;
    case audioMasterAutomate:
        ++gHost->automateCalls;
        gHost->lastIndex = index;
        gHost->lastValue = opt;
        return 0;
    case audioMasterUpdateDisplay:
        ++gHost->updateDisplayCalls;
        return 1;
    case audioMasterWantMidi:
        ++gHost->wantMidiCalls;
        return 1;
    default:
        return 0;
    }
}

// Longer than both the 32-byte effect-name field and the 64-byte product field, so both texts must
// be cut.
const char* const kLongName = "A plug-in name that is far longer than thirty-two characters, and longer "
                              "than sixty-four characters too";

struct FaceFixture : ::testing::Test
{
    HostRecorder host;
    CallLog log;
    FakeFactory* factory = nullptr;
    Vst2Plugin* plugin = nullptr;
    AEffect* effect = nullptr;

    void SetUp() override
    {
        gHost = &host;
        PluginProperties properties = testProperties();
        properties.name = kLongName;
        factory = new FakeFactory(log, properties);
        PluginCore* core = factory->getPluginInstance();
        // The face is built by hand over the fake core, engine and preset manager so that the
        // recording host is its callback, and then connected to the core.
        plugin = new Vst2Plugin(recordingHost, factory->getProperties(), *core, factory->engine(),
                                core->getPresetManager());
        core->connectVst2Plugin(plugin);
        effect = plugin->getAeffect();
    }
    void TearDown() override
    {
        if (effect)
            close();
        gHost = nullptr;
    }
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }
    void close()
    {
        dispatch(effClose);
        // Clearing effect stops TearDown from closing a second time.
        effect = nullptr;
    }
    /** Text written by an opcode into a field pre-filled with a marker, and how far it reached. */
    std::string text(int32_t opcode, int32_t index, size_t* reached = nullptr)
    {
        char buffer[256];
        // 0x7F marks untouched bytes. Scanning back over them from the end finds one past the last
        // byte the opcode wrote.
        std::memset(buffer, 0x7F, sizeof(buffer));
        dispatch(opcode, index, 0, buffer);
        size_t last = sizeof(buffer);
        // For example, an opcode writing "abc" and its terminator changes bytes 0 to 3, so reached
        // is 4.
        while (last > 0 && buffer[last - 1] == 0x7F)
            --last;
        if (reached)
            *reached = last;
        return std::string(buffer);
    }
};
} // namespace

TEST_F(FaceFixture, TextsAreCutToTheirFieldsAndTerminated)
{
    struct Case
    {
        int32_t opcode;
        int32_t index;
        size_t field; // bytes, terminator included
    };
    FakeEngine& engine = factory->engine();
    engine.display = "123456789012";
    engine.label = "toolonglabel";
    // Every text is longer than its field, so the result is the field size minus one. The
    // effect-name field is 32 bytes, product 64, names and labels 24, and display 8; nothing
    // beyond these may change.
    const Case cases[] = {
        {effGetEffectName, 0, 32}, {effGetProductString, 0, 64}, {effGetParamName, 3, 24},
        {effGetParamLabel, 3, 24}, {effGetParamDisplay, 0, 8},   {effGetParamLabel, 2, 8}, // dynamic label
    };
    for (const Case& c : cases)
    {
        size_t reached = 0;
        const std::string got = text(c.opcode, c.index, &reached);
        EXPECT_EQ(got.size(), c.field - 1) << c.opcode;
        EXPECT_LE(reached, c.field) << "wrote past the field, opcode " << c.opcode;
    }
    EXPECT_EQ(text(effGetVendorString, 0), "https://www.ombrelune.com");
}

TEST_F(FaceFixture, SetParameterAutomatedOnlyTellsTheHost)
{
    FakeEngine& engine = factory->engine();
    engine.sets.clear();
    log.entries.clear();
    // The change is stored, sent once to the engine and reported to the host by automation. The
    // recording host does nothing further with the notice, so there is one engine set and no
    // editor refresh.
    factory->core().paramValueChanged(1, 0.6f); // a control moved in the editor
    EXPECT_EQ(host.automateCalls, 1);
    EXPECT_EQ(host.lastIndex, 1);
    EXPECT_FLOAT_EQ(host.lastValue, 0.6f);
    EXPECT_EQ(engine.sets.size(), 1u) << "no second pass through the core";
    EXPECT_FALSE(log.has("editor.refresh 1"));
}

TEST_F(FaceFixture, EditorProgramChangeAsksTheHostToUpdate)
{
    factory->core().programChanged();
    EXPECT_EQ(host.updateDisplayCalls, 1);
}

TEST_F(FaceFixture, ResumeAsksForMidi)
{
    // effMainsChanged with value 1 resumes processing, which asks the host for MIDI once.
    dispatch(effMainsChanged, 0, 1);
    EXPECT_EQ(host.wantMidiCalls, 1);
}

TEST_F(FaceFixture, SampleRatesTheEngineDoesNotPlayAtAreIgnored)
{
    FakeEngine& engine = factory->engine();
    dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    // Zero, negative, NaN, infinite, tiny and huge rates, and rates from 7999 down or 768001 up,
    // are all refused. Only the first 48000 reaches the engine, as one rate change.
    for (float bad : {0.0f, -1.0f, std::nanf(""), INFINITY, 4.0f, 7999.0f, 768001.0f, 3.4e38f})
        dispatch(effSetSampleRate, 0, 0, nullptr, bad);
    EXPECT_EQ(plugin->getSampleRate(), 48000.0f);
    EXPECT_EQ(engine.getSampleRate(), 48000.0);
    EXPECT_EQ(engine.rateChanges, 1);
}

TEST_F(FaceFixture, ShutdownOrderWithTheEditorLeftOpen)
{
    int window = 0;
    ASSERT_EQ(dispatch(effEditOpen, 0, 0, &window), 1);
    log.entries.clear();
    close();
    // The open editor is closed and then deleted, followed by the core, factory and engine in that
    // order.
    const std::vector<std::string> expected = {"editor.close", "editor.deleted", "core.deleted",
                                               "factory.deleted", "engine.deleted"};
    EXPECT_EQ(log.entries, expected);
}

TEST_F(FaceFixture, ShutdownDeletesTheEditorOnceWhenItWasNeverOpened)
{
    log.entries.clear();
    close();
    EXPECT_EQ(log.count("editor.deleted"), 1u);
    // An editor that was never opened is deleted without a close call.
    EXPECT_FALSE(log.has("editor.close"));
}

TEST_F(FaceFixture, ShutdownAfterTheHostClosedTheEditor)
{
    int window = 0;
    dispatch(effEditOpen, 0, 0, &window);
    dispatch(effEditClose);
    log.entries.clear();
    close();
    // The host already closed the editor, so shutdown only deletes it.
    EXPECT_EQ(log.count("editor.close"), 0u);
    EXPECT_EQ(log.count("editor.deleted"), 1u);
}

TEST(VstCopyText, CutsAndTerminates)
{
    char field[8];
    std::memset(field, 'x', sizeof(field));
    // With a field of 8 bytes, seven characters and the terminator fit.
    vstCopyText(field, "abcdefghij", sizeof(field));
    EXPECT_STREQ(field, "abcdefg");
    vstCopyText(field, nullptr, sizeof(field));
    EXPECT_STREQ(field, "");
    // A size of 1 leaves room only for the terminator.
    vstCopyText(field, "ab", 1);
    EXPECT_STREQ(field, "");
}

TEST(VstStringCopy, FillsANameFieldOfTwentyFourBytes)
{
    // The 8 extra bytes after the field reveal any write past kNameSize.
    char field[Vst2Plugin::kNameSize + 8];
    std::memset(field, 'x', sizeof(field));
    vstStringCopy("CrtlAftertouch", field);
    EXPECT_STREQ(field, "CrtlAftertouch");
    vstStringCopy("A program name far longer than the field", field);
    EXPECT_EQ(std::strlen(field), Vst2Plugin::kNameSize - 1);
    // 23 characters plus the terminator fill the 24-byte field.
    EXPECT_STREQ(field, "A program name far long");
    EXPECT_EQ(field[Vst2Plugin::kNameSize], 'x'); // nothing written past the field
    vstStringCopy(nullptr, field);
    EXPECT_STREQ(field, "");
}
