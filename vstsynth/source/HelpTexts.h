// The help box's texts: five lines of at most 127 bytes each, fixed English text.
#pragma once

#include "ParameterIds.h"

namespace HelpTexts
{
constexpr int kNumLines = 5;
constexpr int kLineSize = 128;

using Text = char[kNumLines][kLineSize];

extern const Text sToolTipx;                // the general hint
extern const Text sToolTipST;               // the toolbar's main menu
extern const Text sToolTipAV;               // the advanced-view switch
extern const Text sToolTipKZ;               // the zoom control
extern const Text sToolTip[kNumParameters]; // by parameter id
} // namespace HelpTexts
