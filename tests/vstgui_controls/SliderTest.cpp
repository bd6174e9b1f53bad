// CSlider: free-click and touch modes, fine adjustment, cancel, wheel, arrow keys and the
// default value.
#include "ControlsTestSupport.h"

using namespace controlstest;

namespace
{

/** A slider over (10, 10)-(110, 30) with a 20-pixel handle travelling 80 pixels: in free-click
 *  mode a press at x sets (x - 19) / 80. */
class TestSlider : public CSlider
{
  public:
    // Tag 4 is the number the editor records as "begin 4" and "end 4"; the positions 0 and 80 set
    // the 80-pixel travel, and since no bitmaps are passed, the handle size comes from the two
    // fields set below.
    TestSlider(IControlListener* l, int32_t style = kLeft | kHorizontal)
        : CSlider(CRect(10, 10, 110, 30), l, 4, 0, 80, nullptr, nullptr, CPoint(0, 0), style)
    {
        widthOfSlider = 20;
        heightOfSlider = 20;
    }
};

class Slider : public ControlTest
{
  protected:
    TestSlider* slider{nullptr};
    void make(int32_t style = CSlider::kLeft | CSlider::kHorizontal)
    {
        // The frame holds the reference that add hands over, so the fixture keeps only a plain
        // pointer, valid while the frame lives.
        slider = add(new TestSlider(&listener, style));
        slider->setDirty(false);
    }
};

TEST_F(Slider, FreeClickJumpsAndDragFollows)
{
    make();
    // The press jumps at once: (59 - 19) / 80 = 0.5, told to the listener right after its "begin".
    down(59, 20);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    // Dragging follows the pointer with the same formula: (79 - 19) / 80 = 0.75.
    move(79, 20);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.75f);
    move(500, 20); // far beyond the end: clamped
    EXPECT_FLOAT_EQ(slider->getValue(), 1.f);
    move(500, 90); // no change: nobody is told
    up(500, 90);
    // One begin/end pair spans the whole gesture, and the move that changed only y adds no
    // "changed" entry.
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"begin", "changed 0.50", "changed 0.75", "changed 1.00", "end"}));
    // The editor sees the slider's tag 4 exactly once at the start and once at the end, matching
    // the listener's pair.
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"begin 4", "end 4"}));
}

TEST_F(Slider, RightStyleReverses)
{
    // With kRight the value is counted from the other end: a press at 39 gives 1 - (39 - 19) / 80
    // = 1 - 0.25 = 0.75.
    make(CSlider::kRight | CSlider::kHorizontal);
    down(39, 20);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.75f);
    up(39, 20);
}

TEST_F(Slider, VerticalUsesTheHandleHeight)
{
    // The slider is built with the horizontal rect and then resized to 20 wide by 100 tall, so
    // heightOfSlider now drives the formula along y: (59 - 19) / 80 = 0.5.
    slider = add(new TestSlider(&listener, CSlider::kTop | CSlider::kVertical));
    slider->setViewSize(CRect(10, 10, 30, 110));
    down(20, 59);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    up(20, 59);
}

TEST_F(Slider, ShiftAtThePressDoesNotJumpAndMovesFinely)
{
    make();
    slider->setValue(0.2f);
    // Holding Shift at the press skips the free-click jump, so the value set before is kept.
    down(59, 20, kLButton | kShift);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.2f);
    move(99, 20, kLButton | kShift); // 40 pixels: half the travel, a tenth of it applied
    // 40 pixels is 40 / 80 = 0.5 of the range; divided by the zoom factor 10 that is 0.05, so 0.2
    // + 0.05 = 0.25.
    EXPECT_FLOAT_EQ(slider->getValue(), 0.25f);
    slider->setZoomFactor(0.f); // refused
    // The refused zero leaves the zoom factor at 10, the value the fine move above relied on.
    EXPECT_EQ(slider->getZoomFactor(), 10.f);
    up(99, 20);
}

