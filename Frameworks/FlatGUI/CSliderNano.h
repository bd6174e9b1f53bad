// A small slider: a thin two-colour track with a round handle, no bitmaps. Mouse, wheel and
// keys are the kit slider's (free-click mode, Shift for a 10.2 times finer drag, Control-
// or double-click for the default). Colours from a ConfigSlider read at every draw. UI thread.
#pragma once

#include "ControlConfig.h"

#include "vstgui/vstgui.h"

class CSliderNano : public VSTGUI::CSlider
{
  public:
    /** `minPos`..`maxPos`: the handle's travel in pixels from the control's edge. `config`
     *  must outlive the slider. */
    CSliderNano(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, long tag, long minPos,
                long maxPos, const ConfigSlider& config, long style);
    CSliderNano(const CSliderNano& other) = default;
    ~CSliderNano() override;

    /** Inactive sliders draw a grey handle and ignore the mouse. */
    virtual void setActive(bool active);
    bool isActive() const { return m_active; }
    void setScaleGUIx(float) {}
    /** The handle's travel, pixels. */
    VSTGUI::CCoord getTravel() const { return rangeHandle; }

    void draw(VSTGUI::CDrawContext* context) override;
    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new CSliderNano(*this); }

  private:
    bool isHorizontalStyle() const { return (style & kHorizontal) != 0; }
    void applyGeometry();

    VSTGUI::CRect m_lastSize;
    const ConfigSlider* m_config; // not owned
    bool m_active{true};
};
