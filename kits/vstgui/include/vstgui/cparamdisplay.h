// CParamDisplay: a control that shows its value as text in a box; the base of the menu
// and text field. UI thread.
#pragma once

#include "vstgui/ccontrol.h"
#include "vstgui/cfont.h"

#include <functional>
#include <string>

namespace VSTGUI
{

class CParamDisplay : public CControl
{
  public:
    // Style bits.
    enum
    {
        kShadowText = 1 << 2,
        kNoTextStyle = 1 << 11, // no text
        kNoDrawStyle = 1 << 12, // draws nothing at all
        kNoFrame = 1 << 14,     // no frame around the box
    };

    /** `background` is remembered; `style` from the bits above. */
    explicit CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);
    CParamDisplay(const CParamDisplay& display);
    ~CParamDisplay() override;

    /** Remembered; null keeps the current font. */
    virtual void setFont(CFontDesc* font);
    CFontDesc* getFont() const { return font.get(); }
    virtual void setFontColor(const CColor& colour);
    CColor getFontColor() const { return fontColor; }
    virtual void setBackColor(const CColor& colour);
    CColor getBackColor() const { return backColor; }
    virtual void setFrameColor(const CColor& colour);
    CColor getFrameColor() const { return frameColor; }
    virtual void setShadowColor(const CColor& colour);
    CColor getShadowColor() const { return shadowColor; }
    virtual void setHoriAlign(CHoriTxtAlign align);
    CHoriTxtAlign getHoriAlign() const { return horiAlign; }
    virtual void setTextTransparency(bool state);
    bool getTextTransparency() const { return textTransparent; }
    void setStyle(int32_t newStyle);
    int32_t getStyle() const { return style; }
    void setAntialias(bool state) { antialias = state; }
    /** Digits after the point of the default value text. */
    void setPrecision(uint8_t digits);
    uint8_t getPrecision() const { return precision; }
    /** Replaces the default value text ("%.*f" of the value); false keeps the default. */
    using ValueToStringFunction = std::function<bool(float value, std::string& text, CParamDisplay* display)>;
    void setValueToStringFunction(ValueToStringFunction f) { valueToString = std::move(f); }

    /** The text the box shows. */
    virtual std::string getDisplayText() const;

    // --- CView ---
    void draw(CDrawContext* context) override;
    bool isTypeOf(IdStringPtr name) const override;
    CView* newCopy() const override { return new CParamDisplay(*this); }

  protected:
    /** Back colour (unless text transparency), the text (unless kNoTextStyle) and the frame
     *  (unless kNoFrame); nothing with kNoDrawStyle. */
    void drawBox(CDrawContext* context, const std::string& text);
    void drawText(CDrawContext* context, const std::string& text, const CRect& rect);

    SharedPointer<CFontDesc> font;
    CColor fontColor{kWhiteCColor};
    CColor backColor{kBlackCColor};
    CColor frameColor{kBlackCColor};
    CColor shadowColor{kRedCColor};
    CHoriTxtAlign horiAlign{kCenterText};
    int32_t style;
    uint8_t precision{2};
    bool textTransparent{false};
    bool antialias{true};
    ValueToStringFunction valueToString;
};

} // namespace VSTGUI
