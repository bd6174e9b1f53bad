// A flat button in two halves: a click on the left half steps the value down by one, on
// the right half up by one (clamped to the range); the half under the pointer lights up.
// UI thread.
#pragma once

#include "ControlConfig.h"
#include "FlatKick.h"

#include "vstgui/vstgui.h"

class CKickPreviousNext : public VSTGUI::CControl
{
  public:
    CKickPreviousNext(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, long tag);
    CKickPreviousNext(const CKickPreviousNext& other) = default;
    ~CKickPreviousNext() override;

    /** Copies the four colours. */
    void ColoursAndConfig(const ConfigKick& colours);
    bool isHoverLeft() const { return m_hoverLeft; }
    bool isHoverRight() const { return m_hoverRight; }

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where,
                                            const VSTGUI::CButtonState& buttons) override;
    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new CKickPreviousNext(*this); }

  private:
    /** Three chevrons pointing out of `half`: to the left (`pointLeft`) or to the right. */
    void drawPoints(VSTGUI::CDrawContext* context, const VSTGUI::CRect& half, bool pointLeft) const;

    /** Splits the halves again after a change of the view's size. */
    void followViewSize() { FlatKick::followSize(getViewSize(), m_lastSize, m_leftHalf, m_rightHalf); }

    VSTGUI::CRect m_leftHalf;  // the previous half
    VSTGUI::CRect m_rightHalf; // the next half
    float m_step{1.f};
    VSTGUI::CRect m_lastSize; // the view size the halves were split from
    ConfigKick m_colours;
    bool m_hoverLeft{false};
    bool m_hoverRight{false};
};
