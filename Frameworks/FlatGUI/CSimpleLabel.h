// One line of text in a rectangle, bold, sized from the rectangle's height and shrunk
// until it fits the width; optionally framed, the frame lighting up under the mouse. A
// left or right click is passed to the listener, so it can act as a text button. UI thread.
#pragma once

#include "ControlConfig.h"

#include "vstgui/vstgui.h"

class CSimpleLabel : public VSTGUI::CParamDisplay
{
  public:
    static constexpr int kTextSize = 128; // with the terminator
    /** Drawn font size = this x (height - shrink step). */
#ifdef _WIN32
    static constexpr double kFontHeightFactor = 1.0;
#else
    static constexpr double kFontHeightFactor = 0.75;
#endif
    /** The fit never shrinks the font below this many points; a longer text is clipped. */
    static constexpr int kSmallestFitSize = 4;

    /** Tag -1, no listener; `frame` draws a frame; `align` places the text. */
    CSimpleLabel(const VSTGUI::CRect& size, bool frame, VSTGUI::CHoriTxtAlign align);
    CSimpleLabel(const CSimpleLabel& other) = default;
    ~CSimpleLabel() override;

    /** Copies the first 127 bytes of `text` (null: empty). */
    void setString128(const char* text);
    const char* getString() const
    {
        return m_text;
    }
    void setFontColourOnly(const VSTGUI::CColor& colour);
    const VSTGUI::CColor& getFontColour() const
    {
        return m_textColour;
    }
    /** Holds `font`, or with none a new font named `name` ("Arial" when null) of its own. */
    void setDisplayFont(VSTGUI::CFontDesc* font, const char* name);
    VSTGUI::CFontDesc* getDisplayFont() const
    {
        return m_font.get();
    }
    /** Forgets the last fit, so that the next draw fits the text anew. */
    void setFontSize();
    void ColoursAndConfig(const ConfigLabel& colours);

    // --- CView ---
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where,
                                             const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where,
                                            const VSTGUI::CButtonState& buttons) override;
    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override
    {
        return new CSimpleLabel(*this);
    }

  private:
    char m_text[kTextSize]{};
    bool m_drawFrame;
    VSTGUI::CHoriTxtAlign m_align;
    VSTGUI::CColor m_spareColour{122, 122, 122, 255}; // not drawn
    VSTGUI::CColor m_frameColour{32, 32, 32, 255};
    VSTGUI::CColor m_textColour{215, 215, 255, 255};
    VSTGUI::SharedPointer<VSTGUI::CFontDesc> m_font;
    bool m_hover{false};
    int m_shrinkStep{2};    // points below the height, from the last fit
    int m_fittedLength{-1}; // text length at the last fit; -1 none yet
};
