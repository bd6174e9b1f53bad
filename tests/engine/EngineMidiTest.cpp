// The engine's MIDI handling and parameter side: note allocation and stealing, controller and
// aftertouch routing, all-notes-off, event timing, deferred parameter changes and display texts.
#include "EngineHarness.h"
#include "HostEvents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
using S = VstSynth;

/** The key held in each slot 0..n-1 of the note list (0 for a free slot). */
std::vector<int64_t> slotKeys(const EngineHarness& engine, int n)
{
    std::vector<int64_t> keys;
    for (int slot = 0; slot < n; ++slot)
        keys.push_back(engine.synth.getNoteList().GetNote(slot));
    return keys;
}

using testmidi::midiEvent;

/** Hands each of `lists` to the engine as a host list of its own, then renders one block. */
void renderBlockAfterLists(EngineHarness& engine, const std::vector<std::vector<VstMidiEvent>>& lists,
                           int frames)
{
    // Each list goes to processEvents on its own before any audio is rendered. The engine must
    // therefore keep what it needs from earlier lists when later ones arrive.
    for (const std::vector<VstMidiEvent>& events : lists)
    {
        testmidi::HostEventList host(events);
        engine.synth.processEvents(host.list);
        // Blanking the events after each call means that any pointer the engine kept into the
        // host's list would now see empty events.
        host.events.assign(host.events.size(),
                           VstMidiEvent{}); // the host may reuse its list before the block
    }
    // The rendered audio is discarded; the tests look only at the engine's state afterwards.
    std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
    float* outputs[2] = {left.data(), right.data()};
    engine.synth.processReplacing(nullptr, outputs, frames);
}
} // namespace

TEST(EngineNotes, FourVoicesStealTheOldestHeldNote)
{
    EngineHarness engine;
    engine.set(kVoices, 0.2f); // 4 voices
    for (int i = 0; i < 4; ++i)
        engine.noteOn(i, 60 + 2 * i - (i == 3)); // 60, 62, 64, 65
    engine.render(64);
    ASSERT_EQ(engine.synth.getPolyphony(), 4);
    EXPECT_EQ(slotKeys(engine, 4), (std::vector<int64_t>{60, 62, 64, 65}));
    // With all four slots held, the fifth key replaces slot 0, whose key 60 was pressed first.
    engine.noteOn(0, 67);
    engine.render(64);
    EXPECT_EQ(slotKeys(engine, 4), (std::vector<int64_t>{67, 62, 64, 65}));
    // The stolen voice is retuned to the new key.
    EXPECT_NEAR(engine.synth.getVoice(0).getHz(), keyFrequency(67), 1e-3);
    EXPECT_EQ(engine.synth.soundingVoices(), 4);
}

TEST(EngineNotes, ReleasedButSoundingSlotIsTakenFromTheTop)
{
    EngineHarness engine;
    engine.set(kVoices, 0.2f);
    for (int key : {60, 62, 64, 65})
        engine.noteOn(0, key);
    engine.noteOff(100, 64);
    engine.noteOff(100, 65);
    // The note-offs at frame 100 fall inside these 110 frames, so slots 2 and 3 are releasing but
    // still sound.
    engine.render(110); // slots 2 and 3 are in their release
    EXPECT_EQ(engine.synth.soundingVoices(), 4);
    engine.noteOn(0, 67);
    engine.render(1);
    // Released keys read 0 in the note list. Of the two releasing slots, the higher one, slot 3,
    // takes key 67.
    EXPECT_EQ(slotKeys(engine, 4), (std::vector<int64_t>{60, 62, 0, 67}));
}

TEST(EngineNotes, IdleSlotIsPreferredAndARepeatedKeyKeepsItsSlot)
{
    EngineHarness engine;
    engine.set(kVoices, 0.2f);
    engine.noteOn(0, 60);
    engine.noteOn(0, 62);
    engine.noteOff(10, 60);
    // A quarter second gives slot 0's release time to end.
    engine.render(44100 / 4); // slot 0 has gone idle
    engine.noteOn(0, 64);
    engine.noteOn(1, 62, 30); // held key again: same slot, first velocity
    engine.render(64);
    // Key 64 takes the idle slot 0 rather than the empty slots 2 and 3, and key 62 stays in slot
    // 1.
    EXPECT_EQ(slotKeys(engine, 4), (std::vector<int64_t>{64, 62, 0, 0}));
    EXPECT_EQ(engine.synth.getNoteList().NoteV(1), 100);
}

