// The stereo waveform view: its ramp table, the curve, guide lines and cursor slider drawn on a
// headless frame, and the cursor dragged along its track.
#include "CStereoWavsView.h"
#include "GuiTestSupport.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace guitest;

namespace
{

// The view at (20, 20), 201 x 100: columns 0..200, guides at y 22 and 118, values 1 and -1 at
// y 23 and 117, the cursor track from x 84.32 to 148.64 and y 113 to 118.
class WavsTest : public FrameTest
{
  protected:
    static constexpr double kLeft = 20., kTop = 20., kWidth = 201., kHeight = 100.;
    static constexpr double kTrackLeft = kLeft + 0.32 * kWidth;
    static constexpr double kTrackWidth = 0.32 * kWidth;

    void SetUp() override
    {
        FrameTest::SetUp();
        // Colours far apart, so that anti-aliased lines are told from what lies under them.
        colours.m_backgroundColour = CColor(0, 0, 0, 255);
        colours.m_gridColour = CColor(0, 0, 200, 255);
        colours.m_frameColour = CColor(255, 255, 0, 255);
        colours.m_signalColour = CColor(0, 255, 0, 255);
        colours.m_clipColour = CColor(255, 0, 0, 255);
        colours.m_curveColour = CColor(255, 255, 255, 255);
    }

    CStereoWavsView* addView(int points)
    {
        return add(new CStereoWavsView(CRect(kLeft, kTop, kLeft + kWidth, kTop + kHeight), colours, &listener,
                                       7, points));
    }

    /** How far the pixel lies from `under` towards `colour`: 0 none, 1 all the way. */
    double mix(CCoord x, CCoord y, const CColor& colour, const CColor& under)
    {
        const CColor p = pixel(x, y);
        const double d[3] = {double(colour.red) - under.red, double(colour.green) - under.green,
                             double(colour.blue) - under.blue};
        const double q[3] = {double(p.red) - under.red, double(p.green) - under.green,
                             double(p.blue) - under.blue};
        const double length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        return (q[0] * d[0] + q[1] * d[1] + q[2] * d[2]) / length;
    }

    /** A line of `colour` crosses pixel column x at height y (an anti-aliased 1-pixel line covers
        at least half of one of the rows it touches). */
    ::testing::AssertionResult lineAt(CCoord x, double y, const CColor& colour)
    {
        double best = 0.;
        for (int row = static_cast<int>(std::floor(y - 1.)); row <= static_cast<int>(std::floor(y + 1.));
             ++row)
            best = std::max(best, mix(x, row, colour, colours.m_backgroundColour));
        if (best >= 0.45)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no line at " << x << ", " << y << " (best " << best << ")";
    }

    /** The curve's height for a table value. */
    static double curveY(double value)
    {
        return kTop + 0.98 * kHeight - 1. + (value + 1.) * 0.5 * (2. - 0.96 * kHeight);
    }

    ConfigGraphView colours;
};

} // namespace

TEST_F(WavsTest, TableIsARampFromMinusOneToOne)
{
    const struct
    {
        int count;
        std::vector<float> values;
    } cases[] = {{2, {-1.f, 1.f}}, {5, {-1.f, -0.5f, 0.f, 0.5f, 1.f}},       {0, {}}, {1, {}},
                 {-3, {}},         {CStereoWavsView::kMaxPointCount + 1, {}}};
    for (const auto& c : cases)
    {
        std::unique_ptr<CStereoWavsView> view(
            new CStereoWavsView(CRect(0, 0, 10, 10), colours, nullptr, 0, c.count));
        ASSERT_EQ(view->getPointCount(), static_cast<int>(c.values.size())) << c.count;
        EXPECT_EQ(view->getPoints() == nullptr, c.values.empty()) << c.count;
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_FLOAT_EQ(view->getPoints()[i], c.values[i]) << c.count << " at " << i;
        EXPECT_FLOAT_EQ(view->getCursor(), 0.5f);
    }
    std::unique_ptr<CStereoWavsView> largest(
        new CStereoWavsView(CRect(0, 0, 10, 10), colours, nullptr, 0, CStereoWavsView::kMaxPointCount));
    ASSERT_EQ(largest->getPointCount(), CStereoWavsView::kMaxPointCount);
    EXPECT_FLOAT_EQ(largest->getPoints()[CStereoWavsView::kMaxPointCount - 1], 1.f);
}

