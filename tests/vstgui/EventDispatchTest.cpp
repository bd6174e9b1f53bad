// Event routing of the frame: capture, pass-through, modal views, hover, double clicks,
// focus and keys, and handlers that remove and release themselves.
#include "KitTestSupport.h"

#include <map>
#include <string>
#include <vector>

using namespace VSTGUI;
using namespace vstguitest;

namespace
{

using Log = std::vector<std::string>;

std::string fmt(const char* what, const std::string& name, const CPoint& p)
{
    // Builds an entry such as a.down(20,20), with the coordinates truncated to integers.
    return name + "." + what + "(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + ")";
}

/** Logs every event it receives and answers as configured. */
class Recorder : public CView
{
  public:
    Recorder(const std::string& name, const CRect& r, Log& log,
             CMouseEventResult downResult = kMouseEventHandled)
        : CView(r), name(name), log(log), downResult(downResult)
    {
    }
    CMouseEventResult onMouseDown(CPoint& p, const CButtonState& b) override
    {
        // Appends +dbl when the state carries kDoubleClick, which is what the double-click test
        // reads.
        log.push_back(fmt("down", name, p) + (b & kDoubleClick ? "+dbl" : ""));
        // Returns the configured result, so each test decides whether the press captures.
        return downResult;
    }
    CMouseEventResult onMouseMoved(CPoint& p, const CButtonState&) override
    {
        log.push_back(fmt("moved", name, p));
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseUp(CPoint& p, const CButtonState&) override
    {
        log.push_back(fmt("up", name, p));
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseCancel() override
    {
        log.push_back(name + ".cancel");
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseEntered(CPoint&, const CButtonState&) override
    {
        log.push_back(name + ".entered");
        return kMouseEventHandled;
    }
    CMouseEventResult onMouseExited(CPoint&, const CButtonState&) override
    {
        log.push_back(name + ".exited");
        return kMouseEventHandled;
    }
    bool onWheel(const CPoint&, const float& distance, const CButtonState&) override
    {
        log.push_back(name + ".wheel" + std::to_string(int(distance)));
        return true;
    }
    int32_t onKeyDown(VstKeyCode& k) override
    {
        log.push_back(name + ".key" + std::to_string(k.character));
        // Returns keyResult, which the frame hands back from platformOnKeyDown.
        return keyResult;
    }
    void takeFocus() override { log.push_back(name + ".takeFocus"); }
    void looseFocus() override { log.push_back(name + ".looseFocus"); }

    std::string name;
    Log& log;
    // Answer to every onMouseDown, fixed at construction.
    CMouseEventResult downResult;
    int32_t keyResult{1};
};

/** A headless frame of 200 x 200 with a manual clock. */
class Dispatch : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The manual clock is installed before the frame exists, and TearDown releases the frame
        // before removing the clock.
        setKitClock(&clock);
        frame = owned(new CFrame(CRect(0, 0, 200, 200), nullptr));
        ASSERT_TRUE(frame->open(nullptr));
    }
    void TearDown() override
    {
        frame = nullptr;
        setKitClock(nullptr);
    }
    Recorder* add(const std::string& name, const CRect& r, CMouseEventResult down = kMouseEventHandled)
    {
        // The frame takes over the new view's reference, so the raw pointer returned is valid only
        // while the view stays in the frame.
        auto* v = new Recorder(name, r, log, down);
        frame->addView(v);
        return v;
    }
    /** A press a second after the last one (never a double click). */
    void down(CCoord x, CCoord y, int32_t b = kLButton)
    {
        clock.advance(1000);
        frame->platformOnMouseDown(CPoint(x, y), b);
    }
    // Moves with the left button held by default, and tests pass 0 for a plain hover move.
    void move(CCoord x, CCoord y, int32_t b = kLButton) { frame->platformOnMouseMoved(CPoint(x, y), b); }
    void up(CCoord x, CCoord y, int32_t b = kLButton) { frame->platformOnMouseUp(CPoint(x, y), b); }
    /** The log without hover entries, which most cases do not look at. */
    Log clicks() const
    {
        Log out;
        for (const auto& e : log)
            if (e.find("entered") == std::string::npos && e.find("exited") == std::string::npos)
                out.push_back(e);
        return out;
    }

    ManualClock clock{1000};
    SharedPointer<CFrame> frame;
    Log log;
};

} // namespace