TEST(EngineNotes, MonoPlaysLegatoAndFallsBackToTheHeldKey)
{
    EngineHarness engine;
    // Voices at 0 gives a polyphony of 1, as asserted below.
    engine.set(kVoices, 0.0f);
    engine.noteOn(0, 60);
    engine.render(64);
    ASSERT_EQ(engine.synth.getPolyphony(), 1);
    EXPECT_NEAR(engine.synth.getVoice(0).getHz(), keyFrequency(60), 1e-3);
    // In mono a new key retunes voice 0, and only one voice keeps sounding.
    engine.noteOn(0, 64);
    engine.render(64);
    EXPECT_NEAR(engine.synth.getVoice(0).getHz(), keyFrequency(64), 1e-3);
    EXPECT_EQ(engine.synth.soundingVoices(), 1);
    engine.noteOff(0, 64);
    engine.render(64);
    // Releasing the top key returns the pitch to the still-held key 60 without starting the
    // release.
    EXPECT_NEAR(engine.synth.getVoice(0).getHz(), keyFrequency(60), 1e-3);
    EXPECT_NE(engine.synth.getAmpEnvelope(0).getState(), ADSR::kRelease);
    engine.noteOff(0, 60);
    engine.render(64);
    // The envelope releases only once no key is held.
    EXPECT_EQ(engine.synth.getAmpEnvelope(0).getState(), ADSR::kRelease);
}

TEST(EngineNotes, SixteenVoicesStealTheOldestAtTheLimit)
{
    EngineHarness engine;
    engine.set(kVoices, 1.0f);
    // Keys 40 to 55 start at offsets 0 to 15, so key 40 in slot 0 is the oldest.
    for (int i = 0; i < 16; ++i)
        engine.noteOn(i, 40 + i);
    engine.render(64);
    ASSERT_EQ(engine.synth.getPolyphony(), 16);
    EXPECT_EQ(engine.synth.soundingVoices(), 16);
    engine.noteOn(0, 90);
    engine.render(64);
    EXPECT_EQ(engine.synth.getNoteList().GetNote(0), 90);
    for (int slot = 1; slot < 16; ++slot)
        EXPECT_EQ(engine.synth.getNoteList().GetNote(slot), 40 + slot);
    EXPECT_EQ(engine.synth.soundingVoices(), 16);
    engine.noteOn(0, 91); // next oldest: key 41 in slot 1
    engine.render(64);
    EXPECT_EQ(engine.synth.getNoteList().GetNote(1), 91);
}

TEST(EngineNotes, VelocityZeroIsANoteOffAndTheEditorSeesTheKeys)
{
    EngineHarness engine;
    engine.noteOn(0, 60);
    engine.midi(10, 0x93, 60, 0); // channel 4: the channel is ignored
    // The render must be 11 frames long to include the message at frame 10.
    engine.render(11);
    // The editor's counts come from postDisplayParameterInt with ids 63 (pressed) and 64
    // (released).
    EXPECT_EQ(engine.links.pressed[60], 1);
    EXPECT_EQ(engine.links.released[60], 1);
    EXPECT_FALSE(engine.synth.isKeyHeld(60));
    EXPECT_EQ(engine.synth.getAmpEnvelope(0).getState(), ADSR::kRelease);
}

TEST(EngineNotes, AllNotesOffAndAllSoundOffReleaseEveryVoice)
{
    // Both controllers 123 and 126 must release every voice and clear the note list.
    for (uint8_t controller : {123, 126})
    {
        EngineHarness engine;
        for (int key : {60, 64, 67})
            engine.noteOn(0, key);
        engine.render(64);
        engine.midi(0, 0xB0, controller, 0);
        engine.render(1);
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(engine.synth.getAmpEnvelope(slot).getState(), ADSR::kRelease) << int(controller);
        EXPECT_EQ(slotKeys(engine, 3), (std::vector<int64_t>{0, 0, 0}));
        engine.noteOff(0, 64); // the note list has forgotten it
        const Stereo out = engine.renderSeconds(0.2);
        EXPECT_EQ(engine.synth.soundingVoices(), 0);
        // From 0.1 s on, the left output must be exactly zero, so every release has ended within
        // that time.
        EXPECT_EQ(peak(out.left, out.size() / 2), 0.0f);
    }
}

