// The live back end: a kit frame as a child of a host window, painted through the X server,
// driven by real X input (xdotool), closed without leaving a window behind; two frames at once.
#include "vstgui/vstgui.h"
#include "X11TestSupport.h"

#include <cstdint>

using namespace VSTGUI;
using namespace x11test;

namespace
{

// Records every value a control reports, in order, so a test can compare the whole sequence at
// once.
class Listener : public IControlListener
{
  public:
    void valueChanged(CControl* c) override { values.push_back(c->getValue()); }
    std::vector<float> values;
};

void* asParent(Window w)
{
    // CFrame::open takes the parent as a pointer, and an X Window is an integer id, so it passes
    // through uintptr_t.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(w));
}

class X11Frame : public X11Test
{
  protected:
    void TearDown() override
    {
        // Releases the frame before the base class closes the test's X connection.
        frame = nullptr;
        X11Test::TearDown();
    }
    /** A 300 x 200 frame in a new host window: grey background, an on-off button at
     *  (20, 20)-(120, 60) and a text field at (20, 100)-(220, 130). */
    void open()
    {
        host = makeHostWindow(300, 200);
        frame = owned(new CFrame(CRect(0, 0, 300, 200), nullptr));
        frame->setBackgroundColor(CColor(40, 40, 40, 255));
        button = new CTextButton(CRect(20, 20, 120, 60), &listener, 1, "on", CTextButton::kOnOffStyle);
        button->setBackColor(CColor(0, 0, 200, 255));
        button->setBackColorHighlighted(CColor(0, 200, 0, 255));
        frame->addView(button);
        text = new CTextEdit(CRect(20, 100, 220, 130), &listener, 2, "");
        frame->addView(text);
        ASSERT_TRUE(frame->open(asParent(host)));
        ASSERT_TRUE(frame->isOpen());
        // The frame must have made exactly one child window of the host; that child is the window
        // xdotool aims at.
        ASSERT_EQ(children(host).size(), 1u);
        child = children(host).front();
        // Waits for the background (40, 40, 40) at (5, 5), outside both controls; the result is
        // not checked here.
        idleUntil([&] { return pixelAt(host, 5, 5) == 0x282828; });
    }
    bool idleUntil(const std::function<bool()>& done)
    {
        // Idles the frame every 10 ms until `done` holds or about 3 s pass.
        return pumpUntil([&] { frame->idle(); }, done);
    }
    // xdotool takes the window id as a decimal number.
    std::string windowId() const { return std::to_string(child); }

    Window host{0};
    Window child{0};
    Listener listener;
    SharedPointer<CFrame> frame;
    CTextButton* button{nullptr};
    CTextEdit* text{nullptr};
};

TEST_F(X11Frame, PaintsIntoAChildOfTheHostWindow)
{
    open();
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(display, child, &a));
    EXPECT_EQ(a.width, 300);
    EXPECT_EQ(a.height, 200);
    EXPECT_EQ(a.map_state, IsViewable);
    EXPECT_EQ(pixelAt(host, 5, 5), 0x282828u);
    // (70, 25) lies in the button (20..120, 20..60) and shows its off colour (0, 0, 200).
    EXPECT_EQ(pixelAt(host, 70, 25), 0x0000C8u);
}

TEST_F(X11Frame, AClickThroughTheServerChangesTheControlOnScreen)
{
    if (!onPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    open();
    // The coordinates are relative to the frame's child window; (70, 40) is the button's centre.
    ASSERT_EQ(run({"xdotool", "mousemove", "--window", windowId(), "70", "40", "click", "1"}), 0);
    ASSERT_TRUE(idleUntil([&] { return !listener.values.empty(); }));
    EXPECT_EQ(listener.values, (std::vector<float>{1.f}));
    // Once on, the button paints its highlighted colour (0, 200, 0).
    EXPECT_TRUE(idleUntil([&] { return pixelAt(host, 70, 25) == 0x00C800u; }));
}

TEST_F(X11Frame, TypedTextReachesTheFocusedField)
{
    if (!onPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    open();
    ASSERT_EQ(run({"xdotool", "mousemove", "--window", windowId(), "100", "115", "click", "1"}), 0);
    ASSERT_TRUE(idleUntil([&] { return text->isEditingText(); }));
    // "Hi 5" minus one BackSpace leaves "Hi ", and Return ends the editing.
    ASSERT_EQ(run({"xdotool", "type", "--delay", "20", "Hi 5"}), 0);
    ASSERT_EQ(run({"xdotool", "key", "BackSpace", "Return"}), 0);
    ASSERT_TRUE(idleUntil([&] { return !text->isEditingText(); }));
    EXPECT_STREQ(text->getText(), "Hi ");
}

TEST_F(X11Frame, ClosingLeavesNoWindow)
{
    open();
    // In VSTGUI, close() gives up one reference to the frame, so remember() adds one for the
    // shared pointer that still holds it.
    frame->remember();
    frame->close();
    EXPECT_TRUE(children(host).empty());
    // The test created the host window itself, so it destroys it.
    XDestroyWindow(display, host);
}

TEST_F(X11Frame, AMissingParentWindowIsRefused)
{
    frame = owned(new CFrame(CRect(0, 0, 100, 100), nullptr));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(frame->open(asParent(0x7FFFFFF)));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("does not exist"), std::string::npos);
    EXPECT_FALSE(frame->isOpen());
}

TEST_F(X11Frame, TwoFramesInOneProcess)
{
    const Window hostA = makeHostWindow(120, 80);
    // Placed at x = 400 so the two 120-pixel windows do not overlap and hide each other's pixels.
    const Window hostB = makeHostWindow(120, 80, 400);
    auto a = owned(new CFrame(CRect(0, 0, 120, 80), nullptr));
    auto b = owned(new CFrame(CRect(0, 0, 120, 80), nullptr));
    a->setBackgroundColor(CColor(255, 0, 0, 255));
    b->setBackgroundColor(CColor(0, 255, 0, 255));
    ASSERT_TRUE(a->open(asParent(hostA)));
    ASSERT_TRUE(b->open(asParent(hostB)));
    EXPECT_TRUE(pumpUntil(
        [&]
        {
            a->idle();
            b->idle();
        },
        [&] { return pixelAt(hostA, 60, 40) == 0xFF0000u && pixelAt(hostB, 60, 40) == 0x00FF00u; }));
    // Dropping one frame must remove only its own child window; the other frame keeps idling in
    // its host.
    a = nullptr;
    b->idle();
    EXPECT_TRUE(children(hostA).empty());
    EXPECT_EQ(children(hostB).size(), 1u);
    b = nullptr;
}

} // namespace
