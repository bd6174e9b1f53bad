// CSliderNano: track and handle by pixel probes, the kit slider's mouse, wheel and keys
// with the 10.2 fine factor, inactive state, zoom.
#include "CSliderNano.h"
#include "GuiTestSupport.h"

using namespace guitest;

namespace
{

const CRect kNanoRect(100, 100, 253, 119); // 153 x 19, as on the panel
constexpr long kPanelStyle = 0x4001;       // horizontal, flat

class Nano : public FlatTest
{
  protected:
    CSliderNano* make(const CRect& r = kNanoRect)
    {
        // The fifth argument is the width less the height, 134 for kNanoRect, which is the travel
        // the first test reads back; the value is reset to 0 so each test starts with the handle
        // at the left end.
        auto* slider = add(new CSliderNano(
            r, &listener, 17, 0, static_cast<long>(r.getWidth() - r.getHeight()), config, kPanelStyle));
        slider->setValue(0.f);
        return slider;
    }
    // Tests set colours here before calling make(), because make() hands config to the
    // constructor.
    ConfigSlider config;
};

TEST_F(Nano, TrackAndHandleFollowTheValue)
{
    config.m_trackFrontColour = CColor(0, 160, 0, 255);
    config.m_trackBackColour = CColor(160, 0, 0, 255);
    config.m_handleColour = CColor(0, 0, 220, 255);
    auto* slider = make();
    EXPECT_DOUBLE_EQ(slider->getTravel(), 134.);
    // The handle centre is left + 9.5 plus value × 134: 0 gives 109.5, 0.5 gives 109.5 + 67 =
    // 176.5, and 1 gives 243.5.
    struct Case
    {
        float value;
        CCoord handleCentre;
    } cases[] = {{0.f, 109.5}, {0.5f, 176.5}, {1.f, 243.5}};
    for (const auto& c : cases)
    {
        slider->setValue(c.value);
        auto bitmap = render();
        EXPECT_TRUE(near(at(bitmap, c.handleCentre, 109), config.m_handleColour)) << c.value;
        // A point 8.5 left of the centre and 8 above it lies inside the handle's bounding square
        // but outside a disc, so it must show the background.
        EXPECT_TRUE(near(at(bitmap, c.handleCentre - 8.5, 101), kBackground))
            << c.value << ": a disc, not a square";
        // The front track is only probed when the handle's left edge leaves room past x = 102; at
        // value 0 the edge is at 100, so the probe is skipped.
        if (c.handleCentre - 9.5 > 102)
        {
            EXPECT_TRUE(near(at(bitmap, c.handleCentre - 12, 109), config.m_trackFrontColour)) << c.value;
        }
        // Likewise, at value 1 the handle's right edge is at 253, so there is no back track to
        // probe.
        if (c.handleCentre + 9.5 < 250)
        {
            EXPECT_TRUE(near(at(bitmap, c.handleCentre + 12, 109), config.m_trackBackColour)) << c.value;
        }
        // Two pixels thick: rows 108 and 109 hold the track, 107 and 110 do not.
        const CCoord x = c.value < 0.5f ? 200 : 105;
        // x lies on the side away from the handle: 200 while the handle sits at 109.5, and 105
        // when it sits at 176.5 or 243.5. A tolerance of 0 asks for the exact background.
        EXPECT_TRUE(near(at(bitmap, x, 107), kBackground, 0)) << "above the track";
        EXPECT_FALSE(near(at(bitmap, x, 108), kBackground, 0)) << "track";
        EXPECT_FALSE(near(at(bitmap, x, 109), kBackground, 0)) << "track";
        EXPECT_TRUE(near(at(bitmap, x, 110), kBackground, 0)) << "below the track";
    }
}

TEST_F(Nano, FreeClickJumpsAndShiftDragsFinely)
{
    auto* slider = make();
    // With these numbers a free click at x gives (x - 108.5) / 134: 175.5 gives 67 / 134 = 0.5,
    // and the drag to 209 gives 100.5 / 134 = 0.75.
    down(175.5, 110);
    EXPECT_NEAR(slider->getValue(), 0.5f, 1e-5);
    move(209, 110);
    EXPECT_NEAR(slider->getValue(), 0.75f, 1e-5);
    up(209, 110);

    down(120, 110, kLButton | kShift);
    EXPECT_NEAR(slider->getValue(), 0.75f, 1e-5) << "no jump with Shift";
    move(120 + 102, 110, kLButton | kShift);
    // With Shift, 102 pixels move the value by 102 / 134 / 10.2 = 10 / 134, one tenth of the
    // normal step per pixel.
    EXPECT_NEAR(slider->getValue(), 0.75f + 102.f / 134.f / 10.2f, 1e-5);
    up(222, 110, kShift);
}

TEST_F(Nano, ControlClickOrDoubleClickRestoresTheDefault)
{
    auto* slider = make();
    slider->setDefaultValue(0.25f);
    slider->setValue(0.9f);
    // x = 240 would jump to about 0.99 on a free click, so 0.25 shows that Control takes the
    // default instead.
    down(240, 110, kLButton | kControl);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.25f);
    up(240, 110);
    slider->setValue(0.9f);
    doubleClick(240, 110);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.25f);
}

