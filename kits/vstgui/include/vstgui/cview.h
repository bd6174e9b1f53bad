// CView: a rectangle of the editor that draws itself and takes mouse, wheel and key
// events. A view's size is in its parent's coordinates. UI thread.
#pragma once

#include "vstgui/cbaseobject.h"

namespace VSTGUI
{

class CDrawContext;
class CFrame;
class CViewContainer;

class CView : public CBaseObject
{
  public:
    explicit CView(const CRect& size);
    CView(const CView& view);
    ~CView() override;

    // --- drawing ---
    /** Paints the view; `context` is in the parent's coordinates, clipped to the view. */
    virtual void draw(CDrawContext* context);
    /** Paints the part in `updateRect`; by default draw() and then setDirty(false). */
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    /** True when the view should be redrawn at the frame's next idle. */
    virtual bool isDirty() const { return dirty; }
    virtual void setDirty(bool state = true) { dirty = state; }
    /** Redraws the whole view at the next idle. */
    virtual void invalid();
    /** Redraws `rect` (parent coordinates) at the next idle. */
    virtual void invalidRect(const CRect& rect);
    virtual void setVisible(bool state);
    bool isVisible() const { return visible; }
    /** A transparent view lets its parent's background show (containers skip theirs). */
    virtual void setTransparency(bool state) { transparent = state; }
    bool getTransparency() const { return transparent; }
    void setAlphaValue(float alpha) { alphaValue = alpha; }
    float getAlphaValue() const { return alphaValue; }

    // --- geometry ---
    const CRect& getViewSize() const { return size; }
    CRect& getViewSize(CRect& rect) const { return rect = size; }
    /** Sets the size; the mouseable area follows when it equalled the old size. */
    virtual void setViewSize(const CRect& rect, bool invalidate = true);
    const CRect& getMouseableArea() const { return mouseableArea; }
    CRect& getMouseableArea(CRect& rect) const { return rect = mouseableArea; }
    virtual void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
    CCoord getWidth() const { return size.getWidth(); }
    CCoord getHeight() const { return size.getHeight(); }
    /** Called when the parent's size changed. */
    virtual void parentSizeChanged() {}
    /** Converts a point from this view's parent coordinates to frame coordinates. */
    CPoint& localToFrame(CPoint& point) const;
    /** Converts a point from frame coordinates to this view's parent coordinates. */
    CPoint& frameToLocal(CPoint& point) const;

    // --- mouse ---
    /** `where` in parent coordinates. */
    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    /** The press was taken away (e.g. a modal view appeared); undo what the drag did. */
    virtual CMouseEventResult onMouseCancel();
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    /** `distance` in wheel steps (positive: up or right). Answers true when used. */
    virtual bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                         const CButtonState& buttons);
    virtual bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons);
    virtual void setMouseEnabled(bool state = true) { mouseEnabled = state; }
    bool getMouseEnabled() const { return mouseEnabled; }
    /** True when `where` (parent coordinates) lies in the mouseable area. */
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = -1);

    // --- keys ---
    /** Answers 1 when the key was used, -1 otherwise. */
    virtual int32_t onKeyDown(VstKeyCode& keyCode);
    virtual int32_t onKeyUp(VstKeyCode& keyCode);

    // --- focus ---
    virtual void takeFocus() {}
    virtual void looseFocus() {}
    void setWantsFocus(bool state) { wantsFocus = state; }
    bool getWantsFocus() const { return wantsFocus; }

    // --- tree ---
    CFrame* getFrame() const { return frame; }
    CView* getParentView() const { return parent; }
    bool isAttached() const { return frame != nullptr; }
    /** Called when the view joins a tree that reaches a frame. */
    virtual bool attached(CView* parentView);
    /** Called when the view leaves such a tree. */
    virtual bool removed(CView* parentView);
    /** True when `view` is this view or lies inside it. */
    virtual bool isChild(const CView* view) const { return view == this; }
    bool isDescendantOf(const CView* ancestor) const;

    // --- class ---
    /** True when the class or one of its bases is named `name`. */
    virtual bool isTypeOf(IdStringPtr name) const;
    /** A new view with the same settings, not in any tree; the caller owns it. */
    virtual CView* newCopy() const;

  protected:
    friend class CViewContainer;
    void setParentView(CView* p) { parent = p; }
    void setFrame(CFrame* f) { frame = f; }

    CRect size;
    CRect mouseableArea;

  private:
    CView* parent{nullptr};
    CFrame* frame{nullptr};
    bool dirty{false};
    bool visible{true};
    bool mouseEnabled{true};
    bool transparent{false};
    bool wantsFocus{false};
    float alphaValue{1.f};
};

} // namespace VSTGUI
