#include "HelpTexts.h"

namespace HelpTexts
{
// Lines that are not shown hold one blank; "" marks an empty line.
const Text sToolTipx = {"Use Shift + Click", "to fine tune.", "Use Ctrl + Click ",
                        "to set the default value. ", ""};
const Text sToolTipST = {"Find here various options:", "-web site www.ombrelune.com", "-About box, HTML help",
                         "-open the preset folder", "-update the GUI files..."};
const Text sToolTipAV = {"Show or hide the MIDI", "and the more advanced", "controls.", "", ""};
const Text sToolTipKZ = {"Changes the size of GUI.", "Some DAWs may ", "need you to close",
                         "and reopen the GUI", "after that. "};

#define BLANK5                                                                                               \
    {                                                                                                        \
        " ", " ", " ", " ", " "                                                                              \
    }
const Text sToolTip[kNumParameters] = {
    /* 0 Volume */ {" Main Volume.", " ", " ", " ", " "},
    /* 1 Brighter1 */ {"Bank1 Brightness.", " ", " ", " ", " "},
    /* 2 Brighter2 */ {"Bank2 Brightness.", " ", " ", " ", " "},
    /* 3 Harmonics11 */ {"Bank1 Ratio1.", " ", " ", " ", " "},
    /* 4 Harmonics12 */ {"Bank1 Ratio2.", " ", " ", " ", " "},
    /* 5 Modulation1 */ {"Bank1 emphasis", "of the selected", "harmonics.", " ", " "},
    /* 6 Harmonics21 */ {"Bank2 Ratio1.", " ", " ", " ", " "},
    /* 7 Harmonics22 */ {"Bank2 Ratio2", " ", " ", " ", " "},
    /* 8 Modulation2 */ {"Bank2 emphasis", "of the selected", "harmonics.", " ", " "},
    /* 9 Resonance */ {"SoundBox Resonance.", " ", " ", " ", " "},
    /* 10 Chorus */
    {"Bank1 vs Bank2 detune.", "Expecially for accordion", "sounds. Musette, tremolo",
     "are common terms for this.", " \t"},
    /* 11 Ratio */ {"Bank1 vs Bank2 ", "interval offset.", " ", " ", " "},
    /* 12 Keys */
    {"Keys click noise,", "zero volume is in the middle.", "Turn left for", "clicks on release. ", " "},
    /* 13 BellowsRate */ {"Speed of bellows", "or attack time. ", " ", " ", " "},
    /* 14 BellowsMode */ {"Various autopan and ", "modulation settings.", "See HTML manual.", " ", " "},
    /* 15 Breath */ {"Overall noise.", " ", " ", " ", " "},
    /* 16 MasterP */ {"Fine tune.", " ", " ", " ", " "},
    /* 17 Voices */ BLANK5,
    /* 18 Coupler */ {"Double the voices at", "the selected interval.", " ", " ", " "},
    /* 19 Changer */ {"Shift the keys in semitones.", " ", " ", " ", " "},
    /* 20 CrtlAftertouch */
    {"Amount of Aftertouch", "applied to targets.", "From 0.0 to 1.0 full range.", " ", " "},
    /* 21 VelocityAmp */
    {"Velocity Sensitivity.", "Usually zero in harmoniums.", "Use CC to Volume instead.", " ", " "},
    /* 22 TuneComb */ {"Resonance shift:", "High or Low. ", " ", " ", " "},
    /* 23 HiBoost */ BLANK5,
    /* 24 ChorusLHMix */ {"Balance the Chorus FX", "(detune) from low to high", "octaves.", " ", " "},
    /* 25 BoxSize */
    {"Emulates the size ", "of the SoundBox,", "small to large,", "carving the low", "frequencies. "},
    /* 26 GainChange */ {"Chooses if the", "sum of voices", "will change volume.", "Set |+| for yes.", " "},
    /* 27 KTSwitch */ {"Harmonics KeyTraking.", "Reduced as notes go higher.", " ", "", " "},
    /* 28 PBRange */ {"Pitchbend range in", "semitones. ", " ", " ", " "},
    /* 29 CCSource */ {"Choose the MIDI CC number", "to be used:", "1 = ModWheel, etc...", " ", " "},
    /* 30 CCValue */ {"Amount of MIDI CC", "applied to targets.", "From 0.0 to 1.0 full range.", " ", " "},
    /* 31 CC2Volume */ BLANK5,
    /* 32 AT2Volume */ BLANK5,
    /* 33 CC2Brighter1 */ BLANK5,
    /* 34 AT2Brighter1 */ BLANK5,
    /* 35 CC2Brighter2 */ BLANK5,
    /* 36 AT2Brighter2 */ BLANK5,
    /* 37 CC2Modulation1 */ BLANK5,
    /* 38 CC2Modulation2 */ BLANK5,
    /* 39 CC2Chorus */ BLANK5,
    /* 40 AT2Chorus */ BLANK5,
    /* 41 CC2Ratio */ BLANK5,
    /* 42 CC2Breath */ BLANK5,
    /* 43 CC2BellowsRate */ BLANK5,
    /* 44 Bank1Phase */ {"Set a phase offset", "for Reed Bank 1.", "Usually set at zero.", " ", " "},
    /* 45 ReverbMix */ {"Reverb presets.", "space off = No Reverb.", " ", " ", ""},
    /* 46 Hr+ */ {"Non integer harmonics", "for Reed Bank 1.", "", " ", " "},
};
#undef BLANK5
} // namespace HelpTexts
