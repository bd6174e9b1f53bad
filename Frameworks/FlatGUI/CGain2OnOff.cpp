/*
 * Implements a flat three-state button. Each left click moves the value one state along, clamps it
 * to the range and reports it inside a single edit. Drawing shows the value as empty, half filled
 * or filled.
 */
#include "CGain2OnOff.h"

#include <cstring>

using namespace VSTGUI;

CGain2OnOff::CGain2OnOff(CRect& size, IControlListener* listener, long tag, const ConfigSwitch& config)
    : CControl(size, listener, static_cast<int32_t>(tag), nullptr), m_config(&config)
{
}

CGain2OnOff::~CGain2OnOff() = default;

bool CGain2OnOff::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "CGain2OnOff") == 0) || CControl::isTypeOf(name);
}

void CGain2OnOff::setActive(bool active)
{
    m_active = active;
    setMouseEnabled(active);
    setDirty();
}

void CGain2OnOff::draw(CDrawContext* context)
{
    const CRect size = getViewSize();
    const float v = getValue();
    context->setLineWidth(1.);
    context->setFrameColor(m_config->m_frameColour);
    // Only exactly 0.5 draws the split: the left half in the active colour, the right half in the
    // background colour.
    if (v == 0.5f)
    {
        CRect left(size);
        left.right = size.left + size.getWidth() / 2.;
        CRect right(size);
        right.left = left.right;
        context->setFillColor(m_config->m_activeColour);
        context->drawRect(left, kDrawFilledAndStroked);
        context->setFillColor(m_config->m_backgroundColour);
        context->drawRect(right, kDrawFilledAndStroked);
    }
    else
    {
        context->setFillColor(v != 0.f && m_active ? m_config->m_activeColour : m_config->m_backgroundColour);
        context->drawRect(size, kDrawFilledAndStroked);
    }
    setDirty(false);
}

CMouseEventResult CGain2OnOff::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton() || !getViewSize().pointInside(where))
        return kMouseEventNotHandled;
    const float drawn = getValue();
    float next;
    // The cycle is 0 → 0.5 → 1 → 0. Any value above 0.5 returns to 0, and any other non-zero value
    // goes to 1.
    if (drawn > 0.5f)
        next = 0.f;
    else if (drawn != 0.f)
        next = 1.f;
    else
        next = 0.5f;
    beginEdit();
    setValue(next);
    bounceValue();
    // bounceValue may clamp the step away. For example, with a maximum of 0.5, a click at 0.5 asks
    // for 1 and is clamped back to 0.5, so no change is reported.
    if (getValue() != drawn)
        valueChanged();
    endEdit();
    setDirty();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}