TEST_F(Dispatch, HandledPressCapturesMovesAndReleaseOutsideTheView)
{
    add("a", CRect(10, 10, 50, 50));
    add("b", CRect(60, 10, 100, 50));
    down(20, 20);
    move(80, 20);   // over b: still a's
    move(150, 150); // outside everything
    up(80, 20);
    move(80, 21, 0); // no press held: hover goes to b
    EXPECT_EQ(clicks(),
              (Log{"a.down(20,20)", "a.moved(80,20)", "a.moved(150,150)", "a.up(80,20)", "b.moved(80,21)"}));
}

TEST_F(Dispatch, PressResultsDecideCaptureAndPassThrough)
{
    struct Case
    {
        CMouseEventResult top;
        Log want;
    };
    const Case cases[] = {
        // not handled: the view underneath gets the press and the drag
        {kMouseEventNotHandled,
         {"top.down(20,20)", "under.down(20,20)", "under.moved(30,30)", "under.up(30,30)"}},
        {kMouseEventNotImplemented,
         {"top.down(20,20)", "under.down(20,20)", "under.moved(30,30)", "under.up(30,30)"}},
        // handled without wanting more: nobody gets the drag or the release
        {kMouseDownEventHandledButDontNeedMovedOrUpEvents, {"top.down(20,20)", "top.moved(30,30)"}},
        {kMouseEventHandled, {"top.down(20,20)", "top.moved(30,30)", "top.up(30,30)"}},
    };
    for (const auto& c : cases)
    {
        // Each case starts from an empty frame and log, with top added after under so that it lies
        // above it.
        frame->removeAll();
        log.clear();
        add("under", CRect(0, 0, 100, 100));
        add("top", CRect(10, 10, 60, 60), c.top);
        down(20, 20);
        move(30, 30);
        up(30, 30);
        EXPECT_EQ(clicks(), c.want) << "result " << c.top;
    }
}

TEST_F(Dispatch, HiddenAndMouseDisabledViewsAreSkipped)
{
    add("under", CRect(0, 0, 100, 100));
    auto* hidden = add("hidden", CRect(0, 0, 100, 100));
    auto* disabled = add("disabled", CRect(0, 0, 100, 100));
    hidden->setVisible(false);
    disabled->setMouseEnabled(false);
    down(5, 5);
    up(5, 5);
    // Both views above under are passed over: the hidden one and the one with the mouse disabled.
    EXPECT_EQ(clicks(), (Log{"under.down(5,5)", "under.up(5,5)"}));
}

TEST_F(Dispatch, NestedContainersPassLocalCoordinates)
{
    auto* outer = new CViewContainer(CRect(50, 50, 150, 150));
    auto* inner = new CViewContainer(CRect(10, 10, 90, 90));
    outer->addView(inner);
    inner->addView(new Recorder("deep", CRect(5, 5, 25, 25), log));
    frame->addView(outer);
    down(66, 67); // 50 + 10 + 6, 50 + 10 + 7
    // The drag leaves every view, yet the coordinates stay in deep's own space: 200 − 50 − 10 =
    // 140.
    move(200, 200);
    up(200, 200);
    EXPECT_EQ(clicks(), (Log{"deep.down(6,7)", "deep.moved(140,140)", "deep.up(140,140)"}));

    // Without kDeep, getViewAt stops at the frame's direct child.
    EXPECT_EQ(frame->getViewAt(CPoint(66, 67)), outer);
    EXPECT_EQ(frame->getViewAt(CPoint(66, 67), GetViewOptions(GetViewOptions::kDeep)), inner->getView(0));
    // (55,55) is inside outer but left of inner, which starts at 50 + 10 = 60, so a deep search
    // without kIncludeViewContainer finds nothing there.
    EXPECT_EQ(frame->getViewAt(CPoint(55, 55), GetViewOptions(GetViewOptions::kDeep)), nullptr);
    EXPECT_EQ(frame->getViewAt(CPoint(55, 55),
                               GetViewOptions(GetViewOptions::kDeep | GetViewOptions::kIncludeViewContainer)),
              outer);
    outer->setVisible(false);
    // A hidden container is skipped unless kIncludeInvisible is given.
    EXPECT_EQ(frame->getViewAt(CPoint(66, 67)), nullptr);
    EXPECT_EQ(frame->getViewAt(CPoint(66, 67), GetViewOptions(GetViewOptions::kIncludeInvisible)), outer);
}

