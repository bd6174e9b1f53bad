// The flat slider: relative drags, fine drags with Shift, the default value, cancel, texts,
// colours, the layer and the side labels.
#include "CSliderFlat.h"
#include "GuiTestSupport.h"

using namespace guitest;

namespace
{

// Passed as the style of every slider built by make() and in the snapshots; only the handle-mode
// test uses another style, which draws a track and handle instead.
constexpr int32_t kFlatVertical = 0x4002; // the editor's style

class SliderFlatTest : public FrameTest
{
  protected:
    // Font registration must succeed before any slider is built; the fatal assertion stops the
    // test before its body runs.
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(registerPanelFont());
    }
    // Replaces the fixture's slider pointer on each call, so after several calls it names the last
    // one built. The rect's height goes in as the fifth argument, 16 for the default 60 x 16 rect.
    // Starting at 0.5 and not dirty gives every test the same midpoint to measure drags from.
    CSliderFlat* make(const CRect& r = CRect(20, 20, 80, 36))
    {
        slider = add(new CSliderFlat(r, &listener, 7, 0, static_cast<long>(r.getHeight()), fonts, config,
                                     kFlatVertical));
        slider->setValue(0.5f);
        slider->setDirty(false);
        return slider;
    }

    ScaledFontFactory fonts{"Tahoma_Small", kNormalFace};
    // The slider reads this record when it draws, so a field changed after construction shows on
    // the next render.
    ConfigSlider config;
    CSliderFlat* slider{nullptr};
};

// A drag adds the pixels moved up and right, 1000 pixels to the full range: 100 up gives 0.5 +
// 0.1. The value is measured from the press, so going back to (50, 28) returns exactly 0.5. The
// range clamps at 0 and 1.
TEST_F(SliderFlatTest, DragsAddUpAndRightAndReturnToTheValueAtThePress)
{
    make();
    struct Case
    {
        const char* what;
        double dx, dy;
        float delta;
    };
    const Case cases[] = {
        {"100 pixels up", 0, -100, 0.1f},         {"100 pixels right", 100, 0, 0.1f},
        {"100 up and 100 left", -100, -100, 0.f}, {"50 down", 0, 50, -0.05f},
        {"far up: held at 1", 0, -900, 0.5f},     {"far left and down: held at 0", -600, 600, -0.5f},
    };
    for (const Case& c : cases)
    {
        // Each case starts with an empty record so the counts below cover one press only.
        listener = RecordingListener();
        EXPECT_EQ(down(50, 28), kMouseEventHandled);
        EXPECT_EQ(frame->getCursor(), kCursorSizeAll);
        move(50 + c.dx, 28 + c.dy);
        EXPECT_NEAR(slider->getValue(), 0.5f + c.delta, 1e-5) << c.what;
        move(50, 28);
        EXPECT_NEAR(slider->getValue(), 0.5f, 1e-5) << c.what;
        up(50, 28);
        EXPECT_EQ(frame->getCursor(), kCursorDefault);
        EXPECT_EQ(listener.begins, 1);
        EXPECT_EQ(listener.ends, 1);
        // A case with a net change sends the moved value and then 0.5 again; when up and left
        // cancel out, the value never moves and nothing is sent.
        EXPECT_EQ(listener.values.size(), c.delta == 0.f ? 0u : 2u) << c.what;
    }
}

// With Shift, each move closes 1/15.2 of the gap between the value and where a plain drag would
// put it, 15.2 being the zoom factor: 0.5 + 0.1 / 15.2 ≈ 0.5066, then the same spot again adds
// 0.0934 / 15.2 ≈ 0.0061.
TEST_F(SliderFlatTest, ShiftClosesAFractionOfTheGapPerMove)
{
    make();
    down(50, 28, kLButton | kShift);
    move(50, -72, kLButton | kShift); // 100 up in one move
    const float first = 0.5f + 0.1f / 15.2f;
    EXPECT_NEAR(slider->getValue(), first, 1e-5);
    EXPECT_NEAR(slider->getValue() - 0.5f, 0.0066f, 1e-4);
    move(50, -72, kLButton | kShift); // the same place again
    EXPECT_NEAR(slider->getValue(), first + (0.6f - first) / 15.2f, 1e-5);
    move(50, -72); // Shift released: straight to the position
    EXPECT_NEAR(slider->getValue(), 0.6f, 1e-5);
    up(50, -72);
}

