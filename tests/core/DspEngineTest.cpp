#include "CoreFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
VstMidiEvent noteOn(int note, int offset)
{
    VstMidiEvent e{};
    e.type = kVstMidiType;
    e.byteSize = sizeof(VstMidiEvent);
    e.deltaFrames = offset;
    e.midiData[0] = static_cast<char>(0x90);
    e.midiData[1] = static_cast<char>(note);
    e.midiData[2] = 100;
    return e;
}

/** A host event list on the heap, so a test can free it before the block is rendered. */
struct HostList
{
    explicit HostList(const std::vector<VstMidiEvent>& events) : m_events(events)
    {
        const size_t n = events.size() < 2 ? 2 : events.size();
        m_memory.reset(new char[sizeof(VstEvents) + n * sizeof(VstEvent*)]());
        list = reinterpret_cast<VstEvents*>(m_memory.get());
        list->numEvents = static_cast<int32_t>(events.size());
        for (size_t i = 0; i < m_events.size(); ++i)
            list->events[i] = reinterpret_cast<VstEvent*>(&m_events[i]);
    }
    VstEvents* list;
    std::vector<VstMidiEvent> m_events;
    std::unique_ptr<char[]> m_memory;
};

struct EngineFixture : ::testing::Test
{
    CallLog log;
    FakeEngine engine{log};
    float left[16] = {};
    float right[16] = {};
    float* outputs[2] = {left, right};

    void SetUp() override { engine.globalInit(); }
    void render(int frames) { engine.processReplacing(nullptr, outputs, frames); }
};
} // namespace

TEST_F(EngineFixture, EventWalkAppliesEachEventBeforeItsSample)
{
    struct Case
    {
        const char* what;
        std::vector<VstMidiEvent> events;
        int frames;
        std::vector<std::pair<int, int>> expected; // (note, sample)
    };
    VstMidiEvent sysex = noteOn(99, 0);
    sysex.type = kVstSysExType;
    const Case cases[] = {
        {"offsets 0, 1, 5", {noteOn(1, 0), noteOn(2, 1), noteOn(3, 5)}, 8, {{1, 0}, {2, 0}, {3, 4}}},
        {"non-MIDI then MIDI", {sysex, noteOn(4, 2)}, 8, {{4, 1}}},
        {"out of order: a passed offset is applied at once",
         {noteOn(5, 4), noteOn(6, 2)},
         8,
         {{5, 3}, {6, 3}}},
        {"offset at and past the end: applied at the last sample",
         {noteOn(7, 8), noteOn(8, 100)},
         8,
         {{7, 7}, {8, 7}}},
        {"negative offset: at once", {noteOn(9, -3)}, 8, {{9, 0}}},
        {"same offset keeps list order", {noteOn(10, 3), noteOn(11, 3)}, 8, {{10, 2}, {11, 2}}},
    };
    for (const Case& c : cases)
    {
        engine.applied.clear();
        HostList host(c.events);
        EXPECT_EQ(engine.processEvents(host.list), 1);
        render(c.frames);
        EXPECT_EQ(engine.applied, c.expected) << c.what;
    }
}

TEST_F(EngineFixture, EmptyOrMissingListAppliesNothing)
{
    HostList empty({});
    engine.processEvents(empty.list);
    render(8);
    engine.processEvents(nullptr);
    render(8);
    EXPECT_TRUE(engine.applied.empty());
}

TEST_F(EngineFixture, EventsAreForgottenAfterTheBlock)
{
    HostList host({noteOn(1, 3)});
    engine.processEvents(host.list);
    render(8);
    render(8); // a block without processEvents has no events
    EXPECT_EQ(engine.applied.size(), 1u);
}

TEST_F(EngineFixture, HostMayFreeItsListAfterProcessEvents)
{
    auto host = std::make_unique<HostList>(std::vector<VstMidiEvent>{noteOn(42, 2)});
    engine.processEvents(host->list);
    host.reset(); // the engine works on its own copy (ASan checks the access)
    render(8);
    ASSERT_EQ(engine.applied.size(), 1u);
    EXPECT_EQ(engine.applied[0], std::make_pair(42, 1));
}

TEST_F(EngineFixture, EventsBeyondCapacityAreDropped)
{
    std::vector<VstMidiEvent> many;
    for (int i = 0; i < DspEngine::kMaxBlockEvents + 10; ++i)
        many.push_back(noteOn(i & 0x7F, 0));
    HostList host(many);
    engine.processEvents(host.list);
    render(4);
    EXPECT_EQ(engine.applied.size(), static_cast<size_t>(DspEngine::kMaxBlockEvents));
}

TEST_F(EngineFixture, ZeroFrameBlockStillAppliesAndForgetsEvents)
{
    HostList host({noteOn(1, 5)});
    engine.processEvents(host.list);
    render(0);
    EXPECT_EQ(engine.applied.size(), 1u);
}

TEST_F(EngineFixture, SampleRateRules)
{
    engine.setSampleRate(44100.0f);
    EXPECT_EQ(engine.rateChanges, 0) << "the rate set by globalInit";
    engine.setSampleRate(48000.0f);
    EXPECT_EQ(engine.rateChanges, 1);
    engine.setSampleRate(48000.0f);
    EXPECT_EQ(engine.rateChanges, 1);
    for (float bad : {0.0f, -44100.0f, std::nanf(""), INFINITY, -INFINITY})
        engine.setSampleRate(bad);
    EXPECT_EQ(engine.rateChanges, 1);
    EXPECT_EQ(engine.getSampleRate(), 48000.0);
}
