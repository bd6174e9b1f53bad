// Note list: slot choice in poly mode, the mono stack and the sustain marks.
#include "ADSR.h"
#include "MidiNote.h"
#include "fastADSR.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// The engine's side of the note list: amplitude envelopes that start and release with the
// slots the list gives back, so "sounding" and "idle" mean what they mean in the instrument.
class NoteListFixture : public ::testing::Test
{
  protected:
    static constexpr int kEnvelopes = 17;

    void SetUp() override
    {
        for (int i = 0; i < kEnvelopes; ++i)
        {
            envelopes[static_cast<size_t>(i)].setReleaseTime(0.2f); // long enough to still sound
            pointers[static_cast<size_t>(i)] = &envelopes[static_cast<size_t>(i)];
        }
    }

    int press(int key, int velocity = 100)
    {
        const int slot = notes.NoteOn(key, velocity, pointers.data());
        if (slot >= 0)
            envelopes[static_cast<size_t>(slot)].keyOn(notes.NoteV(slot), 60);
        for (ADSR& e : envelopes) // let the attacks leave 0
            e.tick();
        return slot;
    }

    int release(int key)
    {
        const int slot = notes.NoteOff(key);
        if (slot >= 0)
            envelopes[static_cast<size_t>(slot)].keyOff();
        return slot;
    }

    MidiNote notes;
    std::array<ADSR, kEnvelopes> envelopes;
    std::array<ADSR*, kEnvelopes> pointers{};
};
} // namespace

TEST_F(NoteListFixture, PolyFillsIdleSlotsInOrder)
{
    notes.setVoices(4);
    EXPECT_EQ(press(60), 0);
    EXPECT_EQ(press(62), 1);
    EXPECT_EQ(press(64), 2);
    EXPECT_EQ(notes.GetVoices(), 3);
    EXPECT_EQ(notes.GetIndex(0), -1); // first stamp after a clear
    EXPECT_EQ(notes.GetIndex(1), 0);
    EXPECT_EQ(notes.GetIndex(2), 1);
}

TEST_F(NoteListFixture, PolyAllHeldStealsTheOldestNote)
{
    notes.setVoices(4);
    for (int key : {60, 62, 64, 65})
        press(key);
    EXPECT_EQ(press(67), 0);
    EXPECT_EQ(notes.GetNote(0), 67);
    EXPECT_EQ(press(69), 1); // now key 62 is the oldest
    EXPECT_EQ(notes.GetVoices(), 4);
}

TEST_F(NoteListFixture, PolyTakesTheHighestReleasedSlotBeforeStealingAHeldOne)
{
    notes.setVoices(4);
    for (int key : {60, 62, 64, 65})
        press(key);
    release(64);
    release(65);
    ASSERT_NE(envelopes[2].getState(), ADSR::kIdle); // released notes still sounding
    ASSERT_NE(envelopes[3].getState(), ADSR::kIdle);
    EXPECT_EQ(press(67), 3);
    EXPECT_EQ(press(69), 2);
    EXPECT_EQ(press(71), 0); // all held again: the oldest
}

TEST_F(NoteListFixture, PolyRepeatedKeyReusesItsSlotAndFirstVelocity)
{
    notes.setVoices(4);
    press(60, 30);
    press(62, 90);
    EXPECT_EQ(press(60, 120), 0);
    EXPECT_EQ(notes.NoteV(0), 30);
    EXPECT_EQ(notes.GetVoices(), 2);
    EXPECT_EQ(notes.GetIndex(0), -1);
}

TEST_F(NoteListFixture, PolyNoteOffReleasesTheKeysSlotOnly)
{
    notes.setVoices(4);
    press(60);
    press(62);
    EXPECT_EQ(release(62), 1);
    EXPECT_EQ(notes.GetNote(1), 0);
    EXPECT_EQ(notes.GetVoices(), 1);
    EXPECT_EQ(release(62), -1); // not held any more
    EXPECT_EQ(release(70), -1); // never held
    EXPECT_EQ(release(60), 0);
    EXPECT_EQ(release(60), -1);
    EXPECT_EQ(notes.GetVoices(), 0);
}

TEST_F(NoteListFixture, PolyKeyZeroIsFoundInTheFirstFreeSlot)
{
    notes.setVoices(4);
    press(60);
    // Key 0 marks free slots: its note-on lands on the first free slot, slot 1, which is idle.
    EXPECT_EQ(press(0), 1);
    EXPECT_EQ(notes.GetVoices(), 1); // not counted as a new note
}

TEST_F(NoteListFixture, MonoLegatoStartsOnlyTheFirstKey)
{
    notes.setVoices(1);
    EXPECT_EQ(press(60), 0);
    EXPECT_EQ(press(64), -1);
    EXPECT_EQ(notes.LastNote(), 64);
    EXPECT_EQ(release(64), -1);
    EXPECT_EQ(notes.LastNote(), 60);
    EXPECT_TRUE(notes.isNoteOn());
    EXPECT_EQ(release(60), 0);
    EXPECT_EQ(notes.LastNote(), 60); // the released key stays for the retune
    EXPECT_FALSE(notes.isNoteOn());
    EXPECT_TRUE(notes.noNotes());
}

TEST_F(NoteListFixture, MonoStackRemovesTheReleasedKeyFromTheMiddle)
{
    notes.setVoices(1);
    press(60, 10);
    press(62, 20);
    press(64, 30);
    EXPECT_EQ(release(62), -1);
    EXPECT_EQ(notes.GetKeys(), 1);
    EXPECT_EQ(notes.LastNote(), 64);
    EXPECT_EQ(release(64), -1);
    EXPECT_EQ(notes.LastNote(), 60);
    EXPECT_EQ(notes.LastVelocity(), 10);
}