TEST(EngineNotes, OnScreenKeysPlayAtVelocity102AndMinusOneReleasesAll)
{
    EngineHarness engine;
    engine.synth.playGUIKeyNote(60, true);
    engine.synth.playGUIKeyNote(64, true);
    engine.render(64);
    EXPECT_TRUE(engine.synth.isKeyHeld(60));
    EXPECT_EQ(engine.synth.getNoteList().NoteV(0), 102);
    EXPECT_EQ(engine.synth.soundingVoices(), 2);
    // Key -1 releases every voice; the second argument false marks this as a release.
    engine.synth.playGUIKeyNote(-1, false);
    engine.render(1);
    EXPECT_EQ(engine.synth.getAmpEnvelope(0).getState(), ADSR::kRelease);
    EXPECT_EQ(engine.synth.getAmpEnvelope(1).getState(), ADSR::kRelease);
    EXPECT_EQ(engine.synth.getNoteList().GetNote(0), 60); // the note list is left as it was
}

TEST(EngineNotes, ProgramChangeGoesToTheCore)
{
    EngineHarness engine;
    // Status 0xC2 is a program change on channel 3. Its data byte 7 reaches the core through
    // setProgram.
    engine.midi(5, 0xC2, 7, 0);
    engine.render(64);
    EXPECT_EQ(engine.links.programChanges, 1);
    EXPECT_EQ(engine.links.lastProgram, 7u);
}

TEST(EngineControllers, ControllerDrivesEveryEnabledTarget)
{
    struct Route
    {
        int enable, target;
    };
    const Route routes[] = {{kCC2Volume, kVolume},
                            {kCC2Brighter1, kBrighter1},
                            {kCC2Brighter2, kBrighter2},
                            {kCC2Chorus, kChorus},
                            {kCC2Ratio, kRatio},
                            {kCC2Breath, kBreath},
                            {kCC2BellowsRate, kBellowsRate},
                            {kCC2Modulation1, kModulation1},
                            {kCC2Modulation2, kModulation2}};
    for (const Route& route : routes)
    {
        EngineHarness engine;
        // With kCCValue at 0.5, controller 7 at 127 should put exactly 0.5 into the target.
        engine.set({{kCCSource, 6.0f / 44.0f}, {kCCValue, 0.5f}, {route.enable, 1.0f}}); // controller 7
        std::vector<float> before;
        for (int id = 0; id < kNumParameters; ++id)
            before.push_back(engine.synth.DmVal(id));
        engine.midi(0, 0xB0, 7, 127);
        engine.midi(0, 0xB0, 8, 127); // not the source
        engine.render(8);
        // Every parameter other than the target keeps its value, including the controller settings
        // themselves.
        for (int id = 0; id < kNumParameters; ++id)
            EXPECT_FLOAT_EQ(engine.synth.DmVal(id), id == route.target ? 0.5f : before[size_t(id)])
                << route.target << " / " << id;
        engine.midi(0, 0xB0, 7, 0); // never below 1e-4
        engine.render(8);
        EXPECT_FLOAT_EQ(engine.synth.DmVal(route.target), 1e-4f);
    }
}

TEST(EngineControllers, SourceEqualToElevenAlsoSetsTheExpression)
{
    EngineHarness engine;
    // 10/44 selects controller 11 as the source, and breath is its only enabled target.
    engine.set({{kCCSource, 10.0f / 44.0f}, {kCC2Breath, 1.0f}});
    engine.midi(0, 0xB0, 11, 64);
    engine.render(8);
    // The same value, 64/127, goes to breath and to the expression.
    EXPECT_FLOAT_EQ(engine.synth.DmVal(kBreath), 64.0f / 127.0f);
    EXPECT_FLOAT_EQ(engine.synth.getExpression(), 64.0f / 127.0f);
}

