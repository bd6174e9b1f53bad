/*
 * Five display views: a two-channel level meter with falling bars and peak-hold marks, an envelope
 * preview, an LFO shape preview, a filter response sketch and a plot of a point table. Setters
 * store values and mark the view dirty; each curve is computed at draw time, by ticking the
 * envelope or LFO generator per pixel column or by evaluating a formula or table entry per column.
 * A Polyline gathers each curve so it is stroked once as a single path. Views given a
 * ConfigGraphView keep a pointer to it and read its colours at every draw.
 */
#include "GraphViews.h"

#include <cmath>
#include <cstring>

using namespace VSTGUI;

namespace
{
/** Strokes an open polyline: begin() at the first point, then add() each next point. */
class Polyline
{
  public:
    // The path comes from the context and is released in the destructor, so a Polyline lives
    // within one draw; copying is deleted so the path is released once.
    explicit Polyline(CDrawContext* context) : m_context(context), m_path(context->createGraphicsPath()) {}
    ~Polyline() { m_path->forget(); }
    Polyline(const Polyline&) = delete;
    Polyline& operator=(const Polyline&) = delete;

    void add(double x, double y)
    {
        // The first point opens the subpath; each later one adds a straight segment.
        if (m_empty)
            m_path->beginSubpath(CPoint(x, y));
        else
            m_path->addLine(CPoint(x, y));
        m_empty = false;
    }
    void stroke()
    {
        // A polyline with no points strokes nothing.
        if (!m_empty)
            m_context->drawGraphicsPath(m_path, kPathStroked);
    }

  private:
    CDrawContext* m_context;
    CGraphicsPath* m_path;
    bool m_empty{true};
};

bool isNamed(IdStringPtr name, const char* own)
{
    // Null-safe name test shared by the isTypeOf overrides.
    return name && std::strcmp(name, own) == 0;
}
} // namespace

// --- CStereoPeaksView ---

CStereoPeaksView::CStereoPeaksView(const CRect& size, const ConfigGraphView& config, bool drawFrame,
                                   CHoriTxtAlign align)
    : CControl(size, nullptr, -1, nullptr), m_drawFrame(drawFrame), m_textAlign(align),
      m_peakLeftY(size.bottom - 2.), m_peakRightY(size.bottom - 2.), m_config(&config)
{
}

CStereoPeaksView::CStereoPeaksView(const CStereoPeaksView& other) = default;
CStereoPeaksView::~CStereoPeaksView() = default;

bool CStereoPeaksView::isTypeOf(IdStringPtr name) const
{
    return isNamed(name, "CStereoPeaksView") || CControl::isTypeOf(name);
}

void CStereoPeaksView::Clamp(float& value)
{
    // Example: -0.2 becomes 0 and 1.3 becomes 1.
    if (!(value >= 0.f)) // NaN too
        value = 0.f;
    else if (value > 1.f)
        value = 1.f;
}

void CStereoPeaksView::setValues(float& left, float& right)
{
    // Stored unclamped; draw clamps them.
    m_levelLeft = left;
    m_levelRight = right;
    setDirty();
}

void CStereoPeaksView::resetPeak()
{
    // Both marks go back to 2 pixels above the bottom, where the constructor puts them.
    m_peakLeftY = getViewSize().bottom - 2.;
    m_peakRightY = m_peakLeftY;
    setDirty();
}

void CStereoPeaksView::setDisplayFont(CFontDesc* font)
{
    m_font = font ? SharedPointer<CFontDesc>(font) : makeOwned<CFontDesc>("Arial", 0);
    setDirty();
}

void CStereoPeaksView::setString128(const char* text)
{
    if (!text)
        text = "";
    std::strncpy(m_text, text, kTextSize - 1);
    m_text[kTextSize - 1] = '\0';
}

void CStereoPeaksView::drawChannel(CDrawContext* context, const CRect& box, float shown, double& peakY)
{
    const CRect& view = getViewSize();
    const double height = box.getHeight();
    // The bar rises from 1 pixel above the box bottom by shown × height, inset 1 pixel on each
    // side.
    CRect bar(box.left + 1., box.bottom - 1. - shown * height, box.right - 1., box.bottom - 1.);
    context->setFillColor(m_config->m_signalColour);
    context->drawRect(bar, kDrawFilled);

    // A bar reaching past the top is treated as ending 1 pixel below it.
    const double barTop = bar.top < view.top ? view.top + 1. : bar.top;
    // The peak mark only rises: when a bar top passes it, it moves to 1 pixel under that top, and
    // it stays there until resetPeak.
    if (barTop < peakY)
        peakY = barTop + 1.;
    // Within 10 pixels of the view top the mark switches to the clip colour.
    context->setFrameColor(peakY - view.top < 10. ? m_config->m_clipColour : m_config->m_peakColour);
    context->drawRect(CRect(bar.left, peakY, bar.right, peakY + 3.), kDrawStroked);
}

