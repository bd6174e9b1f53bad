/*
 * A view that owns an ordered list of child views, drawn first to last and searched last to first,
 * so later children sit on top. Adding a child takes over the caller's reference, and removing it
 * can hand that reference back. Attaching or removing the container forwards the call to its
 * children. A press goes to the top-most child that accepts it; that child alone then receives
 * moves, the release and a cancel. Child rectangles sit in a space shifted by getChildOffset, and
 * loops that draw, dispatch events or forward attach and remove walk snapshot() rather than the
 * live list.
 */
#include "vstgui/cviewcontainer.h"

#include "vstgui/cbitmap.h"
#include "vstgui/cdrawcontext.h"
#include "vstgui/cframe.h"

#include <algorithm>
#include <cstring>

namespace VSTGUI
{

CViewContainer::CViewContainer(const CRect& size) : CView(size) {}

CViewContainer::CViewContainer(const CViewContainer& c)
    : CView(c), backgroundColor(c.backgroundColor), background(c.background)
{
    // Children are duplicated with newCopy, not shared; a child whose newCopy returns null is
    // skipped.
    for (const auto& child : c.children)
    {
        if (CView* copy = child->newCopy())
            addView(copy);
    }
}

CViewContainer::~CViewContainer()
{
    // Children still here are released with the container; they must not call back.
    for (auto& child : children)
        child->setParentView(nullptr);
    children.clear();
}

// --- children ---

bool CViewContainer::addView(CView* view)
{
    return addView(view, nullptr);
}

bool CViewContainer::addView(CView* view, CView* before)
{
    // Refuses null, the container itself and any view that already has a parent.
    if (!view || view == this || view->getParentView())
        return false;
    // A before that is null or not a child gives end(), so the view is appended on top.
    auto it =
        std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == before; });
    // The false flag adopts the caller's reference without adding one.
    children.insert(it, SharedPointer<CView>(view, false));
    view->setParentView(this);
    // A detached container leaves attaching to its own attached call later.
    if (isAttached())
    {
        view->attached(this);
        view->invalidRect(view->getViewSize());
    }
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == view; });
    if (it == children.end())
        return false;
    SharedPointer<CView> keep(*it); // alive until every reference below is dropped
    // The repaint is requested while the view still has its parent and frame, so the conversion to
    // frame coordinates works.
    if (isAttached())
        view->invalidRect(view->getViewSize());
    children.erase(it);
    // A removed view must no longer receive the held press.
    if (mouseDownView == view)
        mouseDownView = nullptr;
    if (CFrame* f = getFrame())
        f->onViewRemoved(view);
    if (view->isAttached())
        view->removed(this);
    view->setParentView(nullptr);
    // With withForget true, the last reference here goes away with keep on return.
    if (!withForget)
        view->remember(); // the caller takes over the container's reference
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    // Takes the last child each time, so removal runs top-most first.
    while (!children.empty())
        removeView(children.back().get(), withForget);
    return true;
}

bool CViewContainer::isChild(const CView* view) const
{
    // Counts the container itself and asks each child's isChild, so it covers the whole subtree;
    // hasChild checks direct children only.
    if (view == this)
        return true;
    for (const auto& c : children)
    {
        if (c->isChild(view))
            return true;
    }
    return false;
}

bool CViewContainer::hasChild(const CView* view) const
{
    return std::any_of(children.begin(), children.end(), [&](const auto& c) { return c.get() == view; });
}

CView* CViewContainer::getView(int32_t index) const
{
    // Out-of-range indexes, negative ones included, give null.
    if (index < 0 || index >= getNbViews())
        return nullptr;
    return children[static_cast<size_t>(index)].get();
}