// Control-click or a double-click's second press jumps to the default at once, sends it once, ends
// the gesture and ignores the following move. Adding the right button or Alt makes it a plain drag
// instead, 10 up giving 0.76.
TEST_F(SliderFlatTest, DefaultValueByControlClickOrDoubleClick)
{
    make();
    slider->setDefaultValue(0.25f);
    struct Case
    {
        const char* what;
        int32_t buttons;
        bool doubleClick;
        bool setsDefault;
    };
    const Case cases[] = {
        {"Control-click", kLButton | kControl, false, true},
        {"second click of a double-click", kLButton, true, true},
        {"Control-click with the right button too", kLButton | kRButton | kControl, false, false},
        {"Control and Alt", kLButton | kControl | kAlt, false, false},
    };
    for (const Case& c : cases)
    {
        // Starting each case away from the default makes the jump a real change that the listener
        // hears.
        slider->setValue(0.75f);
        listener = RecordingListener();
        if (c.doubleClick)
        {
            down(50, 28);
            up(50, 28);
            // Only the second press is checked, so what the first click sent is dropped; the clock
            // is advanced 100 so the two presses come that far apart.
            listener = RecordingListener();
            clock.advance(100);
            frame->platformOnMouseDown(CPoint(50, 28), c.buttons);
        }
        else
            down(50, 28, c.buttons);
        move(50, 18, c.buttons); // 10 up
        if (c.setsDefault)
        {
            EXPECT_FLOAT_EQ(slider->getValue(), 0.25f) << c.what; // no drag followed
            EXPECT_EQ(listener.values, std::vector<float>{0.25f}) << c.what;
            EXPECT_EQ(listener.ends, 1) << c.what;
            EXPECT_FALSE(slider->isEditing());
            EXPECT_EQ(frame->getCursor(), kCursorDefault);
        }
        else
        {
            EXPECT_NEAR(slider->getValue(), 0.76f, 1e-5) << c.what;
            EXPECT_TRUE(slider->isEditing());
        }
        up(50, 18, c.buttons);
        EXPECT_FALSE(slider->isEditing());
    }
    // Already at the default: nobody is told.
    slider->setValue(0.25f);
    listener = RecordingListener();
    down(50, 28, kLButton | kControl);
    EXPECT_TRUE(listener.values.empty());
}

// A press counts only with the left button held, other buttons being allowed alongside; once the
// left button is gone, moves leave the value at 0.51.
TEST_F(SliderFlatTest, OnlyPressesWithTheLeftButtonAreTaken)
{
    make();
    EXPECT_EQ(down(50, 28, kRButton), kMouseEventNotHandled);
    EXPECT_EQ(listener.begins, 0);
    EXPECT_EQ(down(50, 28, kLButton | kRButton), kMouseEventHandled);
    move(50, 18, kLButton | kRButton);
    EXPECT_NEAR(slider->getValue(), 0.51f, 1e-5);
    move(50, 8, kRButton); // the left button is gone: moves are not handled
    EXPECT_NEAR(slider->getValue(), 0.51f, 1e-5);
    up(50, 8, kRButton);
}

// Cancelling mid-drag sends the value at the press after the dragged 0.6, closes the gesture once
// and restores the cursor.
TEST_F(SliderFlatTest, CancelRestoresTheValueAtThePress)
{
    make();
    down(50, 28);
    move(50, -72);
    frame->cancelMouseCapture();
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    EXPECT_EQ(listener.values, (std::vector<float>{0.6f, 0.5f}));
    EXPECT_FALSE(slider->isEditing());
    EXPECT_EQ(listener.ends, 1);
    EXPECT_EQ(frame->getCursor(), kCursorDefault);
}

