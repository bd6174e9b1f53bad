// CSlider: a control moved by dragging a handle along a track, by the wheel and by the
// arrow keys. Positions are in pixels from the control's own left (or top) edge. UI thread.
#pragma once

#include "vstgui/ccontrol.h"

namespace VSTGUI
{

class CSlider : public CControl
{
  public:
    // Style bits.
    enum
    {
        kHorizontal = 1 << 0,
        kVertical = 1 << 1,
        kLeft = 1 << 2,   // horizontal: minimum at the left
        kRight = 1 << 3,  // horizontal: minimum at the right
        kTop = 1 << 4,    // vertical: minimum at the top
        kBottom = 1 << 5, // vertical: minimum at the bottom
        kInverseStyle = 1 << 6,
    };
    enum Mode
    {
        kTouchMode,     // only a press on the handle drags it, relatively
        kFreeClickMode, // a press moves the handle to the pointer
    };

    /** `minPos`..`maxPos`: the handle's travel in pixels; `handle` and `background`
     *  bitmaps are remembered and may be null; `offset` is where the background bitmap
     *  starts. */
    CSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t minPos, int32_t maxPos,
            CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0),
            int32_t style = kLeft | kHorizontal);
    CSlider(const CSlider& slider);
    ~CSlider() override;

    void setMode(Mode newMode) { mode = newMode; }
    Mode getMode() const { return mode; }
    /** Moves per value step with the zoom modifier held; above 0. */
    void setZoomFactor(float factor)
    {
        if (factor > 0.f)
            zoomFactor = factor;
    }
    float getZoomFactor() const { return zoomFactor; }
    /** Offset of the handle's travel from the control's top-left corner. */
    void setOffsetHandle(const CPoint& p) { offsetHandle = p; }
    CPoint getOffsetHandle() const { return offsetHandle; }
    void setOffset(const CPoint& p) { offset = p; }
    CPoint getOffset() const { return offset; }
    int32_t getStyle() const { return style; }
    void setStyle(int32_t newStyle) { style = newStyle; }
    /** Remembered; its size becomes the handle's size. */
    void setHandle(CBitmap* bitmap);
    CBitmap* getHandle() const { return handle.get(); }

    // --- CView ---
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    using CControl::onWheel;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    void setViewSize(const CRect& rect, bool invalidate = true) override;
    bool isTypeOf(IdStringPtr name) const override;
    CView* newCopy() const override { return new CSlider(*this); }

  protected:
    bool isHorizontal() const { return (style & kVertical) == 0; }
    /** The travel position under `where` as 0..1 (unclamped), before reversal. */
    float pointToNorm(const CPoint& where) const;
    /** True when the minimum lies at the right or bottom end. */
    bool isReversed() const { return (style & (kRight | kBottom)) != 0; }
    /** Adds `delta` (normalised) to the value inside an edit; tells the listener when it moved. */
    void stepValue(float delta);
    /** Tells the listener and redraws when the value differs from the last drawn one. */
    void notifyIfChanged();

    CCoord widthOfSlider;  // handle, pixels
    CCoord heightOfSlider; // handle, pixels
    CCoord rangeHandle;    // handle travel, pixels
    CCoord minPos;         // start of the travel from the control's edge, pixels
    CPoint offsetHandle;
    CPoint offset;
    CCoord widthControl;
    CCoord heightControl;
    float zoomFactor{10.f};
    int32_t style;
    Mode mode{kFreeClickMode};
    SharedPointer<CBitmap> handle;

  private:
    // The current press (valid while `dragging`).
    bool dragging{false};
    bool fine{false};      // zoom modifier held at the press
    float startValue{0.f}; // value at the press, restored by a cancel
    float startNorm{0.f};  // normalised value at the press
    float anchorNorm{0.f}; // travel position of the press
};

} // namespace VSTGUI