CView* CViewContainer::getViewAt(const CPoint& where, const GetViewOptions& options) const
{
    CPoint local(where);
    local -= getChildOffset();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* v = it->get();
        if (!v->isVisible() && !options.getIncludeInvisible())
            continue;
        if (options.getMouseEnabled() && !v->getMouseEnabled())
            continue;
        // The test uses the view rectangle, not hitTest or the mouse area.
        if (!v->getViewSize().pointInside(local))
            continue;
        auto* container = dynamic_cast<CViewContainer*>(v);
        // With a deep search, a container under the point is searched inside. If nothing inside
        // matches, the container itself is returned only when containers are included; otherwise
        // the search goes on to views below it.
        if (container && options.getDeep())
        {
            if (CView* inner = container->getViewAt(local, options))
                return inner;
            if (options.getIncludeViewContainer())
                return v;
            continue;
        }
        return v;
    }
    return nullptr;
}

// --- background ---

void CViewContainer::setBackgroundColor(const CColor& colour)
{
    // Setting the same colour skips the repaint.
    if (backgroundColor == colour)
        return;
    backgroundColor = colour;
    invalid();
}

void CViewContainer::setBackground(CBitmap* bitmap)
{
    background = bitmap;
    invalid();
}

// --- drawing ---

void CViewContainer::draw(CDrawContext* context)
{
    drawRect(context, getViewSize());
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& rect)
{
    // A transparent container draws no background.
    if (getTransparency())
        return;
    if (background)
    {
        CRect r(getViewSize());
        // The bitmap is drawn at its own size from the container's top-left: a 200x100 container
        // with a 50x50 bitmap has only its top-left 50x50 covered.
        r.setWidth(background->getWidth()).setHeight(background->getHeight());
        background->draw(context, r);
    }
    else if (backgroundColor.alpha != 0)
    {
        // Reached only for a non-zero alpha; the fill covers just the update rectangle.
        context->setFillColor(backgroundColor);
        context->setDrawMode(kAliasing);
        context->drawRect(rect, kDrawFilled);
    }
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    CRect r(updateRect);
    // Only the part of the update inside the container is drawn; update (0,0,50,50) on view
    // (20,20,100,100) draws (20,20,50,50).
    r.bound(getViewSize());
    if (r.isEmpty())
        return;
    context->saveGlobalState();
    context->setClipRect(r);
    drawBackgroundRect(context, r);
    drawContents(context, r);
    context->restoreGlobalState();
    setDirty(false);
}

void CViewContainer::drawChildren(CDrawContext* context, const CRect& updateRect, const CView* skip)
{
    const CPoint offset = getChildOffset();
    CRect local(updateRect);
    // The update rectangle moves into child space while the transform shifts drawing back by the
    // same offset for the rest of the function.
    local.offset(-offset.x, -offset.y);
    CDrawContext::Transform t(*context, CGraphicsTransform().translate(offset));
    for (const auto& child : snapshot())
    {
        // Skips the excluded view, hidden views and any view removed since the snapshot was taken.
        if (child.get() == skip || !child->isVisible() || child->getParentView() != this)
            continue;
        drawChild(context, child.get(), local);
    }
}

void CViewContainer::drawChild(CDrawContext* context, CView* child, const CRect& updateRect)
{
    CRect r(child->getViewSize());
    // Each child is clipped to the overlap of its rectangle and the update, and skipped when there
    // is none.
    r.bound(updateRect);
    if (r.isEmpty())
        return;
    context->saveGlobalState();
    context->setClipRect(r);
    child->drawRect(context, r);
    context->restoreGlobalState();
}

void CViewContainer::invalidateDirtyViews()
{
    for (const auto& child : snapshot())
    {
        if (!child->isVisible())
            continue;
        if (auto* c = dynamic_cast<CViewContainer*>(child.get()))
        {
            // A dirty container is repainted whole, which covers its children; otherwise the
            // search goes down into it.
            if (c->CView::isDirty())
                c->invalid();
            else
                c->invalidateDirtyViews();
        }
        else if (child->isDirty())
            child->invalid();
    }
}

// --- mouse ---