TEST_F(WavsTest, CopyOwnsItsTableAndNamesItsType)
{
    auto* original = new CStereoWavsView(CRect(0, 0, 10, 10), colours, nullptr, 0, 8);
    std::unique_ptr<CView> copy(original->newCopy());
    const float* table = original->getPoints();
    original->forget();
    auto* view = static_cast<CStereoWavsView*>(copy.get());
    ASSERT_NE(view->getPoints(), nullptr);
    EXPECT_NE(view->getPoints(), table);
    EXPECT_FLOAT_EQ(view->getPoints()[7], 1.f); // still readable after the original is gone
    EXPECT_TRUE(view->isTypeOf("CStereoWavsView"));
    EXPECT_TRUE(view->isTypeOf("CControl"));
    EXPECT_FALSE(view->isTypeOf("CStereoPeaksView"));
}

TEST_F(WavsTest, DrawsBackgroundLinesCurveAndCursor)
{
    addView(64);
    render();
    snapshot("stereowavs");
    EXPECT_TRUE(sameColour(pixel(30, 40), colours.m_backgroundColour));
    EXPECT_TRUE(lineAt(60, kTop + 0.5 * kHeight, colours.m_frameColour));  // centre line
    EXPECT_TRUE(lineAt(60, kTop + 0.02 * kHeight, colours.m_clipColour));  // upper guide
    EXPECT_TRUE(lineAt(160, kTop + 0.98 * kHeight, colours.m_clipColour)); // lower guide

    // Cursor 0.5: a quarter of the 64 entries spans the width; column i reads int(i × 0.08 + 0.5).
    for (int column : {5, 40, 100, 190})
    {
        const int index = static_cast<int>(column * 0.25 * 64 / 200. + 0.5) % 64;
        const double value = index * 2. / 63. - 1.;
        EXPECT_TRUE(lineAt(kLeft + column - 0.5, curveY(value), colours.m_signalColour))
            << "column " << column;
    }
    EXPECT_FALSE(lineAt(kLeft + 100 - 0.5, curveY(1.), colours.m_signalColour));

    // Track: grid colour; cursor bar over its left half: the curve colour at alpha 111.
    EXPECT_TRUE(sameColour(pixel(140, 115), colours.m_gridColour));
    const double a = 111. / 255.;
    const CColor dimmed(static_cast<uint8_t>(std::lround(255 * a)),
                        static_cast<uint8_t>(std::lround(255 * a)),
                        static_cast<uint8_t>(std::lround(255 * a + 200 * (1. - a))), 255);
    EXPECT_TRUE(sameColour(pixel(100, 115), dimmed, 3));
    EXPECT_TRUE(sameColour(pixel(kTrackLeft + 0.5 * kTrackWidth + 3., 115), colours.m_gridColour));
}

TEST_F(WavsTest, ZeroCursorDrawsAFlatLineOfTheFirstValue)
{
    auto* view = addView(16);
    render(); // lays out the track
    down(kTrackLeft, 115.);
    up(kTrackLeft, 115.);
    ASSERT_FLOAT_EQ(view->getCursor(), 0.f);
    render();
    for (int column : {1, 30, 60, 190})
        EXPECT_TRUE(lineAt(kLeft + column - 0.5, curveY(-1.), colours.m_signalColour)) << column;
    EXPECT_FALSE(lineAt(kLeft + 30 - 0.5, curveY(0.5), colours.m_signalColour));
}

