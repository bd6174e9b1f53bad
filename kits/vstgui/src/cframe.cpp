/*
 * Connects a platform window to a tree of views and routes its input. The platform layer calls the
 * platformOn* handlers, which record the last mouse position and buttons, hold a strong reference
 * to the frame while they run, and forward into the container's dispatch. Three pieces of state
 * shape that dispatch: an optional modal view that takes mouse and wheel input while set, a focus
 * view that is asked first for keys, and mouseViews, the outermost-first chain of views under the
 * pointer that drives entered and exited calls. onViewRemoved drops any of the three that lies
 * inside a removed subtree. open must succeed before idle, invalidRect or setCursor reach the
 * platform.
 */
#include "vstgui/cframe.h"

#include "platform/iplatformframe.h"
#include "vstgui/cbitmap.h"
#include "vstgui/cclock.h"
#include "vstgui/cdrawcontext.h"
#include "vstgui/cvstguitimer.h"

#include <cmath>
#include <cstring>

namespace VSTGUI
{

CFrame::CFrame(const CRect& size, VSTGUIEditorInterface* editor) : CViewContainer(size), editor(editor)
{
    // The frame records itself as its own frame, so views added beneath it can reach it through
    // the usual frame pointer.
    setFrame(this);
}

CFrame::~CFrame()
{
    // The modal, focus and hover references are released before the children are removed, and the
    // platform frame is dropped last.
    modalView = nullptr;
    focusView = nullptr;
    mouseViews.clear();
    removeAll(true);
    platformFrame.reset();
}

// --- platform ---

bool CFrame::open(void* parent, PlatformType type)
{
    // Fails if the frame is already open or the platform frame cannot be created; on success the
    // whole view is invalidated so the first redraw paints everything.
    if (platformFrame)
        return false;
    platformFrame = createPlatformFrame(this, getViewSize(), parent, type);
    if (!platformFrame)
        return false;
    invalid();
    return true;
}

void CFrame::close()
{
    // The hover chain is dropped without exited calls. setModalView(nullptr) removes and forgets
    // the modal view, and setFocusView(nullptr) calls looseFocus on the old focus. forget() then
    // drops one reference to the frame itself.
    mouseViews.clear();
    setModalView(nullptr);
    setFocusView(nullptr);
    removeAll(true);
    platformFrame.reset();
    forget();
}

void CFrame::idle()
{
    SharedPointer<CFrame> keep(this); // an event or a timer may close the frame
    if (platformFrame)
        platformFrame->pumpEvents();
    // Events are pumped first, then due timers fire, then dirty views become invalid rects, and
    // only then does the platform redraw, so a value a timer changes is painted in the same pass.
    CVSTGUITimer::fireDueTimers();
    invalidateDirtyViews();
    if (platformFrame)
        platformFrame->redraw();
}

// --- size ---

bool CFrame::setSize(CCoord width, CCoord height)
{
    // The origin is kept and only width and height change.
    const CRect oldSize(getViewSize());
    CRect newSize(oldSize);
    newSize.setWidth(width).setHeight(height);
    if (newSize == oldSize)
        return true;
    // Returns true without asking the editor when nothing changes. If the editor vetoes, neither
    // the platform window nor the view size is touched.
    if (editor && !editor->beforeSizeChange(newSize, oldSize))
        return false;
    if (platformFrame)
        platformFrame->setSize(newSize);
    setViewSize(newSize);
    return true;
}

void CFrame::setViewSize(const CRect& rect, bool invalidate)
{
    CViewContainer::setViewSize(rect, invalidate);
}

// --- modal view, focus, mouse ---

bool CFrame::setModalView(CView* view)
{
    // Only one modal view at a time: setting a second while one is set fails.
    if (view && modalView)
        return false;
    if (view)
    {
        // A drag in progress is canceled so it does not go on underneath the modal view. The view
        // is added as a child unless it already is one, and focus outside it is dropped.
        cancelMouseCapture();
        if (view->getParentView() != this && !addView(view))
            return false;
        modalView = view;
        if (focusView && !focusView->isDescendantOf(view))
            setFocusView(nullptr);
    }
    else if (modalView)
    {
        // modalView is emptied before removeView runs. The local reference keeps the old view
        // alive until the function ends, even after removeView forgets it.
        SharedPointer<CView> old(std::move(modalView));
        cancelMouseCapture();
        removeView(old.get(), true);
    }
    // The view under the pointer may have changed, so the hover chain is recomputed at the last
    // known location.
    updateMouseViews(mouseLocation, mouseButtons);
    return true;
}

void CFrame::setFocusView(CView* view)
{
    if (view == focusView.get())
        return;
    // While a modal view is set, focus can only move to it or to its descendants; other requests
    // are ignored.
    if (view && modalView && !view->isDescendantOf(modalView.get()))
        return;
    // focusView is changed before looseFocus runs, so the old view already sees that it is no
    // longer the focus.
    SharedPointer<CView> old(std::move(focusView));
    focusView = view;
    if (old)
        old->looseFocus();
    // looseFocus may itself change focusView, so takeFocus is called only if the requested view is
    // still the focus. The temporary reference keeps it alive during the call.
    if (focusView && focusView.get() == view)
        SharedPointer<CView>(view)->takeFocus();
}

CPoint& CFrame::getCurrentMouseLocation(CPoint& where) const
{
    // Prefers the platform's live position and falls back to the last position seen in an event
    // when there is no platform frame or it cannot report one.
    if (!platformFrame || !platformFrame->getCurrentMousePosition(where))
        where = mouseLocation;
    return where;
}

CButtonState CFrame::getCurrentMouseButtons() const
{
    CButtonState b;
    if (!platformFrame || !platformFrame->getCurrentMouseButtons(b))
        b = mouseButtons;
    return b;
}

void CFrame::setCursor(CCursorType type)
{
    cursor = type;
    if (platformFrame)
        platformFrame->setCursor(type);
}

// --- editor ---

int32_t CFrame::getKnobMode() const
{
    return editor ? editor->getKnobMode() : kCircularMode;
}

void CFrame::beginEdit(int32_t index)
{
    if (editor)
        editor->beginEdit(index);
}

void CFrame::endEdit(int32_t index)
{
    if (editor)
        editor->endEdit(index);
}

// --- events ---

CMouseEventResult CFrame::platformOnMouseDown(CPoint where, CButtonState buttons)
{
    SharedPointer<CFrame> keep(this);
    mouseLocation = where;
    mouseButtons = buttons;

    // A press counts as a double click when it uses the same buttons as the stored press, comes
    // within doubleClickTime ticks, and lies within 4 units on each axis. Example: presses at
    // (10,10) and (13,8) differ by 3 and 2, so the second one gets kDoubleClick if it is quick
    // enough.
    const uint64_t now = getKitTicks();
    const int32_t pressed = buttons.getButtonState();
    if (lastDownValid && pressed == lastDownButtons && now - lastDownTime <= doubleClickTime &&
        std::fabs(where.x - lastDownPoint.x) <= 4. && std::fabs(where.y - lastDownPoint.y) <= 4.)
    {
        buttons |= kDoubleClick;
        lastDownValid = false; // a third press starts a new pair
    }
    else
    {
        lastDownValid = true;
        lastDownTime = now;
        lastDownPoint = where;
        lastDownButtons = pressed;
    }

    // The hover chain is updated after dispatch, and only if the press did not start a capture; a
    // captured drag keeps the views that were entered.
    const CMouseEventResult result = onMouseDown(where, buttons);
    if (!mouseIsCaptured())
        updateMouseViews(mouseLocation, mouseButtons);
    return result;
}

CMouseEventResult CFrame::platformOnMouseMoved(CPoint where, CButtonState buttons)
{
    SharedPointer<CFrame> keep(this);
    mouseLocation = where;
    mouseButtons = buttons;
    // Unlike a press, a move updates the hover chain before dispatch, so entered and exited calls
    // come before the moved event.
    if (!mouseIsCaptured())
        updateMouseViews(where, buttons);
    return onMouseMoved(where, buttons);
}

CMouseEventResult CFrame::platformOnMouseUp(CPoint where, CButtonState buttons)
{
    SharedPointer<CFrame> keep(this);
    mouseLocation = where;
    mouseButtons = buttons;
    // The hover chain is recomputed on every release, with the buttons cleared but the modifiers
    // kept, and without checking for a capture.
    const CMouseEventResult result = onMouseUp(where, buttons);
    CButtonState none(buttons.getModifierState());
    updateMouseViews(where, none);
    return result;
}

CMouseEventResult CFrame::platformOnMouseExited(CPoint where, CButtonState buttons)
{
    SharedPointer<CFrame> keep(this);
    mouseLocation = where;
    // Leaving the window sends exited calls to the whole chain unless a drag is captured. The
    // stored buttons are not changed.
    if (!mouseIsCaptured())
        clearMouseViews(where, buttons, true);
    return kMouseEventHandled;
}

bool CFrame::platformOnMouseWheel(CPoint where, CMouseWheelAxis axis, float distance, CButtonState buttons)
{
    SharedPointer<CFrame> keep(this);
    mouseLocation = where;
    return onWheel(where, axis, distance, buttons);
}

int32_t CFrame::platformOnKeyDown(VstKeyCode keyCode)
{
    SharedPointer<CFrame> keep(this);
    return onKeyDown(keyCode);
}

int32_t CFrame::platformOnKeyUp(VstKeyCode keyCode)
{
    SharedPointer<CFrame> keep(this);
    return onKeyUp(keyCode);
}

void CFrame::cancelMouseCapture()
{
    if (mouseIsCaptured())
        CViewContainer::onMouseCancel();
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // While a modal view is set, only it receives presses. If it is hidden or mouse-disabled, the
    // press is reported as not handled and no other child sees it.
    if (modalView)
    {
        SharedPointer<CView> modal(modalView);
        if (!modal->isVisible() || !modal->getMouseEnabled())
            return kMouseEventNotHandled;
        return dispatchMouseDown(where, buttons, modal.get());
    }
    return CViewContainer::onMouseDown(where, buttons);
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    return CViewContainer::onMouseUp(where, buttons);
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // A captured drag still goes through the container so it reaches the capturing view. Otherwise
    // the modal view gets the move with a copy of the point, leaving the caller's point unchanged.
    if (modalView && !mouseIsCaptured())
    {
        SharedPointer<CView> modal(modalView);
        if (!modal->isVisible() || !modal->getMouseEnabled())
            return kMouseEventNotHandled;
        CPoint p(where);
        return modal->onMouseMoved(p, buttons);
    }
    return CViewContainer::onMouseMoved(where, buttons);
}

bool CFrame::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                     const CButtonState& buttons)
{
    if (modalView)
    {
        SharedPointer<CView> modal(modalView);
        if (!modal->isVisible() || !modal->getMouseEnabled())
            return false;
        return modal->onWheel(where, axis, distance, buttons);
    }
    return CViewContainer::onWheel(where, axis, distance, buttons);
}

