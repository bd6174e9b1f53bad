// The 21 colour items of the editor's themes, with their keys in theme files and their colours
// when no theme sets them.
#pragma once

#include "AppearanceColourItem.h"

/** Item ids, in the order they are defined on the theme factory (the id is the position). */
enum ColourItemId : unsigned long
{
    kMainBackground = 0,
    kControlBackground,
    kControlActive,
    kControlInactive,
    kHighlightLine,
    kPlainLine,
    kHighlightFrame,
    kPlainFrame,
    kDisplayValueFont,
    kActiveValueFont,
    kInactiveValueFont,
    kLabelFont,
    kTooltipFont,
    kSliderTrackBack,
    kSliderTrackFront,
    kKnobRim,
    kKnobIndicator,
    kGraphBackground,
    kGraphSignal,
    kGraphPeak,
    kGraphClip,
    kNumColourItems
};

struct ColourItemInfo
{
    ColourItemId id;
    const char* key;                    // the key in theme files, e.g. "mainBackgroundRGB"
    AppearanceColourItem defaultColour; // used when a theme leaves the item out
};

/** The kNumColourItems items in id order. */
extern const ColourItemInfo kColourItems[kNumColourItems];
