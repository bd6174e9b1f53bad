// CControl's value rules (old value, dirty flag, default value, normalisation, edit nesting),
// the kick button and the splash screen.
#include "ControlsTestSupport.h"

#include <cmath>
#include <limits>

using namespace controlstest;

namespace
{

/** A plain control that handles presses the way the flat controls do: default check first. */
class PlainControl : public CControl
{
  public:
    using CControl::CControl;
    // Exposes the protected old value so tests can see what setDirty and invalid do to it.
    float getOldValue() const { return oldValue; }
    CMouseEventResult onMouseDown(CPoint&, const CButtonState& buttons) override
    {
        // Only a press that resets to the default is handled, and then no move or up events are
        // wanted.
        return checkDefaultValue(buttons) ? kMouseDownEventHandledButDontNeedMovedOrUpEvents
                                          : kMouseEventNotHandled;
    }
};

TEST(ControlValues, OldValueFollowsTheDirtyFlag)
{
    struct Case
    {
        float value;
        bool dirty;
        float oldValue;
    } cases[] = {{0.3f, true, -1.f}, {-1.f, true, 0.f}, {0.3f, false, 0.3f}, {-1.f, false, -1.f}};
    // Marking dirty sets the old value apart from the value: -1 normally, 0 when the value itself
    // is -1; clearing the flag copies the value, 0.3 or -1.
    for (const auto& c : cases)
    {
        PlainControl control(CRect(0, 0, 10, 10));
        control.setValue(c.value);
        control.setDirty(c.dirty);
        EXPECT_EQ(control.getOldValue(), c.oldValue) << c.value << " " << c.dirty;
        EXPECT_EQ(control.isDirty(), c.dirty) << c.value;
    }
}

TEST(ControlValues, ChangedValueIsDirtyUntilInvalidated)
{
    PlainControl control(CRect(0, 0, 10, 10));
    control.setDirty(false);
    EXPECT_FALSE(control.isDirty());
    control.setValue(0.7f); // not clamped, not told
    EXPECT_TRUE(control.isDirty());
    // invalid clears the dirty flag and records the current value as the old one.
    control.invalid();
    EXPECT_FALSE(control.isDirty());
    EXPECT_EQ(control.getOldValue(), 0.7f);
}

TEST(ControlValues, DefaultsAndNormalisation)
{
    PlainControl control(CRect(0, 0, 10, 10));
    EXPECT_EQ(control.getValue(), 0.f);
    EXPECT_EQ(control.getMin(), 0.f);
    EXPECT_EQ(control.getMax(), 1.f);
    EXPECT_EQ(control.getDefaultValue(), 0.5f);
    EXPECT_FLOAT_EQ(control.getWheelInc(), 0.1f);

    control.setMin(-2.f);
    control.setMax(2.f);
    control.setValue(5.f); // setValue keeps what it is given
    EXPECT_EQ(control.getValue(), 5.f);
    // The normalised value is clamped, so 5 in [-2, 2] reads as 1.
    EXPECT_EQ(control.getValueNormalized(), 1.f);
    // bounceValue pulls the stored value back into range, here to the maximum 2.
    control.bounceValue();
    EXPECT_EQ(control.getValue(), 2.f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float norm;
        float value;
    } cases[] = {{0.5f, 0.f}, {-3.f, -2.f}, {7.f, 2.f}, {nan, -2.f}, {0.75f, 1.f}};
    // Normalised input maps as min + n × (max − min) after clamping: 0.75 gives -2 + 0.75 × 4 = 1,
    // and NaN lands on the minimum -2.
    for (const auto& c : cases)
    {
        control.setValueNormalized(c.norm);
        EXPECT_EQ(control.getValue(), c.value) << c.norm;
    }
    control.setMax(-2.f); // empty range
    // With max equal to min the normalised value is expected to be 0.
    EXPECT_EQ(control.getValueNormalized(), 0.f);
}

class DefaultValue : public ControlTest
{
};

TEST_F(DefaultValue, OnlyLeftButtonWithExactlyControlOrDoubleClick)
{
    // Only the left button alone with exactly Control, or with a double click (Shift allowed
    // then), resets; any other button or modifier mix does not.
    struct Case
    {
        int32_t buttons;
        bool applies;
    } cases[] = {
        {kLButton | kControl, true},
        {kLButton | kDoubleClick, true},
        {kLButton | kDoubleClick | kShift, true},
        {kLButton, false},
        {kLButton | kControl | kShift, false},
        {kLButton | kAlt, false},
        {kRButton | kControl, false},
        {kLButton | kRButton | kControl, false},
    };
    for (const auto& c : cases)
    {
        PlainControl control(CRect(0, 0, 10, 10), &listener, 3);
        control.setValue(0.2f);
        listener.calls.clear();
        EXPECT_EQ(control.checkDefaultValue(c.buttons), c.applies) << c.buttons;
        EXPECT_EQ(control.getValue(), c.applies ? 0.5f : 0.2f) << c.buttons;
        // The reset is told as one edit gesture around a single change to 0.5.
        const std::vector<std::string> told{"begin", "changed 0.50", "end"};
        EXPECT_EQ(listener.calls, c.applies ? told : std::vector<std::string>{}) << c.buttons;
    }
}

TEST_F(DefaultValue, AtTheDefaultAlreadyAppliesButTellsNobody)
{
    PlainControl control(CRect(0, 0, 10, 10), &listener, 3);
    control.setValue(0.5f);
    // Already at 0.5, the check still returns true, yet the listener hears nothing.
    EXPECT_TRUE(control.checkDefaultValue(kLButton | kControl));
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(DefaultValue, DoubleClickThroughTheFrame)
{
    auto* control = add(new PlainControl(CRect(10, 10, 50, 50), &listener, 7));
    control->setValue(0.9f);
    // A plain click leaves the value; a second press at nearly the same point after the test clock
    // advances 100 is expected to arrive as a double click.
    down(20, 20);
    up(20, 20);
    EXPECT_EQ(control->getValue(), 0.9f);
    clock.advance(100);
    frame->platformOnMouseDown(CPoint(21, 21), kLButton);
    EXPECT_EQ(control->getValue(), 0.5f);
    // The editor hears the gesture with the control's tag 7.
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"begin 7", "end 7"}));
}