TEST_F(NoteListFixture, MonoReleaseOfAnUnpressedKeyChangesNothing)
{
    notes.setVoices(1);
    press(60);
    EXPECT_EQ(release(61), -1);
    EXPECT_EQ(notes.GetKeys(), 0);
    EXPECT_EQ(notes.LastNote(), 60);
    EXPECT_EQ(notes.CheckNoteStillOn(60), 1);
}

TEST_F(NoteListFixture, MonoRepeatedKeyMovesToTheTopAndOneNoteOffReleasesIt)
{
    notes.setVoices(1);
    press(60);
    press(64, 50);
    press(60, 70); // already held: moves to the top, not pushed twice
    EXPECT_EQ(notes.GetKeys(), 1);
    EXPECT_EQ(notes.LastNote(), 60);
    EXPECT_EQ(notes.LastVelocity(), 70);
    EXPECT_EQ(release(60), -1);
    EXPECT_EQ(notes.LastNote(), 64);
    EXPECT_EQ(notes.CheckNoteStillOn(60), 0);
    EXPECT_EQ(release(64), 0);

    EXPECT_EQ(press(64), 0); // only key, pressed twice: restarts each time
    EXPECT_EQ(press(64), 0);
    EXPECT_EQ(release(64), 0);
    EXPECT_TRUE(notes.noNotes());
}

TEST_F(NoteListFixture, MonoStackNeverGrowsPastItsSize)
{
    notes.setVoices(1);
    // More distinct keys than entries (the list stores keys unmasked): the oldest gives way.
    for (int key = 1; key <= MidiNote::kSlots + 20; ++key)
        notes.NoteOn(key, 100, pointers.data());
    EXPECT_EQ(notes.GetKeys(), MidiNote::kSlots - 1);
    EXPECT_EQ(notes.LastNote(), MidiNote::kSlots + 20);
    EXPECT_EQ(notes.GetNote(0), 21); // keys 1 to 20 dropped
    EXPECT_EQ(notes.CheckNoteStillOn(20), 0);
    for (int key = 21; key <= MidiNote::kSlots + 20; ++key)
        notes.NoteOff(key);
    EXPECT_TRUE(notes.noNotes());
    EXPECT_FALSE(notes.isNoteOn());
}

TEST_F(NoteListFixture, SustainMarksReleasedKeysAndReleasesNothing)
{
    for (int voices : {1, 4})
    {
        notes.setVoices(voices);
        notes.reset();
        notes.SetSustain(true);
        EXPECT_TRUE(notes.getIsSustainOn());
        press(60);
        press(62);
        EXPECT_EQ(notes.LastNoteSustain(), -1);
        EXPECT_EQ(release(62), -1) << voices;
        EXPECT_EQ(notes.LastNoteSustain(), 62) << voices;
        EXPECT_EQ(notes.CheckNoteStillOn(62), 1) << voices;
        press(62); // pressed again: no longer marked
        EXPECT_EQ(notes.LastNoteSustain(), -1) << voices;
    }
}

TEST_F(NoteListFixture, VoiceCountChangeClearsAndSameCountKeeps)
{
    notes.setVoices(4);
    press(60);
    notes.setVoices(4);
    EXPECT_EQ(notes.GetNote(0), 60);
    notes.setVoices(8);
    EXPECT_EQ(notes.GetNote(0), 0);
    EXPECT_EQ(notes.getVoiceCount(), 8);
    notes.setVoices(0);
    EXPECT_EQ(notes.getVoiceCount(), 1);
    notes.setVoices(1000);
    EXPECT_EQ(notes.getVoiceCount(), MidiNote::kSlots);
    notes.setVoices(4);
    press(60);
    notes.reset();
    EXPECT_EQ(notes.getVoiceCount(), 4);
    EXPECT_EQ(notes.GetNote(0), 0);
    EXPECT_EQ(notes.GetKeys(), -1);
    notes.init();
    EXPECT_EQ(notes.getVoiceCount(), 1);
}

TEST_F(NoteListFixture, ReadOutsStayInsideTheLists)
{
    notes.setVoices(4);
    for (int i = 0; i < 300; ++i) // stamps run far past the list size
    {
        press(40 + i % 20);
        release(40 + i % 20);
    }
    EXPECT_GT(notes.GetKeys(), MidiNote::kSlots);
    notes.LastNote(); // a mono read in poly mode reads the bottom entry, not past the list
    notes.LastVelocity();
    EXPECT_EQ(notes.NoteV(-1), 0);
    EXPECT_EQ(notes.NoteV(MidiNote::kSlots), 0);
    EXPECT_EQ(notes.GetNote(-1), notes.GetNote(127));
}

TEST(MidiNote, PolyWithoutEnvelopesStealsAndWithFastEnvelopesFindsIdleSlots)
{
    MidiNote notes;
    notes.setVoices(2);
    EXPECT_EQ(notes.NoteOn(60, 100, static_cast<ADSR**>(nullptr)), 1); // none known idle: highest free slot
    std::array<fastADSR, 2> fast;
    std::array<fastADSR*, 2> pointers{&fast[0], &fast[1]};
    notes.reset();
    fast[0].keyOn(100, 60);
    fast[0].tick();
    EXPECT_EQ(notes.NoteOn(60, 100, pointers.data()), 1); // slot 0 sounds, slot 1 idle
}
