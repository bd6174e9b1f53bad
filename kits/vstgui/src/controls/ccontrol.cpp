/*
 * Base for controls that hold a float value between vmin and vmax. The value is also exposed in
 * normalized 0–1 form, changes are reported to the listener and to dependents, and nested
 * begin/end edit calls are counted and forwarded to the frame. Dirtiness is tracked by comparing
 * value against oldValue, the value last marked clean.
 */
#include "vstgui/ccontrol.h"

#include "vstgui/cframe.h"

#include <cmath>
#include <cstring>

namespace VSTGUI
{

IdStringPtr CControl::kMessageValueChanged = "kMessageValueChanged";
IdStringPtr CControl::kMessageBeginEdit = "kMessageBeginEdit";
IdStringPtr CControl::kMessageEndEdit = "kMessageEndEdit";

CControl::CControl(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background)
    : CView(size), listener(listener), tag(tag), background(background)
{
    setWantsFocus(true);
}

CControl::CControl(const CControl& c)
    : CView(c), IDependency(), listener(c.listener), tag(c.tag), value(c.value), oldValue(c.oldValue),
      defaultValue(c.defaultValue), vmin(c.vmin), vmax(c.vmax), wheelInc(c.wheelInc), background(c.background)
{
}

CControl::~CControl() = default;

float CControl::getValueNormalized() const
{
    const float range = getRange();
    // A zero or non-finite range maps to 0.
    if (range == 0.f || !std::isfinite(range))
        return 0.f;
    const float norm = (value - vmin) / range;
    // Example: value 5, vmin 0 and range 10 give 0.5. Values below vmin, and NaN, give 0; values
    // above the range give 1.
    if (!(norm > 0.f)) // NaN too
        return 0.f;
    return norm > 1.f ? 1.f : norm;
}

void CControl::setValueNormalized(float norm)
{
    // The negated comparison also sends NaN to 0.
    if (!(norm > 0.f))
        norm = 0.f;
    else if (norm > 1.f)
        norm = 1.f;
    setValue(vmin + norm * getRange());
}

void CControl::bounceValue()
{
    if (value > vmax)
        value = vmax;
    else if (value < vmin)
        value = vmin;
}

void CControl::valueChanged()
{
    if (listener)
        listener->valueChanged(this);
    changed(kMessageValueChanged);
}

bool CControl::checkDefaultValue(CButtonState buttons)
{
    if (!buttons.isLeftButton())
        return false;
    // A default reset needs the left button together with either a double click or exactly
    // kDefaultValueModifier. It returns true even when the value is already the default, so the
    // press counts as consumed.
    if (!buttons.isDoubleClick() && buttons.getModifierState() != kDefaultValueModifier)
        return false;
    if (getDefaultValue() != getValue())
    {
        beginEdit();
        setValue(getDefaultValue());
        valueChanged();
        endEdit();
    }
    return true;
}

void CControl::beginEdit()
{
    // Only the outermost beginEdit notifies: the listener first, then dependents, then the frame.
    // endEdit notifies in the reverse order.
    if (editing++ > 0)
        return;
    if (listener)
        listener->controlBeginEdit(this);
    changed(kMessageBeginEdit);
    if (CFrame* f = getFrame())
        f->beginEdit(tag);
}

void CControl::endEdit()
{
    // An endEdit without a matching beginEdit is ignored.
    if (editing <= 0 || --editing > 0)
        return;
    if (CFrame* f = getFrame())
        f->endEdit(tag);
    changed(kMessageEndEdit);
    if (listener)
        listener->controlEndEdit(this);
}

void CControl::endOpenEdit()
{
    if (editing <= 0)
        return;
    // Forcing the count to 1 makes one endEdit send the end notifications whatever the nesting
    // depth.
    editing = 1;
    endEdit();
}

CMouseEventResult CControl::onMouseCancel()
{
    if (!isEditing())
        return CView::onMouseCancel();
    endOpenEdit();
    return kMouseEventHandled;
}

bool CControl::removed(CView* parentView)
{
    endOpenEdit();
    return CView::removed(parentView);
}

void CControl::setDirty(bool state)
{
    CView::setDirty(state);
    if (state)
        oldValue = value == -1.f ? 0.f : -1.f;
    else
        oldValue = value;
}

bool CControl::isDirty() const
{
    return oldValue != value || CView::isDirty();
}

bool CControl::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "CControl") == 0) || CView::isTypeOf(name);
}

} // namespace VSTGUI