TEST_F(Nano, WheelAndArrowKeysStep)
{
    auto* slider = make();
    // One wheel notch adds 0.1, and one with Shift adds 0.01; the right arrow then adds 0.1 more.
    wheel(150, 110, 1.f);
    EXPECT_NEAR(slider->getValue(), 0.1f, 1e-5);
    wheel(150, 110, 1.f, kShift);
    EXPECT_NEAR(slider->getValue(), 0.11f, 1e-5);
    frame->setFocusView(slider);
    EXPECT_EQ(key(VKEY_RIGHT), 1);
    EXPECT_NEAR(slider->getValue(), 0.21f, 1e-5);
    key(VKEY_LEFT);
    key(VKEY_LEFT);
    key(VKEY_LEFT);
    // Three left steps from 0.21 would reach -0.09, so the value is held at 0.
    EXPECT_EQ(slider->getValue(), 0.f) << "clamped";
}

TEST_F(Nano, InactiveSliderIsGreyAndDeaf)
{
    auto* slider = make();
    slider->setValue(0.5f);
    slider->setActive(false);
    // At value 0.5 the handle centre is 176.5, and it must be drawn grey.
    EXPECT_TRUE(near(at(render(), 176.5, 109), CColor(128, 128, 128, 255)));
    down(120, 110);
    wheel(150, 110, 1.f);
    EXPECT_EQ(slider->getValue(), 0.5f);
    EXPECT_TRUE(listener.values.empty());
}

TEST_F(Nano, HandleAndTravelFollowAZoom)
{
    auto* slider = make();
    slider->setValue(1.f);
    // Both sides of the design rectangle are scaled by 1.98, so the travel becomes 134 × 1.98 =
    // 265.32.
    const CRect zoomed(198, 198, 198 + 153 * 1.98, 198 + 19 * 1.98);
    slider->setViewSize(zoomed);
    auto bitmap = render();
    const CCoord d = 19 * 1.98;
    EXPECT_NEAR(slider->getTravel(), 134 * 1.98, 1e-9);
    // The handle's diameter grows to the zoomed height d = 37.62, and at value 1 its centre sits d
    // / 2 inside the right edge.
    EXPECT_TRUE(near(at(bitmap, zoomed.right - d / 2, zoomed.top + d / 2), config.m_handleColour))
        << "the bigger handle reaches the right end";
    EXPECT_TRUE(near(at(bitmap, zoomed.right - d + 4, zoomed.top + 4), kBackground)) << "a disc";
    // A click in the middle of the zoomed slider still gives the middle.
    down(zoomed.left + zoomed.getWidth() / 2 - 1, zoomed.top + 5);
    EXPECT_NEAR(slider->getValue(), 0.5f, 0.01f);
    up(0, 0);

    // The copy must keep the zoomed travel, not the design one.
    auto copy = owned(static_cast<CSliderNano*>(slider->newCopy()));
    EXPECT_TRUE(copy->isTypeOf("CSliderNano"));
    EXPECT_TRUE(copy->isTypeOf("CSlider"));
    EXPECT_NEAR(copy->getTravel(), 134 * 1.98, 1e-9);
}

} // namespace