// The whole table across the width (cursor 1): column i reads entry int(i × n / 200 + 0.5), which
// reaches n at the right edge and wraps to the first entry. A table of 50 (not a power of two)
// wraps the same way: a bit mask of 49 read entry 17 for 25 and 48 for 50.
TEST_F(WavsTest, TablesOfAnySizeWrapWithinTheirBounds)
{
    for (int count : {64, 50, 37})
    {
        auto* view = addView(count);
        render(); // lays out the track
        down(kTrackLeft + kTrackWidth - 1., 115.);
        move(kTrackLeft + 2. * kTrackWidth, 115.);
        up(kTrackLeft + 2. * kTrackWidth, 115.);
        ASSERT_FLOAT_EQ(view->getCursor(), 1.f);
        render();
        for (int column : {20, 100, 150, 199})
        {
            const int index = static_cast<int>(column * count / 200. + 0.5) % count;
            const double value = index * 2. / (count - 1) - 1.;
            EXPECT_TRUE(lineAt(kLeft + column - 0.5, curveY(value), colours.m_signalColour))
                << count << " points, column " << column << " (entry " << index << ")";
        }
        frame->removeView(view);
    }
}

TEST_F(WavsTest, WithoutTableNothingIsDrawn)
{
    addView(1);
    render();
    EXPECT_TRUE(sameColour(pixel(60, 70), background));
    EXPECT_TRUE(sameColour(pixel(100, 115), background));
}

TEST_F(WavsTest, AViewOfOneColumnDrawsNoCurve)
{
    // Its step would divide by its width less one column.
    add(new CStereoWavsView(CRect(kLeft, kTop, kLeft + 1., kTop + kHeight), colours, &listener, 7, 64));
    render();
    EXPECT_TRUE(sameColour(pixel(kLeft, kTop + 0.5 * kHeight - 10.), colours.m_backgroundColour));
}

TEST_F(WavsTest, DraggingMovesTheCursorWithinTheTrackWithoutTellingTheListener)
{
    auto* view = addView(64);
    EXPECT_EQ(down(100, 115), kMouseEventNotHandled) << "no track before the first draw";
    render();
    EXPECT_EQ(down(kTrackLeft, 115.), kMouseEventHandled);
    EXPECT_FLOAT_EQ(view->getCursor(), 0.f);
    move(kTrackLeft + 0.25 * kTrackWidth, 115.);
    EXPECT_NEAR(view->getCursor(), 0.25f, 1e-5);
    move(kTrackLeft + 2. * kTrackWidth, 60.); // beyond the right end, off the track
    EXPECT_FLOAT_EQ(view->getCursor(), 1.f);
    move(kLeft + 2., 115.); // left of the track
    EXPECT_FLOAT_EQ(view->getCursor(), 0.f);
    up(kLeft + 2., 115.);
    EXPECT_TRUE(listener.values.empty());
    EXPECT_EQ(listener.begins, 0);
}

TEST_F(WavsTest, PressesOutsideTheTrackOrWithOtherButtonsAreNotHandled)
{
    auto* view = addView(64);
    render();
    const struct
    {
        CCoord x, y;
        int32_t buttons;
    } presses[] = {
        {100, 60, kLButton},                       // the curve area above the track
        {100, 115, kRButton},                      // right button on the track
        {100, 115, kLButton | kRButton},           // two buttons
        {kTrackLeft - 1., 115, kLButton},          // just left of the track
        {kTrackLeft + kTrackWidth, 115, kLButton}, // its right edge is outside
        {100, 118, kLButton},                      // its bottom edge is outside
    };
    for (const auto& p : presses)
    {
        EXPECT_EQ(down(p.x, p.y, p.buttons), kMouseEventNotHandled) << p.x << ", " << p.y;
        up(p.x, p.y, p.buttons);
        EXPECT_FLOAT_EQ(view->getCursor(), 0.5f);
    }
    EXPECT_EQ(down(100, 115, kLButton | kShift), kMouseEventHandled); // modifiers are left out
}

TEST_F(WavsTest, HoverLightsTheCursorBarUntilThePointerLeavesTheView)
{
    auto* view = addView(64);
    render();
    move(100, 60, 0); // over the curve: nothing
    EXPECT_FALSE(view->isHovered());
    move(100, 115, 0); // over the track
    EXPECT_TRUE(view->isHovered());
    render();
    EXPECT_TRUE(sameColour(pixel(100, 115), colours.m_curveColour));
    move(100, 60, 0); // still inside the view
    EXPECT_TRUE(view->isHovered());
    move(400, 200, 0); // outside
    EXPECT_FALSE(view->isHovered());
    render();
    EXPECT_FALSE(sameColour(pixel(100, 115), colours.m_curveColour));
}
