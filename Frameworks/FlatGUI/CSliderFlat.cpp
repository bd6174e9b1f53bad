/*
 * Implements both looks of CSliderFlat, chosen on each call by the kFlatStyle bit. With the bit
 * set, draw paints the value box and the mouse handlers run a relative drag; without it,
 * drawHandleMode paints a handle and the mouse handlers defer to CSlider. A drag starts in
 * onMouseDown, which saves the normalised value and the point at the press and sets m_dragging.
 * onMouseMoved derives each new value from those saved values, and onMouseUp or onMouseCancel ends
 * the drag and closes the beginEdit opened at the press. The handle geometry is recomputed in draw
 * only when the view size changes.
 */
#include "CSliderFlat.h"

#include "MyColours.h"

#include <algorithm>
#include <cstring>

using namespace VSTGUI;

namespace
{
constexpr float kFineDivisor = 15.2f; // Shift: each move covers 1/15.2 of the remaining gap
constexpr float kPixelStep = 0.001f;  // value per pixel of drag: 1000 pixels cross the range
constexpr double kHandleWidth = 32.;  // pixels at handle scale 1 (handle mode)
} // namespace

CSliderFlat::CSliderFlat(const CRect& size, IControlListener* listener, long tag, long minPos, long maxPos,
                         ScaledFontFactory& fonts, ConfigSlider& config, long style)
    : CSlider(size, listener, static_cast<int32_t>(tag), static_cast<int32_t>(minPos),
              static_cast<int32_t>(maxPos), nullptr, nullptr, CPoint(0, 0), static_cast<int32_t>(style)),
      m_handleEnd(static_cast<double>(maxPos)), m_handleStart(static_cast<double>(minPos)), m_config(&config),
      m_fonts(&fonts)
{
    setOffsetHandle(CPoint(0, 0));
    // The mode and zoom factor apply through CSlider's handlers in handle mode; the flat drag
    // reads zoomFactor itself in onMouseMoved.
    setMode(kTouchMode);
    setZoomFactor(kFineDivisor);
    setWantsFocus(true);
}

CSliderFlat::~CSliderFlat() = default;

bool CSliderFlat::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "CSliderFlat") == 0) || CSlider::isTypeOf(name);
}

// --- texts and flags ---

void CSliderFlat::copyText(char* to, const char* from)
{
    // Callers pass only non-null text. A source of 31 characters or more is left unterminated by
    // strncpy, hence the explicit terminator.
    std::strncpy(to, from, kTextSize - 1);
    to[kTextSize - 1] = '\0';
}

void CSliderFlat::setString32(const char* text)
{
    if (text && text[0] != '\0')
        copyText(m_text, text);
    else
        m_text[0] = '\0';
}

void CSliderFlat::setActive(bool active)
{
    m_active = active;
    setMouseEnabled(active);
    setDirty();
}

void CSliderFlat::addSideLabels(bool on, const char* first, const char* second)
{
    if (first && std::strlen(first) >= 2)
        copyText(m_firstLabel, first);
    if (second && std::strlen(second) >= 2)
        copyText(m_secondLabel, second);
    // The flag is set even when both labels were rejected, so turning it on shows whatever labels
    // are held, which are empty at first.
    m_sideLabels = on;
}

void CSliderFlat::setCursor(CCursorType cursor)
{
    // Before the slider is attached to a frame there is no cursor to set.
    if (CFrame* frame = getFrame())
        frame->setCursor(cursor);
}

// --- drawing ---

void CSliderFlat::updateGeometry()
{
    const CRect& size = getViewSize();
    // Example at scale 1 and width 200: the handle is 32 pixels wide and travel ends at 168, so
    // with a start of 0 rangeHandle is 168 pixels.
    widthOfSlider = kHandleWidth * m_handleScale;
    heightOfSlider = size.getHeight();
    m_handleEnd = size.getWidth() - kHandleWidth * m_handleScale;
    rangeHandle = m_handleEnd - m_handleStart;
    // minPos and rangeHandle are CSlider's fields, so they are updated to match the handle
    // geometry drawn here.
    minPos = m_handleStart;
}