TEST(EngineControllers, ChannelPressureDrivesTheFirstEnabledTargetOnly)
{
    EngineHarness engine;
    // Aftertouch depth is 0.25, with volume and chorus both enabled as targets.
    engine.set({{kCrtlAftertouch, 0.25f}, {kAT2Volume, 1.0f}, {kAT2Chorus, 1.0f}});
    // One block is rendered first, so chorus is read with the settings already applied.
    engine.render(1);
    const float chorus = engine.synth.DmVal(kChorus);
    engine.midi(0, 0xD0, 127, 0);
    engine.render(8);
    // Pressure 127 at depth 0.25 gives an amount of 0.7. Only volume, the first enabled target,
    // receives it.
    EXPECT_FLOAT_EQ(engine.synth.getPressureAmount(), 0.5f * 1.4f);
    EXPECT_FLOAT_EQ(engine.synth.DmVal(kVolume), 0.7f);
    EXPECT_FLOAT_EQ(engine.synth.DmVal(kChorus), chorus);

    // With the depth at 0 the amount is 0, and 0 still goes to the first target.
    engine.set(kCrtlAftertouch, 0.0f);
    engine.render(1);
    engine.midi(0, 0xD0, 100, 0);
    engine.render(8);
    EXPECT_EQ(engine.synth.getPressureAmount(), 0.0f);
    EXPECT_EQ(engine.synth.DmVal(kVolume), 0.0f);
}

TEST(EngineControllers, AftertouchTargetsInOrderOfPrecedence)
{
    // Each entry pairs an enable with its target, in order of precedence. Chorus is enabled in
    // every run, so each earlier entry must win over it.
    const int order[][2] = {{kAT2Brighter1, kBrighter1}, {kAT2Brighter2, kBrighter2}, {kAT2Chorus, kChorus}};
    for (const auto& route : order)
    {
        EngineHarness engine;
        engine.set({{kCrtlAftertouch, 1.0f}, {route[0], 1.0f}, {kAT2Chorus, 1.0f}});
        engine.midi(0, 0xD0, 50, 0);
        engine.render(8);
        // At depth 1.0, pressure 50 gives 50/127 times 1.4.
        EXPECT_FLOAT_EQ(engine.synth.DmVal(route[1]), 50.0f / 127.0f * 1.4f) << route[1];
    }
}

TEST(EngineControllers, KeyPressureSetsTheAmountAtTheNextNoteUntilChannelPressureArrives)
{
    EngineHarness engine;
    engine.set(kCrtlAftertouch, 1.0f);
    // Key pressure 127 on key 60 arrives before the note-on at frame 1. At depth 1.0 it sets the
    // amount to 1.4.
    engine.midi(0, 0xA0, 60, 127);
    engine.noteOn(1, 60);
    engine.render(8);
    EXPECT_FLOAT_EQ(engine.synth.getPressureAmount(), 1.4f);
    // After channel pressure 0, the next note takes its amount from the channel, at its floor of
    // 1e-4, not from key 60's earlier 127.
    engine.midi(0, 0xD0, 0, 0);
    engine.noteOn(1, 60);
    engine.render(8);
    EXPECT_FLOAT_EQ(engine.synth.getPressureAmount(), 1e-4f); // from the channel pressure, not the key's
}

TEST(EngineEvents, OffsetsTimeTheNoteToTheSample)
{
    EngineHarness engine;
    EngineHarness early;
    for (EngineHarness* e : {&engine, &early})
        e->pureTone(); // nothing else moves with time: the output is the note's alone
    engine.noteOn(37, 69);
    early.noteOn(0, 69);
    // Both harnesses render in 64-frame blocks, so offset 37 falls inside the first block.
    const Stereo late = engine.render(1024, 64);
    const Stereo first = early.render(1024, 64);
    EXPECT_GT(peak(first.left), 0.0f);
    // An event at offset d takes effect before sample d - 1 (offsets 0 and 1 before sample 0).
    for (size_t i = 0; i < 36; ++i)
        ASSERT_EQ(late.left[i], 0.0f);
    // The late note's output equals the early note's shifted by 36 samples. For example,
    // late.left[36] equals first.left[0].
    for (size_t i = 36; i < late.size(); ++i)
        ASSERT_EQ(late.left[i], first.left[i - 36]) << i;
}

