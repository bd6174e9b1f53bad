/*
 * Records drawing commands as a list of elements and tracks whether a subpath is open. Lines
 * extend the open subpath, while rectangles, round rectangles, ellipses, text and closing each end
 * it.
 */
#include "vstgui/cgraphicspath.h"

namespace VSTGUI
{

void CGraphicsPath::beginSubpath(const CPoint& start)
{
    Element e{Element::kBegin, start, {}, 0., {}, {}};
    elements.push_back(std::move(e));
    open = true;
}

void CGraphicsPath::addLine(const CPoint& to)
{
    // A line with no open subpath starts a new subpath at that point and draws nothing.
    if (!open)
    {
        beginSubpath(to);
        return;
    }
    elements.push_back(Element{Element::kLine, to, {}, 0., {}, {}});
}

void CGraphicsPath::addRect(const CRect& rect)
{
    elements.push_back(Element{Element::kRect, {}, rect, 0., {}, {}});
    open = false;
}

void CGraphicsPath::addRoundRect(const CRect& rect, CCoord radius)
{
    elements.push_back(Element{Element::kRoundRect, {}, rect, radius, {}, {}});
    open = false;
}

void CGraphicsPath::addEllipse(const CRect& rect)
{
    elements.push_back(Element{Element::kEllipse, {}, rect, 0., {}, {}});
    open = false;
}

void CGraphicsPath::closeSubpath()
{
    // Closing when no subpath is open adds nothing, so repeated closes do not stack up.
    if (!open)
        return;
    elements.push_back(Element{Element::kClose, {}, {}, 0., {}, {}});
    open = false;
}

void CGraphicsPath::addString(UTF8StringPtr text, CFontDesc* font, const CPoint& origin)
{
    // A null text or font is ignored. The font description is copied into the element.
    if (!text || !font)
        return;
    elements.push_back(Element{Element::kText, origin, {}, 0., text, *font});
    open = false;
}

} // namespace VSTGUI