int32_t CFrame::dispatchKey(VstKeyCode& keyCode, int32_t (CView::*handler)(VstKeyCode&))
{
    // The focus view first, then its containers, then the modal view.
    bool modalAsked = false;
    // The walk stops before the frame itself. Any handler result other than -1 ends dispatch with
    // 1.
    for (SharedPointer<CView> v(focusView); v && v.get() != this; v = v->getParentView())
    {
        // If the focus lies inside the modal view, the modal view is asked during the walk and is
        // not asked a second time below.
        modalAsked = modalAsked || v == modalView.get();
        if (((*v).*handler)(keyCode) != -1)
            return 1;
    }
    if (modalView && !modalAsked)
    {
        SharedPointer<CView> modal(modalView);
        if (((*modal).*handler)(keyCode) != -1)
            return 1;
    }
    return -1;
}

int32_t CFrame::onKeyDown(VstKeyCode& keyCode)
{
    return dispatchKey(keyCode, &CView::onKeyDown);
}

int32_t CFrame::onKeyUp(VstKeyCode& keyCode)
{
    return dispatchKey(keyCode, &CView::onKeyUp);
}

// --- hover tracking ---

std::vector<SharedPointer<CView>> CFrame::mouseViewsAt(const CPoint& where) const
{
    // Descends from the frame one level at a time. At the top, only the modal view is tested when
    // one is set. At other levels, children are tested from last to first, so a view added later
    // wins over one beneath it. The point is shifted by each entered container's child offset.
    std::vector<SharedPointer<CView>> chain;
    const CViewContainer* container = this;
    CPoint local(where);
    for (;;)
    {
        CView* hit = nullptr;
        if (container == this && modalView)
        {
            if (modalView->isVisible() && modalView->getMouseEnabled() && modalView->hitTest(local))
                hit = modalView.get();
        }
        else
        {
            for (int32_t i = container->getNbViews() - 1; i >= 0 && !hit; --i)
            {
                CView* v = container->getView(i);
                if (v->isVisible() && v->getMouseEnabled() && v->hitTest(local))
                    hit = v;
            }
        }
        if (!hit)
            break;
        chain.emplace_back(hit);
        auto* inner = dynamic_cast<const CViewContainer*>(hit);
        if (!inner)
            break;
        local -= inner->getChildOffset();
        container = inner;
    }
    return chain;
}

