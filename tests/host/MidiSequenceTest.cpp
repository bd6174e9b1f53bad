// The event lists given on the command line: key names, value ranges, refusals, ordering; and
// standard MIDI files, well-formed and broken.
#include "HostTestSupport.h"
#include "MidiSequence.h"
#include "StandardMidiFile.h"

#include <gtest/gtest.h>

using namespace vsthost;

namespace
{

// Each text goes through parseKey, and a key of -1 means it must be refused. Note names count C-1
// as key 0 with twelve keys per octave. So C4 is 12 × 5 = 60, and G9 is 12 × 10 + 7 = 127, which
// puts G#9 at 128, out of range. Letters may be lower case. H is not a note name, and fractions,
// signs, a missing octave and trailing text are all refused.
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
        // Starts at 255, which no valid case expects, so a success that leaves the key untouched
        // fails the comparison instead of passing by chance.
        uint8_t key = 255;
        EXPECT_EQ(parseKey(c.text, key), c.key >= 0);
        // After a refusal the key is not checked, so parseKey may leave it written or not.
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
    // Items are key:start:end with an optional velocity that defaults to 100 (the E4 item), and a
    // space after the comma is allowed. Channel 2 lands in the status's low nibble: 0x92 for
    // note-on, and 0x82 with velocity 0 for note-off.
    ASSERT_TRUE(sequence.addNotes("60:0:1:100, E4:0.5:1.5", 2, error)) << error;
    // sort() puts the four messages in time order, which the index-by-index comparison below
    // relies on.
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
        // Exact comparison holds because 0.5, 1 and 1.5 are exact in binary floating point.
        EXPECT_EQ(m[i].seconds, expected[i].seconds);
        EXPECT_EQ(m[i].bytes[0], expected[i].status);
        EXPECT_EQ(m[i].bytes[1], expected[i].data1);
        EXPECT_EQ(m[i].bytes[2], expected[i].data2);
        EXPECT_EQ(m[i].size, 3);
    }
    // The end is the time of the last note-off, 1.5 s, not of the last note-on.
    EXPECT_EQ(sequence.endSeconds(), 1.5);
}

// Each case names its adding method through a member-function pointer, so one loop covers all five
// kinds of list. A list with a bad item must add nothing at all, even when items before it are
// valid. In the first case, for example, 60:0:1 is fine and only the second item is bad.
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
        // Every refusal reports the phrase "bad item" in its error text.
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
    // Channel 15 fills the low nibble: 0xd0 | 15 = 0xdf.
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
    // The later note is added first, so only sort() can put the two notes in time order.
    ASSERT_TRUE(sequence.addNotes("60:1:2", 0, error));
    ASSERT_TRUE(sequence.addNotes("60:0:1", 0, error));
    ASSERT_TRUE(sequence.addControllers("64:1:127", 0, error));
    // A velocity-0 note-on for key 62 at 1 s, added directly rather than through a list.
    sequence.add(1.0, 0x90, 0, 62, 0); // note-on with velocity 0 counts as a note-off
    sequence.sort();
    std::vector<int> statusAtOne;
    for (const MidiMessage& m : sequence.messages())
        if (m.seconds == 1.0)
            statusAtOne.push_back(m.bytes[0] | (m.bytes[0] == 0x90 && m.bytes[2] == 0 ? 0x100 : 0));
    EXPECT_EQ(statusAtOne, (std::vector<int>{0x80, 0x190, 0xb0, 0x90}));
}

// A path that cannot be opened fails with the same "not a readable standard MIDI file" phrase as a
// malformed file, and adds nothing.
TEST(MidiFiles, UnreadableFileIsAnError)
{
    MidiSequence sequence;
    std::string error;
    EXPECT_FALSE(sequence.loadMidiFile("/nonexistent/tune.mid", error));
    EXPECT_NE(error.find("not a readable standard MIDI file"), std::string::npos);
    EXPECT_TRUE(sequence.empty());
}

using hosttest::midiChunk;
using hosttest::midiHeader;
using hosttest::midiQuantity;
using hosttest::midiTempo;
using hosttest::midiTrack;

/** Bytes given as numbers, so that zeros and high bytes read plainly. */
std::string raw(std::initializer_list<int> bytes)
{
    // Each int is cast to char, so values above 127 become high bytes. Zeros stay inside the
    // string because it is built by appending, not from a C string.
    std::string text;
    for (int b : bytes)
        text += static_cast<char>(b);
    return text;
}

// One expected message: its time, and exactly as many bytes as the message's size says, so
// two-byte messages list two values.
struct Expected
{
    double seconds;
    std::vector<int> bytes;
};

