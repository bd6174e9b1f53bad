/*
 * Derives colours from a theme's items: the darkened bottom band, the value-label colour chosen by
 * WCAG contrast against it, and the contrast itself from sRGB linearisation and relative
 * luminance.
 */
#include "PanelColours.h"

#include "Appearance.h"
#include "ColourItemId.h"

#include <algorithm>
#include <cmath>

namespace PanelColours
{
namespace
{

double linear(unsigned char channel)
{
    const double c = channel / 255.0;
    // sRGB decoding: a linear segment up to 0.04045, a 2.4 power curve above it.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const AppearanceColourItem& c)
{
    // Relative luminance with the Rec. 709 weights: 0 for black, 1 for white.
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

} // namespace

AppearanceColourItem shaded(const AppearanceColourItem& colour, float factor)
{
    const auto channel = [factor](unsigned char value)
    { return static_cast<unsigned char>(std::min(255.f, static_cast<float>(value) * factor)); };
    return {channel(colour.red), channel(colour.green), channel(colour.blue)};
}

AppearanceColourItem bottomBand(const Appearance& theme)
{
    return shaded(theme.getColourItemValue(kMainBackground), kBottomBandShade);
}

double contrastRatio(const AppearanceColourItem& a, const AppearanceColourItem& b)
{
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 added to both keeps the ratio finite; white against black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

AppearanceColourItem bottomRowValueText(const Appearance& theme)
{
    const AppearanceColourItem& accent = theme.getColourItemValue(kControlActive);
    return contrastRatio(accent, bottomBand(theme)) >= kTextContrast ? accent
                                                                     : theme.getColourItemValue(kLabelFont);
}

} // namespace PanelColours
