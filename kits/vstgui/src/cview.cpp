/*
 * The base view. It keeps a rectangle in its parent's coordinates, a separate mouse-sensitive
 * area, visibility, and parent and frame links set by attached and removed. Invalidation converts
 * the rectangle to frame coordinates by adding each container ancestor's child offset and passes
 * it to the frame. The event handlers here only report not implemented, unhandled or false,
 * leaving real handling to subclasses.
 */
#include "vstgui/cview.h"

#include "vstgui/cdrawcontext.h"
#include "vstgui/cframe.h"
#include "vstgui/cviewcontainer.h"

#include <cstring>

namespace VSTGUI
{

// The mouse area starts out equal to the view rectangle.
CView::CView(const CRect& size) : size(size), mouseableArea(size) {}

CView::CView(const CView& v)
    : CBaseObject(v), size(v.size), mouseableArea(v.mouseableArea), visible(v.visible),
      mouseEnabled(v.mouseEnabled), transparent(v.transparent), wantsFocus(v.wantsFocus),
      alphaValue(v.alphaValue)
{
}

CView::~CView() = default;

void CView::draw(CDrawContext*) {}

void CView::drawRect(CDrawContext* context, const CRect&)
{
    // The update rect is ignored; the whole view draws, and a clip set by the caller limits what
    // shows.
    draw(context);
    setDirty(false);
}

void CView::invalid()
{
    // The dirty flag is cleared because the repaint request takes its place.
    setDirty(false);
    invalidRect(size);
}

void CView::invalidRect(const CRect& rect)
{
    // Nothing is requested while the view has no frame or is hidden.
    if (!frame || !visible)
        return;
    CRect r(rect);
    CPoint tl = r.getTopLeft();
    localToFrame(tl);
    r.moveTo(tl);
    frame->invalidRect(r);
}

void CView::setVisible(bool state)
{
    if (visible == state)
        return;
    // On hiding, the repaint is requested before visible is cleared, because invalidRect does
    // nothing for hidden views.
    if (!state)
        invalidRect(size); // the area it covered must be repainted
    visible = state;
    if (state)
        invalidRect(size);
}

void CView::setViewSize(const CRect& rect, bool invalidate)
{
    if (rect == size)
        return;
    if (invalidate)
        invalidRect(size);
    // A mouse area that matched the old rectangle follows the new one; a custom area is kept.
    if (mouseableArea == size)
        mouseableArea = rect;
    size = rect;
    if (invalidate)
        invalidRect(size);
}

CPoint& CView::localToFrame(CPoint& point) const
{
    // Only container ancestors shift coordinates; with parent offsets (10,0) and (0,5), local
    // (1,1) maps to (11,6).
    for (CView* p = parent; p; p = p->getParentView())
    {
        if (auto* c = dynamic_cast<CViewContainer*>(p))
            point += c->getChildOffset();
    }
    return point;
}

CPoint& CView::frameToLocal(CPoint& point) const
{
    for (CView* p = parent; p; p = p->getParentView())
    {
        if (auto* c = dynamic_cast<CViewContainer*>(p))
            point -= c->getChildOffset();
    }
    return point;
}

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseCancel()
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}
CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

bool CView::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                    const CButtonState& buttons)
{
    // Only vertical movement reaches the simpler overload; other axes return false.
    return axis == kMouseWheelAxisY ? onWheel(where, distance, buttons) : false;
}

bool CView::onWheel(const CPoint&, const float&, const CButtonState&)
{
    return false;
}

bool CView::hitTest(const CPoint& where, const CButtonState&)
{
    return mouseableArea.pointInside(where);
}

int32_t CView::onKeyDown(VstKeyCode&)
{
    return -1;
}
int32_t CView::onKeyUp(VstKeyCode&)
{
    return -1;
}

bool CView::attached(CView* parentView)
{
    parent = parentView;
    // The frame is read from the parent, so the parent's link must already be set; CViewContainer
    // attaches itself before its children.
    frame = parentView ? parentView->getFrame() : nullptr;
    return true;
}

bool CView::removed(CView*)
{
    // parent is left in place; CViewContainer::removeView clears it separately, after this call.
    frame = nullptr;
    return true;
}

bool CView::isDescendantOf(const CView* ancestor) const
{
    // A view counts as its own descendant.
    for (const CView* v = this; v; v = v->getParentView())
    {
        if (v == ancestor)
            return true;
    }
    return false;
}

bool CView::isTypeOf(IdStringPtr name) const
{
    return name && std::strcmp(name, "CView") == 0;
}

CView* CView::newCopy() const
{
    return new CView(*this);
}

} // namespace VSTGUI
