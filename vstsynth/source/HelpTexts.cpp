/*
 * Supplies the help box's fixed texts: four standalone hints for the general hint, the toolbar
 * menu, the advanced-view switch and the zoom control, plus a table that gives every parameter's
 * control five lines. The table is kept so that an entry's position equals its parameter id, and
 * two compile-time checks enforce this. A parameter added to the id list must get its entry at the
 * matching place, or the build stops.
 */
#include "HelpTexts.h"

namespace HelpTexts
{
// Lines that are not shown hold one blank; "" marks an empty line.
const Text sToolTipx = {"Use Shift + Click", "to fine tune.", "Use Ctrl + Click ",
                        "to set the default value. ", ""};
// Each line fills a char[128], so a string literal longer than 127 bytes fails to compile rather
// than being cut.
const Text sToolTipST = {"Find here various options:", "-web site www.ombrelune.com", "-About box, HTML help",
                         "-open the preset folder", "-update the GUI files..."};
// Only three lines are used; the two empty strings leave their rows zero-filled.
const Text sToolTipAV = {"Show or hide the MIDI", "and the more advanced", "controls.", "", ""};
const Text sToolTipKZ = {"Changes the size of GUI.", "Some DAWs may ", "need you to close",
                         "and reopen the GUI", "after that. "};

// The header declared this table extern first, so this constexpr definition keeps external linkage
// and other files can reach it. Parameters without help still need an entry, filled with
// single-blank lines, to keep the positions in step with the ids.
constexpr ParameterText sToolTip[] = {
    {kVolume, {" Main Volume.", " ", " ", " ", " "}},
    {kBrighter1, {"Bank1 Brightness.", " ", " ", " ", " "}},
    {kBrighter2, {"Bank2 Brightness.", " ", " ", " ", " "}},
    {kHarmonics11, {"Bank1 Ratio1.", " ", " ", " ", " "}},
    {kHarmonics12, {"Bank1 Ratio2.", " ", " ", " ", " "}},
    {kModulation1, {"Bank1 emphasis", "of the selected", "harmonics.", " ", " "}},
    {kHarmonics21, {"Bank2 Ratio1.", " ", " ", " ", " "}},
    {kHarmonics22, {"Bank2 Ratio2", " ", " ", " ", " "}},
    {kModulation2, {"Bank2 emphasis", "of the selected", "harmonics.", " ", " "}},
    {kResonance, {"SoundBox Resonance.", " ", " ", " ", " "}},
    {kChorus,
     {"Bank1 vs Bank2 detune.", "Expecially for accordion", "sounds. Musette, tremolo",
      "are common terms for this.", " \t"}},
    {kRatio, {"Bank1 vs Bank2 ", "interval offset.", " ", " ", " "}},
    {kKeys,
     {"Keys click noise,", "zero volume is in the middle.", "Turn left for", "clicks on release. ", " "}},
    {kBellowsRate, {"Speed of bellows", "or attack time. ", " ", " ", " "}},
    {kBellowsMode, {"Various autopan and ", "modulation settings.", "See HTML manual.", " ", " "}},
    {kBreath, {"Overall noise.", " ", " ", " ", " "}},
    {kMasterP, {"Fine tune.", " ", " ", " ", " "}},
    {kVoices, {" ", " ", " ", " ", " "}},
    {kCoupler, {"Double the voices at", "the selected interval.", " ", " ", " "}},
    {kChanger, {"Shift the keys in semitones.", " ", " ", " ", " "}},
    {kCrtlAftertouch,
     {"Amount of Aftertouch", "applied to targets.", "From 0.0 to 1.0 full range.", " ", " "}},
    {kVelocityAmp,
     {"Velocity Sensitivity.", "Usually zero in harmoniums.", "Use CC to Volume instead.", " ", " "}},
    {kTuneComb, {"Resonance shift:", "High or Low. ", " ", " ", " "}},
    {kHiBoost, {" ", " ", " ", " ", " "}},
    {kChorusLHMix, {"Balance the Chorus FX", "(detune) from low to high", "octaves.", " ", " "}},
    {kBoxSize,
     {"Emulates the size ", "of the SoundBox,", "small to large,", "carving the low", "frequencies. "}},
    {kGainChange, {"Chooses if the", "sum of voices", "will change volume.", "Set |+| for yes.", " "}},
    {kKTSwitch, {"Harmonics KeyTraking.", "Reduced as notes go higher.", " ", "", " "}},
    {kPBRange, {"Pitchbend range in", "semitones. ", " ", " ", " "}},
    {kCCSource, {"Choose the MIDI CC number", "to be used:", "1 = ModWheel, etc...", " ", " "}},
    {kCCValue, {"Amount of MIDI CC", "applied to targets.", "From 0.0 to 1.0 full range.", " ", " "}},
    {kCC2Volume, {" ", " ", " ", " ", " "}},
    {kAT2Volume, {" ", " ", " ", " ", " "}},
    {kCC2Brighter1, {" ", " ", " ", " ", " "}},
    {kAT2Brighter1, {" ", " ", " ", " ", " "}},
    {kCC2Brighter2, {" ", " ", " ", " ", " "}},
    {kAT2Brighter2, {" ", " ", " ", " ", " "}},
    {kCC2Modulation1, {" ", " ", " ", " ", " "}},
    {kCC2Modulation2, {" ", " ", " ", " ", " "}},
    {kCC2Chorus, {" ", " ", " ", " ", " "}},
    {kAT2Chorus, {" ", " ", " ", " ", " "}},
    {kCC2Ratio, {" ", " ", " ", " ", " "}},
    {kCC2Breath, {" ", " ", " ", " ", " "}},
    {kCC2BellowsRate, {" ", " ", " ", " ", " "}},
    {kBank1Phase, {"Set a phase offset", "for Reed Bank 1.", "Usually set at zero.", " ", " "}},
    {kReverbMix, {"Reverb presets.", "space off = No Reverb.", " ", " ", ""}},
    {kHrPlus, {"Non integer harmonics", "for Reed Bank 1.", "", " ", " "}},
};

namespace
{
// Runs at compile time inside the static_assert below. Reading past the end of a short table in a
// constant expression is itself a compile error, so a missing entry fails here as well as in the
// size check.
constexpr bool inIdOrder()
{
    // Example: if the kBrighter1 and kBrighter2 entries were swapped, position 1 would hold id 2
    // and the check would return false.
    for (int id = 0; id < kNumParameters; ++id)
        if (sToolTip[id].id != id)
            return false;
    return true;
}
} // namespace
// The array's length comes from its initializer, so this counts the entries actually written.
static_assert(sizeof sToolTip / sizeof sToolTip[0] == kNumParameters, "one help text per parameter");
static_assert(inIdOrder(), "the help texts stand at their parameter's id");
} // namespace HelpTexts
