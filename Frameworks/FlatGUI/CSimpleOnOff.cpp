/*
 * Implements the toggle button and two helpers for flat switches: one copies label text into fixed
 * buffers, the other sets a control's value back to the one it last showed before a click acts on
 * it. setActive and setString32 only change state and mark the view dirty. draw reads the
 * ConfigSwitch colours on every call, and onMouseDown flips the value inside a beginEdit/endEdit
 * pair.
 */
#include "CSimpleOnOff.h"

#include <cstring>

using namespace VSTGUI;

void FlatSwitch::restoreShownValue(CControl& control, float oldValue)
{
    if (oldValue >= control.getMin() && oldValue <= control.getMax())
        control.setValue(oldValue);
}

void FlatSwitch::copyText(char* buffer, int size, const char* text)
{
    // size must be at least 1. With kLabelSize 32 at most 31 bytes are copied, and the last byte
    // is always zeroed, because strncpy leaves a long text unterminated.
    std::strncpy(buffer, text ? text : "", static_cast<size_t>(size - 1));
    buffer[size - 1] = 0;
}

CSimpleOnOff::CSimpleOnOff(const CRect& size, IControlListener* listener, long tag,
                           const ConfigSwitch& config)
    : CControl(size, listener, static_cast<int32_t>(tag), nullptr), m_config(&config)
{
}

CSimpleOnOff::~CSimpleOnOff() = default;

void CSimpleOnOff::setActive(bool active)
{
    m_active = active;
    setMouseEnabled(active);
    setDirty(true);
}

void CSimpleOnOff::setString32(const char* text)
{
    m_hasLabel = text && text[0];
    if (m_hasLabel)
        FlatSwitch::copyText(m_label, kLabelSize, text);
    setDirty(true);
}

void CSimpleOnOff::draw(CDrawContext* context)
{
    const CRect& size = getViewSize();
    const bool on = value != 0.f && m_active;
    context->setLineWidth(1);
    context->setFrameColor(m_config->m_frameColour);
    context->setFillColor(on ? m_config->m_activeColour : m_config->m_backgroundColour);
    context->drawRect(size, kDrawFilled);
    context->drawRect(size, kDrawFilledAndStroked);
    if (m_hasLabel)
    {
        // The insets make the text box 5 pixels shorter than the view, so an 18-pixel switch draws
        // its label at 13 points.
        const CRect box(size.left + 2.2, size.top + 3.5, size.right - 2.2, size.bottom - 1.5);
        if (box.getHeight() > 0) // a size of 0 or less would mean the font's own size
        {
            context->setFont(kNormalFontSmaller, box.getHeight(), kBoldFace);
            context->setFontColor(on ? m_config->m_inactiveTextColour : m_config->m_activeTextColour);
            context->drawString(m_label, box, kCenterText, true);
        }
    }
    setDirty(false);
}

CMouseEventResult CSimpleOnOff::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Runs before the button check, so the toggle below starts from the state the user sees.
    FlatSwitch::restoreShownValue(*this, oldValue);
    if (!(buttons() & kLButton))
        return kMouseEventNotHandled;
    // beginEdit comes before the inside test, so a press outside the view closes its edit at once.
    beginEdit();
    if (!getViewSize().pointInside(where))
    {
        endEdit();
        return kMouseEventNotHandled;
    }
    // Any non-zero value counts as on: 0.5 becomes 0, and 0 becomes 1.
    value = value == 0.f ? 1.f : 0.f;
    if (value != oldValue)
        valueChanged();
    // bounceValue keeps the toggled value within the control's min and max.
    bounceValue();
    endEdit();
    setDirty(true);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool CSimpleOnOff::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "CSimpleOnOff") == 0) || CControl::isTypeOf(name);
}
