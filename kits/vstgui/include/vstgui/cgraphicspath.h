// A path of sub-paths (lines, rectangles, rounded rectangles, ellipses, text outlines),
// made by CDrawContext::createGraphicsPath or createTextPath and drawn by
// CDrawContext::drawGraphicsPath. Back-end neutral. UI thread.
#pragma once

#include "vstgui/cbaseobject.h"
#include "vstgui/cfont.h"

#include <string>
#include <vector>

namespace VSTGUI
{

class CGraphicsPath : public CBaseObject
{
  public:
    CGraphicsPath() = default;

    void beginSubpath(const CPoint& start);
    void beginSubpath(CCoord x, CCoord y) { beginSubpath(CPoint(x, y)); }
    /** A straight line from the current point; starts a sub-path when there is none. */
    void addLine(const CPoint& to);
    void addLine(CCoord x, CCoord y) { addLine(CPoint(x, y)); }
    void addRect(const CRect& rect);
    /** A closed rectangle with circular corners of `radius` (clamped to half the sides). */
    void addRoundRect(const CRect& rect, CCoord radius);
    void addEllipse(const CRect& rect);
    void closeSubpath();
    void closeSubpath(bool) { closeSubpath(); }
    /** The outline of `text` in `font`, its baseline starting at `origin`. */
    void addString(UTF8StringPtr text, CFontDesc* font, const CPoint& origin);

    bool isEmpty() const { return elements.empty(); }

    // --- for back ends ---
    struct Element
    {
        enum Kind
        {
            kBegin,
            kLine,
            kClose,
            kRect,
            kRoundRect,
            kEllipse,
            kText
        } kind;
        CPoint p;
        CRect r;
        CCoord radius{0.};
        std::string text;
        CFontDesc font; // copy taken when the text was added
    };
    const std::vector<Element>& getElements() const { return elements; }

  private:
    std::vector<Element> elements;
    bool open{false};
};

} // namespace VSTGUI