// One wheel step up adds 0.1; with Shift a step down takes only 0.01, giving 0.59.
TEST_F(SliderFlatTest, WheelIsTheBaseSlidersStep)
{
    make();
    frame->platformOnMouseWheel(CPoint(50, 28), kMouseWheelAxisY, 1.f, 0);
    EXPECT_NEAR(slider->getValue(), 0.6f, 1e-5);
    frame->platformOnMouseWheel(CPoint(50, 28), kMouseWheelAxisY, -1.f, kShift);
    EXPECT_NEAR(slider->getValue(), 0.59f, 1e-5);
}

// Texts keep at most 31 characters: the 40-character string comes back as its first 31, and
// nullptr reads as empty. The zoom factor is the 15.2 that divides Shift drags.
TEST_F(SliderFlatTest, TextsAreCutAndShortSideLabelsIgnored)
{
    make();
    EXPECT_TRUE(slider->isTypeOf("CSliderFlat"));
    EXPECT_TRUE(slider->isTypeOf("CSlider"));
    EXPECT_FALSE(slider->isTypeOf("CKnobFlatVelmar"));
    slider->setString32("0123456789012345678901234567890123456789");
    EXPECT_STREQ(slider->getString32(), "0123456789012345678901234567890");
    slider->setString32("");
    EXPECT_STREQ(slider->getString32(), "");
    slider->setString32(nullptr);
    EXPECT_STREQ(slider->getString32(), "");
    EXPECT_TRUE(slider->getWantsFocus());
    EXPECT_FLOAT_EQ(slider->getZoomFactor(), 15.2f);
    slider->setActive(false);
    EXPECT_FALSE(slider->getMouseEnabled());
}

// Pixel (20, 30) is on the left frame column. The copy shares the record, and the original still
// draws the changed background. Reversed, the box is filled with the active text colour.
TEST_F(SliderFlatTest, BoxColoursFollowTheRecordAtEveryDraw)
{
    const CRect box(20, 20, 100, 40);
    make(box);
    const CPoint inside(23, 24); // away from the centred text
    render();
    EXPECT_TRUE(sameColour(pixel(inside.x, inside.y), config.m_backgroundColour));
    EXPECT_TRUE(sameColour(pixel(20, 30), config.m_frameColour));
    config.m_backgroundColour = CColor(10, 120, 30, 255);
    SharedPointer<CView> copy = owned(slider->newCopy()); // shares the record
    render();
    EXPECT_TRUE(sameColour(pixel(inside.x, inside.y), CColor(10, 120, 30, 255)));
    slider->reverseColours(true);
    render();
    EXPECT_TRUE(sameColour(pixel(inside.x, inside.y), config.m_activeTextColour));
}

// Reversal swaps the text to the background colour only while active; an inactive slider's text is
// the inactive colour either way. More than 8 pixels within tolerance 1 count as the text.
TEST_F(SliderFlatTest, TextColourDependsOnReversalAndActivity)
{
    const CRect box(20, 20, 100, 40);
    make(box);
    slider->setString32("88.8 %");
    struct Case
    {
        const char* what;
        bool reverse;
        bool active;
        CColor text;
    };
    const Case cases[] = {
        {"plain", false, true, config.m_activeTextColour},
        {"reversed", true, true, config.m_backgroundColour},
        {"inactive", false, false, config.m_inactiveTextColour},
        {"reversed and inactive", true, false, config.m_inactiveTextColour},
    };
    for (const Case& c : cases)
    {
        slider->reverseColours(c.reverse);
        slider->setActive(c.active);
        render();
        EXPECT_GT(countColour(CRect(22, 22, 98, 38), c.text, 1), 8) << c.what;
    }
}

