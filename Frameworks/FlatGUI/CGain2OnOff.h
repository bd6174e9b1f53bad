// CGain2OnOff: a three-state button (0, 0.5, 1) stepped by left clicks; half filled at 0.5.
// Part of the control library; the instrument's editor builds none. UI thread.
#pragma once

#include "ControlConfig.h"

#include "vstgui/vstgui.h"

class CGain2OnOff : public VSTGUI::CControl
{
  public:
    /** `config` is held, not owned. */
    CGain2OnOff(VSTGUI::CRect& size, VSTGUI::IControlListener* listener, long tag,
                const ConfigSwitch& config);
    ~CGain2OnOff() override;

    /** An inactive button takes no mouse and is drawn in the background colour. */
    virtual void setActive(bool active);
    bool isActive() const { return m_active; }

    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new CGain2OnOff(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;

  private:
    bool m_active{true};
    const ConfigSwitch* m_config;
};
