// CSliderSpot: a slider with a drawn handle on a thin track that shows its value text at the
// side while the pointer moves over it or drags it. Part of the control library; the
// instrument's editor builds none. UI thread.
#pragma once

#include "ControlConfig.h"

#include "vstgui/vstgui.h"

class CSliderSpot : public VSTGUI::CSlider
{
  public:
    static constexpr size_t kTextSize = 32; // characters with the terminator

    CSliderSpot(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, long tag, long minPos,
                long maxPos, long style);
    CSliderSpot(const CSliderSpot& other);
    ~CSliderSpot() override;

    /** Copies five colours of `config`: background, frame, active text, handle, track. */
    void ColoursAndConfig(ConfigSlider& config);
    /** Holds `font` (a new "Arial" font when null). */
    void setDisplayFont(VSTGUI::CFontDesc* font);
    /** Cut to 31 characters; null clears. */
    void setString32(const char* text);
    /** Handle size multiplier (the editor's zoom). */
    void setScaleGUIx(float scale) { m_scale = scale; }
    bool isTextShown() const { return m_showText; }

    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new CSliderSpot(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where,
                                            const VSTGUI::CButtonState& buttons) override;

  private:
    void updateGeometry();
    void drawText(VSTGUI::CDrawContext* context);

    char m_text[kTextSize]{};
    float m_scale{1.f};
    double m_trackLength{0.};
    double m_minPosition;
    double m_maxPosition;
    VSTGUI::CRect m_lastSize;
    VSTGUI::CColor m_backgroundColour;
    VSTGUI::CColor m_frameColour;
    VSTGUI::CColor m_activeTextColour;
    VSTGUI::CColor m_handleColour;
    VSTGUI::CColor m_trackColour;
    VSTGUI::SharedPointer<VSTGUI::CFontDesc> m_font;
    bool m_showText{false};
};
