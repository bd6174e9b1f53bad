/*
 * Creates one font per size in the constructor. Each getter rewrites that same font's size to the
 * stored factor times its base size and returns it.
 */
#include "ScaledFontFactory.h"

using namespace VSTGUI;

ScaledFontFactory::ScaledFontFactory(const char* fontName, int style)
    : m_smallFont(makeOwned<CFontDesc>(fontName, kFontSizeSmall, style)),
      m_mediumFont(makeOwned<CFontDesc>(fontName, kFontSizeMedium, style)),
      m_bigFont(makeOwned<CFontDesc>(fontName, kFontSizeBig, style))
{
}

CFontDesc* ScaledFontFactory::scaled(CFontDesc* font, int baseSize)
{
    // For example, factor 1.5 makes the medium font 1.5 × 14 = 21 points; the size is taken from
    // the base each time, so repeated calls do not compound.
    font->setSize(static_cast<double>(m_verticalScaleFactor) * baseSize);
    return font;
}

CFontDesc* ScaledFontFactory::getScaledSmallFont()
{
    return scaled(m_smallFont.get(), kFontSizeSmall);
}

CFontDesc* ScaledFontFactory::getScaledMediumFont()
{
    return scaled(m_mediumFont.get(), kFontSizeMedium);
}

CFontDesc* ScaledFontFactory::getScaledBigFont()
{
    return scaled(m_bigFont.get(), kFontSizeBig);
}
