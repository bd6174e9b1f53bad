// A rotary control drawn with lines and ellipses: a continuous knob (1 position, or -1 for
// a bipolar one) or, with two or more positions, a rotary switch stepped by clicks. Its
// colours come from a ConfigKnob read at every draw. UI thread.
#pragma once

#include "ControlConfig.h"

#include "vstgui/vstgui.h"

#include <cstdint>

class CKnobFlatSwitch : public VSTGUI::CControl
{
  public:
    static constexpr int kTextSize = 32; // with the terminator

    /** `config` must outlive the knob; its inner-disc flag and rim divisor are copied now.
     *  `positions` below 2 gives a continuous knob (0 is taken as 1). */
    CKnobFlatSwitch(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, long tag,
                    const ConfigKnob& config, int positions);
    CKnobFlatSwitch(const CKnobFlatSwitch& other) = default;
    ~CKnobFlatSwitch() override;

    /** The value text; at most 31 bytes are kept; not marked dirty. */
    virtual void setString32(const char* text);
    const char* getString() const { return m_text; }
    virtual void drawHandle(VSTGUI::CDrawContext* context);
    /** The point at `value` on the circle of radius `radius`, relative to the view's corner. */
    virtual VSTGUI::CPoint valueToPointOffset(float value, float radius) const;
    virtual void drawString(VSTGUI::CDrawContext* context);
    /** Inactive knobs draw in the inactive colour and ignore the mouse. */
    virtual void setActive(bool active);
    bool isActive() const { return m_active; }
    /** Radians, counter-clockwise from the positive x axis. */
    virtual void setStartAngle(float angle);
    /** Signed sweep from minimum to maximum; negative sweeps clockwise. */
    virtual void setRangeAngle(float angle);
    virtual float getStartAngle() const { return m_startAngle; }
    virtual float getRangeAngle() const { return m_rangeAngle; }
    /** Recomputes the angle coefficients from the current minimum, maximum and angles. */
    virtual void compute();
    /** The point at the current value, relative to the view's top-left corner. */
    virtual void valueToPoint(VSTGUI::CPoint& point) const;
    /** The value at `point`, relative to the view's top-left corner. */
    virtual float valueFromPoint(VSTGUI::CPoint& point) const;

    /** Holds `font`, or with none a new "Arial" font of size 0. */
    void setDisplayFont(VSTGUI::CFontDesc* font);
    VSTGUI::CFontDesc* getDisplayFont() const { return m_font.get(); }
    void setConfig(bool drawInnerDisc, double rimDivisor);
    /** Snaps the value to the nearest position of a stepped knob. */
    void quantizeValue();
    int getPositions() const { return m_positions; }
    bool isEngaged() const { return m_engaged; }

    // --- CView ---
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where,
                                            const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseCancel() override;
    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new CKnobFlatSwitch(*this); }

  protected:
    /** The stroke angle of `value`, radians. */
    float angleOf(float value) const;
    /** The stepped value `value` snapped to its nearest position. */
    float snapped(float value) const;
    /** A line from radius (r - inset) to (r - rim width) at `value`. */
    void drawBaseStroke(VSTGUI::CDrawContext* context, float value) const;
    /** Width of the frame the knob sits in (the design width when not in one). */
    double frameWidth() const;
    void applyGeometry();

    bool m_drawInnerDisc;
    int m_bandHalfWidth;        // steps of 1/512 of the range each side of a stepped value
    const ConfigKnob* m_config; // not owned
    char m_text[kTextSize]{};
    double m_rimWidth;
    double m_rimDivisor;
    VSTGUI::CRect m_lastSize;
    int m_positions;
    VSTGUI::SharedPointer<VSTGUI::CFontDesc> m_font;
    int64_t m_inset{3}; // pixels from the edge circle to the outer end of the strokes
    float m_startAngle;
    float m_rangeAngle;
    float m_halfGap{0.f};
    float m_valuePerRadian{0.f};
    float m_valueAtZeroAngle{0.f};
    float m_radius;
    float m_fineFactor{2.6f}; // Shift multiplier of the linear drag distance
    bool m_engaged{false};    // pointer over or pressing: the value text shows
    bool m_active{true};
    VSTGUI::CPoint m_firstPoint;
    VSTGUI::CPoint m_lastPoint;
    float m_startValue{0.f};
    float m_entryValue{0.f};
    float m_dragRange{200.f}; // pixels per full range of a linear drag
    float m_dragCoef{0.f};
    int m_pressButtons{0};
    bool m_linearDrag{false};
    // Between this knob's own press and its release or cancel. A held button alone is no drag:
    // a window manager replays a press it took after an enter that already carries the button.
    bool m_dragging{false};
};