void CStereoPeaksView::draw(CDrawContext* context)
{
    const CRect size = getViewSize();
    const double w = size.getWidth();
    const double h = size.getHeight();
    context->setFrameColor(m_config->m_frameColour);
    context->setFillColor(m_config->m_backgroundColour);
    context->setLineWidth(1.);
    context->setFontColor(m_config->m_textColour);
    if (m_font)
        context->setFont(m_font.get(), (h - 2.) * 0.75, kBoldFace);

    // Each box is half the width less 3 pixels, the right one flush with the right edge, leaving a
    // 6-pixel gap; width 40 gives boxes 0..17 and 23..40.
    const double m = size.right - 0.5 * w - 3.;
    const CRect leftBox(size.left, size.top, m, size.bottom);
    const CRect rightBox(size.right - (m - size.left), size.top, size.right, size.bottom);
    if (m_drawFrame)
    {
        context->drawRect(leftBox, kDrawFilledAndStroked);
        context->drawRect(rightBox, kDrawFilledAndStroked);
    }
    Clamp(m_levelLeft);
    Clamp(m_levelRight);
    // The shown level drops by m_fallPerDraw at each draw until it meets the current level, and
    // jumps straight up to a higher one; shown 0.8 with level 0.3 becomes 0.8 minus m_fallPerDraw.
    m_shownLeft = std::max(m_levelLeft, m_shownLeft - m_fallPerDraw);
    m_shownRight = std::max(m_levelRight, m_shownRight - m_fallPerDraw);
    drawChannel(context, leftBox, m_shownLeft, m_peakLeftY);
    drawChannel(context, rightBox, m_shownRight, m_peakRightY);
    setDirty(false);
}

CMouseEventResult CStereoPeaksView::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // A left click anywhere in the view clears the peak marks; no move or up events are wanted
    // afterwards.
    if (buttons.getButtonState() != kLButton || !getViewSize().pointInside(where))
        return kMouseEventNotHandled;
    resetPeak();
    invalid();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

// --- CEnvDisplay ---

CEnvDisplay::CEnvDisplay(const CRect& size, const ConfigGraphView& config)
    : CView(size), m_width(static_cast<int>(size.getWidth())), m_config(&config)
{
    m_envelope.Reset();
    // The sample rate is a quarter of the view width; draw ticks the envelope twice per pixel.
    m_envelope.setSR(static_cast<float>(m_width) / 4.f);
    m_envelope.setAttackTime(0.5f);
    m_envelope.setDecayTime(0.5f);
    m_envelope.setReleaseTime(0.5f);
    m_envelope.setSustainLevel(0.5f);
}

bool CEnvDisplay::isTypeOf(IdStringPtr name) const
{
    return isNamed(name, "CEnvDisplay") || CView::isTypeOf(name);
}

void CEnvDisplay::attack(float t)
{
    // An attack of 0 is set as 0.05.
    m_envelope.setAttackTime(t + 0.05f);
    setDirty();
}

void CEnvDisplay::decay(float t)
{
    m_envelope.setDecayTime(t);
    setDirty();
}

void CEnvDisplay::sustain(float s)
{
    // Likewise a sustain of 0 is set as 0.001.
    m_envelope.setSustainLevel(s + 0.001f);
    setDirty();
}

void CEnvDisplay::release(float t)
{
    m_envelope.setReleaseTime(t);
    setDirty();
}

void CEnvDisplay::draw(CDrawContext* context)
{
    const CRect size = getViewSize();
    context->setFillColor(m_config->m_backgroundColour);
    context->setFrameColor(m_config->m_frameColour);
    context->drawRect(size, kDrawFilledAndStroked);
    context->setDrawMode(kAntiAliasing);
    context->setFrameColor(m_config->m_signalColour);
    context->setLineWidth(1.);
    // A note-on before each draw samples the curve.
    m_envelope.keyOn(127, 60);

    const int width = static_cast<int>(size.getWidth());
    // A view narrower than 3 pixels shows only its frame.
    if (width >= 3)
    {
        const int height = static_cast<int>(size.getHeight() - 5.);
        Polyline curve(context);
        curve.add(size.left + 2., size.bottom - 5.);
        // i starts at -8 so the first x, left + i + 10, is left + 2, the column of the start
        // point.
        for (int i = -8;; ++i)
        {
            const float e1 = m_envelope.tick();
            // Only the second tick is plotted; the first decides whether to stop.
            const float e2 = m_envelope.tick();
            curve.add(size.left + i + 10., size.top + height - e2 * height + 1.);
            // Note-off at the middle column.
            if (i == width / 2)
                m_envelope.keyOff();
            // The curve ends once the envelope drops below 0.0001 or x reaches right - 1 (i =
            // width - 11).
            if (e1 < 0.0001f || i >= width - 11)
                break;
        }
        curve.stroke();
    }
    setDirty(false);
}

