/*
 * Implements a flat previous/next button. FlatKick::followSize splits the view into two halves and
 * splits it again whenever the view size differs from the last one seen, so clicks, hover and
 * drawing always use halves that match the current zoom. A click in a half moves the value by
 * m_step inside one edit. Hovering over a half lights it, and draw shows the lit half with three
 * chevrons in each half.
 */
#include "CKickPreviousNext.h"

#include <algorithm>
#include <cstring>

using namespace VSTGUI;

namespace
{
// The frame width used for chevron spacing when the view has no frame or a frame of zero width.
constexpr double kDesignFrameWidth = 840.;
}

CKickPreviousNext::CKickPreviousNext(const CRect& size, IControlListener* listener, long tag)
    : CControl(size, listener, static_cast<int32_t>(tag), nullptr), m_colours{CColor(122, 122, 122, 255),
                                                                              CColor(29, 29, 32, 255),
                                                                              CColor(32, 32, 32, 255),
                                                                              CColor(215, 215, 228, 255)}
{
    // Splitting here makes the halves valid before the first draw or mouse event.
    FlatKick::followSize(size, m_lastSize, m_leftHalf, m_rightHalf);
    setDirty(true);
}

CKickPreviousNext::~CKickPreviousNext() = default;

void CKickPreviousNext::ColoursAndConfig(const ConfigKick& colours)
{
    m_colours = colours;
    setDirty(true);
}

CMouseEventResult CKickPreviousNext::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!(buttons() & kLButton))
        return kMouseEventNotHandled;
    followViewSize(); // a zoom may not have been drawn yet
    beginEdit();
    // A click outside both halves leaves the value as it is, but it still passes through the clamp
    // and reaches the listener.
    if (m_leftHalf.pointInside(where))
        value -= m_step;
    else if (m_rightHalf.pointInside(where))
        value += m_step;
    // The value is clamped into the control's range before it is reported. With a range of 0 to 3
    // and a value of 3, a right-half click asks for 4 and reports 3.
    bounceValue();
    valueChanged();
    setDirty(true);
    endEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CKickPreviousNext::onMouseMoved(CPoint& where, const CButtonState&)
{
    followViewSize();
    if (m_leftHalf.pointInside(where))
    {
        m_hoverLeft = true;
        m_hoverRight = false;
    }
    else if (m_rightHalf.pointInside(where))
    {
        m_hoverLeft = false;
        m_hoverRight = true;
    }
    else
        return kMouseEventNotHandled;
    setDirty(true);
    return kMouseEventHandled;
}

CMouseEventResult CKickPreviousNext::onMouseExited(CPoint&, const CButtonState&)
{
    m_hoverLeft = m_hoverRight = false;
    setDirty(true);
    return kMouseEventHandled;
}

void CKickPreviousNext::draw(CDrawContext* context)
{
    followViewSize();
    context->setDrawMode(kAntiAliasing);
    context->setFrameColor(m_colours.m_arrowColour);
    context->setFillColor(m_hoverLeft ? m_colours.m_hoverColour : m_colours.m_idleColour);
    context->drawRect(m_leftHalf, kDrawFilled);
    context->setFillColor(m_hoverRight ? m_colours.m_hoverColour : m_colours.m_idleColour);
    context->drawRect(m_rightHalf, kDrawFilled);
    // The line width is a tenth of the view's height, but never below one pixel: a 30-pixel-high
    // view draws 3-pixel lines.
    context->setLineWidth(std::max(1., 0.1 * getViewSize().getHeight()));
    drawPoints(context, m_leftHalf, true);
    drawPoints(context, m_rightHalf, false);
    setDirty(false);
}

void CKickPreviousNext::drawPoints(CDrawContext* context, const CRect& half, bool pointLeft) const
{
    // Spacing and depth follow the frame's width, so they scale with the zoom.
    const double frameWidth =
        getFrame() && getFrame()->getWidth() > 0 ? getFrame()->getWidth() : kDesignFrameWidth;
    // At the design width of 840, chevrons are 11.76 apart and the first tip sits 4.2 in from the
    // half's outer edge. Each chevron's arms lie farther in than its tip, so it points outwards.
    // Each chevron spans 20% to 80% of the half's height, with its tip at mid-height.
    const double d = 0.014 * frameWidth;
    const double tip = 0.005 * frameWidth;
    const double t = half.top;
    const double h = half.getHeight();
    for (int i = 0; i < 3; ++i)
    {
        const double arm = pointLeft ? half.left + d + i * d : half.right - d - i * d;
        const double point = pointLeft ? half.left + tip + i * d : half.right - tip - i * d;
        context->drawLine(CPoint(arm, t + 0.2 * h), CPoint(point, t + 0.5 * h));
        context->drawLine(CPoint(point, t + 0.5 * h), CPoint(arm, t + 0.8 * h));
    }
}

bool CKickPreviousNext::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "CKickPreviousNext") == 0) || CControl::isTypeOf(name);
}
