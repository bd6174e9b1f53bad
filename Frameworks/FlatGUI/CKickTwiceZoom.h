// The zoom button: two halves showing "-1" and "+1" that step the value down or up by one
// (clamped to the range) when the mouse button is released, provided the pointer stayed on
// the half that was pressed. The listener is told at every release. UI thread.
#pragma once

#include "ControlConfig.h"
#include "FlatKick.h"

#include "vstgui/vstgui.h"

class CKickTwiceZoom : public VSTGUI::CControl
{
  public:
    CKickTwiceZoom(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, long tag);
    CKickTwiceZoom(const CKickTwiceZoom& other) = default;
    ~CKickTwiceZoom() override;

    /** Hover colour fills the pressed half, idle the other, spare frames, arrow signs. */
    void ColoursAndConfig(const ConfigKick& colours);
    /** Holds `font`, or with none a new "Arial" font (the button draws no text). */
    void setDisplayFont(VSTGUI::CFontDesc* font);
    VSTGUI::CFontDesc* getDisplayFont() const { return m_font.get(); }
    bool isLeftPressed() const { return m_leftPressed; }
    bool isRightPressed() const { return m_rightPressed; }

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new CKickTwiceZoom(*this); }

  private:
    /** The minus, the faint one and, for the right half, the plus's upright. */
    void drawSigns(VSTGUI::CDrawContext* context, const VSTGUI::CRect& half, bool plus) const;

    FlatKick::Halves m_halves; // minus (left) and plus (right)
    bool m_leftPressed{false};
    bool m_rightPressed{false};
    float m_step{1.f};
    VSTGUI::CColor m_pressedColour{122, 122, 122, 255};
    VSTGUI::CColor m_idleColour{29, 29, 32, 255};
    VSTGUI::CColor m_frameColour{32, 32, 32, 255};
    VSTGUI::CColor m_signsColour{215, 215, 228, 255};
    VSTGUI::SharedPointer<VSTGUI::CFontDesc> m_font;
};