void CSliderFlat::draw(CDrawContext* context)
{
    const CRect size = getViewSize();
    // m_lastSize starts as an empty rectangle, so the first draw of a non-empty view computes the
    // geometry. After that it is recomputed only after a resize.
    if (size != m_lastSize)
    {
        updateGeometry();
        m_lastSize = size;
    }
    if (!isFlat())
    {
        drawHandleMode(context);
        setDirty(false);
        return;
    }
    const ConfigSlider& colours = *m_config;
    context->setLineWidth(1.);
    context->setDrawMode(kAliasing);

    // Reversed colours swap the box fill and the text colour. The inactive colour below overrides
    // the text colour in either case.
    context->setFillColor(m_reverseColours ? colours.m_activeTextColour : colours.m_backgroundColour);
    context->setFrameColor(colours.m_frameColour);
    context->drawRect(size, kDrawFilledAndStroked);

    CColor text = m_reverseColours ? colours.m_backgroundColour : colours.m_activeTextColour;
    if (!m_active)
        text = colours.m_inactiveTextColour;
    context->setFontColor(text);
    // Size 0 keeps the scaled font's own size.
    context->setFont(m_fonts->getScaledSmallFont(), 0, kBoldFace);

    CRect textRect(size);
    textRect.offset(0., m_textOffset);
    context->drawString(m_text, textRect, kCenterText);

    if (m_layer)
    {
        // Clamped so the bar never runs past the box. With a 102-pixel box and value 0.5, the bar
        // covers 50 pixels inside the 1-pixel border.
        const double value = std::clamp(static_cast<double>(getValue()), 0., 1.);
        CColor layer = colours.m_activeTextColour;
        // Half alpha lets the value text drawn underneath show through.
        layer.alpha = 128;
        context->setFillColor(layer);
        context->drawRect(CRect(size.left + 1., size.top + 1.,
                                size.left + 1. + (size.getWidth() - 2.) * value, size.bottom - 1.),
                          kDrawFilled);
    }
    if (m_sideLabels)
    {
        // Each label gets half of the box, one aligned left and one right, both one pixel lower
        // than the box.
        const double middle = size.left + size.getWidth() / 2.;
        context->drawString(m_firstLabel, CRect(size.left, size.top + 1., middle, size.bottom + 1.),
                            kLeftText);
        context->drawString(m_secondLabel, CRect(middle, size.top + 1., size.right, size.bottom + 1.),
                            kRightText);
    }
    setDirty(false);
}

void CSliderFlat::drawHandleMode(CDrawContext* context)
{
    const ConfigSlider& colours = *m_config;
    const CRect size = getViewSize();
    context->setLineWidth(1.);
    context->setDrawMode(kAliasing);
    context->setFillColor(colours.m_backgroundColour);
    context->setFrameColor(colours.m_frameColour);
    context->drawRect(size, kDrawFilledAndStroked);

    const float value = getValue();
    // Without kRight or kBottom the direction is reversed, so value 1 puts the handle at
    // m_handleStart.
    const float shown = (style & (kRight | kBottom)) ? value : 1.f - value;
    const double travel = m_handleEnd - m_handleStart;
    // Truncated to whole pixels: shown 0.5 over a travel of 168 gives 84.
    const double position = static_cast<int>(shown * travel);
    CRect handleRect;
    CRect track;
    if (isHorizontal())
    {
        const double width = size.getWidth();
        // Example: a 190-pixel slider keeps its text 10 pixels from the edge.
        const int inset = static_cast<int>(width / 19.);
        context->setFontColor(colours.m_activeTextColour);
        context->setFont(m_fonts->getScaledSmallFont(), 0, kBoldFace);
        // Values above 0.5 put the text in the left third, and other values in the right third.
        if (value > 0.5f)
            context->drawString(
                m_text, CRect(size.left + inset, size.top + 2., size.left + width / 3., size.bottom - 5.),
                kLeftText);
        else
            context->drawString(
                m_text, CRect(size.right - width / 3., size.top + 2., size.right - inset, size.bottom - 5.),
                kRightText);
        // Clamped so the handle never starts left of m_handleStart.
        const double x = std::max(position + offsetHandle.x, m_handleStart);
        handleRect = CRect(size.left + x, size.top, size.left + x + widthOfSlider, size.top + heightOfSlider);
        // The area between the left border and the handle.
        track = CRect(size.left + 1., size.top + 1., handleRect.left, size.bottom - 1.);
    }
    else
    {
        const double y = position + offsetHandle.y;
        handleRect = CRect(size.left, size.top + y, size.left + widthOfSlider, size.top + y + heightOfSlider);
        track = CRect(size.left + 1., size.top + 1., size.right - 1., handleRect.top);
    }
    // Skipped when the handle sits at the edge and the area is empty.
    if (track.getWidth() > 0. && track.getHeight() > 0.)
    {
        context->setFillColor(MyColours::kTransparentCColor);
        context->drawRect(track, kDrawFilled);
    }
    context->setFillColor(colours.m_handleColour);
    // Only the horizontal handle gets an outline. Both get a line in the frame colour: down the
    // middle when horizontal, along the top edge when vertical.
    context->drawRect(handleRect, isHorizontal() ? kDrawFilledAndStroked : kDrawFilled);
    context->setFrameColor(colours.m_frameColour);
    if (isHorizontal())
    {
        const double middle = handleRect.left + handleRect.getWidth() / 2.;
        context->drawLine(CPoint(middle, handleRect.top), CPoint(middle, handleRect.bottom));
    }
    else
        context->drawLine(CPoint(handleRect.left, handleRect.top), CPoint(handleRect.right, handleRect.top));
}