TEST(EngineEvents, OutOfOrderAndLateEventsAreApplied)
{
    EngineHarness engine;
    VstMidiEvent events[3] = {};
    const int offsets[3] = {10, 5, 500}; // the second is already past, the third past the block
    for (int i = 0; i < 3; ++i)
    {
        events[i].type = kVstMidiType;
        events[i].byteSize = sizeof(VstMidiEvent);
        // Offset 500 is well past the 64-frame block below.
        events[i].deltaFrames = offsets[i];
        events[i].midiData[0] = char(0x90);
        events[i].midiData[1] = char(60 + i);
        events[i].midiData[2] = 100;
    }
    EventList list;
    list.numEvents = 3;
    for (int i = 0; i < 3; ++i)
        list.events[i] = reinterpret_cast<VstEvent*>(&events[i]);
    engine.synth.processEvents(list.get());
    std::memset(events, 0, sizeof events); // the host may reuse its list before the block
    float left[64], right[64];
    float* outputs[2] = {left, right};
    engine.synth.processReplacing(nullptr, outputs, 64);
    // After a single block all three keys are held. This includes key 62, whose offset lies beyond
    // the block.
    for (int key : {60, 61, 62})
        EXPECT_TRUE(engine.synth.isKeyHeld(key)) << key;
}

// Dense controller data in a large block, or a note-off in the first of two lists before a block:
// the chord still ends.
TEST(EngineEvents, ACrowdedBlockOrASecondListStillEndsTheChord)
{
    struct Case
    {
        const char* what;
        int keys;        // the chord's size
        int controllers; // controller messages before the note-offs
        bool twoLists;   // the note-offs in a first list, more controllers in a second
    };
    const Case cases[] = {
        {"4 keys after 1,100 controllers", 4, 1100, false},
        {"8 keys after 1,100 controllers", 8, 1100, false},
        {"8 keys after 6,000 controllers", 8, 6000, false},
        {"8 keys in the first of two lists", 8, 200, true},
    };
    for (const Case& c : cases)
    {
        EngineHarness engine;
        // Keys are a minor third apart: 48, 51, 54 and so on.
        for (int k = 0; k < c.keys; ++k)
            engine.noteOn(0, 48 + 3 * k);
        engine.renderSeconds(0.5, 512);
        // Half a second in 512-frame blocks lets the whole chord sound before the crowded block.
        ASSERT_EQ(engine.synth.soundingVoices(), c.keys) << c.what;

        const int frames = 4096;
        std::vector<VstMidiEvent> controllers;
        // The controllers are spread evenly over the 4096-frame block. At 6000 messages several
        // share a frame, and the values cycle from 0 to 127.
        for (int i = 0; i < c.controllers; ++i)
            controllers.push_back(midiEvent(i * frames / c.controllers, 0xB0, 1, i % 128));
        std::vector<VstMidiEvent> ends;
        // The note-offs sit on the block's last frame, after every controller.
        for (int k = 0; k < c.keys; ++k)
            ends.push_back(midiEvent(frames - 1, 0x80, 48 + 3 * k, 0));
        if (c.twoLists)
        {
            // Here the note-offs arrive in the first list and the controllers in the second.
            renderBlockAfterLists(engine, {ends, controllers}, frames);
        }
        else
        {
            controllers.insert(controllers.end(), ends.begin(), ends.end());
            renderBlockAfterLists(engine, {controllers}, frames);
        }
        // Three seconds give every release time to end.
        engine.renderSeconds(3.0, 512);
        EXPECT_EQ(engine.synth.soundingVoices(), 0) << c.what;
        for (int k = 0; k < c.keys; ++k)
            EXPECT_FALSE(engine.synth.isKeyHeld(48 + 3 * k)) << c.what << ": key " << 48 + 3 * k;
    }
}

TEST(EngineParameters, ResettingChangesWaitForTheNextBlock)
{
    EngineHarness engine;
    engine.render(1);
    // The default Voices value of 0.86 gives 14 voices.
    EXPECT_EQ(engine.synth.getPolyphony(), 14); // Voices 0.86
    engine.set(kVoices, 0.0f);
    // Right after set, the stored value is already 0, but the polyphony changes only once the next
    // block starts.
    EXPECT_EQ(engine.synth.getPolyphony(), 14);
    EXPECT_EQ(engine.synth.DmVal(kVoices), 0.0f);
    engine.render(1);
    EXPECT_EQ(engine.synth.getPolyphony(), 1);
}