// --- CLFODisplay ---

CLFODisplay::CLFODisplay(const CRect& size) : CView(size), m_width(static_cast<int>(size.getWidth()))
{
    // The sample rate equals the width in pixels, and draw ticks once per column.
    m_lfo.setSR(static_cast<float>(m_width));
    m_lfo.setPureRate(2.f); // two cycles across the view
    setMouseEnabled(false);
}

bool CLFODisplay::isTypeOf(IdStringPtr name) const
{
    return isNamed(name, "CLFODisplay") || CView::isTypeOf(name);
}

void CLFODisplay::setShape(int shape)
{
    // Shapes 7 and 8 use generator waveforms 5 and 6 and are flagged as smoothed; every other
    // shape passes through unchanged.
    if (shape == 8)
    {
        m_lfo.setWaveform(6);
        m_lfo.setPureRate(10.f);
        m_smoothed = true;
    }
    else if (shape == 7)
    {
        m_lfo.setWaveform(5);
        m_lfo.setPureRate(2.f);
        m_smoothed = true;
    }
    else
    {
        m_lfo.setWaveform(shape);
        // Shapes 6 and 9, like shape 8, run at rate 10; the rest run at 2.
        m_lfo.setPureRate(shape == 6 || shape == 9 ? 10.f : 2.f);
        m_smoothed = false;
    }
    m_lfo.gainForDisplay();
    // Phase and sync are reset at each shape change so the next draw starts the new shape from the
    // same point.
    m_lfo.setPhaze(0.f);
    m_lfo.sync(0.f);
    setDirty();
}

void CLFODisplay::draw(CDrawContext* context)
{
    const CRect size = getViewSize();
    context->setFrameColor(CColor(212, 212, 212, 255));
    context->setLineWidth(1.);
    context->setDrawMode(kAntiAliasing);
    const int width = static_cast<int>(size.getWidth());
    const double l = size.getHeight() - 2.;
    Polyline curve(context);
    for (int i = 0; i < width; ++i)
    {
        const double s = m_lfo.tick();
        // s = -1 plots at top + l, 2 pixels above the bottom, and s = 1 at top + 0.11 l.
        curve.add(size.left + i, size.top + l - 0.89 * (0.5 * s + 0.5) * l);
    }
    curve.stroke();
    // Smoothed shapes get a translucent overlay and a label in the context's current font at
    // height - 5; the font is set again and the previous font colour restored afterwards.
    if (m_smoothed)
    {
        context->setFillColor(CColor(203, 203, 203, 111));
        context->drawRect(size, kDrawFilled);
        SharedPointer<CFontDesc> font = context->getFont();
        const CColor fontColour = context->getFontColor();
        if (font)
        {
            context->setFont(font.get(), size.getHeight() - 5.);
            context->setFontColor(kBlackCColor);
            context->drawString("smoothed", size, kCenterText);
            context->setFont(font.get());
            context->setFontColor(fontColour);
        }
    }
    setDirty(false);
}

// --- CFilterPlot ---

CFilterPlot::CFilterPlot(const CRect& size) : CControl(size, nullptr, -100000, nullptr)
{
    // The plot takes no mouse input and has no listener.
    setMouseEnabled(false);
}

bool CFilterPlot::isTypeOf(IdStringPtr name) const
{
    return isNamed(name, "CFilterPlot") || CControl::isTypeOf(name);
}

void CFilterPlot::setType(int type)
{
    m_type = type;
    setDirty();
}

