// CSliderFlat: a value box dragged with the mouse (up or right raises the value, Shift for
// fine steps, a Control-click or a double-click for the default). It shows the value's text,
// optionally a translucent level bar (the layer) and a short label at each end. Without the
// flat style flag it is a slider with a drawn handle instead. UI thread.
#pragma once

#include "ControlConfig.h"
#include "ScaledFontFactory.h"

#include "vstgui/vstgui.h"

class CSliderFlat : public VSTGUI::CSlider
{
  public:
    /** Style bit of the flat value box; without it the slider draws a handle. */
    static constexpr long kFlatStyle = 0x4000;
    static constexpr size_t kTextSize = 32; // characters with the terminator

    /** `fonts` and `config` are held, not owned: they must outlive the slider. `minPos` and
     *  `maxPos` (pixels) matter only without the flat style. */
    CSliderFlat(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, long tag, long minPos,
                long maxPos, ScaledFontFactory& fonts, ConfigSlider& config, long style);
    ~CSliderFlat() override;

    /** The value text shown at the next redraw; cut to 31 characters; null or "" clears it. */
    virtual void setString32(const char* text);
    /** An inactive slider takes no mouse and draws its text in the inactive colour. */
    virtual void setActive(bool active);
    /** Box in the active text colour, text in the background colour. No redraw. */
    virtual void reverseColours(bool reverse) { m_reverseColours = reverse; }
    /** A translucent bar from the left edge to the value. No redraw. */
    virtual void addLayer(bool layer) { m_layer = layer; }
    /** Labels at the left and right end, cut to 31 characters; a label shorter than two
     *  characters (or null) leaves the one held. */
    virtual void addSideLabels(bool on, const char* first, const char* second);

    const char* getString32() const { return m_text; }
    bool isActive() const { return m_active; }

    // --- CSlider ---
    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new CSliderFlat(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    /** A drag taken away restores the value at the press. */
    VSTGUI::CMouseEventResult onMouseCancel() override;

  private:
    bool isFlat() const { return (style & kFlatStyle) != 0; }
    /** Handle size and travel for the current size (used by the handle mode). */
    void updateGeometry();
    void drawHandleMode(VSTGUI::CDrawContext* context);
    void setCursor(VSTGUI::CCursorType cursor);
    static void copyText(char* to, const char* from);

    char m_text[kTextSize]{};
    float m_handleScale{1.f};
    double m_handleEnd;   // pixels from the left edge
    double m_handleStart; // pixels from the left edge
    VSTGUI::CRect m_lastSize;
    ConfigSlider* m_config;
    float m_currentValue{0.f}; // normalised, during a drag
    float m_pressValue{0.f};   // normalised value at the press
    bool m_active{true};
    VSTGUI::CPoint m_pressPoint;
    ScaledFontFactory* m_fonts;
    bool m_reverseColours{false};
    bool m_layer{false};
    bool m_sideLabels{false};
    char m_firstLabel[kTextSize]{};
    char m_secondLabel[kTextSize]{};
    double m_textOffset{1.}; // texts sit this many pixels below the box
    bool m_dragging{false};
};