// Each test gets a fresh temporary folder and writes its bytes to tune.mid there, so repeated
// loads within one test overwrite the same file.
class MidiFileReading : public ::testing::Test
{
  protected:
    /** Loads the bytes as a file into m_sequence. */
    bool load(const std::string& bytes, std::string& error)
    {
        // The path is kept so that a test can check that error texts begin with it.
        m_path = m_dir + "/tune.mid";
        // Only an expectation, not an assertion, because this helper returns a value; a failed
        // write still goes on to the load.
        EXPECT_TRUE(hosttest::writeBytes(m_path, bytes));
        return m_sequence.loadMidiFile(m_path, error);
    }
    void expectMessages(const std::vector<Expected>& expected)
    {
        // A failed size check returns from this helper only; the calling test carries on.
        ASSERT_EQ(m_sequence.messages().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            SCOPED_TRACE(i);
            const MidiMessage& m = m_sequence.messages()[i];
            // Approximate equality, since the times come from tick and tempo arithmetic.
            EXPECT_DOUBLE_EQ(m.seconds, expected[i].seconds);
            EXPECT_EQ(std::vector<int>(m.bytes, m.bytes + m.size), expected[i].bytes);
        }
    }

    std::string m_dir = hosttest::makeTempDir();
    std::string m_path;
    MidiSequence m_sequence;
};

// At 120 bpm a quarter lasts 0.5 s, so 96 ticks are 0.5 s. After the change to 1000000 µs a
// quarter, 96 ticks are 1 s (0.5 → 1.5 s) and 48 ticks are 0.5 s (→ 2 s). System exclusive, text,
// tempo and clock events yield no messages. A running-status note-on with velocity 0 comes back as
// 0x90 unchanged, and the one-data-byte running status reuses 0xc0.
TEST_F(MidiFileReading, RunningStatusTempoChangesAndSkippedEvents)
{
    // 96 ticks per quarter note; 120 bpm until the tempo change at tick 96, then 60 bpm.
    const std::string events = raw({0, 0x90, 60, 100}) +           // 0 s
                               raw({96, 60, 0}) +                  // running status: 0.5 s
                               raw({0, 0xf0, 3, 0x7e, 1, 0xf7}) +  // system exclusive, skipped
                               raw({0, 0xff, 0x01, 5}) + "hello" + // text, skipped
                               midiTempo(0, 1000000) +             // 60 bpm from 0.5 s
                               raw({96, 0xb0, 7, 100}) +           // 1.5 s
                               raw({48, 0xc0, 5}) +                // 2 s
                               raw({0, 6}) +                       // running status, one data byte
                               raw({0, 0xe0, 0, 64}) +             // a bend at 2 s
                               raw({0, 0xf8});                     // a clock message, skipped
    std::string error;
    ASSERT_TRUE(load(midiHeader(0, 1, 96) + midiTrack(events), error)) << error;
    expectMessages({{0.0, {0x90, 60, 100}},
                    {0.5, {0x90, 60, 0}},
                    {1.5, {0xb0, 7, 100}},
                    {2.0, {0xc0, 5}},
                    {2.0, {0xc0, 6}},
                    {2.0, {0xe0, 0, 64}}});
}

// At 120 ticks a quarter and 120 bpm a tick is 1/240 s, so the tempo event at tick 240 falls at 1
// s. From then on a tick is 1/480 s, so tick 360 is at 1 + 120/480 = 1.25 s. The tempo held in the
// first track times the other tracks too.
TEST_F(MidiFileReading, TracksShareOneTempoMapAndMergeInTimeOrder)
{
    // Format 1, 120 ticks per quarter: the first track holds only the tempo (240 bpm from 1 s);
    // a chunk of an unknown kind between the tracks is skipped; at one time the earlier track
    // comes first.
    const std::string conductor = midiTempo(240, 250000);
    const std::string melody = raw({120, 0x90, 64, 100}) + raw({120, 0x80, 64, 0}) + raw({120, 0x90, 67, 90});
    // The delta 0x81 0x70 is the two-byte quantity 1 × 128 + 0x70 = 240.
    const std::string bass = raw({120, 0x91, 40, 80}) + raw({0x81, 0x70, 0x81, 40, 0}); // 240 ticks later
    std::string error;
    // The header counts three tracks; the XFIH chunk is not one of them.
    ASSERT_TRUE(load(midiHeader(1, 3, 120) + midiTrack(conductor) + midiTrack(melody) +
                         midiChunk("XFIH", "abcd") + midiTrack(bass),
                     error))
        << error;
    // At 0.5 s and at 1.25 s the melody's message precedes the bass's, following track order.
    expectMessages({{0.5, {0x90, 64, 100}},
                    {0.5, {0x91, 40, 80}},
                    {1.0, {0x80, 64, 0}},
                    {1.25, {0x90, 67, 90}},
                    {1.25, {0x81, 40, 0}}});
}

