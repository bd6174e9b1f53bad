// CControl: a view with a value that tells a listener when the user changes it, and
// IControlListener, the receiver. UI thread.
#pragma once

#include "vstgui/cbitmap.h"
#include "vstgui/cview.h"

namespace VSTGUI
{

class CControl;

/** Told of a control's changes by the user. */
class IControlListener
{
  public:
    virtual ~IControlListener() = default;
    virtual void valueChanged(CControl* control) = 0;
    /** First beginEdit of a gesture and its matching last endEdit. */
    virtual void controlBeginEdit(CControl* control) { (void)control; }
    virtual void controlEndEdit(CControl* control) { (void)control; }
};

class CControl : public CView, public IDependency
{
  public:
    /** Modifier bits of CButtonState: fine adjustment, and the default value on a click. */
    static constexpr int32_t kZoomModifier = kShift;
    static constexpr int32_t kDefaultValueModifier = kControl;

    // Messages sent to dependents.
    static IdStringPtr kMessageValueChanged;
    static IdStringPtr kMessageBeginEdit;
    static IdStringPtr kMessageEndEdit;

    /** Value 0 in 0..1, default 0.5, wheel step 0.1. `background` is remembered. */
    CControl(const CRect& size, IControlListener* listener = nullptr, int32_t tag = 0,
             CBitmap* background = nullptr);
    CControl(const CControl& control);
    ~CControl() override;

    // --- value ---
    /** Sets the value as given, without clamping and without telling the listener. */
    virtual void setValue(float val) { value = val; }
    float getValue() const { return value; }
    /** The value mapped to 0..1 (clamped); 0 when the range is empty. */
    virtual float getValueNormalized() const;
    /** Sets min + norm x range, with norm clamped to 0..1 (NaN counts as 0). */
    virtual void setValueNormalized(float norm);
    virtual void setMin(float val) { vmin = val; }
    float getMin() const { return vmin; }
    virtual void setMax(float val) { vmax = val; }
    float getMax() const { return vmax; }
    float getRange() const { return vmax - vmin; }
    virtual void setDefaultValue(float val) { defaultValue = val; }
    float getDefaultValue() const { return defaultValue; }
    void setWheelInc(float val) { wheelInc = val; }
    float getWheelInc() const { return wheelInc; }
    /** Clamps the value into min..max. */
    virtual void bounceValue();
    /** Tells the listener (and the dependents) that the value changed. */
    virtual void valueChanged();
    /** With the left button alone and either exactly kDefaultValueModifier or a double
     *  click: sets the default value (inside an edit of its own, telling the listener when
     *  it differs) and answers true. */
    virtual bool checkDefaultValue(CButtonState buttons);

    // --- edit gestures (nested; the frame hears of the outermost pair) ---
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return editing > 0; }
    /** Ends the gesture in progress, however deeply nested (a drag taken away, a view gone). */
    void endOpenEdit();

    // --- listener and tag ---
    void setListener(IControlListener* l) { listener = l; }
    IControlListener* getListener() const { return listener; }
    void setTag(int32_t t) { tag = t; }
    int32_t getTag() const { return tag; }

    void setBackground(CBitmap* bitmap) { background = bitmap; }
    CBitmap* getBackground() const { return background.get(); }

    // --- CView ---
    /** True sets the old value to -1 (0 when the value is -1), false to the value. */
    void setDirty(bool state = true) override;
    /** True when the value differs from the old value or the view is marked dirty. */
    bool isDirty() const override;
    bool isTypeOf(IdStringPtr name) const override;
    /** A press taken away mid-gesture ends the gesture; subclasses that undo a drag override it. */
    CMouseEventResult onMouseCancel() override;
    /** A control removed while pressed ends its gesture while the frame can still hear it. */
    bool removed(CView* parentView) override;

  protected:
    IControlListener* listener;
    int32_t tag;
    float value{0.f};
    float oldValue{1.f};
    float defaultValue{0.5f};
    float vmin{0.f};
    float vmax{1.f};
    float wheelInc{0.1f};
    int32_t editing{0};
    SharedPointer<CBitmap> background;
};

} // namespace VSTGUI