TEST_F(Dispatch, ModalViewTakesEveryMouseKeyAndWheelEvent)
{
    add("under", CRect(0, 0, 200, 200));
    auto* modal = new Recorder("modal", CRect(50, 50, 100, 100), log);
    ASSERT_TRUE(frame->setModalView(modal));
    auto second = owned(new Recorder("second", CRect(0, 0, 10, 10), log));
    EXPECT_FALSE(frame->setModalView(second.get())) << "a second modal view is refused";
    down(10, 10); // outside the modal view: still the modal view's
    up(12, 12);
    frame->platformOnMouseWheel(CPoint(10, 10), kMouseWheelAxisY, 2.f, 0);
    // The character 'x' is logged by its code, 120.
    VstKeyCode key{'x', 0, 0};
    EXPECT_EQ(frame->platformOnKeyDown(key), 1);
    EXPECT_EQ(clicks(), (Log{"modal.down(10,10)", "modal.up(12,12)", "modal.wheel2", "modal.key120"}));

    log.clear();
    // keep holds a second reference, so the view outlives the frame's release and its count can
    // still be read.
    SharedPointer<CView> keep(modal);
    ASSERT_TRUE(frame->setModalView(nullptr));
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_EQ(modal->getNbReference(), 1) << "the frame released it";
    EXPECT_FALSE(frame->hasChild(modal));
    down(10, 10);
    EXPECT_EQ(clicks(), (Log{"under.down(10,10)"}));
}

TEST_F(Dispatch, SecondModalViewIsNotLeaked)
{
    ASSERT_TRUE(frame->setModalView(new Recorder("m", CRect(0, 0, 10, 10), log)));
    auto second = owned(new Recorder("second", CRect(0, 0, 10, 10), log));
    EXPECT_FALSE(frame->setModalView(second.get()));
    EXPECT_EQ(second->getNbReference(), 1) << "a refused view is not taken over";
}

TEST_F(Dispatch, EnteredAndExitedFollowThePointerButNotADrag)
{
    add("a", CRect(10, 10, 50, 50));
    add("b", CRect(60, 10, 100, 50));
    // (5,5) is over neither view, so this move produces no hover entry.
    move(5, 5, 0);
    move(20, 20, 0);
    move(80, 20, 0);
    down(80, 20);
    move(20, 20); // dragging b's press over a: no hover changes
    up(20, 20);   // released over a: the hover catches up
    move(150, 150, 0);
    Log hover;
    for (const auto& e : log)
        if (e.find("entered") != std::string::npos || e.find("exited") != std::string::npos)
            hover.push_back(e);
    // (20,20) enters a, (80,20) leaves a and enters b, the release over a leaves b and enters a,
    // and (150,150) leaves a.
    EXPECT_EQ(hover, (Log{"a.entered", "a.exited", "b.entered", "b.exited", "a.entered", "a.exited"}));
}

TEST_F(Dispatch, HoverEntersContainersBeforeTheirChildren)
{
    auto* box = new CViewContainer(CRect(0, 0, 100, 100));
    // This recorder, logged as box, fills the whole container.
    auto* boxRecorder = new Recorder("box", CRect(0, 0, 100, 100), log);
    box->addView(boxRecorder);
    frame->addView(box);
    move(10, 10, 0);
    // Leaving the frame sends the exit to the view hovered inside the container.
    frame->platformOnMouseExited(CPoint(-1, -1), 0);
    Log hover;
    for (const auto& e : log)
        if (e.find("entered") != std::string::npos || e.find("exited") != std::string::npos)
            hover.push_back(e);
    EXPECT_EQ(hover, (Log{"box.entered", "box.exited"}));
}

TEST_F(Dispatch, DoubleClickNeedsTheSameButtonWithinTheTime)
{
    add("a", CRect(0, 0, 100, 100));
    frame->setDoubleClickTime(400);
    struct Step
    {
        uint64_t waitMs;
        int32_t button;
        CCoord x;
        bool dbl;
    };
    // Waits add up from the previous step: 399 ms after a left press pairs; the third press starts
    // anew; 401 ms is too late; the right button does not pair with the left; x 30 is 20 px from x
    // 10, too far; x 31 is 1 px from x 30 within 100 ms, so it pairs.
    const Step steps[] = {
        {0, kLButton, 10, false},   {399, kLButton, 12, true}, // second press in time
        {100, kLButton, 10, false},                            // a third press starts a new pair
        {401, kLButton, 10, false},                            // too late
        {100, kRButton, 10, false},                            // another button
        {100, kRButton, 30, false},                            // too far away
        {100, kRButton, 31, true},
    };
    for (const auto& s : steps)
    {
        log.clear();
        // Only the step's own wait is added here, unlike down, which adds a second.
        clock.advance(s.waitMs);
        frame->platformOnMouseDown(CPoint(s.x, 10), s.button);
        up(s.x, 10, s.button);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front().find("+dbl") != std::string::npos, s.dbl) << "after " << s.waitMs << " ms";
    }
}

