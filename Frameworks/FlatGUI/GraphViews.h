// Graph views of the control library: a stereo level meter, an envelope curve, an LFO shape,
// a filter response sketch and a 512-point curve. The owner sets their values; none reads
// parameters or engine state. The instrument's editor builds none of them. UI thread.
#pragma once

#include "ControlConfig.h"

#include "fastADSR.h"
#include "LFOxx.h"

#include "vstgui/vstgui.h"

#include <array>

/** Two level bars with falling display and peak-hold marks; a left click resets the marks. */
class CStereoPeaksView : public VSTGUI::CControl
{
  public:
    static constexpr size_t kTextSize = 128; // characters with the terminator

    /** `config` is held, not owned. */
    CStereoPeaksView(const VSTGUI::CRect& size, const ConfigGraphView& config, bool drawFrame,
                     VSTGUI::CHoriTxtAlign align);
    CStereoPeaksView(const CStereoPeaksView& other);
    ~CStereoPeaksView() override;

    /** Levels 0..1 (held to that range at the next draw). */
    void setValues(float& left, float& right);
    /** Both peak marks back to the bottom. */
    void resetPeak();
    /** Limits `value` to 0..1. */
    static void Clamp(float& value);
    /** Holds `font` (a new "Arial" font when null). */
    void setDisplayFont(VSTGUI::CFontDesc* font);
    /** Stored, never drawn; cut to 127 characters. */
    void setString128(const char* text);
    const char* getString128() const { return m_text; }
    double getPeakLeftY() const { return m_peakLeftY; }
    double getPeakRightY() const { return m_peakRightY; }
    float getShownLeft() const { return m_shownLeft; }
    float getShownRight() const { return m_shownRight; }

    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new CStereoPeaksView(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;

  private:
    /** Draws one side's bar and peak mark in `box`; moves the mark up when the bar passes it. */
    void drawChannel(VSTGUI::CDrawContext* context, const VSTGUI::CRect& box, float shown, double& peakY);

    char m_text[kTextSize]{};
    bool m_drawFrame;
    VSTGUI::CHoriTxtAlign m_textAlign;
    float m_fallPerDraw{0.1f}; // fraction of the box height per draw
    float m_levelLeft{0.f};
    float m_levelRight{0.f};
    float m_shownLeft{0.f};
    float m_shownRight{0.f};
    double m_peakLeftY;
    double m_peakRightY;
    const ConfigGraphView* m_config;
    VSTGUI::SharedPointer<VSTGUI::CFontDesc> m_font;
};

/** An ADSR curve drawn by running the library's envelope across the view. */
class CEnvDisplay : public VSTGUI::CView
{
  public:
    CEnvDisplay(const VSTGUI::CRect& size, const ConfigGraphView& config);

    /** Seconds of the view's time scale (a quarter of the width is one second). */
    void attack(float t);
    void decay(float t);
    /** Level 0..1. */
    void sustain(float s);
    void release(float t);

    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new CEnvDisplay(*this); }
    void draw(VSTGUI::CDrawContext* context) override;

  private:
    fastADSR m_envelope;
    int m_width;
    const ConfigGraphView* m_config;
};

/** Two cycles of an LFO waveform across the view. */
class CLFODisplay : public VSTGUI::CView
{
  public:
    explicit CLFODisplay(const VSTGUI::CRect& size);

    /** LFO waveform; 7 and 8 are drawn as their smoothed forms with a veil. */
    void setShape(int shape);
    bool isSmoothed() const { return m_smoothed; }

    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new CLFODisplay(*this); }
    void draw(VSTGUI::CDrawContext* context) override;

  private:
    LFOx m_lfo;
    int m_width;
    bool m_smoothed{false};
};

/** A sketch of a low-pass response; the type picks the slope. Takes no mouse. */
class CFilterPlot : public VSTGUI::CControl
{
  public:
    explicit CFilterPlot(const VSTGUI::CRect& size);

    void setType(int type);
    int getType() const { return m_type; }
    /** The sketch's gain 0..1 at `x` pixels of a plot `width` pixels wide. */
    static double gainAt(int type, double x, double width);

    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new CFilterPlot(*this); }
    void draw(VSTGUI::CDrawContext* context) override;

  private:
    int m_type{0};
};

/** A curve of 512 points (0..1) across the view. */
class CPlotDisplay : public VSTGUI::CView
{
  public:
    static constexpr size_t kNumPoints = 512;

    CPlotDisplay(const VSTGUI::CRect& size, const ConfigGraphView& config);

    /** Copies 512 points; null is ignored. */
    void setPlotEQ(const float* points);

    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new CPlotDisplay(*this); }
    void draw(VSTGUI::CDrawContext* context) override;

  private:
    std::array<float, kNumPoints> m_points;
    const ConfigGraphView* m_config;
};
