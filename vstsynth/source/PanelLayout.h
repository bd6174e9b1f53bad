/*
 * Holds three constexpr tables on the design panel. kLayout gives each control, label and view a
 * rectangle as left, top, width and height. kSideSwitches places each small CC or AT switch
 * relative to the kLayout rectangle of its knob, using the size, gap and rise constants. kCaptions
 * gives caption edges as left, top, right and bottom, with an alignment. The two rectangle styles
 * differ and must not be mixed when entries are edited.
 */
#pragma once
/*
 * Where the panel's controls and captions stand on the design panel of 840 x 568. The painted
 * background scales these to the current size; the editor builds its controls in the rectangles.
 */
#include "ParameterIds.h"
#include "vstgui/vstgui.h"

namespace PanelLayout
{
// A rectangle in design-panel pixels; fractional values are allowed (kBank1Phase's top is 118.5).
struct DesignRect
{
    // An int rather than a ParameterId, so one table can mix parameter ids with label tags,
    // kAdvancedViewTag and kKeyboardRectTag.
    int tag;
    // Width and height, not right and bottom: kVolume spans 737 to 790.
    double left, top, width, height;
};

/** Every control but the CC and AT switches, which hang beside their knobs (kSideSwitches). */
inline constexpr DesignRect kLayout[] = {
    {kVolume, 737, 140, 53, 53},
    {kBrighter1, 208, 121, 53, 53},
    {kBrighter2, 448, 121, 53, 53},
    {kHarmonics11, 255, 183, 53, 53},
    {kHarmonics12, 343, 183, 53, 53},
    {kModulation1, 300, 121, 53, 53},
    {kHarmonics21, 493, 183, 53, 53},
    {kHarmonics22, 582, 183, 53, 53},
    {kModulation2, 537, 121, 53, 53},
    {kResonance, 208, 296, 53, 53},
    {kChorus, 300, 296, 53, 53},
    {kRatio, 396, 296, 53, 53},
    {kKeys, 582, 296, 53, 53},
    {kBellowsRate, 50, 140, 53, 53},
    {kBellowsMode, 50, 230, 53, 53},
    {kBreath, 493, 296, 53, 53},
    {kMasterP, 737, 230, 53, 53},
    {kVoices, 277, 531, 153, 19},
    {kCoupler, 468, 531, 153, 19},
    {kChanger, 659, 531, 153, 19},
    {kCrtlAftertouch, 54, 531, 23, 19},
    {kVelocityAmp, 86, 531, 153, 19},
    {kTuneComb, 180, 296, 27, 14},
    {kHiBoost, 208, 350, 53, 16},
    {kChorusLHMix, 300, 350, 53, 16},
    {kBoxSize, 737, 93, 53, 16},
    {kGainChange, 790, 179, 27, 14},
    {kKTSwitch, 635, 74, 18, 16},
    {kPBRange, 790, 264, 23, 19},
    {kCCSource, 5, 531, 23, 19},
    {kCCValue, 29, 531, 23, 19},
    {kBank1Phase, 374, 118.5, 29, 14},
    {kReverbMix, 482, 350, 75, 16},
    {kHrPlus, 269, 254, 29, 14},
    {kHarmonics11Label, 219, 202, 34, 16},
    {kHarmonics12Label, 308, 202, 34, 16},
    {kHarmonics21Label, 457, 202, 34, 16},
    {kHarmonics22Label, 546, 202, 34, 16},
    {kRatioLabel, 381, 350, 81, 16},
    {kBellowsModeLabel, 38, 286, 81, 16},
    {kVoicesLabel, 269, 551, 53, 16},
    {kCouplerLabel, 459, 551, 53, 16},
    {kChangerLabel, 649, 551, 53, 16},
    {kVelocityAmpLabel, 79, 551, 53, 16},
    {kAdvancedViewTag, 2, 52, 16, 140},
    {kKeyboardRectTag, 52, 408, 738, 119},
};

/** A CC (upper) or AT (lower) switch and the knob it belongs to. */
struct SideSwitch
{
    int tag;
    // Must be a tag listed in kLayout, since the switch is placed from that knob's rectangle.
    int knob;
    bool upper;
};
// Thirteen switches. Only Volume, Brighter1, Brighter2 and Chorus have both an upper and a lower
// switch; the other five knobs have only an upper one.
inline constexpr SideSwitch kSideSwitches[] = {
    {kCC2Volume, kVolume, true},
    {kAT2Volume, kVolume, false},
    {kCC2Brighter1, kBrighter1, true},
    {kAT2Brighter1, kBrighter1, false},
    {kCC2Brighter2, kBrighter2, true},
    {kAT2Brighter2, kBrighter2, false},
    {kCC2Modulation1, kModulation1, true},
    {kCC2Modulation2, kModulation2, true},
    {kCC2Chorus, kChorus, true},
    {kAT2Chorus, kChorus, false},
    {kCC2Ratio, kRatio, true},
    {kCC2Breath, kBreath, true},
    {kCC2BellowsRate, kBellowsRate, true},
};
constexpr double kSideSwitchWidth = 14.;
constexpr double kSideSwitchHeight = 12.;
constexpr double kSideSwitchGap = 2.; // unscaled pixels between switch and knob
// The upper rise exceeds the lower one by 13.2, which is 1.2 more than kSideSwitchHeight.
constexpr double kUpperSwitchRise = 25.2;
constexpr double kLowerSwitchRise = 12.;

/** A caption painted on the panel, and the control it names. */
struct Caption
{
    // The control this caption names, matching a tag in kLayout.
    int tag;
    const char* text;
    // Edges, unlike DesignRect. Example: Volume's caption runs from 737 to 790, exactly the 53
    // width of its knob, and its bottom at 135 lies 5 above the knob's top at 140.
    double left, top, right, bottom;
    // The Harmonics captions are left-aligned and the bottom-row captions right-aligned; all the
    // others are centred.
    VSTGUI::CHoriTxtAlign align;
    // Example: the first Harmonics caption, at 253 to 310, grows to 251 to 312.
    bool widened; // 2 unscaled pixels more on each side
};
// Several entries share a text ("Brighter", "Harmonics", "Modulation"); the tag, not the text,
// ties a caption to its control.
inline constexpr Caption kCaptions[] = {
    {kVolume, "Volume", 737, 121, 790, 135, VSTGUI::kCenterText, false},
    {kBrighter1, "Brighter", 208, 102, 261, 116, VSTGUI::kCenterText, false},
    {kBrighter2, "Brighter", 448, 102, 501, 116, VSTGUI::kCenterText, false},
    {kHarmonics11, "Harmonics", 253, 241, 310, 255, VSTGUI::kLeftText, true},
    {kHarmonics12, "Harmonics", 341, 241, 398, 255, VSTGUI::kLeftText, true},
    {kHarmonics21, "Harmonics", 491, 241, 548, 255, VSTGUI::kLeftText, true},
    {kHarmonics22, "Harmonics", 580, 241, 637, 255, VSTGUI::kLeftText, true},
    {kModulation1, "Modulation", 300, 102, 353, 116, VSTGUI::kCenterText, false},
    {kModulation2, "Modulation", 537, 102, 590, 116, VSTGUI::kCenterText, false},
    {kResonance, "Resonance", 208, 277, 261, 291, VSTGUI::kCenterText, false},
    {kChorus, "Chorus", 300, 277, 353, 291, VSTGUI::kCenterText, false},
    {kRatio, "Ratio", 396, 277, 449, 291, VSTGUI::kCenterText, false},
    {kBreath, "Breath", 493, 277, 546, 291, VSTGUI::kCenterText, false},
    {kKeys, "Keys", 582, 277, 635, 291, VSTGUI::kCenterText, false},
    {kBellowsRate, "Rate", 50, 121, 103, 135, VSTGUI::kCenterText, false},
    {kBellowsMode, "Mode", 50, 211, 103, 225, VSTGUI::kCenterText, false},
    {kMasterP, "Pitch", 737, 211, 790, 225, VSTGUI::kCenterText, false},
    {kBoxSize, "BoxSize", 737, 74, 790, 88, VSTGUI::kCenterText, false},
    {kVelocityAmp, "Velocity Sens", 84, 552, 241, 566, VSTGUI::kRightText, true},
    {kVoices, "Maximum Poly", 275, 552, 432, 566, VSTGUI::kRightText, true},
    {kCoupler, "Keyboard Coupler", 466, 552, 623, 566, VSTGUI::kRightText, true},
    {kChanger, "Scale Changer", 657, 552, 814, 566, VSTGUI::kRightText, true},
};
} // namespace PanelLayout
