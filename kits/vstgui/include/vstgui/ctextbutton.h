// CTextButton: a push button with a title, drawn by the kit. Kick style: the value is 1
// while pressed and 0 after the release. UI thread.
#pragma once

#include "vstgui/ccontrol.h"
#include "vstgui/cfont.h"

#include <string>

namespace VSTGUI
{

class CTextButton : public CControl
{
  public:
    enum Style
    {
        kKickStyle = 0,
        kOnOffStyle,
    };

    CTextButton(const CRect& size, IControlListener* listener = nullptr, int32_t tag = -1,
                UTF8StringPtr title = nullptr, Style style = kKickStyle);
    CTextButton(const CTextButton& button);
    ~CTextButton() override;

    void setTitle(UTF8StringPtr newTitle);
    UTF8StringPtr getTitle() const { return title.c_str(); }
    /** Remembered; null keeps the current font. */
    void setFont(CFontDesc* newFont);
    CFontDesc* getFont() const { return font.get(); }
    void setTextColor(const CColor& colour);
    void setTextColorHighlighted(const CColor& colour);
    void setFrameColor(const CColor& colour);
    void setBackColor(const CColor& colour);
    void setBackColorHighlighted(const CColor& colour);
    Style getStyle() const { return style; }
    void setStyle(Style newStyle) { style = newStyle; }

    // --- CView ---
    void draw(CDrawContext* context) override;
    /** Kick: value 1 and the listener told. On-off: toggles on the release over the button. */
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    /** Shows the pressed state only while the pointer is over the button. */
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    /** Kick: over the button, value 0 and the listener told; elsewhere the press is dropped. */
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    /** Space and Return press and release the button. */
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    bool isTypeOf(IdStringPtr name) const override;
    CView* newCopy() const override { return new CTextButton(*this); }

  private:
    std::string title;
    SharedPointer<CFontDesc> font;
    CColor textColor{kBlackCColor};
    CColor textColorHighlighted{kWhiteCColor};
    CColor frameColor{kBlackCColor};
    CColor backColor{220, 220, 220, 255};
    CColor backColorHighlighted{90, 90, 90, 255};
    Style style;
    bool pressed{false};   // a press is held
    bool hilite{false};    // drawn pressed
    float entryValue{0.f}; // value at the press
};

} // namespace VSTGUI
