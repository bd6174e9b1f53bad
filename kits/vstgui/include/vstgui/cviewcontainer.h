// CViewContainer: a view holding child views, drawn in order (the last on top). Children
// are positioned relative to the container's top-left corner. UI thread.
#pragma once

#include "vstgui/cview.h"

#include <vector>

namespace VSTGUI
{

class CBitmap;

/** Options of CViewContainer::getViewAt. */
class GetViewOptions
{
  public:
    enum
    {
        kNone = 0,
        kDeep = 1 << 0,                 // look into child containers
        kMouseEnabled = 1 << 1,         // only mouse-enabled views
        kIncludeViewContainer = 1 << 2, // a container itself may be the answer
        kIncludeInvisible = 1 << 3,     // invisible views too
    };
    explicit GetViewOptions(uint32_t flags = kNone) : flags(flags) {}
    bool getDeep() const { return flags & kDeep; }
    bool getMouseEnabled() const { return flags & kMouseEnabled; }
    bool getIncludeViewContainer() const { return flags & kIncludeViewContainer; }
    bool getIncludeInvisible() const { return flags & kIncludeInvisible; }

  private:
    uint32_t flags;
};

class CViewContainer : public CView
{
  public:
    explicit CViewContainer(const CRect& size);
    /** Copies the settings and a newCopy of each child. */
    CViewContainer(const CViewContainer& container);
    ~CViewContainer() override;

    // --- children ---
    /** Adds `view` on top and takes over the caller's reference. */
    virtual bool addView(CView* view);
    /** Adds `view` just below `before` (on top when `before` is not a child). */
    virtual bool addView(CView* view, CView* before);
    /** Removes `view`; releases the container's reference when `withForget`. */
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    bool isChild(const CView* view) const override;
    /** True when `view` is a direct child. */
    bool hasChild(const CView* view) const;
    int32_t getNbViews() const { return static_cast<int32_t>(children.size()); }
    /** The child at `index` (0 the bottom one); null when out of range. */
    CView* getView(int32_t index) const;
    /** The top-most child at `where` (container coordinates of the parent, like the
     *  container's own size). Without options: a direct, visible child only. */
    CView* getViewAt(const CPoint& where, const GetViewOptions& options = GetViewOptions()) const;
    /** Offset that converts this container's parent coordinates to its children's. */
    virtual CPoint getChildOffset() const { return getViewSize().getTopLeft(); }

    // --- background ---
    void setBackgroundColor(const CColor& colour);
    CColor getBackgroundColor() const { return backgroundColor; }
    /** A bitmap drawn at the container's top-left (remembered). */
    void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return background.get(); }

    // --- CView ---
    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    /** Draws the background in `rect` (parent coordinates). */
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& rect);
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    bool hitTest(const CPoint& where, const CButtonState& buttons = -1) override;
    bool attached(CView* parentView) override;
    bool removed(CView* parentView) override;
    void parentSizeChanged() override;
    bool isTypeOf(IdStringPtr name) const override;
    CView* newCopy() const override;

    /** Marks every dirty descendant for redrawing (their invalid()). */
    void invalidateDirtyViews();
    /** The view that took the current press, if any (not retained beyond the press). */
    CView* getMouseDownView() const { return mouseDownView.get(); }
    void clearMouseDownView() { mouseDownView = nullptr; }

  protected:
    /** Draws what lies above the background in `updateRect` (parent coordinates). */
    virtual void drawContents(CDrawContext* context, const CRect& updateRect)
    {
        drawChildren(context, updateRect, nullptr);
    }
    /** Draws the children that meet `updateRect` (parent coordinates), skipping `skip`. */
    void drawChildren(CDrawContext* context, const CRect& updateRect, const CView* skip);
    /** Draws one child, clipped to its size; `updateRect` in child coordinates. */
    void drawChild(CDrawContext* context, CView* child, const CRect& updateRect);
    /** Sends a press to the children under `where` from the top down until one takes it;
     *  `only` limits the candidates to one child. */
    CMouseEventResult dispatchMouseDown(CPoint& where, const CButtonState& buttons, CView* only);
    std::vector<SharedPointer<CView>> snapshot() const { return children; }

    std::vector<SharedPointer<CView>> children;
    CColor backgroundColor{kTransparentCColor};
    SharedPointer<CBitmap> background;
    SharedPointer<CView> mouseDownView;
};

} // namespace VSTGUI