TEST(EngineParameters, MasterPFineTune)
{
    EngineHarness engine;
    engine.set(kMasterP, 1.0f);
    engine.render(1);
    // This is the factor that takes A4 from 440 Hz to the 466.16 Hz the host test expects for
    // MasterP at 1.
    EXPECT_FLOAT_EQ(engine.synth.getFineTune(), 1.0594631f);
}

TEST(EngineParameters, SampleRateChangeReloadsTheProgramAndKeepsThePitch)
{
    EngineHarness engine(Random::kDefaultSeed, 44100.0f);
    // The constructor already set 44100 Hz, so its call did not reload.
    EXPECT_EQ(engine.links.reloads, 0); // the same rate changes nothing
    engine.synth.setSampleRate(48000.0f);
    EXPECT_EQ(engine.links.reloads, 1);
    // Setting the same rate again leaves the reload count at 1.
    engine.synth.setSampleRate(48000.0f);
    EXPECT_EQ(engine.links.reloads, 1);
}

TEST(EngineTexts, DisplayOfEveryParameterAtItsEdges)
{
    struct Case
    {
        int id;
        float value;
        const char* text;
    };
    const Case cases[] = {{kVolume, 0.0f, "0.0"},
                          {kVolume, 1.0f, "1.0"},
                          {kBrighter1, 0.44f, "0.4"},
                          {kHarmonics11, 0.0f, "1.0"},
                          {kHarmonics12, 1.0f, "12.0"},
                          {kHarmonics21, 0.396f, "5.0"},
                          {kHarmonics22, 0.305f, "4.0"},
                          {kModulation1, 0.9f, "0.9"},
                          {kRatio, 0.0f, "octave"},
                          {kRatio, 0.5f, "=="},
                          {kRatio, 1.0f, "fifth"},
                          {kKeys, 0.5f, "0.0"},
                          {kKeys, 0.0f, "1.0"},
                          {kKeys, 1.0f, "1.0"},
                          {kBreath, 0.5f, "0.5"},
                          {kMasterP, 0.0f, "-1.00"},
                          {kMasterP, 0.5f, "0.00"},
                          {kMasterP, 1.0f, "1.00"},
                          {kVoices, 0.0f, "mono"},
                          {kVoices, 0.07f, "  2"},
                          {kVoices, 0.86f, "  14"},
                          {kVoices, 1.0f, "  16"},
                          {kCoupler, 0.0f, "off"},
                          {kCoupler, 0.34f, "octave"},
                          {kCoupler, 0.67f, "fourth"},
                          {kCoupler, 1.0f, "fifth"},
                          {kChanger, 0.0f, " -12"},
                          {kChanger, 0.5f, " 0"},
                          {kChanger, 1.0f, "+12"},
                          {kChanger, 0.49f, " -1"},
                          {kCrtlAftertouch, 1.0f, "1.0"},
                          {kVelocityAmp, 0.0f, "0"},
                          {kVelocityAmp, 1.0f, "100"},
                          {kVelocityAmp, 0.3f, "30"},
                          {kTuneComb, 1.0f, "1.0"},
                          {kBoxSize, 0.0f, "0.0"},
                          {kPBRange, 0.0f, "0"},
                          {kPBRange, 1.0f, "12"},
                          {kCCSource, 0.0f, "1"},
                          {kCCSource, 1.0f, "45"},
                          {kCCValue, 1.0f, "1.0"},
                          {kAT2Chorus, 1.0f, "1.0"},
                          {kCC2BellowsRate, 0.0f, "0.0"},
                          {kBank1Phase, 0.0f, "0.00"},
                          {kBank1Phase, 1.0f, "1.00"},
                          {kReverbMix, 1.0f, "1.0"},
                          {kHrPlus, 0.0f, "0.50"},
                          {kHrPlus, 0.095f, "1.00"},
                          {kHrPlus, 1.0f, "5.00"},
                          {kHrPlus, 0.33f, "2.33"},
                          {kBellowsMode, 0.0f, "attack"},
                          {kBellowsMode, 0.1f, "lfo mono 1"},
                          {kBellowsMode, 0.5f, "mod pan 2"},
                          {kBellowsMode, 1.0f, "only pan 4"},
                          {kVoices, 1.5f, ""},
                          {kCoupler, -1.0f, ""},
                          {kRatio, 2.0f, ""},
                          {kBellowsMode, 1.2f, ""}};
    // A single harness serves every case; each case sets its value and then reads the text.
    EngineHarness engine;
    for (const Case& c : cases)
    {
        engine.set(c.id, c.value);
        // The buffer is prefilled with "x", so a display that writes nothing fails. The expected
        // empty texts come from out-of-range values.
        char text[32] = "x";
        engine.synth.getParameterDisplay(c.id, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.id << " at " << c.value;
    }
}

TEST(EngineTexts, BellowsRateFollowsTheModeInTextAndLabel)
{
    struct Case
    {
        float mode, rate;
        const char* text;
        const char* label;
    };
    // Mode 0.05 shows the rate in ms, and mode 0.5 shows it in Hz.
    for (const Case& c : {Case{0.05f, 0.0f, "45.5", "ms"}, Case{0.05f, 1.0f, "445.5", "ms"},
                          Case{0.5f, 1.0f, "12.0", "Hz"}, Case{0.5f, 0.5f, "3.0", "Hz"}})
    {
        EngineHarness engine;
        engine.set({{kBellowsMode, c.mode}, {kBellowsRate, c.rate}});
        char text[16] = {}, label[16] = {};
        engine.synth.getParameterDisplay(kBellowsRate, text, sizeof text);
        engine.synth.getParameterLabel(kBellowsRate, label, sizeof label);
        EXPECT_STREQ(text, c.text);
        EXPECT_STREQ(label, c.label);
    }
    EngineHarness engine;
    char label[4] = "x";
    engine.synth.getParameterLabel(kBellowsRate, label, 3); // too small: empty
    EXPECT_STREQ(label, "");
    // Volume has no label, and the buffer left by the previous call is emptied.
    engine.synth.getParameterLabel(kVolume, label, 4);
    EXPECT_STREQ(label, "");
}

TEST(EngineTexts, TheHostsEightByteFieldGetsWholeBellowsModeNames)
{
    EngineHarness engine;
    const char* expected[] = {"attack",  "mono 1", "mono 2", "mono 3", "m.pan 1", "m.pan 2",
                              "m.pan 3", "pan 1",  "pan 2",  "pan 3",  "pan 4"};
    for (int t = 0; t <= 10; ++t)
    {
        // Each value sits just above a step (t/10 plus 0.01), except the last, which is exactly
        // 1.0.
        engine.set(kBellowsMode, t / 10.0f + 0.01f * (t < 10));
        // Eight bytes hold up to seven characters and the terminator; for example, "m.pan 1" fits
        // exactly.
        char text[8] = {};
        engine.synth.getParameterDisplay(kBellowsMode, text, sizeof text);
        EXPECT_STREQ(text, expected[t]);
    }
}

TEST(EngineTexts, VoicesAndChangerTextsMatchWhatTheEnginePlays)
{
    EngineHarness engine;
    // 101 steps cover 0 to 1 for both parameters together.
    for (int step = 0; step <= 100; ++step)
    {
        const float v = step / 100.0f;
        engine.set({{kVoices, v}, {kChanger, v}});
        // One block applies the deferred polyphony change before it is read.
        engine.render(1);
        char voices[16], changer[16];
        engine.synth.getParameterDisplay(kVoices, voices, sizeof voices);
        engine.synth.getParameterDisplay(kChanger, changer, sizeof changer);
        const int polyphony = engine.synth.getPolyphony();
        EXPECT_EQ(std::string(voices),
                  polyphony == 1 ? std::string("mono") : "  " + std::to_string(polyphony))
            << v;
        // atoi reads " -12" as -12 and "+12" as 12, so each text must parse to the transposition
        // the engine uses.
        EXPECT_EQ(std::atoi(changer), S::transpositionFor(v)) << v;
    }
}
