/*
 * Shows a control's value as text in a box. getDisplayText formats the value, preferring a
 * valueToString callback and falling back to printf with `precision` decimals. drawBox paints a
 * background bitmap or fill, the text and a frame, each governed by style bits. drawText is also
 * called directly by subclasses such as COptionMenu, and it clips text to the given rect. Each
 * setter marks the view dirty so the next draw shows the change.
 */
#include "vstgui/cparamdisplay.h"

#include "vstgui/cdrawcontext.h"

#include <cstdio>
#include <cstring>

namespace VSTGUI
{

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32_t style)
    : CControl(size, nullptr, -1, background), font(kNormalFont), style(style)
{
    // Displays take no focus unless a subclass asks for it.
    setWantsFocus(false);
}

CParamDisplay::CParamDisplay(const CParamDisplay& d)
    : CControl(d), font(d.font), fontColor(d.fontColor), backColor(d.backColor), frameColor(d.frameColor),
      shadowColor(d.shadowColor), horiAlign(d.horiAlign), style(d.style), precision(d.precision),
      textTransparent(d.textTransparent), antialias(d.antialias), valueToString(d.valueToString)
{
}

CParamDisplay::~CParamDisplay() = default;

void CParamDisplay::setFont(CFontDesc* newFont)
{
    // A null font is ignored, and setting the same font causes no redraw.
    if (!newFont || newFont == font.get())
        return;
    font = newFont;
    setDirty();
}

void CParamDisplay::setFontColor(const CColor& colour)
{
    fontColor = colour;
    setDirty();
}

void CParamDisplay::setBackColor(const CColor& colour)
{
    backColor = colour;
    setDirty();
}

void CParamDisplay::setFrameColor(const CColor& colour)
{
    frameColor = colour;
    setDirty();
}

void CParamDisplay::setShadowColor(const CColor& colour)
{
    shadowColor = colour;
    setDirty();
}

void CParamDisplay::setHoriAlign(CHoriTxtAlign align)
{
    horiAlign = align;
    setDirty();
}

void CParamDisplay::setTextTransparency(bool state)
{
    textTransparent = state;
    setDirty();
}

void CParamDisplay::setStyle(int32_t newStyle)
{
    style = newStyle;
    setDirty();
}

void CParamDisplay::setPrecision(uint8_t digits)
{
    // Caps at 16 digits, so 20 becomes 16.
    precision = digits > 16 ? 16 : digits;
    setDirty();
}

std::string CParamDisplay::getDisplayText() const
{
    std::string text;
    // The callback decides first; if it returns false, the numeric fallback is used. The
    // const_cast is needed because the callback takes a non-const pointer.
    if (valueToString && valueToString(value, text, const_cast<CParamDisplay*>(this)))
        return text;
    char buffer[64];
    // For example, precision 2 and value 0.5 give "0.50".
    std::snprintf(buffer, sizeof(buffer), "%.*f", static_cast<int>(precision), static_cast<double>(value));
    return buffer;
}

void CParamDisplay::draw(CDrawContext* context)
{
    drawBox(context, getDisplayText());
    setDirty(false);
}

void CParamDisplay::drawBox(CDrawContext* context, const std::string& text)
{
    if (style & kNoDrawStyle)
        return;
    const CRect r(getViewSize());
    context->setDrawMode(kAliasing);
    context->setLineWidth(1);
    // A background bitmap takes precedence over backColor; textTransparent matters only without a
    // bitmap.
    if (background)
        background->draw(context, r);
    else if (!textTransparent)
    {
        context->setFillColor(backColor);
        context->drawRect(r, kDrawFilled);
    }
    if (!(style & kNoTextStyle))
        drawText(context, text, r);
    if (!(style & kNoFrame))
    {
        context->setFrameColor(frameColor);
        context->drawRect(r, kDrawStroked);
    }
}

void CParamDisplay::drawText(CDrawContext* context, const std::string& text, const CRect& rect)
{
    // With empty text or no font, nothing is drawn and the context state is untouched.
    if (text.empty() || !font)
        return;
    // The display cuts its text at its text rectangle.
    context->saveGlobalState();
    CRect clip;
    context->getClipRect(clip);
    clip.bound(rect);
    context->setClipRect(clip);
    context->setFont(font.get());
    if (style & kShadowText)
    {
        // The shadow is drawn 1,1 lower-right first, so the main text lies over it.
        CRect shadow(rect);
        shadow.offset(1, 1);
        context->setFontColor(shadowColor);
        context->drawString(text.c_str(), shadow, horiAlign, antialias);
    }
    context->setFontColor(fontColor);
    context->drawString(text.c_str(), rect, horiAlign, antialias);
    context->restoreGlobalState();
}

bool CParamDisplay::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "CParamDisplay") == 0) || CControl::isTypeOf(name);
}

} // namespace VSTGUI