double CFilterPlot::gainAt(int type, double x, double width)
{
    // k = width / 2.3 divides the rising slope from the low-pass part for types 1 and 2.
    const double k = width / 2.3;
    double r = 1.;
    double p = 2.;
    auto lowPass = [&]
    {
        // r reaches 1 at x = width / 1.6, where the gain is √0.5 ≈ 0.707.
        r = 1.6 * x / width;
        p = 10.6;
    };
    // Below k the slopes of types 1 and 2 rise from nothing at x = 0.
    auto rising = [&](double divisor, double power)
    {
        // x = 0 would divide by zero; gainAt returns 0 there instead.
        if (x <= 0.)
            return false;
        r = width / (divisor * x);
        p = power;
        return true;
    };
    switch (type)
    {
    case 0:
        lowPass();
        break;
    case 1:
    // Example: width 100, type 1, x 10: k is 43.5, so r = 100 / 37 ≈ 2.70, r^6 ≈ 390 and the gain
    // ≈ 0.05.
    case 2:
        if (x >= k)
            lowPass();
        else if (!rising(type == 1 ? 3.7 : 3.3, type == 1 ? 6. : 10.))
            return 0.;
        break;
    case 3:
        r = 1.793 * x / width;
        p = 22.;
        break;
    // Other types keep r 1 and p 2, a flat gain of about 0.707.
    default:
        break;
    }
    // Gain is 1 / √(r^p + 1): near 1 for small r, falling towards 0 as r grows, and faster for
    // larger p.
    return std::sqrt(1. / (std::pow(r, p) + 1.));
}

void CFilterPlot::draw(CDrawContext* context)
{
    const CRect size = getViewSize();
    const double w = size.getWidth();
    const double h = size.getHeight();
    // The plot area is the left 54% of the width and the middle 54% of the height.
    const CRect area(size.left, size.top + 0.23 * h, size.right - 0.46 * w, size.bottom - 0.23 * h);
    context->setFrameColor(CColor(101, 101, 102, 255));
    context->setLineWidth(1.);
    context->drawLine(CPoint(area.left, area.top), CPoint(area.left, area.bottom));
    context->drawLine(CPoint(area.left, area.bottom), CPoint(area.right, area.bottom));

    context->setDrawMode(kAntiAliasing);
    context->setFrameColor(CColor(197, 197, 197, 255));
    context->setLineWidth(2.);
    const int n = static_cast<int>(area.getWidth());
    if (n >= 1)
    {
        const double height = area.getHeight() - 2.;
        Polyline curve(context);
        // One point every 5 pixels; gain 1 plots 0.11 of the height below area.top, gain 0 at 2
        // pixels above the axis.
        for (int x = 0; x < n; x += 5)
            curve.add(size.left + x, area.top + height * (1. - 0.89 * gainAt(m_type, x, n)));
        curve.stroke();
    }
    setDirty(false);
}

// --- CPlotDisplay ---

CPlotDisplay::CPlotDisplay(const CRect& size, const ConfigGraphView& config) : CView(size), m_config(&config)
{
    // Starts as a straight ramp with entry i = i / 511.
    for (size_t i = 0; i < kNumPoints; ++i)
        m_points[i] = static_cast<float>(i) / 511.f;
}

bool CPlotDisplay::isTypeOf(IdStringPtr name) const
{
    return isNamed(name, "CPlotDisplay") || CView::isTypeOf(name);
}

void CPlotDisplay::setPlotEQ(const float* points)
{
    // A null table is ignored; otherwise kNumPoints floats are read from points.
    if (!points)
        return;
    std::copy(points, points + kNumPoints, m_points.begin());
    setDirty();
}

void CPlotDisplay::draw(CDrawContext* context)
{
    const CRect size = getViewSize();
    context->setFrameColor(m_config->m_frameColour);
    context->setDrawMode(kAntiAliasing);
    context->setFillColor(m_config->m_backgroundColour);
    context->drawRect(size, kDrawFilled);
    context->setLineWidth(1.);
    context->drawLine(CPoint(size.left, size.top), CPoint(size.left, size.bottom - 1.));
    context->drawLine(CPoint(size.left, size.bottom - 1.), CPoint(size.right, size.bottom - 1.));
    context->setFrameColor(m_config->m_signalColour);
    const int width = static_cast<int>(size.getWidth());
    const int height = static_cast<int>(size.getHeight() - 5.);
    Polyline curve(context);
    // Columns 1 to width - 2, each mapped to entry round(j × 511 / width); width 256 with j 128
    // reads entry 256.
    for (int j = 1; j <= width - 2; ++j)
    {
        const auto index = static_cast<size_t>(static_cast<double>(j) * 511. / width + 0.5);
        const double p = m_points[index];
        // p = 0 plots at top + height + 1 and p = 1 at top + 1.
        curve.add(size.left + j, size.top + height - p * height + 1.);
    }
    curve.stroke();
    setDirty(false);
}