TEST_F(Slider, CancelRestoresTheValueAtThePress)
{
    make();
    slider->setValue(0.1f);
    slider->setDirty(false);
    down(59, 20);
    move(79, 20);
    // Cancelling the capture puts back the value from before the press and tells the listener once
    // more.
    frame->cancelMouseCapture();
    EXPECT_FLOAT_EQ(slider->getValue(), 0.1f);
    EXPECT_FALSE(slider->isEditing());
    // Two drag values are told, then the restored 0.1 as a third change.
    EXPECT_EQ(listener.values, (std::vector<float>{0.5f, 0.75f, 0.1f}));
    move(99, 20); // the press is gone
    EXPECT_FLOAT_EQ(slider->getValue(), 0.1f);
}

TEST_F(Slider, TouchModeTakesOnlyTheHandleAndMovesRelatively)
{
    make();
    slider->setMode(CSlider::kTouchMode);
    slider->setValue(0.5f); // handle at 50..70
    // In touch mode x = 20 lies left of the handle, so the press is not taken and nothing jumps.
    EXPECT_EQ(down(20, 20), kMouseEventNotHandled);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    up(20, 20);
    down(55, 20); // on the handle: no jump
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    move(75, 20);
    // Touch mode moves relative to the press: 20 pixels / 80 = 0.25, so 0.5 + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(slider->getValue(), 0.75f);
    up(75, 20);
}

TEST_F(Slider, WheelAndArrowKeysStepInsideAnEdit)
{
    make();
    // Each row is either a wheel turn (distance, with modifiers passed as mouse buttons) or a key
    // (virt, with modifiers as the key modifier byte). The trace runs: wheel 1 gives 0.1; wheel 2
    // with Shift adds a tenth of 0.2, giving 0.12; Up adds 0.1; Right with Shift adds 0.01; Left
    // and Down each take 0.1; the second Down clamps at 0; wheel 30 clamps at 1.
    struct Step
    {
        bool useKey;
        unsigned char virt;
        float distance;
        int32_t modifiers;
        float expected;
    } steps[] = {
        {false, 0, 1.f, 0, 0.1f},       {false, 0, 2.f, kShift, 0.12f},
        {true, VKEY_UP, 0, 0, 0.22f},   {true, VKEY_RIGHT, 0, MODIFIER_SHIFT, 0.23f},
        {true, VKEY_LEFT, 0, 0, 0.13f}, {true, VKEY_DOWN, 0, 0, 0.03f},
        {true, VKEY_DOWN, 0, 0, 0.f},   {false, 0, 30.f, 0, 1.f},
    };
    // Keys reach the slider only while it holds the focus.
    frame->setFocusView(slider);
    for (const auto& s : steps)
    {
        if (s.useKey)
            EXPECT_EQ(key(s.virt, 0, static_cast<unsigned char>(s.modifiers)), 1);
        else
            wheel(50, 20, s.distance, s.modifiers);
        EXPECT_NEAR(slider->getValue(), s.expected, 1e-6) << int(s.virt) << " " << s.distance;
    }
    // Home is not one of the slider's keys and is reported unhandled.
    EXPECT_EQ(key(VKEY_HOME), -1);
    // Every step is a begin/end pair of its own; each change told once.
    EXPECT_EQ(editor.calls.size(), 2u * 8u);
    EXPECT_EQ(listener.values.size(), 8u);
}

TEST_F(Slider, ControlClickSetsTheDefaultAndCapturesNothing)
{
    make();
    slider->setValue(0.9f);
    // A Control-click resets to the default 0.5 and asks for no moved or up events, so the later
    // move changes nothing.
    EXPECT_EQ(down(20, 20, kLButton | kControl), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    move(100, 20);
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    // The reset is still wrapped in a single begin/end pair for tag 4.
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"begin 4", "end 4"}));
}

TEST_F(Slider, OtherButtonsAreNotTaken)
{
    make();
    // A right press is refused outright: the value stays at 0 and no edit begins.
    EXPECT_EQ(down(59, 20, kRButton), kMouseEventNotHandled);
    EXPECT_EQ(slider->getValue(), 0.f);
    EXPECT_TRUE(editor.calls.empty());
}

} // namespace
