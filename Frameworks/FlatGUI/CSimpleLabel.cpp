/*
 * Draws one bold line of text inside the view rectangle and, on a left or right click inside it,
 * calls the listener's valueChanged. The setters store the text, colours and font and mark the
 * view dirty. draw fits the font to the width and caches the shrink step and the text length it
 * fitted, so the measuring loop runs again only when the length changes by two or more characters
 * or setFontSize clears the cache. Mouse enter and exit set the hover flag, which picks the frame
 * colour.
 */
#include "CSimpleLabel.h"

#include <cstring>

using namespace VSTGUI;

CSimpleLabel::CSimpleLabel(const CRect& size, bool frame, CHoriTxtAlign align)
    : CParamDisplay(size, nullptr, 0), m_drawFrame(frame), m_align(align),
      m_font(makeOwned<CFontDesc>("Arial"))
{
    // Replaces the tag 0 passed to CParamDisplay above.
    setTag(-1);
}

CSimpleLabel::~CSimpleLabel() = default;

void CSimpleLabel::setString128(const char* text)
{
    // strncpy copies at most 127 bytes and leaves a longer text unterminated, so the last byte is
    // zeroed explicitly.
    std::strncpy(m_text, text ? text : "", kTextSize - 1);
    m_text[kTextSize - 1] = 0;
    setDirty(true);
}

void CSimpleLabel::setFontColourOnly(const CColor& colour)
{
    m_textColour = colour;
    setDirty(true);
}

void CSimpleLabel::setDisplayFont(CFontDesc* font, const char* name)
{
    setDirty(true);
    // A given font is shared through the SharedPointer. Otherwise a new font of size 0 is made,
    // and draw sets its size each time anyway.
    if (font)
        m_font = font;
    else
        m_font = makeOwned<CFontDesc>(name ? name : "Arial", 0, kNormalFace);
}

void CSimpleLabel::setFontSize()
{
    // Returns to the state at construction, so the length check in draw refits the next text of
    // one or more characters.
    m_shrinkStep = 2;
    m_fittedLength = -1;
    setDirty(true);
}

void CSimpleLabel::ColoursAndConfig(const ConfigLabel& colours)
{
    m_spareColour = colours.m_spareColour;
    m_frameColour = colours.m_frameColour;
    m_textColour = colours.m_textColour;
    setDirty(true);
}

void CSimpleLabel::draw(CDrawContext* context)
{
    const CRect& r = getViewSize();
    const double w = r.getWidth();
    const double h = r.getHeight();
    const int length = static_cast<int>(std::strlen(m_text));

    // Measures at the full height first, scaled by the platform factor. The fit below shrinks the
    // font only while this width is over w - 2.
    context->setFont(m_font.get(), kFontHeightFactor * h, kBoldFace);
    double textWidth = length > 0 ? context->getStringWidth(m_text) : 0.;

    // Fit again only when the length moved by more than one character, so a read-out that
    // gains or loses a digit keeps its size.
    if (m_fittedLength < length - 1 || m_fittedLength > length + 1)
    {
        m_shrinkStep = 2;
        m_fittedLength = length;
        // Tries sizes h - 2, h - 3, ... in turn, measuring each with the font's painter, until the
        // text fits w - 2 or the next size would drop below kSmallestFitSize. With h = 20 the last
        // size tried is 4, and a text still too wide is clipped when drawn.
        while (textWidth > w - 2 && h - m_shrinkStep >= kSmallestFitSize)
        {
            m_font->setSize(h - m_shrinkStep);
            ++m_shrinkStep;
            IPlatformFont* platformFont = m_font->getPlatformFont();
            IFontPainter* painter = platformFont ? platformFont->getPainter() : nullptr;
            // Without a platform painter no width can be measured, so the fit stops at the step
            // reached so far.
            if (!painter)
                break;
            textWidth = painter->getStringWidth(nullptr, m_text, true);
        }
    }

    context->setFontColor(m_textColour);
    // Uses the cached step even when no refit happened, so a text that changed by one character
    // keeps its previous size.
    const double fontSize = kFontHeightFactor * (h - m_shrinkStep);
    context->setFont(m_font.get(), fontSize, kBoldFace);

    if (m_drawFrame)
    {
        // The frame is drawn in the text colour while the mouse is over the label.
        context->setFrameColor(m_hover ? m_textColour : m_frameColour);
        context->setLineWidth(1);
        context->drawRect(r, kDrawStroked);
    }
    // A size of zero or less would mean "the font's own size" to the context.
    if (fontSize > 0 && length > 0)
        context->drawString(m_text, r, m_align, true);
    setDirty(false);
}

CMouseEventResult CSimpleLabel::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // A click outside the view, or with neither the left nor the right button, is left to other
    // handlers.
    if (!getViewSize().pointInside(where) || !(buttons.getButtonState() & (kLButton | kRButton)))
        return kMouseEventNotHandled;
    if (listener)
        listener->valueChanged(this);
    // Only the press matters, so no move or release events are requested.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CSimpleLabel::onMouseEntered(CPoint&, const CButtonState&)
{
    m_hover = true;
    setDirty(true);
    return kMouseEventHandled;
}

CMouseEventResult CSimpleLabel::onMouseExited(CPoint&, const CButtonState&)
{
    m_hover = false;
    setDirty(true);
    return kMouseEventHandled;
}

bool CSimpleLabel::isTypeOf(IdStringPtr name) const
{
    // A null name skips the string compare and falls through to the base class check.
    return (name && std::strcmp(name, "CSimpleLabel") == 0) || CParamDisplay::isTypeOf(name);
}