CMouseEventResult CViewContainer::dispatchMouseDown(CPoint& where, const CButtonState& buttons, CView* only)
{
    const CPoint offset = getChildOffset();
    // Hold every candidate: a handler may remove and release itself or its siblings.
    const auto candidates = snapshot();
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
    {
        CView* v = it->get();
        if (only && v != only)
            continue;
        // A view removed by an earlier handler in this loop no longer has this parent and is
        // skipped.
        if (v->getParentView() != this || !v->isVisible() || !v->getMouseEnabled())
            continue;
        CPoint local(where);
        local -= offset;
        // A given view skips hit-testing and receives the press wherever the point lies.
        if (!only && !v->hitTest(local, buttons))
            continue;
        // Focus is set before onMouseDown runs; CTextEdit relies on this to tell a focusing click
        // from one that places the caret.
        if (v->getWantsFocus())
        {
            if (CFrame* f = getFrame())
                f->setFocusView(v);
        }
        const CMouseEventResult result = v->onMouseDown(local, buttons);
        if (result == kMouseEventNotHandled || result == kMouseEventNotImplemented)
            continue; // the view underneath gets its chance
        // Only a plain kMouseEventHandled from a view still in this list becomes the held press;
        // kMouseDownEventHandledButDontNeedMovedOrUpEvents returns without holding one, so no
        // moves or release follow.
        if (result == kMouseEventHandled && v->getParentView() == this)
            mouseDownView = v;
        return result;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    return dispatchMouseDown(where, buttons, nullptr);
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    // The held view is moved out before the call, so the press ends even if the handler changes
    // the tree.
    SharedPointer<CView> v(std::move(mouseDownView));
    CPoint local(where);
    local -= getChildOffset();
    v->onMouseUp(local, buttons);
    // The child's result is ignored.
    return kMouseEventHandled;
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    CPoint local(where);
    local -= getChildOffset();
    if (mouseDownView)
    {
        // The press holds every move until the release, wherever the pointer goes.
        SharedPointer<CView> v(mouseDownView);
        v->onMouseMoved(local, buttons);
        return kMouseEventHandled;
    }
    // No press held: the top-most view under the pointer sees the move (hovering).
    const auto candidates = snapshot();
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
    {
        CView* v = it->get();
        if (v->getParentView() != this || !v->isVisible() || !v->getMouseEnabled())
            continue;
        // Each candidate gets its own copy of the point, because handlers take it by non-const
        // reference.
        CPoint p(local);
        if (!v->hitTest(p, buttons))
            continue;
        const CMouseEventResult result = v->onMouseMoved(p, buttons);
        if (result != kMouseEventNotHandled && result != kMouseEventNotImplemented)
            return result;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseCancel()
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    SharedPointer<CView> v(std::move(mouseDownView));
    v->onMouseCancel();
    return kMouseEventHandled;
}

bool CViewContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                             const CButtonState& buttons)
{
    CPoint local(where);
    local -= getChildOffset();
    const auto candidates = snapshot();
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it)
    {
        CView* v = it->get();
        if (v->getParentView() != this || !v->isVisible() || !v->getMouseEnabled())
            continue;
        if (!v->hitTest(local, buttons))
            continue;
        // The first child under the point that returns true consumes the wheel; otherwise the
        // views below it get their turn.
        if (v->onWheel(local, axis, distance, buttons))
            return true;
    }
    return false;
}

bool CViewContainer::hitTest(const CPoint& where, const CButtonState& buttons)
{
    // Only the container's own mouse area is tested; children are not consulted.
    return CView::hitTest(where, buttons);
}

// --- tree ---

bool CViewContainer::attached(CView* parentView)
{
    // The container's own links are set first, so each child reads the frame from this container.
    CView::attached(parentView);
    for (const auto& child : snapshot())
        child->attached(this);
    return true;
}

bool CViewContainer::removed(CView* parentView)
{
    // A held press is dropped before the subtree leaves the frame.
    mouseDownView = nullptr;
    for (const auto& child : snapshot())
        child->removed(this);
    // Children are removed before the container clears its own frame link.
    return CView::removed(parentView);
}

void CViewContainer::parentSizeChanged()
{
    for (const auto& child : snapshot())
        child->parentSizeChanged();
}

bool CViewContainer::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "CViewContainer") == 0) || CView::isTypeOf(name);
}

CView* CViewContainer::newCopy() const
{
    return new CViewContainer(*this);
}

} // namespace VSTGUI
