/*
 * The help box keeps five fixed-size lines and a folding state. draw paints either the lines, with
 * a translucent frame and an X mark when collapsible, or only the small folded square. While
 * folded, the mouseable area is the square alone, so only it takes clicks. setViewSize and
 * setMouseableArea keep that square in step with the view's size and state.
 */
#include "CToolTip.h"

#include "FixedText.h"

#include <cstring>

using namespace VSTGUI;

const char* const CToolTip::kStateViewChanged = "kStateViewChanged";

CToolTip::CToolTip(const CRect& size, bool collapsible, CHoriTxtAlign align)
    : CParamDisplay(size, nullptr, 0), m_collapsible(collapsible), m_align(align), m_font(kNormalFont)
{
    setTag(-1);
    updateCollapsedRect();
}

void CToolTip::setString128(const char (*lines)[kLineSize])
{
    // Copying into a zeroed buffer first lets the whole block be compared byte for byte, including
    // the bytes after each terminator. A null lines gives five empty texts.
    char copied[kNumLines][kLineSize]{};
    for (int k = 0; k < kNumLines; ++k)
        FixedText::copy(copied[k], kLineSize, lines ? lines[k] : nullptr);
    if (std::memcmp(copied, m_lines, sizeof copied) == 0)
        return; // the help under the pointer is asked for again and again: repaint only news
    std::memcpy(m_lines, copied, sizeof copied);
    invalid();
}

void CToolTip::setDisplayFont(CFontDesc* font, const char* name)
{
    if (font)
        m_font = font;
    else
        m_font = owned(new CFontDesc(name ? name : "", 0));
    invalid();
}

void CToolTip::setExpanded(bool expanded)
{
    m_expanded = expanded;
    // Unfolded, the whole view takes clicks; folded, only the square does.
    CView::setMouseableArea(m_expanded ? getViewSize() : m_collapsedRect);
    invalid();
}

void CToolTip::updateCollapsedRect()
{
    const CRect& box = getViewSize();
    // For example, a width of 240 gives a side of 20, so the square runs from (left, bottom - 20)
    // to (left + 20, bottom).
    const CCoord s = box.getWidth() / 12;
    m_collapsedRect = CRect(box.left, box.bottom - s, box.left + s, box.bottom);
}

void CToolTip::draw(CDrawContext* context)
{
    const CRect box = getViewSize();
    const CCoord h = box.getHeight() / kNumLines;
    if (m_collapsible)
        context->setFrameColor(m_frameColour);
    context->setFontColor(CColor(m_textColour.red, m_textColour.green, m_textColour.blue, 255));
    context->setFont(m_font.get(), h - 5, kBoldFace);

    if (m_expanded)
    {
        if (m_collapsible)
        {
            m_frameColour.alpha = 128; // stays until the theme sets the colour again
            context->setFillColor(m_frameColour);
            context->drawRect(box, kDrawFilled);
        }
        for (int k = 0; k < kNumLines; ++k)
        {
            const CRect line(box.left, box.top + k * h, box.right, box.top + (k + 1) * h);
            context->drawString(m_lines[k], line, m_align, true);
        }
        if (m_collapsible)
        {
            const CCoord s = box.getWidth() / 12;
            CRect mark(box.right - s, box.bottom - s, box.right, box.bottom);
            context->drawRect(mark, kDrawStroked);
            mark.offset(0, 1);
            context->drawString("X", mark, kCenterText, true);
        }
    }
    else
    {
        context->drawString("-", m_collapsedRect, kCenterText, true);
        // The fill at alpha 111 is drawn after the "-", so it lies over the mark.
        context->setFillColor(CColor(m_textColour.red, m_textColour.green, m_textColour.blue, 111));
        context->drawRect(m_collapsedRect, kDrawFilled);
    }
    setDirty(false);
}

CMouseEventResult CToolTip::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Boxes that are not collapsible, other buttons, and points outside the view leave the click
    // to other views.
    if (!m_collapsible || !buttons.isLeftButton() || !getViewSize().pointInside(where))
        return kMouseEventNotHandled;
    setExpanded(!m_expanded);
    // Dependents learn of the change only here; setExpanded alone does not tell them.
    changed(kStateViewChanged);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CToolTip::setMouseableArea(const CRect& rect)
{
    CView::setMouseableArea(m_expanded ? rect : m_collapsedRect);
}

void CToolTip::setViewSize(const CRect& rect, bool invalidate)
{
    CParamDisplay::setViewSize(rect, invalidate);
    updateCollapsedRect();
    // The base setViewSize may reset the mouseable area to the full view, so a folded box sets it
    // back to the new square.
    if (!m_expanded)
        CView::setMouseableArea(m_collapsedRect);
}

bool CToolTip::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "CToolTip") == 0) || CParamDisplay::isTypeOf(name);
}
