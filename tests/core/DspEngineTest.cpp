#include "CoreFakes.h"
#include "HostEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace
{
using HostList = testmidi::HostEventList;
using testmidi::midiEvent;

VstMidiEvent noteOn(int note, int offset)
{
    return midiEvent(offset, 0x90, note, 100);
}

/** The applied messages as (status byte, first data byte, second data byte). */
std::vector<std::array<int, 3>> bytesOf(const std::vector<VstMidiEvent>& events)
{
    std::vector<std::array<int, 3>> bytes;
    for (const VstMidiEvent& e : events)
        bytes.push_back({static_cast<uint8_t>(e.midiData[0]), static_cast<uint8_t>(e.midiData[1]),
                         static_cast<uint8_t>(e.midiData[2])});
    return bytes;
}

/** `count` controller messages (modulation wheel, a ramp), spread over `frames` samples. */
std::vector<VstMidiEvent> controllerRamp(int count, int frames)
{
    std::vector<VstMidiEvent> events;
    for (int i = 0; i < count; ++i)
        events.push_back(midiEvent(static_cast<int>(int64_t{i} * frames / count), 0xB0, 1, i % 128));
    return events;
}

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

// A crowded block (dense controller data in a large block, a panic of a note-off for every key and
// channel) must still end its notes and leave each controller and wheel at its last value.
TEST_F(EngineFixture, CrowdedBlockKeepsWhatEndsNotesAndTheLastOfEachValue)
{
    const int full = DspEngine::kMaxBlockEvents;
    const std::vector<int> chord = {48, 55, 60, 64, 67, 72, 76, 79};
    struct Case
    {
        const char* what;
        int controllers; // a ramp of controllers before the chord's end
        bool panic;      // a note-off for every key on every channel instead of the chord's
    };
    const Case cases[] = {
        {"1,100 controllers, then the chord's note-offs", 1100, false},
        {"several thousand controllers, then the chord's note-offs", 5000, false},
        {"a full buffer, then a panic", full, true},
        {"several thousand controllers, then a panic", 5000, true},
    };
    for (const Case& c : cases)
    {
        engine.applied.clear();
        engine.appliedEvents.clear();
        std::vector<VstMidiEvent> events = controllerRamp(c.controllers, 4000);
        if (c.panic)
        {
            for (int channel = 0; channel < 16; ++channel)
                for (int key = 0; key < 128; ++key)
                    events.push_back(midiEvent(4001, 0x80 | channel, key, 0));
        }
        else
        {
            for (size_t k = 0; k < chord.size(); ++k) // velocity-0 note-ons end notes too
                events.push_back(midiEvent(4001, k % 2 ? 0x80 : 0x90, chord[k], 0));
        }
        events.push_back(midiEvent(4002, 0xB0, 64, 0));  // sustain pedal up
        events.push_back(midiEvent(4002, 0xB0, 123, 0)); // all notes off
        events.push_back(midiEvent(4003, 0xE0, 5, 70));  // pitch bend
        events.push_back(midiEvent(4003, 0xB0, 1, 99));  // the wheel's last value
        events.push_back(noteOn(61, 4004));              // dropped when the buffer is full
        HostList host(events);
        engine.processEvents(host.list);
        engine.processReplacing(nullptr, nullptr, 4096);

        const auto applied = bytesOf(engine.appliedEvents);
        ASSERT_LE(applied.size(), static_cast<size_t>(full + DspEngine::kStateKinds)) << c.what;
        std::vector<bool> released(128, false);
        for (const auto& b : applied)
            if ((b[0] & 0xF0) == 0x80 || ((b[0] & 0xF0) == 0x90 && b[2] == 0))
                released[static_cast<size_t>(b[1])] = true;
        for (int key = 0; key < 128; ++key)
        {
            const bool ended = c.panic || std::find(chord.begin(), chord.end(), key) != chord.end();
            EXPECT_EQ(released[static_cast<size_t>(key)], ended) << c.what << ": key " << key;
        }
        const auto has = [&](std::array<int, 3> b)
        { return std::find(applied.begin(), applied.end(), b) != applied.end(); };
        EXPECT_TRUE(has({0xB0, 64, 0})) << c.what;
        EXPECT_TRUE(has({0xB0, 123, 0})) << c.what;
        EXPECT_TRUE(has({0xE0, 5, 70})) << c.what;
        // The modulation wheel's last message applied is its last value.
        const auto lastWheel =
            std::find_if(applied.rbegin(), applied.rend(),
                         [](const std::array<int, 3>& b) { return b[0] == 0xB0 && b[1] == 1; });
        ASSERT_NE(lastWheel, applied.rend()) << c.what;
        EXPECT_EQ((*lastWheel)[2], 99) << c.what;
        // Within the buffer every message is applied, in order.
        if (static_cast<int>(events.size()) <= full)
        {
            EXPECT_EQ(applied, bytesOf(events)) << c.what;
        }
    }
}

TEST_F(EngineFixture, BeyondTheBufferEachKindKeepsItsLatestMessageInItsFirstPlace)
{
    const int full = DspEngine::kMaxBlockEvents;
    std::vector<VstMidiEvent> events = controllerRamp(full, 2000);
    events.push_back(midiEvent(100, 0xB0, 7, 10));  // volume, replaced below
    events.push_back(midiEvent(101, 0x80, 60, 0));  // the key's note-off
    events.push_back(noteOn(60, 102));              // dropped
    events.push_back(midiEvent(103, 0xB0, 7, 100)); // volume's latest, in volume's place
    events.push_back(midiEvent(104, 0x90, 60, 0));  // the key's latest end, in its place
    events.push_back(midiEvent(105, 0xF0, 0, 0));   // system messages are dropped
    HostList host(events);
    engine.processEvents(host.list);
    render(8);
    const auto applied = bytesOf(engine.appliedEvents);
    ASSERT_EQ(applied.size(), static_cast<size_t>(full + 2));
    EXPECT_EQ(applied[static_cast<size_t>(full)], (std::array<int, 3>{0xB0, 7, 100}));
    EXPECT_EQ(applied[static_cast<size_t>(full) + 1], (std::array<int, 3>{0x90, 60, 0}));
    EXPECT_EQ(engine.appliedEvents[static_cast<size_t>(full)].deltaFrames, 103);

    // The next block starts empty again: nothing folded is left over.
    engine.appliedEvents.clear();
    HostList next({midiEvent(0, 0xB0, 7, 50)});
    engine.processEvents(next.list);
    render(8);
    EXPECT_EQ(bytesOf(engine.appliedEvents), (std::vector<std::array<int, 3>>{{0xB0, 7, 50}}));
}

// Some hosts hand over one list per MIDI source before the same block.
TEST_F(EngineFixture, ListsBeforeTheSameBlockAddUpInTheOrderTheyCame)
{
    auto first = std::make_unique<HostList>(std::vector<VstMidiEvent>{midiEvent(2, 0x80, 60, 0)});
    HostList empty({});
    auto second = std::make_unique<HostList>(std::vector<VstMidiEvent>{noteOn(62, 1), noteOn(64, 6)});
    engine.processEvents(first->list);
    first.reset(); // each list is copied when it comes
    engine.processEvents(empty.list);
    engine.processEvents(second->list);
    render(8);
    // The second list's first event lies before the first's: it is applied as soon as it is reached.
    EXPECT_EQ(engine.applied, (std::vector<std::pair<int, int>>{{60, 1}, {62, 1}, {64, 5}}));

    // Lists that together pass the buffer: the note-off of the first list and the controller of
    // the second both arrive.
    engine.appliedEvents.clear();
    std::vector<VstMidiEvent> crowded = controllerRamp(DspEngine::kMaxBlockEvents - 1, 64);
    crowded.push_back(midiEvent(63, 0x80, 48, 0));
    HostList a(crowded);
    HostList b({noteOn(50, 63), midiEvent(63, 0x80, 52, 0), midiEvent(63, 0xB0, 64, 0)});
    engine.processEvents(a.list);
    engine.processEvents(b.list);
    render(8);
    const auto applied = bytesOf(engine.appliedEvents);
    ASSERT_EQ(applied.size(), static_cast<size_t>(DspEngine::kMaxBlockEvents + 2));
    EXPECT_EQ(applied[static_cast<size_t>(DspEngine::kMaxBlockEvents) - 1],
              (std::array<int, 3>{0x80, 48, 0}));
    EXPECT_EQ(applied[static_cast<size_t>(DspEngine::kMaxBlockEvents)], (std::array<int, 3>{0x80, 52, 0}));
    EXPECT_EQ(applied.back(), (std::array<int, 3>{0xB0, 64, 0}));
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
    for (float bad : {0.0f, -44100.0f, std::nanf(""), INFINITY, -INFINITY, 1.0f, 7999.0f, 768001.0f, 3.4e38f})
        engine.setSampleRate(bad);
    EXPECT_EQ(engine.rateChanges, 1);
    EXPECT_EQ(engine.getSampleRate(), 48000.0);
    engine.setSampleRate(8000.0f);
    engine.setSampleRate(768000.0f);
    EXPECT_EQ(engine.rateChanges, 3);
}
