/*
 * A push button that draws a filled, framed rectangle with a centred title and follows a press
 * through the down, moved, up and cancel events. In kick style the value is max while the pressed
 * pointer is over the button and returns to min on release. In the other style the value toggles
 * between min and max when the release lands inside. pressed, hilite and entryValue carry state
 * from the press to its end, and Space, Return and Enter replay a press and release at the centre.
 */
#include "vstgui/ctextbutton.h"

#include "vstgui/cdrawcontext.h"

#include <cstring>

namespace VSTGUI
{

CTextButton::CTextButton(const CRect& size, IControlListener* l, int32_t t, UTF8StringPtr title, Style style)
    : CControl(size, l, t), title(title ? title : ""), font(kNormalFont), style(style)
{
}

CTextButton::CTextButton(const CTextButton& b)
    : CControl(b), title(b.title), font(b.font), textColor(b.textColor),
      textColorHighlighted(b.textColorHighlighted), frameColor(b.frameColor), backColor(b.backColor),
      backColorHighlighted(b.backColorHighlighted), style(b.style)
{
}

CTextButton::~CTextButton() = default;

void CTextButton::setTitle(UTF8StringPtr newTitle)
{
    title = newTitle ? newTitle : "";
    setDirty();
}

void CTextButton::setFont(CFontDesc* newFont)
{
    if (newFont)
        font = newFont;
    setDirty();
}

void CTextButton::setTextColor(const CColor& c)
{
    textColor = c;
    setDirty();
}

void CTextButton::setTextColorHighlighted(const CColor& c)
{
    textColorHighlighted = c;
    setDirty();
}

void CTextButton::setFrameColor(const CColor& c)
{
    frameColor = c;
    setDirty();
}

void CTextButton::setBackColor(const CColor& c)
{
    backColor = c;
    setDirty();
}

void CTextButton::setBackColorHighlighted(const CColor& c)
{
    backColorHighlighted = c;
    setDirty();
}

void CTextButton::draw(CDrawContext* context)
{
    const CRect r(getViewSize());
    // Highlighted during a press, and in on/off style also while the value is at least 0.5; for
    // example, value 1 draws highlighted even when the button is not pressed.
    const bool on = hilite || (style == kOnOffStyle && value >= 0.5f);
    context->setDrawMode(kAliasing);
    context->setLineWidth(1);
    context->setFillColor(on ? backColorHighlighted : backColor);
    context->drawRect(r, kDrawFilled);
    context->setFrameColor(frameColor);
    context->drawRect(r, kDrawStroked);
    if (!title.empty() && font)
    {
        context->setFont(font.get());
        context->setFontColor(on ? textColorHighlighted : textColor);
        context->drawString(title.c_str(), r, kCenterText);
    }
    setDirty(false);
}

CMouseEventResult CTextButton::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    pressed = true;
    hilite = true;
    // Kept so a cancel can restore it and the release can decide which way to toggle.
    entryValue = value;
    beginEdit();
    // Kick style reports max at once, on the press itself.
    if (style == kKickStyle)
    {
        value = getMax();
        valueChanged();
    }
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseMoved(CPoint& where, const CButtonState&)
{
    if (!pressed)
        return kMouseEventNotHandled;
    const bool over = getViewSize().pointInside(where);
    // Only a crossing of the edge changes anything, so moving inside or outside costs no redraw.
    if (over != hilite)
    {
        hilite = over;
        if (style == kKickStyle)
            value = over ? getMax() : getMin();
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseUp(CPoint& where, const CButtonState&)
{
    if (!pressed)
        return kMouseEventNotHandled;
    // valueChanged and endEdit reach listeners that may release this button; the local reference
    // keeps it alive to the end.
    SharedPointer<CTextButton> self(this);
    pressed = false;
    hilite = false;
    const bool over = getViewSize().pointInside(where);
    if (style == kKickStyle)
    {
        value = getMin();
        // A kick released outside goes back to min without notifying anyone.
        if (over)
            valueChanged();
    }
    else if (over)
    {
        // Toggles around the midpoint of the range as it was at the press. With range 0..1, an
        // entry value of 0.7 gives 0 and 0.3 gives 1. A release outside leaves the value alone.
        value = entryValue >= 0.5f * (getMin() + getMax()) ? getMin() : getMax();
        valueChanged();
    }
    invalid();
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CTextButton::onMouseCancel()
{
    if (!pressed)
        return kMouseEventNotHandled;
    pressed = false;
    hilite = false;
    // A cancel never calls valueChanged. Kick style drops to min, and the other style goes back to
    // the value from the press.
    value = style == kKickStyle ? getMin() : entryValue;
    invalid();
    endEdit();
    return kMouseEventHandled;
}

int32_t CTextButton::onKeyDown(VstKeyCode& key)
{
    if (key.virt != VKEY_SPACE && key.virt != VKEY_RETURN && key.virt != VKEY_ENTER)
        return -1;
    // onMouseUp can trigger listeners that release the button, so it is held across both calls.
    SharedPointer<CTextButton> self(this);
    CPoint centre = getViewSize().getCenter();
    CButtonState left(kLButton);
    // Down followed by up inside gives exactly the result of a click at the centre, including
    // beginEdit and endEdit.
    onMouseDown(centre, left);
    onMouseUp(centre, left);
    return 1;
}

bool CTextButton::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "CTextButton") == 0) || CControl::isTypeOf(name);
}

} // namespace VSTGUI
