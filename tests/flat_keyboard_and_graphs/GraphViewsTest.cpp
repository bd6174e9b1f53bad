// Graph views and spare controls of the library: level meter, envelope, LFO, filter and curve
// views, the spot slider and the three-state button.
#include "CGain2OnOff.h"
#include "CSliderSpot.h"
#include "GraphViews.h"
#include "GuiTestSupport.h"

#include <cmath>
#include <limits>

using namespace guitest;

namespace
{

class GraphTest : public FrameTest
{
  protected:
    /** The right-most column of `area` holding a pixel that differs from `colour`; -1 for none. */
    int lastColumnNot(const CRect& area, const CColor& colour)
    {
        // Columns are scanned from the right, and the first one holding any pixel more than 10
        // away from `colour` is returned.
        for (int x = static_cast<int>(area.right) - 1; x >= static_cast<int>(area.left); --x)
            for (int y = static_cast<int>(area.top); y < static_cast<int>(area.bottom); ++y)
                if (!sameColour(pixel(x, y), colour, 10))
                    return x;
        return -1;
    }
    // Every graph test uses these default colours, and the probes compare against them.
    ConfigGraphView graph;
};

// --- level meter ---

TEST_F(GraphTest, MeterBarsFallByATenthPerDrawAndPeaksHoldUntilAClick)
{
    // 60 x 100: left box 20..47, right box 53..80.
    auto* meter = add(new CStereoPeaksView(CRect(20, 20, 80, 120), graph, true, kCenterText));
    // The meter is built with tag -1.
    EXPECT_EQ(meter->getTag(), -1);
    float one = 1.f, zero = 0.f;
    meter->setValues(one, one);
    render();
    // Probes at x = 33 and x = 66 fall in the left and right boxes.
    EXPECT_TRUE(sameColour(pixel(33, 60), graph.m_signalColour));
    EXPECT_TRUE(sameColour(pixel(66, 60), graph.m_signalColour));
    EXPECT_DOUBLE_EQ(meter->getPeakLeftY(), 22.);
    EXPECT_TRUE(sameColour(pixel(33, 22), graph.m_clipColour)); // near the top: clip colour
    EXPECT_TRUE(sameColour(pixel(50, 60), background));         // the gap between the boxes

    meter->setValues(zero, zero);
    // Each render moves the shown level 0.1 toward the new value of 0.
    for (int draw = 1; draw <= 3; ++draw)
    {
        render();
        EXPECT_NEAR(meter->getShownLeft(), 1.f - 0.1f * draw, 1e-5);
        // The bar top is 119 minus the level times 100; at draw 1, 0.9 gives 29, so y = 31 must be
        // bar and y = 27 background.
        const double barTop = 119. - (1. - 0.1 * draw) * 100.;
        EXPECT_TRUE(sameColour(pixel(33, barTop + 2.), graph.m_signalColour)) << draw;
        EXPECT_TRUE(sameColour(pixel(33, barTop - 2.), graph.m_backgroundColour)) << draw;
        EXPECT_TRUE(sameColour(pixel(33, 22), graph.m_clipColour)) << draw; // the mark stays
    }
    // Ten more draws bring the shown level to 0, while the clip mark at y = 22 stays.
    for (int draw = 0; draw < 10; ++draw)
        render();
    EXPECT_FLOAT_EQ(meter->getShownLeft(), 0.f);
    EXPECT_TRUE(sameColour(pixel(33, 22), graph.m_clipColour));
    // A right press is not handled and keeps the peak.
    EXPECT_EQ(down(33, 60, kRButton), kMouseEventNotHandled);
    EXPECT_DOUBLE_EQ(meter->getPeakLeftY(), 22.);
    // A left click resets both peaks to y = 118, the bottom of the boxes.
    down(33, 60);
    up(33, 60);
    EXPECT_DOUBLE_EQ(meter->getPeakLeftY(), 118.);
    EXPECT_DOUBLE_EQ(meter->getPeakRightY(), 118.);
    render();
    EXPECT_TRUE(sameColour(pixel(33, 118), graph.m_peakColour));
    // After the reset the clip mark is erased, and the peak mark is drawn at the bottom.
    EXPECT_TRUE(sameColour(pixel(33, 22), graph.m_backgroundColour));
}

TEST_F(GraphTest, MeterLevelsAreHeldToTheUnitRange)
{
    auto* meter = add(new CStereoPeaksView(CRect(20, 20, 80, 120), graph, false, kLeftText));
    float high = 7.f, nan = std::numeric_limits<float>::quiet_NaN();
    // A level above 1 is held to 1, and NaN becomes 0.
    meter->setValues(high, nan);
    render();
    EXPECT_FLOAT_EQ(meter->getShownLeft(), 1.f);
    EXPECT_FLOAT_EQ(meter->getShownRight(), 0.f);
    float v = -3.f;
    CStereoPeaksView::Clamp(v);
    EXPECT_EQ(v, 0.f);
    const std::string text(200, 'x');
    meter->setString128(text.c_str());
    // Text longer than the buffer keeps its first 127 characters.
    EXPECT_EQ(std::string(meter->getString128()), text.substr(0, 127));
    meter->setDisplayFont(nullptr);
    SharedPointer<CView> copy = owned(meter->newCopy());
    EXPECT_TRUE(copy->isTypeOf("CStereoPeaksView"));
    EXPECT_TRUE(copy->isTypeOf("CControl"));
}

// --- envelope ---

TEST_F(GraphTest, EnvelopeCurveEndsWhenTheReleaseHasDiedAway)
{
    auto* env = add(new CEnvDisplay(CRect(20, 20, 120, 80), graph)); // 100 pixels wide
    const CRect inside(22, 22, 119, 79);
    env->release(2.f); // slow: the curve runs to the last segment, x = left + W - 1
    render();
    // The last column differing from the background marks where the curve ends.
    const int longEnd = lastColumnNot(inside, graph.m_backgroundColour);
    EXPECT_GE(longEnd, 117);
    EXPECT_LE(longEnd, 119);
    env->release(0.1f); // fast: the released envelope dies well before the end
    render();
    const int shortEnd = lastColumnNot(inside, graph.m_backgroundColour);
    EXPECT_GT(shortEnd, 70); // the key is released half-way, at x = left + 60
    EXPECT_LT(shortEnd, 100);
    // The attack rises from the bottom-left corner.
    EXPECT_FALSE(sameColour(pixel(22, 74), graph.m_backgroundColour, 10));
    EXPECT_TRUE(env->isTypeOf("CEnvDisplay"));
}

TEST_F(GraphTest, EnvelopeTooNarrowDrawsOnlyItsBox)
{
    // The view is only 2 pixels wide, so only its frame colour appears.
    add(new CEnvDisplay(CRect(20, 20, 22, 80), graph));
    render();
    EXPECT_TRUE(sameColour(pixel(21, 50), graph.m_frameColour));
}

// --- LFO ---

TEST_F(GraphTest, LfoSmoothedShapesAreVeiledAndLabelled)
{
    auto* lfo = add(new CLFODisplay(CRect(20, 20, 220, 60)));
    EXPECT_FALSE(lfo->getMouseEnabled());
    lfo->setShape(0); // triangle: between top + 0.11 L and top + L, L = 38
    render();
    const CColor curve(212, 212, 212, 255);
    // The curve colour, within a tolerance of 60, must be missing from rows 20 to 22 and present
    // in rows 23 to 26 and 56 to 58; this bounds the curve's highest and lowest points.
    EXPECT_EQ(countColour(CRect(20, 20, 220, 23), curve, 60), 0);
    EXPECT_GT(countColour(CRect(20, 23, 220, 27), curve, 60), 0);
    EXPECT_GT(countColour(CRect(20, 56, 220, 59), curve, 60), 0);
    // An unsmoothed shape draws no black pixels.
    EXPECT_EQ(countColour(CRect(20, 20, 220, 60), CColor(0, 0, 0, 255), 20), 0);
    EXPECT_FALSE(lfo->isSmoothed());

    lfo->setShape(7);
    EXPECT_TRUE(lfo->isSmoothed());
    render();
    const auto veil = [this](uint8_t under, uint8_t over)
    { return static_cast<uint8_t>((under * (255 - 111) + over * 111 + 127) / 255); };
    const CColor veiled(veil(background.red, 203), veil(background.green, 203), veil(background.blue, 203),
                        255);
    EXPECT_TRUE(sameColour(pixel(21, 59), veiled, 4));
    // More than 30 black pixels are the "smoothed" mark.
    EXPECT_GT(countColour(CRect(20, 20, 220, 60), CColor(0, 0, 0, 255), 20), 30); // "smoothed"
    snapshot("lfo_smoothed");
    // Shapes 7 and 8 count as smoothed, and 9 does not.
    lfo->setShape(8);
    EXPECT_TRUE(lfo->isSmoothed());
    lfo->setShape(9);
    EXPECT_FALSE(lfo->isSmoothed());
}

// --- filter and curve ---

TEST_F(GraphTest, FilterSketchGains)
{
    const double n = 100.;
    struct Case
    {
        int type;
        double x, gain;
    };
    const double half = std::sqrt(0.5);
    // At width n = 100, type 0 starts at 1, falls to sqrt(0.5) at n / 1.6, and reaches 1 /
    // sqrt(1.6^10.6 + 1) at n. Types 1 and 2 start at 0. Types 3 and 5, and the unknown type -1,
    // give sqrt(0.5) at the points listed.
    const Case cases[] = {
        {0, 0., 1.},    {0, n / 1.6, half}, {0, n, std::sqrt(1. / (std::pow(1.6, 10.6) + 1.))},
        {1, 0., 0.},    {1, n / 3.7, half}, {1, n / 1.6, half},
        {2, 0., 0.},    {2, n / 3.3, half}, {3, n / 1.793, half},
        {5, 40., half}, {-1, 0., half},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CFilterPlot::gainAt(c.type, c.x, n), c.gain, 1e-9) << c.type << " at " << c.x;
}

TEST_F(GraphTest, FilterPlotDrawsAxesAndCurve)
{
    auto* plot = add(new CFilterPlot(CRect(20, 20, 220, 120)));
    // The filter plot has tag -100000 and takes no mouse input.
    EXPECT_EQ(plot->getTag(), -100000);
    EXPECT_FALSE(plot->getMouseEnabled());
    plot->setType(0);
    render();
    // Plot area: (20, 43) to (128, 97).
    EXPECT_TRUE(sameColour(pixel(20, 70), CColor(101, 101, 102, 255)));
    EXPECT_TRUE(sameColour(pixel(60, 97), CColor(101, 101, 102, 255)));
    const CColor curve(197, 197, 197, 255);
    EXPECT_GT(countColour(CRect(25, 47, 60, 52), curve, 20), 10); // flat pass band near the top
    // Nothing right of x = 135 is curve, since the plot area ends at 128.
    EXPECT_EQ(countColour(CRect(135, 20, 220, 120), curve, 20), 0);
    snapshot("filterplot");
}

TEST_F(GraphTest, PlotFollowsItsPoints)
{
    auto* plot = add(new CPlotDisplay(CRect(20, 20, 120, 80), graph)); // H = 55
    render();
    // The initial ramp: half-way across, half-way up.
    EXPECT_FALSE(sameColour(pixel(70, 20 + 55 - 27.5 + 1), graph.m_backgroundColour, 10));
    float flat[CPlotDisplay::kNumPoints];
    std::fill(std::begin(flat), std::end(flat), 1.f);
    plot->setPlotEQ(flat);
    std::fill(std::begin(flat), std::end(flat), 0.f); // the view keeps its own copy
    // The stored array was zeroed and then null was passed, yet the render below must still show a
    // line along the top, so neither step replaced the curve the view holds.
    plot->setPlotEQ(nullptr);
    render();
    const int rows = countColour(CRect(22, 19, 118, 23), graph.m_backgroundColour, 30);
    // The band is 96 × 4 = 384 pixels, and fewer than 304 background pixels means at least 80 are
    // drawn.
    EXPECT_LT(rows, 4 * 96 - 80); // a line along the top
    EXPECT_TRUE(sameColour(pixel(70, 50), graph.m_backgroundColour));
    EXPECT_TRUE(sameColour(pixel(20, 50), graph.m_frameColour, 40)); // the vertical axis
}

// --- spot slider ---

TEST_F(GraphTest, SpotSliderShowsItsTextWhileThePointerIsOver)
{
    ASSERT_TRUE(registerPanelFont());
    auto* spot = add(new CSliderSpot(CRect(20, 20, 220, 44), &listener, 5, 0, 154,
                                     CSlider::kHorizontal | CSlider::kRight));
    // The spot slider starts with a zoom factor of 10.2, the kit's touch mode, and focus wanted.
    EXPECT_FLOAT_EQ(spot->getZoomFactor(), 10.2f);
    EXPECT_EQ(spot->getMode(), CSlider::kTouchMode);
    EXPECT_TRUE(spot->getWantsFocus());
    spot->setDisplayFont(owned(new CFontDesc("Tahoma_Small", 11)).get());
    spot->setString32("0.75 dB");
    spot->setValue(0.75f);
    render(); // travel = 200 - 46 = 154: handle at 115..161
    ConfigSlider defaults;
    EXPECT_TRUE(sameColour(pixel(140, 23), defaults.m_handleColour));
    EXPECT_TRUE(sameColour(pixel(200, 32), defaults.m_backgroundColour)); // track beyond the handle
    EXPECT_TRUE(sameColour(pixel(60, 32), defaults.m_frameColour));       // value side
    EXPECT_FALSE(spot->isTextShown());

    // A move with no button shows the text, and moving out of the slider hides it.
    move(100, 30, 0);
    EXPECT_TRUE(spot->isTextShown());
    render();
    EXPECT_GT(countColour(CRect(21, 30, 110, 44), defaults.m_activeTextColour, 40), 5);
    snapshot("spotslider");
    move(100, 150, 0); // out
    EXPECT_FALSE(spot->isTextShown());

    // The kit's touch mode: only the handle can be taken, where the kit's slider places it
    // (minimum at the right: 38 pixels into the travel).
    EXPECT_EQ(down(80, 30), kMouseEventHandled);
    move(95, 30);
    // With the minimum at the right, dragging 15 pixels to the right lowers the value by 15 / 154.
    EXPECT_NEAR(spot->getValue(), 0.75f - 15.f / 154.f, 1e-4);
    up(95, 30);
    // Releasing the button does not bring the text back.
    EXPECT_FALSE(spot->isTextShown());
    EXPECT_TRUE(spot->isTypeOf("CSliderSpot"));
}

// --- three-state button ---

TEST_F(GraphTest, Gain2OnOffCyclesThroughThreeStates)
{
    ConfigSwitch colours{CColor(200, 40, 40, 255), CColor(40, 40, 40, 255), CColor(0, 0, 0, 255),
                         CColor(90, 90, 90, 255), CColor(250, 250, 250, 255)};
    CRect r(20, 20, 80, 40);
    auto* button = add(new CGain2OnOff(r, &listener, 9, colours));
    // From 0, each press steps through 0.5, 1 and 0, then back to 0.5; each press also counts one
    // begin and one end.
    for (float expected : {0.5f, 1.f, 0.f, 0.5f})
    {
        EXPECT_EQ(down(50, 30), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        EXPECT_FLOAT_EQ(button->getValue(), expected);
    }
    EXPECT_EQ(listener.values, (std::vector<float>{0.5f, 1.f, 0.f, 0.5f}));
    EXPECT_EQ(listener.begins, 4);
    EXPECT_EQ(listener.ends, 4);
    render(); // half and half
    // At 0.5 the left half shows the active colour and the right half the background.
    EXPECT_TRUE(sameColour(pixel(35, 30), colours.m_activeColour));
    EXPECT_TRUE(sameColour(pixel(65, 30), colours.m_backgroundColour));
    // 0.3 is none of the three states, yet a press from it goes to 1.
    button->setValue(0.3f);
    down(50, 30);
    EXPECT_FLOAT_EQ(button->getValue(), 1.f);
    render();
    EXPECT_TRUE(sameColour(pixel(65, 30), colours.m_activeColour));
    button->setActive(false);
    render();
    // When inactive, the button draws the background and stops taking the mouse.
    EXPECT_TRUE(sameColour(pixel(35, 30), colours.m_backgroundColour));
    EXPECT_FALSE(button->getMouseEnabled());
    button->setActive(true);
    // After it is reactivated, a right press is still not handled.
    EXPECT_EQ(down(50, 30, kRButton), kMouseEventNotHandled);
    EXPECT_FLOAT_EQ(button->getValue(), 1.f);
    EXPECT_TRUE(button->isTypeOf("CGain2OnOff"));
}

TEST_F(GraphTest, SnapshotsAtTwoSizes)
{
    ASSERT_TRUE(registerPanelFont());
    ConfigSwitch colours{CColor(200, 40, 40, 255), CColor(40, 40, 40, 255), CColor(0, 0, 0, 255),
                         CColor(90, 90, 90, 255), CColor(250, 250, 250, 255)};
    for (double scale : {1., 1.98})
    {
        frame->removeAll();
        // This local at scales design rectangles by the pass's scale, like r in the control
        // snapshots.
        auto at = [scale](double x, double y, double w, double h)
        { return CRect(x * scale, y * scale, (x + w) * scale, (y + h) * scale); };
        auto* meter = add(new CStereoPeaksView(at(10, 10, 30, 80), graph, true, kCenterText));
        float l = 0.8f, r = 0.4f;
        meter->setValues(l, r);
        auto* env = add(new CEnvDisplay(at(60, 10, 100, 40), graph));
        env->attack(0.2f);
        env->release(1.5f);
        add(new CLFODisplay(at(60, 60, 100, 30)))->setShape(4);
        add(new CFilterPlot(at(180, 10, 120, 50)))->setType(1);
        float curve[CPlotDisplay::kNumPoints];
        for (size_t i = 0; i < CPlotDisplay::kNumPoints; ++i)
            curve[i] = 0.5f + 0.4f * static_cast<float>(std::sin(static_cast<double>(i) / 40.));
        add(new CPlotDisplay(at(180, 70, 120, 40), graph))->setPlotEQ(curve);
        // 104 is the rectangle's 150 width less 46, the same difference as 200 and 154 in the spot
        // test; it is not scaled, and setScaleGUIx gets the scale instead.
        auto* spot = add(new CSliderSpot(at(10, 120, 150, 20), &listener, 5, 0, 104,
                                         CSlider::kHorizontal | CSlider::kRight));
        spot->setScaleGUIx(static_cast<float>(scale));
        spot->setValue(0.3f);
        CRect buttonRect = at(200, 120, 40, 16);
        add(new CGain2OnOff(buttonRect, &listener, 9, colours))->setValue(0.5f);
        snapshot(scale == 1. ? "graphviews_100" : "graphviews_198");
    }
}

} // namespace