void CFrame::updateMouseViews(const CPoint& where, const CButtonState& buttons)
{
    auto chain = mouseViewsAt(where);
    // same counts the leading views both chains share. Example: old [A,B,C] and new [A,D] give
    // same = 1, so C and then B receive exited, and then D receives entered.
    size_t same = 0;
    while (same < chain.size() && same < mouseViews.size() && chain[same] == mouseViews[same].get())
        ++same;
    // Leave the old views from the innermost out, then enter the new ones from the outside in.
    auto old = std::move(mouseViews);
    // mouseViews is replaced before any handler runs, so a handler that removes a view trims the
    // new chain through onViewRemoved.
    mouseViews = chain;
    for (size_t i = old.size(); i-- > same;)
    {
        CPoint p(where);
        // Each view gets the point in its own coordinates.
        old[i]->frameToLocal(p);
        old[i]->onMouseExited(p, buttons);
    }
    for (size_t i = same; i < chain.size(); ++i)
    {
        if (!chain[i]->isAttached())
            break; // removed by an earlier handler
        CPoint p(where);
        chain[i]->frameToLocal(p);
        chain[i]->onMouseEntered(p, buttons);
    }
}

void CFrame::clearMouseViews(const CPoint& where, const CButtonState& buttons, bool callExited)
{
    // The chain is moved out first, so exited handlers never see a stale list. They are called
    // from the innermost view outward.
    auto old = std::move(mouseViews);
    mouseViews.clear();
    if (!callExited)
        return;
    for (size_t i = old.size(); i-- > 0;)
    {
        CPoint p(where);
        old[i]->frameToLocal(p);
        old[i]->onMouseExited(p, buttons);
    }
}