// --- mouse ---

CMouseEventResult CSliderFlat::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Handle mode uses CSlider's own mouse handling.
    if (!isFlat())
        return CSlider::onMouseDown(where, buttons);
    if (!(buttons.getButtonState() & kLButton))
        return kMouseEventNotHandled;
    // Every left press opens an edit. It is closed either in the default-value path below, or in
    // onMouseUp or onMouseCancel.
    beginEdit();
    setCursor(kCursorSizeAll);
    m_pressValue = getValueNormalized();
    m_pressPoint = where;
    // When the default gesture is recognised, the press ends here and no drag starts.
    if (checkDefaultValue(buttons))
    {
        endEdit();
        setCursor(kCursorDefault); // no release follows to restore it
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // Only a started drag lets onMouseMoved change the value and lets onMouseUp close the edit.
    m_dragging = true;
    return kMouseEventHandled;
}

CMouseEventResult CSliderFlat::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    if (!isFlat())
        return CSlider::onMouseMoved(where, buttons);
    if (!m_dragging || !(buttons.getButtonState() & kLButton))
        return kMouseEventNotHandled;
    const float range = getRange();
    // A zero range gives 0 instead of dividing by zero.
    m_currentValue = range != 0.f ? (getValue() - getMin()) / range : 0.f;
    // Measured from the press, not from the last move. From 0.5, dragging 100 pixels right gives
    // 0.6, and dragging 100 pixels up does the same, because screen y grows downward.
    float target = m_pressValue + kPixelStep * static_cast<float>(where.x - m_pressPoint.x) -
                   kPixelStep * static_cast<float>(where.y - m_pressPoint.y);
    // With the fine modifier, a press value of 0.5 and a target of 0.6 move the value by 0.1 /
    // 15.2, about 0.0066, on the first move event. The value then creeps toward the target over
    // later events.
    if (buttons.getModifierState() & kZoomModifier)
        target = m_currentValue + (target - m_currentValue) / zoomFactor;
    const float before = getValue();
    // valueChanged and invalid run only when the stored value differs from the value before.
    setValueNormalized(target);
    if (getValue() != before)
    {
        valueChanged();
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CSliderFlat::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    if (!isFlat())
        return CSlider::onMouseUp(where, buttons);
    // The cursor is reset on every release, even after a press that started no drag.
    setCursor(kCursorDefault);
    // Pairs with the beginEdit of a press that started a drag; the default-value path already
    // closed its own edit.
    if (m_dragging)
    {
        m_dragging = false;
        endEdit();
    }
    return kMouseEventHandled;
}

CMouseEventResult CSliderFlat::onMouseCancel()
{
    if (!isFlat())
        return CSlider::onMouseCancel();
    if (!m_dragging)
        return kMouseEventNotHandled;
    // Cleared first, so a later release does not close the edit a second time.
    m_dragging = false;
    const float before = getValue();
    // Goes back to the value saved at the press, and notifies only if the drag had moved it.
    setValueNormalized(m_pressValue);
    if (getValue() != before)
    {
        valueChanged();
        invalid();
    }
    endEdit();
    setCursor(kCursorDefault);
    return kMouseEventHandled;
}
