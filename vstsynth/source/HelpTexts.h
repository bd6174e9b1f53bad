// The help box's texts: five lines of at most 127 bytes each, fixed English text.
#pragma once

#include "ParameterIds.h"

namespace HelpTexts
{
constexpr int kNumLines = 5;
constexpr int kLineSize = 128;

using Text = char[kNumLines][kLineSize];

extern const Text sToolTipx;  // the general hint
extern const Text sToolTipST; // the toolbar's main menu
extern const Text sToolTipAV; // the advanced-view switch
extern const Text sToolTipKZ; // the zoom control

/** The help text of one parameter's control. */
struct ParameterText
{
    ParameterId id;
    Text lines;
};
extern const ParameterText sToolTip[]; // kNumParameters entries, each at its id
} // namespace HelpTexts