TEST_F(DefaultValue, EditsNestAndTheFrameHearsTheOuterPairOnly)
{
    auto* control = add(new PlainControl(CRect(0, 0, 10, 10), &listener, 12));
    control->beginEdit();
    control->beginEdit();
    EXPECT_TRUE(control->isEditing());
    control->endEdit();
    EXPECT_TRUE(control->isEditing());
    control->endEdit();
    // Only the outermost begin and end reach the listener and the editor; inner ones just count.
    control->endEdit(); // one too many: ignored
    EXPECT_FALSE(control->isEditing());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"begin 12", "end 12"}));
}

TEST_F(DefaultValue, AGestureOpenWhenTheControlGoesOrThePressIsTakenAwayIsEnded)
{
    // Removed while pressed (a dialog's button closing its dialog): the frame hears the end.
    auto* removedControl = add(new PlainControl(CRect(0, 0, 10, 10), &listener, 4));
    removedControl->beginEdit();
    removedControl->beginEdit();
    // Removal with two begins open must end the gesture once, telling both listener and editor.
    frame->removeView(removedControl);
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"begin 4", "end 4"}));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"begin", "end"}));

    // A press taken away (a modal view appears) ends the gesture; without one nothing is told.
    auto* held = add(new PlainControl(CRect(20, 0, 30, 10), &listener, 5));
    // Without an open gesture a cancel is not handled; with one it ends the gesture and is
    // handled.
    EXPECT_EQ(held->onMouseCancel(), kMouseEventNotImplemented);
    held->beginEdit();
    EXPECT_EQ(held->onMouseCancel(), kMouseEventHandled);
    EXPECT_FALSE(held->isEditing());
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"begin 4", "end 4", "begin 5", "end 5"}));
}