void CFrame::onViewRemoved(CView* view)
{
    // Clears any tracked view that is the removed view or lies inside it.
    if (focusView && focusView->isDescendantOf(view))
        focusView = nullptr;
    if (modalView && modalView->isDescendantOf(view))
        modalView = nullptr;
    for (size_t i = 0; i < mouseViews.size(); ++i)
    {
        if (mouseViews[i]->isDescendantOf(view))
        {
            // The chain is outermost first, so every entry after the first match lies inside the
            // removed view.
            mouseViews.resize(i); // the rest lie inside it
            break;
        }
    }
}

bool CFrame::removeView(CView* view, bool withForget)
{
    return CViewContainer::removeView(view, withForget);
}

bool CFrame::removeAll(bool withForget)
{
    // The modal reference is dropped first, so it does not keep a removed child alive.
    modalView = nullptr;
    return CViewContainer::removeAll(withForget);
}

// --- drawing ---

void CFrame::invalidRect(const CRect& rect)
{
    // Before open, or after close, invalidation is dropped.
    if (platformFrame)
        platformFrame->invalidRect(rect);
}

void CFrame::drawContents(CDrawContext* context, const CRect& updateRect)
{
    // The modal view is painted last, above views added after it.
    drawChildren(context, updateRect, modalView.get());
    // Hidden modal views are skipped here; the call above already left the modal view out of the
    // normal pass.
    if (modalView && modalView->isVisible())
    {
        SharedPointer<CView> modal(modalView);
        drawChild(context, modal.get(), updateRect);
    }
}

void CFrame::platformDrawRect(CDrawContext* context, const CRect& updateRect)
{
    SharedPointer<CFrame> keep(this);
    drawRect(context, updateRect);
}

SharedPointer<CBitmap> CFrame::renderToBitmap()
{
    // Sizes are floored, so a 300.7 × 200.2 frame gives a 300 × 200 bitmap. Returns null if the
    // bitmap or the offscreen context cannot be made.
    const CCoord w = std::floor(getWidth());
    const CCoord h = std::floor(getHeight());
    auto bitmap = makeOwned<CBitmap>(w, h);
    if (!bitmap->isLoaded())
        return nullptr;
    auto context = owned(COffscreenContext::createForBitmap(bitmap.get()));
    if (!context)
        return nullptr;
    context->beginDraw();
    // Drawing goes through platformDrawRect, so the frame is held for the whole pass.
    platformDrawRect(context.get(), CRect(0, 0, w, h));
    context->endDraw();
    return bitmap;
}

bool CFrame::renderToPNG(UTF8StringPtr path)
{
    auto bitmap = renderToBitmap();
    // False when rendering fails, when the path is null, or when writing fails. Rendering happens
    // before the path is checked.
    return bitmap && path && bitmap->getPlatformBitmap()->writePNG(path);
}

bool CFrame::isTypeOf(IdStringPtr name) const
{
    // Matches its own class name, then defers to the base class chain.
    return (name && std::strcmp(name, "CFrame") == 0) || CViewContainer::isTypeOf(name);
}

} // namespace VSTGUI