TEST_F(Dispatch, FocusAndKeysGoToTheFocusViewThenItsModalView)
{
    auto* a = add("a", CRect(0, 0, 50, 50));
    auto* b = add("b", CRect(60, 0, 110, 50));
    a->setWantsFocus(true);
    down(10, 10); // a press gives the focus to a view that wants it
    up(10, 10);
    EXPECT_EQ(frame->getFocusView(), a);
    frame->setFocusView(b);
    VstKeyCode key{'k', 0, 0};
    // b answers -1 so the test can see the frame return the view's own value.
    b->keyResult = -1;
    EXPECT_EQ(frame->platformOnKeyDown(key), -1);
    // The view that wants focus takes it before it receives the press.
    EXPECT_EQ(clicks(), (Log{"a.takeFocus", "a.down(10,10)", "a.up(10,10)", "a.looseFocus", "b.takeFocus",
                             "b.key107"}));

    // While a modal view is up, focus outside it is dropped and cannot be taken.
    log.clear();
    auto* modal = new Recorder("modal", CRect(100, 100, 150, 150), log);
    frame->setModalView(modal);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    frame->setFocusView(a);
    // a lies outside the modal view, so the request is ignored.
    EXPECT_EQ(frame->getFocusView(), nullptr);
    frame->setFocusView(modal);
    EXPECT_EQ(frame->getFocusView(), modal);
    EXPECT_EQ(clicks(), (Log{"b.looseFocus", "modal.takeFocus"}));
}

TEST_F(Dispatch, RemovingTheFocusViewClearsTheFocus)
{
    auto* a = add("a", CRect(0, 0, 50, 50));
    frame->setFocusView(a);
    frame->removeView(a);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    VstKeyCode key{'k', 0, 0};
    // With no focus view, the key goes unanswered and the frame returns -1.
    EXPECT_EQ(frame->platformOnKeyDown(key), -1);
}

TEST_F(Dispatch, WheelGoesToTheTopMostViewThatUsesIt)
{
    add("under", CRect(0, 0, 100, 100));
    // Keeps the base onWheel, so the frame passes this view by and gives the wheel to under.
    class NoWheel : public CView
    {
      public:
        using CView::CView;
    };
    frame->addView(new NoWheel(CRect(0, 0, 50, 50)));
    EXPECT_TRUE(frame->platformOnMouseWheel(CPoint(10, 10), kMouseWheelAxisY, -3.f, 0));
    // Outside every view nothing uses the wheel, and the call returns false.
    EXPECT_FALSE(frame->platformOnMouseWheel(CPoint(150, 150), kMouseWheelAxisY, 1.f, 0));
    EXPECT_EQ(clicks(), (Log{"under.wheel-3"}));
}

TEST_F(Dispatch, SettingAModalViewCancelsADrag)
{
    add("a", CRect(0, 0, 100, 100));
    down(10, 10);
    frame->setModalView(new Recorder("modal", CRect(0, 0, 10, 10), log));
    move(20, 20);
    // The modal view arriving mid-press cancels a's drag, and the next move goes to the modal
    // view.
    EXPECT_EQ(clicks(), (Log{"a.down(10,10)", "a.cancel", "modal.moved(20,20)"}));
}

// --- handlers that remove and release themselves (checked by AddressSanitizer) ---

namespace
{

/** A modal dialogue that closes itself from its own mouse handler. */
class SelfClosingDialog : public CView
{
  public:
    SelfClosingDialog(const CRect& r, int& destroyed) : CView(r), destroyed(destroyed) {}
    ~SelfClosingDialog() override { ++destroyed; }
    CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override
    {
        getFrame()->setModalView(nullptr); // releases this view
        // Still safe to touch members: the dispatcher holds a reference until we return.
        clicks++;
        return kMouseEventHandled;
    }
    // Counts presses, and is written after the frame has released the view.
    int clicks{0};
    int& destroyed;
};

/** A notice with a countdown timer that removes itself when the count runs out. */
class CountdownNotice : public CView
{
  public:
    // The last argument starts the timer at once, as the Timer tests show, and it ticks every 500
    // ms.
    CountdownNotice(const CRect& r, int& destroyed)
        : CView(r), timer(new CVSTGUITimer(this, 500, true)), destroyed(destroyed)
    {
    }
    ~CountdownNotice() override
    {
        // timer is null once the countdown has released it, so it is only forgotten here if still
        // held.
        if (timer)
            timer->forget();
        ++destroyed;
    }
    CMessageResult notify(CBaseObject*, IdStringPtr message) override
    {
        // Only timer messages count, and anything else is reported unknown.
        if (message != CVSTGUITimer::kMsgTimer)
            return kMessageUnknown;
        // Ten ticks of 500 ms end at 5 s.
        if (--countdown == 0)
        {
            timer->stop();
            timer->forget();
            // Clearing the member keeps the destructor from forgetting the timer a second time.
            timer = nullptr;
            getFrame()->setModalView(nullptr); // releases this notice
        }
        return kMessageNotified;
    }
    CVSTGUITimer* timer;
    int countdown{10};
    int& destroyed;
};

} // namespace

