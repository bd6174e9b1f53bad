// The event lists given on the command line: key names, value ranges, refusals, ordering.
#include "MidiSequence.h"

#include <gtest/gtest.h>

using namespace vsthost;

namespace
{

TEST(MidiLists, KeyNamesAndNumbers)
{
    struct Case
    {
        const char* text;
        int key; // -1: refused
    } cases[] = {{"60", 60},  {"0", 0},     {"127", 127}, {"C4", 60},  {"A4", 69},  {"a4", 69},
                 {"F#3", 54}, {"Bb2", 46},  {"C-1", 0},   {"G9", 127}, {"G#9", -1}, {"128", -1},
                 {"-1", -1},  {"60.5", -1}, {"H4", -1},   {"C", -1},   {"C4x", -1}, {"", -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        uint8_t key = 255;
        EXPECT_EQ(parseKey(c.text, key), c.key >= 0);
        if (c.key >= 0)
        {
            EXPECT_EQ(key, c.key);
        }
    }
}

TEST(MidiLists, NotesBecomeOnAndOffPairs)
{
    MidiSequence sequence;
    std::string error;
    ASSERT_TRUE(sequence.addNotes("60:0:1:100, E4:0.5:1.5", 2, error)) << error;
    sequence.sort();
    const auto& m = sequence.messages();
    ASSERT_EQ(m.size(), 4u);
    struct Expect
    {
        double seconds;
        uint8_t status, data1, data2;
    } expected[] = {{0.0, 0x92, 60, 100}, {0.5, 0x92, 64, 100}, {1.0, 0x82, 60, 0}, {1.5, 0x82, 64, 0}};
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(m[i].seconds, expected[i].seconds);
        EXPECT_EQ(m[i].bytes[0], expected[i].status);
        EXPECT_EQ(m[i].bytes[1], expected[i].data1);
        EXPECT_EQ(m[i].bytes[2], expected[i].data2);
        EXPECT_EQ(m[i].size, 3);
    }
    EXPECT_EQ(sequence.endSeconds(), 1.5);
}

TEST(MidiLists, BadItemsAreRefusedAndAddNothing)
{
    struct Case
    {
        bool (MidiSequence::*add)(const std::string&, uint8_t, std::string&);
        const char* list;
    } cases[] = {
        {&MidiSequence::addNotes, "60:0:1,61:1:0.5"}, // ends before it starts
        {&MidiSequence::addNotes, "60:0:1:0"},        // velocity 0 is a note-off
        {&MidiSequence::addNotes, "60:0:1:128"},      // velocity out of range
        {&MidiSequence::addNotes, "60:-1:1"},         // negative time
        {&MidiSequence::addNotes, "60:0"},            // too few fields
        {&MidiSequence::addNotes, "60:0:1:100:5"},    // too many fields
        {&MidiSequence::addNotes, "60:0,5:1"},        // decimal comma
        {&MidiSequence::addNotes, "60:nan:1"},        // not a number
        {&MidiSequence::addControllers, "128:0:1"},   // controller out of range
        {&MidiSequence::addControllers, "7:0:64.5"},  // fractional value
        {&MidiSequence::addPitchBends, "0:1.5"},      // beyond full bend
        {&MidiSequence::addProgramChanges, "0:200"},  // program out of range
        {&MidiSequence::addChannelPressures, "0:-3"}, // pressure out of range
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.list);
        MidiSequence sequence;
        std::string error;
        EXPECT_FALSE((sequence.*c.add)(c.list, 0, error));
        EXPECT_TRUE(sequence.empty());
        EXPECT_NE(error.find("bad item"), std::string::npos) << error;
    }
}

TEST(MidiLists, ControllersBendsProgramsAndPressure)
{
    MidiSequence sequence;
    std::string error;
    ASSERT_TRUE(sequence.addControllers("1:0.25:64", 0, error)) << error;
    ASSERT_TRUE(sequence.addPitchBends("0.5:0,0.6:1,0.7:-1", 0, error)) << error;
    ASSERT_TRUE(sequence.addProgramChanges("0.8:5", 0, error)) << error;
    ASSERT_TRUE(sequence.addChannelPressures("0.9:90", 15, error)) << error;
    const auto& m = sequence.messages();
    ASSERT_EQ(m.size(), 6u);
    auto bytes = [](const MidiMessage& x) {
        return std::vector<int>{x.bytes[0], x.bytes[1], x.bytes[2], x.size};
    };
    EXPECT_EQ(bytes(m[0]), (std::vector<int>{0xb0, 1, 64, 3}));
    EXPECT_EQ(bytes(m[1]), (std::vector<int>{0xe0, 0x00, 0x40, 3})); // centre 8192
    EXPECT_EQ(bytes(m[2]), (std::vector<int>{0xe0, 0x7f, 0x7f, 3})); // 16383
    EXPECT_EQ(bytes(m[3]), (std::vector<int>{0xe0, 0x00, 0x00, 3})); // 0
    EXPECT_EQ(bytes(m[4]), (std::vector<int>{0xc0, 5, 0, 2}));
    EXPECT_EQ(bytes(m[5]), (std::vector<int>{0xdf, 90, 0, 2}));
}

// At one instant: note-offs first (a repeated key is not cut short), then settings, then notes.
TEST(MidiLists, OrderAtTheSameInstant)
{
    MidiSequence sequence;
    std::string error;
    ASSERT_TRUE(sequence.addNotes("60:1:2", 0, error));
    ASSERT_TRUE(sequence.addNotes("60:0:1", 0, error));
    ASSERT_TRUE(sequence.addControllers("64:1:127", 0, error));
    sequence.add(1.0, 0x90, 0, 62, 0); // note-on with velocity 0 counts as a note-off
    sequence.sort();
    std::vector<int> statusAtOne;
    for (const MidiMessage& m : sequence.messages())
        if (m.seconds == 1.0)
            statusAtOne.push_back(m.bytes[0] | (m.bytes[0] == 0x90 && m.bytes[2] == 0 ? 0x100 : 0));
    EXPECT_EQ(statusAtOne, (std::vector<int>{0x80, 0x190, 0xb0, 0x90}));
}

TEST(MidiFiles, UnreadableFileIsAnError)
{
    MidiSequence sequence;
    std::string error;
    EXPECT_FALSE(sequence.loadMidiFile("/nonexistent/tune.mid", error));
    EXPECT_NE(error.find("not a readable standard MIDI file"), std::string::npos);
    EXPECT_TRUE(sequence.empty());
}

} // namespace