// Each case starts from a sequence holding one controller message. A refused file must leave
// exactly that one, so a failed load neither clears earlier content nor keeps a partial result.
// The error must begin with the path and the fixed phrase, then contain the case's reason.
TEST_F(MidiFileReading, MalformedFilesAreRefusedWithTheReason)
{
    const std::string header = midiHeader(0, 1, 96);
    const std::string note = raw({0, 0x90, 60, 100});
    // Byte offsets count from the start of the file. The header chunk takes 14 bytes (kind, length
    // and a six-byte body), the first track header takes 8 more, so byte 22 holds the first delta
    // and bytes 23 to 25 hold what follows it.
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty file", "", "no MIDI file header (\"MThd\")"},
        {"missing header", midiTrack(note), "no MIDI file header (\"MThd\")"},
        {"text", "This is not MIDI\n", "no MIDI file header"},
        {"short header", midiChunk("MThd", raw({0, 0, 0, 1})) + midiTrack(note), "shorter than 6"},
        {"header cut short", "MThd" + raw({0, 0, 0, 6, 0, 0}),
         "header chunk claims 6 bytes but the file has 2 left"},
        {"format 2", midiHeader(2, 1, 96) + midiTrack(note), "format 2"},
        {"no tracks", midiHeader(0, 0, 96), "announces no tracks"},
        {"frame time", midiHeader(0, 1, 0xe728) + midiTrack(note), "SMPTE"},
        {"no ticks", midiHeader(0, 1, 0) + midiTrack(note), "0 ticks per quarter note"},
        {"truncated chunk", header + midiTrack(note).substr(0, 10), "claims 8 bytes but the file has 2 left"},
        {"chunk header cut", header + "MTr", "chunk header at byte 14 runs past the end of the file"},
        {"huge chunk", header + "MTrk" + raw({0xff, 0xff, 0xff, 0xff}) + note, "claims 4294967295 bytes"},
        {"huge meta", header + midiTrack(raw({0, 0xff, 0x01}) + midiQuantity(0x0fffffff) + "x"),
         "claims 268435455 bytes but its chunk has"},
        {"huge system exclusive", header + midiTrack(raw({0, 0xf0}) + midiQuantity(0x0fffff00)),
         "claims 268435200 bytes"},
        {"five-byte time", header + midiTrack(raw({0x80, 0x80, 0x80, 0x80, 0, 0x90, 60, 100})),
         "longer than four bytes"},
        {"time cut by the chunk", header + midiChunk("MTrk", note + raw({0x81})),
         "runs past the end of its chunk"},
        {"no running status", header + midiTrack(raw({0, 60, 100})),
         "data byte 0x3C at byte 23 without a running status"},
        {"status for data", header + midiTrack(raw({0, 0x90, 60, 0x80})), "status byte 0x80 at byte 25"},
        {"event cut by the chunk", header + midiChunk("MTrk", raw({0, 0x90, 60})),
         "runs past the end of its chunk"},
        {"tempo cut by the chunk", header + midiChunk("MTrk", raw({0, 0xff, 0x51, 3, 7})), "claims 3 bytes"},
        {"no end of track", header + midiChunk("MTrk", note), "no end-of-track event"},
        {"unknown status", header + midiTrack(raw({0, 0xf4})), "unknown status byte 0xF4"},
        {"missing track", midiHeader(1, 2, 96) + midiTrack(note), "announces 2 tracks but the file holds 1"},
    };
    // In "truncated chunk" a track of one note and its end of track has an 8-byte body, and
    // cutting the chunk to 10 bytes leaves 2 of them. In "huge meta" 0x0FFFFFFF is the largest
    // quantity midiQuantity can encode.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Assigning a fresh sequence resets the state between cases; the fixture's folder and file
        // path are reused.
        m_sequence = MidiSequence();
        m_sequence.add(0.0, 0xb0, 0, 7, 100);
        std::string error;
        EXPECT_FALSE(load(c.bytes, error));
        // rfind from position 0 can only match at the start, so this checks a prefix.
        EXPECT_EQ(error.rfind(m_path + ": not a readable standard MIDI file: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(m_sequence.messages().size(), 1u) << "a refused file adds nothing";
    }
}

// The bytes begin as a valid file and are padded with zero bytes to one past the size limit. The
// size check must refuse the file before parsing, name 16 MiB, and add nothing.
TEST_F(MidiFileReading, FilesLargerThanAnyMidiFileAreRefusedUnread)
{
    std::string bytes = midiHeader(0, 1, 96) + midiTrack(raw({0, 0x90, 60, 100}));
    bytes.resize(kMaxMidiFileSize + 1);
    std::string error;
    EXPECT_FALSE(load(bytes, error));
    EXPECT_NE(error.find("larger than 16 MiB"), std::string::npos) << error;
    EXPECT_TRUE(m_sequence.empty());
}

} // namespace
