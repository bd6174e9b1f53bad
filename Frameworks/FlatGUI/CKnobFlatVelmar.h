// The panel's knob: the flat knob with a thick inset face, an indicator of fixed length,
// an optional value arc and a value text shown while the pointer is over it or pressing
// it. UI thread.
#pragma once

#include "CKnobFlatSwitch.h"

class CKnobFlatVelmar : public CKnobFlatSwitch
{
  public:
    CKnobFlatVelmar(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, long tag,
                    const ConfigKnob& config, int positions);
    CKnobFlatVelmar(const CKnobFlatVelmar& other) = default;
    ~CKnobFlatVelmar() override;

    /** Draw the value arc (true after construction). */
    void DoCurve(bool state) { m_doCurve = state; }
    /** Draw the value text (true after construction). */
    void SeeValue(bool state) { m_seeValue = state; }
    double getIndicatorLength() const { return m_indicatorLength; }
    int64_t getInset() const { return m_inset; }

    void draw(VSTGUI::CDrawContext* context) override;
    void drawHandle(VSTGUI::CDrawContext* context) override;
    void drawString(VSTGUI::CDrawContext* context) override;
    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new CKnobFlatVelmar(*this); }

  private:
    /** A stroke of `length` pixels towards the centre at `value`, never of zero extent. */
    void drawStroke(VSTGUI::CDrawContext* context, float value, double length) const;
    void applyVelmarGeometry(const VSTGUI::CRect& size);

    double m_indicatorLength; // a quarter of the width
    bool m_doCurve{true};
    bool m_seeValue{true};
    VSTGUI::CRect m_velmarSize; // size at the last refresh of the indicator and inset
};
