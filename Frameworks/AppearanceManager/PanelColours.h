// Colours the editor paints that no theme item gives directly: the fixed colours of the toolbar
// strip, the band under the keyboard (the panel colour darkened), and the text colour of the
// value labels on that band. The painting code and the factory themes' contrast test share them,
// so the test measures what is really drawn.
#pragma once

#include "AppearanceColourItem.h"

class Appearance;

namespace PanelColours
{

/** The toolbar strip behind the zoom control and its label. */
constexpr AppearanceColourItem kToolbarStrip{45, 45, 45};
/** The toolbar's "zoom" label: the grey of the toolbar's other small labels. */
constexpr AppearanceColourItem kZoomLabel{162, 162, 162};

/** The band under the keyboard is the panel colour times this. */
constexpr float kBottomBandShade = 0.53f;

/** Red, green and blue times factor (single precision), truncated and held at 255. */
AppearanceColourItem shaded(const AppearanceColourItem& colour, float factor);

/** The band under the keyboard, where the bottom row of sliders, captions and value labels sits. */
AppearanceColourItem bottomBand(const Appearance& theme);

/** WCAG 2 contrast ratio of two sRGB colours, 1 to 21. */
double contrastRatio(const AppearanceColourItem& a, const AppearanceColourItem& b);

/** Contrast that text needs (WCAG AA for normal text). */
constexpr double kTextContrast = 4.5;

/** The value labels' text colour on the band under the keyboard: the theme's accent (the value
    labels' colour everywhere else) when it reads on the band, else the caption colour, which the
    captions beside them on the band use. The band is the panel darkened, so on a light panel it
    is a middle grey on which an accent that reads on the panel does not. */
AppearanceColourItem bottomRowValueText(const Appearance& theme);

} // namespace PanelColours