// --- kick button ---

class KickButton : public ControlTest
{
  protected:
    CTextButton* button{nullptr};
    void SetUp() override
    {
        ControlTest::SetUp();
        // A text button with tag 0 at (10, 10, 90, 40); the tests expect it to act as a kick
        // button.
        button = add(new CTextButton(CRect(10, 10, 90, 40), &listener, 0, "OK"));
    }
};

TEST_F(KickButton, PressTellsOneAndReleaseOverTheButtonTellsZero)
{
    down(20, 20);
    EXPECT_EQ(button->getValue(), 1.f);
    up(22, 22);
    EXPECT_EQ(button->getValue(), 0.f);
    // Both changes fall inside one gesture.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"begin", "changed 1.00", "changed 0.00", "end"}));
}

TEST_F(KickButton, ReleaseElsewhereIsNoClick)
{
    down(20, 20);
    move(150, 150);
    EXPECT_EQ(button->getValue(), 0.f); // shown released while the pointer is away
    move(20, 20);
    EXPECT_EQ(button->getValue(), 1.f);
    move(150, 150);
    // Away from the button the shown value drops to 0, but only the press's 1 is reported: neither
    // the move away nor a release outside tells a 0.
    up(150, 150);
    EXPECT_EQ(button->getValue(), 0.f);
    EXPECT_EQ(listener.values, (std::vector<float>{1.f}));
}

TEST_F(KickButton, CancelReleasesWithoutTelling)
{
    down(20, 20);
    // Cancelling the capture shows the button released and closes the gesture without reporting 0.
    frame->cancelMouseCapture();
    EXPECT_EQ(button->getValue(), 0.f);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"begin", "changed 1.00", "end"}));
}

// --- splash screen ---

class Splash : public ControlTest
{
  protected:
    CView* view{nullptr};
    CSplashScreen* splash{nullptr};
    void SetUp() override
    {
        ControlTest::SetUp();
        view = new CView(CRect(0, 0, 300, 200));
        splash = add(new CSplashScreen(CRect(10, 10, 40, 40), &listener, 5, view));
        view->forget(); // the splash screen holds it
    }
};

TEST_F(Splash, ClickShowsTheViewAndUnSplashHidesItKeepingIt)
{
    click(20, 20);
    EXPECT_EQ(frame->getModalView(), view);
    EXPECT_EQ(splash->getValue(), 1.f);
    EXPECT_EQ(listener.values, (std::vector<float>{1.f}));

    // unSplash removes the modal view and resets the value without telling the listener.
    splash->unSplash();
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_EQ(splash->getValue(), 0.f);
    EXPECT_EQ(view->getNbReference(), 1); // only the splash screen's
    EXPECT_EQ(listener.values.size(), 1u);

    click(20, 20); // shows again
    EXPECT_EQ(frame->getModalView(), view);
}

TEST_F(Splash, RefusedWhileAnotherModalViewIsShown)
{
    auto* other = new CView(CRect(100, 100, 120, 120));
    other->setMouseEnabled(false); // lets nothing through either
    ASSERT_TRUE(frame->setModalView(other));
    EXPECT_TRUE(splash->getMouseEnabled());
    // Presses go to the modal view only, so press the splash screen directly.
    CPoint p(20, 20);
    // The press is taken but shows nothing, since the modal slot is occupied; no value is reported
    // and no reference is added.
    EXPECT_EQ(splash->onMouseDown(p, kLButton), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(frame->getModalView(), other);
    EXPECT_EQ(splash->getValue(), 0.f);
    EXPECT_TRUE(listener.values.empty());
    EXPECT_EQ(view->getNbReference(), 1);
}

TEST_F(Splash, DisplayAreaSizesTheView)
{
    // The display area becomes the view's size when it is shown.
    splash->setDisplayArea(CRect(20, 30, 220, 130));
    click(20, 20);
    EXPECT_EQ(view->getViewSize(), CRect(20, 30, 220, 130));
}

} // namespace
