// A small rectangular button with an optional short label; each left click toggles its
// value between 0 and 1. Colours from a ConfigSwitch read at every draw. UI thread.
#pragma once

#include "ControlConfig.h"

#include "vstgui/vstgui.h"

class CSimpleOnOff : public VSTGUI::CControl
{
  public:
    static constexpr int kLabelSize = 32; // with the terminator

    /** `config` must outlive the switch. */
    CSimpleOnOff(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, long tag,
                 const ConfigSwitch& config);
    CSimpleOnOff(const CSimpleOnOff& other) = default;
    ~CSimpleOnOff() override;

    /** Inactive switches draw as off and ignore the mouse. */
    virtual void setActive(bool active);
    bool isActive() const { return m_active; }
    /** A non-empty text (at most 31 bytes kept) becomes the label; an empty one removes it. */
    virtual void setString32(const char* text);
    const char* getLabel() const { return m_hasLabel ? m_label : ""; }

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new CSimpleOnOff(*this); }

  private:
    bool m_active{true};
    const ConfigSwitch* m_config; // not owned
    bool m_hasLabel{false};
    char m_label[kLabelSize]{};
};

namespace FlatSwitch
{
/** Sets the value back to the one last drawn, so that a click acts on what is shown; a
 *  pending redraw (no value drawn, the old value outside the range) keeps the value. */
void restoreShownValue(VSTGUI::CControl& control, float oldValue);
/** Copies `text` (null: empty) into a buffer of `size` bytes, cut and terminated. */
void copyText(char* buffer, int size, const char* text);
} // namespace FlatSwitch
