/*
 * Implements a bitmap slider. A handle bitmap is drawn along the control, horizontally or
 * vertically and possibly reversed, at an offset proportional to the normalised value over
 * rangeHandle pixels. A left press starts an edit and records where the drag began. Moves set the
 * value from the pointer's change since then, divided by zoomFactor in fine mode. Mouse up ends
 * the edit, and cancel restores the value from the press. Wheel and arrow keys step by wheelInc,
 * each inside its own beginEdit/endEdit pair. notifyIfChanged treats the dirty flag as the sign
 * that the value changed.
 */
#include "vstgui/cslider.h"

#include "vstgui/cdrawcontext.h"

#include <cstring>

namespace VSTGUI
{

// rangeHandle is the handle's travel in pixels, so minPos 0 and maxPos 100 give 100. The handle
// size stays 1×1 until a bitmap is set.
CSlider::CSlider(const CRect& size, IControlListener* listener, int32_t tag, int32_t minPos, int32_t maxPos,
                 CBitmap* handleBitmap, CBitmap* background, const CPoint& offset, int32_t style)
    : CControl(size, listener, tag, background), widthOfSlider(1), heightOfSlider(1),
      rangeHandle(static_cast<CCoord>(maxPos) - minPos), minPos(minPos), offset(offset),
      widthControl(size.getWidth()), heightControl(size.getHeight()), style(style)
{
    setHandle(handleBitmap);
}

CSlider::CSlider(const CSlider& s)
    : CControl(s), widthOfSlider(s.widthOfSlider), heightOfSlider(s.heightOfSlider),
      rangeHandle(s.rangeHandle), minPos(s.minPos), offsetHandle(s.offsetHandle), offset(s.offset),
      widthControl(s.widthControl), heightControl(s.heightControl), zoomFactor(s.zoomFactor), style(s.style),
      mode(s.mode), handle(s.handle)
{
}

CSlider::~CSlider() = default;

void CSlider::setHandle(CBitmap* bitmap)
{
    handle = bitmap;
    // A null bitmap removes the handle but keeps the last handle size.
    if (bitmap)
    {
        widthOfSlider = bitmap->getWidth();
        heightOfSlider = bitmap->getHeight();
    }
    setDirty();
}

void CSlider::setViewSize(const CRect& rect, bool invalidate)
{
    CControl::setViewSize(rect, invalidate);
    widthControl = rect.getWidth();
    heightControl = rect.getHeight();
}

float CSlider::pointToNorm(const CPoint& where) const
{
    // Zero or negative travel always gives 0, avoiding a division by zero.
    if (rangeHandle <= 0.)
        return 0.f;
    const CRect& r = getViewSize();
    // Measures from the handle's centre at minimum. For example, horizontal with left 10, no
    // handle offset and a width 20 handle: pos = x − 19, so x = 69 over a range of 100 gives 0.5.
    // The result is not clamped here.
    const CCoord pos = isHorizontal() ? where.x - (r.left + offsetHandle.x + widthOfSlider / 2. - 1.)
                                      : where.y - (r.top + offsetHandle.y + heightOfSlider / 2. - 1.);
    const float norm = static_cast<float>(pos / rangeHandle);
    return isReversed() ? 1.f - norm : norm;
}

void CSlider::notifyIfChanged()
{
    // Notifies the listener only when the value setter left the view dirty.
    if (isDirty())
    {
        valueChanged();
        invalid();
    }
}

void CSlider::stepValue(float delta)
{
    beginEdit();
    setValueNormalized(getValueNormalized() + delta);
    notifyIfChanged();
    endEdit();
}

CMouseEventResult CSlider::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // When checkDefaultValue handles the press, no drag starts.
    if (checkDefaultValue(buttons))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;

    const float norm = pointToNorm(where);
    if (mode == kTouchMode)
    {
        // Only the handle can be taken; the press then moves it relatively.
        const float shown = isReversed() ? 1.f - getValueNormalized() : getValueNormalized();
        CRect knob(getViewSize().getTopLeft(), CPoint(widthOfSlider, heightOfSlider));
        knob.offset(offsetHandle);
        if (isHorizontal())
            knob.offset(shown * rangeHandle, 0);
        else
            knob.offset(0, shown * rangeHandle);
        if (!knob.pointInside(where))
            return kMouseEventNotHandled;
    }

    beginEdit();
    dragging = true;
    // Fine mode is fixed at the press for the whole drag.
    fine = (buttons.getModifierState() & kZoomModifier) != 0;
    startValue = value;
    anchorNorm = norm;
    // Free-click mode jumps to the pressed point unless fine; the other modes keep the value and
    // move relatively.
    if (mode == kFreeClickMode && !fine)
    {
        setValueNormalized(norm);
        notifyIfChanged();
    }
    // Read after any jump, so the moves that follow are relative to the value actually set.
    startNorm = getValueNormalized();
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!dragging)
        return kMouseEventNotHandled;
    if (!(buttons.getButtonState() & kLButton))
        return kMouseEventHandled;
    // For example, anchor 0.5 and pointer 0.6 with zoomFactor 10 in fine mode move the value by
    // 0.01.
    float delta = pointToNorm(where) - anchorNorm;
    if (fine)
        delta /= zoomFactor;
    setValueNormalized(startNorm + delta);
    notifyIfChanged();
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseUp(CPoint&, const CButtonState&)
{
    if (!dragging)
        return kMouseEventNotHandled;
    dragging = false;
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseCancel()
{
    if (!dragging)
        return kMouseEventNotHandled;
    dragging = false;
    // The value from the press is written back directly, then the listener is told if that changed
    // what was shown.
    value = startValue;
    notifyIfChanged();
    endEdit();
    return kMouseEventHandled;
}

bool CSlider::onWheel(const CPoint&, const float& distance, const CButtonState& buttons)
{
    if (!getMouseEnabled())
        return false;
    // Holding the zoom modifier makes the step ten times finer.
    float delta = distance * wheelInc;
    if (buttons.getModifierState() & kZoomModifier)
        delta *= 0.1f;
    stepValue(delta);
    return true;
}

int32_t CSlider::onKeyDown(VstKeyCode& keyCode)
{
    float delta;
    switch (keyCode.virt)
    {
    case VKEY_UP:
    case VKEY_RIGHT:
        delta = wheelInc;
        break;
    case VKEY_DOWN:
    case VKEY_LEFT:
        delta = -wheelInc;
        break;
    default:
        return -1;
    }
    // Shift makes the step ten times finer, as the zoom modifier does for the wheel.
    if (keyCode.modifier & MODIFIER_SHIFT)
        delta *= 0.1f;
    stepValue(delta);
    return 1;
}

void CSlider::draw(CDrawContext* context)
{
    const CRect& r = getViewSize();
    if (background)
        background->draw(context, r, offset);
    if (handle)
    {
        // Reversal flips the shown position; the offset is truncated to whole pixels.
        const float shown = isReversed() ? 1.f - getValueNormalized() : getValueNormalized();
        CRect knob(r.getTopLeft(), CPoint(widthOfSlider, heightOfSlider));
        knob.offset(offsetHandle);
        if (isHorizontal())
            knob.offset(static_cast<int32_t>(shown * rangeHandle), 0);
        else
            knob.offset(0, static_cast<int32_t>(shown * rangeHandle));
        handle->draw(context, knob);
    }
    setDirty(false);
}

bool CSlider::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "CSlider") == 0) || CControl::isTypeOf(name);
}

} // namespace VSTGUI
