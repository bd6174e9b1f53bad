#pragma once
/*
 * The instrument's parameter ids and the other numbers by which the engine, the plug-in core, the
 * editor, the panel layout and the help texts name the same things. A parameter's id is its
 * position in the parameter table and the tag of the panel control that shows it.
 */

/** Parameter ids, in the order of the parameter table. */
enum ParameterId : int
{
    kVolume = 0,
    kBrighter1,
    kBrighter2,
    kHarmonics11,
    kHarmonics12,
    kModulation1,
    kHarmonics21,
    kHarmonics22,
    kModulation2,
    kResonance,
    kChorus,
    kRatio,
    kKeys,
    kBellowsRate,
    kBellowsMode,
    kBreath,
    kMasterP,
    kVoices,
    kCoupler,
    kChanger,
    kCrtlAftertouch,
    kVelocityAmp,
    kTuneComb,
    kHiBoost,
    kChorusLHMix,
    kBoxSize,
    kGainChange,
    kKTSwitch,
    kPBRange,
    kCCSource,
    kCCValue,
    kCC2Volume,
    kAT2Volume,
    kCC2Brighter1,
    kAT2Brighter1,
    kCC2Brighter2,
    kAT2Brighter2,
    kCC2Modulation1,
    kCC2Modulation2,
    kCC2Chorus,
    kAT2Chorus,
    kCC2Ratio,
    kCC2Breath,
    kCC2BellowsRate,
    kBank1Phase,
    kReverbMix,
    kHrPlus
};

/** The number of parameters: ids run from 0 to kNumParameters - 1. */
constexpr int kNumParameters = 47;
static_assert(kHrPlus == kNumParameters - 1, "one id per parameter");

// --- panel tags besides the parameter ids ---

/** Value labels: each shows the display text of one parameter whose control shows none. */
enum ValueLabelTag : int
{
    kHarmonics11Label = 48,
    kHarmonics12Label,
    kHarmonics21Label,
    kHarmonics22Label,
    kRatioLabel,
    kBellowsModeLabel,
    kVoicesLabel,
    kCouplerLabel,
    kChangerLabel,
    kVelocityAmpLabel
};
constexpr int kAdvancedViewTag = 58; // the switch that shows and hides the advanced controls
constexpr int kKeyboardRectTag = 62; // the on-screen keyboard's rectangle in the layout
constexpr int kNumControlTags = 65;  // the layout and the editor's control table: tags 0..64

/** Labels that the advanced-view switch hides with the controls they belong to. */
enum HideableLabelTag : int
{
    kAftertouchLabel = 20000, // "AT" under CrtlAftertouch
    kPitchBendLabel,          // "PB" under PBRange
    kControllerLabel,         // "CC" under CCSource and CCValue
    kPhaseLabel               // "Phi" over Bank1Phase
};
constexpr int kZoomTag = 19001;  // the toolbar's zoom control
constexpr int kKeyboardTag = -1; // the on-screen keyboard (told apart by identity)

// --- display ids from the editor to the core and back ---

/** A key of the on-screen keyboard pressed or released; the value is the MIDI note. */
constexpr int kKeyDownId = 63;
constexpr int kKeyUpId = 64;
