/*
 * Implements a flat minus/plus button that acts on release. Pressing a half lights it and opens an
 * edit. Moving out of that half drops the press and closes the edit. Releasing while still pressed
 * applies one step down (left) or up (right), then clamps the value to the range. Each beginEdit
 * is matched by one endEdit, either on leaving the half or on release. The halves are refreshed
 * from the view size on press and on draw.
 */
#include "CKickTwiceZoom.h"

#include <algorithm>
#include <cstring>

using namespace VSTGUI;

namespace
{
constexpr uint8_t kFaintAlpha = 53; // the digit one beside each sign
}

CKickTwiceZoom::CKickTwiceZoom(const CRect& size, IControlListener* listener, long tag)
    : CControl(size, listener, static_cast<int32_t>(tag), nullptr), m_halves(size),
      m_font(makeOwned<CFontDesc>("Arial"))
{
}

CKickTwiceZoom::~CKickTwiceZoom() = default;

void CKickTwiceZoom::ColoursAndConfig(const ConfigKick& colours)
{
    // The shared kick colours map onto this control as follows: the hover colour marks a pressed
    // half, and the spare colour draws the frames.
    m_pressedColour = colours.m_hoverColour;
    m_idleColour = colours.m_idleColour;
    m_frameColour = colours.m_spareColour;
    m_signsColour = colours.m_arrowColour;
    setDirty(true);
}

void CKickTwiceZoom::setDisplayFont(CFontDesc* font)
{
    // A null font restores a fresh Arial, so m_font is never left empty.
    if (font)
        m_font = font;
    else
        m_font = makeOwned<CFontDesc>("Arial");
    setDirty(true);
}

CMouseEventResult CKickTwiceZoom::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!(buttons() & kLButton))
        return kMouseEventNotHandled;
    m_halves.follow(getViewSize()); // a zoom may not have been drawn yet
    if (m_halves.left.pointInside(where))
        m_leftPressed = true;
    else if (m_halves.right.pointInside(where))
        m_rightPressed = true;
    else
        return kMouseEventNotHandled;
    beginEdit();
    setDirty(true);
    return kMouseEventHandled;
}

CMouseEventResult CKickTwiceZoom::onMouseMoved(CPoint& where, const CButtonState&)
{
    // Leaving the pressed half gives the press up; coming back does not renew it.
    for (auto [pressed, half] : {std::pair<bool*, const CRect*>{&m_leftPressed, &m_halves.left},
                                 std::pair<bool*, const CRect*>{&m_rightPressed, &m_halves.right}})
    {
        if (*pressed && !half->pointInside(where))
        {
            *pressed = false;
            endEdit();
            setDirty(true);
        }
    }
    return kMouseEventHandled;
}

CMouseEventResult CKickTwiceZoom::onMouseUp(CPoint&, const CButtonState&)
{
    // When the press was dropped by moving out, both flags are false and the value stays as it is,
    // though it is still clamped and reported.
    if (m_leftPressed)
        value -= m_step;
    else if (m_rightPressed)
        value += m_step;
    bounceValue();
    valueChanged();
    const bool stillOpen = m_leftPressed || m_rightPressed;
    m_leftPressed = m_rightPressed = false;
    // Only a press still held has an edit open. Closing it again after onMouseMoved already did
    // would unbalance the edit begun in onMouseDown.
    if (stillOpen)
        endEdit();
    setDirty(true);
    return kMouseEventHandled;
}

void CKickTwiceZoom::draw(CDrawContext* context)
{
    m_halves.follow(getViewSize());
    context->setDrawMode(kAntiAliasing);
    context->setLineWidth(1);
    context->setFrameColor(m_frameColour);
    context->setFillColor(m_leftPressed ? m_pressedColour : m_idleColour);
    context->drawRect(m_halves.left, kDrawFilledAndStroked);
    context->setFillColor(m_rightPressed ? m_pressedColour : m_idleColour);
    context->drawRect(m_halves.right, kDrawFilledAndStroked);
    context->setLineWidth(std::max(0.1 * getViewSize().getHeight(), 1.));
    drawSigns(context, m_halves.left, false);
    drawSigns(context, m_halves.right, true);
    setDirty(false);
}

void CKickTwiceZoom::drawSigns(CDrawContext* context, const CRect& half, bool plus) const
{
    const double l = half.left;
    const double t = half.top;
    const double w = half.getWidth();
    const double h = half.getHeight();
    // Positions are fractions of the half, so at(0.5, 0.5) is its centre.
    auto at = [&](double x, double y) { return CPoint(l + x * w, t + y * h); };
    context->setFrameColor(m_signsColour);
    // The minus is a bar across 10% to 50% of the width at mid-height. For the plus, a vertical
    // bar at 31% of the width, from 20% to 80% of the height, crosses it.
    context->drawLine(at(0.1, 0.5), at(0.5, 0.5));
    CColor faint = m_signsColour;
    faint.alpha = kFaintAlpha;
    context->setFrameColor(faint);
    // A faint digit one, a short flag and then a stem at 75.3% of the width, is drawn beside each
    // sign.
    context->drawLine(at(0.665, 0.3), at(0.753, 0.2));
    context->drawLine(at(0.753, 0.2), at(0.753, 0.8));
    if (plus)
    {
        context->setFrameColor(m_signsColour);
        context->drawLine(at(0.31, 0.2), at(0.31, 0.8));
    }
}

bool CKickTwiceZoom::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "CKickTwiceZoom") == 0) || CControl::isTypeOf(name);
}