TEST_F(Dispatch, ModalViewRemovingItselfInItsMouseHandlerIsSafe)
{
    int destroyed = 0;
    add("under", CRect(0, 0, 200, 200));
    frame->setModalView(new SelfClosingDialog(CRect(50, 50, 150, 150), destroyed));
    move(60, 60, 0);
    down(60, 60);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(frame->getModalView(), nullptr);
    move(70, 70); // no capture was left behind on the dead view: the move hovers
    up(70, 70);
    down(60, 60);
    EXPECT_EQ(clicks(), (Log{"under.moved(70,70)", "under.down(60,60)"}));
}

TEST_F(Dispatch, NoticeClosesItselfFromItsTimerAfterTenTicks)
{
    int destroyed = 0;
    frame->setModalView(new CountdownNotice(CRect(0, 0, 100, 100), destroyed));
    // 499 steps of 10 ms reach 4.99 s, just short of the tenth tick.
    for (int ms = 0; ms < 4990; ms += 10)
    {
        clock.advance(10);
        frame->idle();
    }
    EXPECT_EQ(destroyed, 0) << "still up at 4.99 s";
    clock.advance(10);
    frame->idle();
    EXPECT_EQ(destroyed, 1) << "gone at 5 s";
    EXPECT_EQ(frame->getModalView(), nullptr);
    // The stopped and released timer no longer counts as running.
    EXPECT_EQ(CVSTGUITimer::getNbRunningTimers(), 0u);
}

TEST(Timer, FiresTenTimesInFiveSecondsAndStopsCleanly)
{
    ManualClock clock;
    setKitClock(&clock);
    int ticks = 0;
    auto timer = owned(new CVSTGUITimer([&](CVSTGUITimer*) { ++ticks; }, 500, true));
    // 200 steps of 25 ms cover 5 s, through which a 500 ms timer ticks ten times.
    for (int i = 0; i < 5000 / 25; ++i)
    {
        clock.advance(25);
        CVSTGUITimer::fireDueTimers();
    }
    EXPECT_EQ(ticks, 10);
    clock.advance(5000); // a long stall gives one tick, not a burst
    CVSTGUITimer::fireDueTimers();
    // A second call at the same time brings no further tick.
    CVSTGUITimer::fireDueTimers();
    EXPECT_EQ(ticks, 11);
    // After stop there are no more ticks, even 5 s later.
    timer->stop();
    clock.advance(5000);
    CVSTGUITimer::fireDueTimers();
    EXPECT_EQ(ticks, 11);
    setKitClock(nullptr);
}

TEST(Timer, ReleasedFromItsOwnTick)
{
    ManualClock clock;
    setKitClock(&clock);
    int ticks = 0;
    CVSTGUITimer* timer = nullptr;
    timer = new CVSTGUITimer(
        [&](CVSTGUITimer* t)
        {
            ++ticks;
            t->stop();
            t->forget(); // the last reference: freed after the tick returns
            // Clears the outer pointer so the test can check that the tick ran.
            timer = nullptr;
        },
        100, true);
    clock.advance(100);
    CVSTGUITimer::fireDueTimers();
    // The second pass finds no timer, so ticks stays at 1.
    clock.advance(100);
    CVSTGUITimer::fireDueTimers();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timer, nullptr);
    EXPECT_EQ(CVSTGUITimer::getNbRunningTimers(), 0u);
    setKitClock(nullptr);
}

TEST(Timer, TickStoppingAnotherDueTimerPreventsItsTick)
{
    ManualClock clock;
    setKitClock(&clock);
    int secondTicks = 0;
    // Created stopped and started just below, so both timers are due at 100 ms.
    auto second = owned(new CVSTGUITimer([&](CVSTGUITimer*) { ++secondTicks; }, 100, false));
    auto first = owned(new CVSTGUITimer([&](CVSTGUITimer*) { second->stop(); }, 100, true));
    second->start();
    clock.advance(100);
    CVSTGUITimer::fireDueTimers();
    // first's tick stops second within the same pass, and second, though due, never ticks.
    EXPECT_EQ(secondTicks, 0);
    // first repeats, so it is stopped before the clock is removed.
    first->stop();
    setKitClock(nullptr);
}