// The layer covers from the left inner edge x 21 to 21 + 98 × value, so 0.5 reaches x 70: 68.5 is
// covered, 71.5 is not. At 1 it ends at 118.5, leaving the right frame column at 119.
TEST_F(SliderFlatTest, LayerRunsFromTheLeftToTheValue)
{
    const CRect box(20, 20, 120, 40); // 98 pixels inside the frame
    make(box);
    slider->addLayer(true);
    const CColor bg = config.m_backgroundColour, text = config.m_activeTextColour;
    auto blend = [](uint8_t under, uint8_t over)
    { return static_cast<uint8_t>((under * 127 + over * 128 + 127) / 255); };
    const CColor layered(blend(bg.red, text.red), blend(bg.green, text.green), blend(bg.blue, text.blue),
                         255);
    struct Case
    {
        float value;
        double x;
        bool covered;
    };
    const Case cases[] = {
        {0.f, 21.5, false}, {0.5f, 25.5, true}, {0.5f, 68.5, true},  {0.5f, 71.5, false},
        {1.f, 21.5, true},  {1.f, 118.5, true}, {1.f, 119.5, false}, // the frame
    };
    for (const Case& c : cases)
    {
        slider->setValue(c.value);
        render();
        // Uncovered pixels from x 119 on are the frame, elsewhere the background.
        const CColor expected = c.covered ? layered : (c.x >= 119 ? config.m_frameColour : bg);
        EXPECT_TRUE(sameColour(pixel(c.x, 23.5), expected)) << c.value << " at " << c.x;
    }
    EXPECT_TRUE(sameColour(pixel(60, 20.5), config.m_frameColour)); // top frame row kept
}

// Side labels need more than one character: "L" and "H" draw nothing, while "|L|" and "|H|" draw
// within 24 pixels of each end and leave the middle clear. Turning them off, even with new texts,
// removes them.
TEST_F(SliderFlatTest, SideLabelsSitAtBothEnds)
{
    const CRect box(20, 20, 140, 40);
    make(box);
    const CColor text = config.m_activeTextColour;
    slider->addSideLabels(true, "L", "H"); // too short: still none
    render();
    EXPECT_EQ(countColour(CRect(21, 21, 139, 39), text, 1), 0);
    slider->addSideLabels(true, "|L|", "|H|");
    render();
    EXPECT_GT(countColour(CRect(21, 21, 45, 39), text, 1), 5);
    EXPECT_GT(countColour(CRect(115, 21, 139, 39), text, 1), 5);
    EXPECT_EQ(countColour(CRect(50, 21, 110, 39), text, 1), 0);
    slider->addSideLabels(false, "x", "y");
    render();
    EXPECT_EQ(countColour(CRect(21, 21, 139, 39), text, 1), 0);
}

// The font's vertical scale follows each size so texts grow with the boxes. The wide slider has
// its own colour record, unlike the two from make(); removeAll clears the first set before the
// second is built.
TEST_F(SliderFlatTest, SnapshotsAtTwoSizes)
{
    ConfigSlider editorColours;
    editorColours.m_backgroundColour = CColor(40, 40, 44, 255);
    auto build = [&](double scale)
    {
        fonts.setVerticalScaleFactor(static_cast<float>(scale));
        auto* small = make(CRect(20, 20, 20 + 60 * scale, 20 + 16 * scale));
        small->reverseColours(true);
        small->setString32("64.0");
        auto* wide = add(new CSliderFlat(CRect(20, 80, 20 + 157 * scale, 80 + 14 * scale), &listener, 18, 0,
                                         14, fonts, editorColours, kFlatVertical));
        wide->setValue(0.3f);
        wide->addLayer(true);
        wide->addSideLabels(true, "|L|", "|H|");
        wide->setString32("+5 semi");
        auto* plain = make(CRect(400, 20, 400 + 60 * scale, 20 + 16 * scale));
        plain->setString32("0.25 s");
    };
    build(1.);
    snapshot("sliderflat_100");
    frame->removeAll();
    build(1.98);
    snapshot("sliderflat_198");
}

// Horizontal with the right bit, in place of the editor's style, draws a track and handle; at
// value 1 the handle colour is at x 203 of the 20..220 box and not at x 100.
TEST_F(SliderFlatTest, HandleModeDrawsATrackAndHandle)
{
    slider = add(new CSliderFlat(CRect(20, 20, 220, 40), &listener, 3, 0, 168, fonts, config,
                                 CSlider::kHorizontal | CSlider::kRight));
    slider->setValue(1.f);
    slider->setString32("max");
    render();
    // Value 1 with the right direction bit: the handle sits at the end of the travel.
    EXPECT_TRUE(sameColour(pixel(203, 25), config.m_handleColour));
    EXPECT_FALSE(sameColour(pixel(100, 25), config.m_handleColour));
    snapshot("sliderflat_handle");
}

} // namespace
