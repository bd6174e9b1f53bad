// The live Windows back end: a kit frame as a child of a host window, driven by the window
// messages Windows would send it, painted from its image, closed without leaving a window
// behind, also when the host destroyed its window first or a handler closes the frame.
#include "GuiTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

using namespace VSTGUI;

namespace
{

/** Records the keys and wheel turns that reach it (it takes the focus). */
class KeyView : public CView
{
  public:
    KeyView() : CView(CRect(150, 100, 250, 150)) { setWantsFocus(true); }
    int32_t onKeyDown(VstKeyCode& key) override
    {
        keys.push_back(key);
        return 1;
    }
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override
    {
        wheels.push_back({where.x, where.y, axis == kMouseWheelAxisX ? 1. : 0., distance,
                          static_cast<double>(buttons.getModifierState())});
        return true;
    }
    std::vector<VstKeyCode> keys;
    std::vector<std::vector<double>> wheels;
};

/** Closes the frame from inside its own press handler. */
class ClosingView : public CView
{
  public:
    ClosingView() : CView(CRect(0, 150, 50, 200)) {}
    CMouseEventResult onMouseDown(CPoint&, const CButtonState&) override
    {
        getFrame()->close();
        return kMouseEventHandled;
    }
};

LRESULT CALLBACK hostProcedure(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    return DefWindowProcW(w, m, wp, lp);
}

/** A window of the test's host: top-level when `parent` is null, else a child filling it. */
HWND makeHostWindow(HWND parent, int width, int height)
{
    static const bool registered = []
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = hostProcedure;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TavoTestHost";
        return RegisterClassW(&wc) != 0;
    }();
    if (!registered)
        return nullptr;
    if (parent)
        return CreateWindowW(L"TavoTestHost", L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, parent,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    RECT r{0, 0, width, height};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    return CreateWindowW(L"TavoTestHost", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, r.right - r.left,
                         r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

BOOL CALLBACK collectChild(HWND w, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
    return TRUE;
}

std::vector<HWND> children(HWND parent)
{
    std::vector<HWND> out;
    EnumChildWindows(parent, collectChild, reinterpret_cast<LPARAM>(&out));
    return out;
}

/** The colour of the window's pixel as the screen shows it, 0xRRGGBB. */
uint32_t screenPixel(HWND window, int x, int y)
{
    HDC dc = GetDC(window);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

LPARAM at(int x, int y)
{
    return MAKELPARAM(x, y);
}

class Win32Window : public guitest::HeadlessFrameTest
{
  protected:
    // One top-level window for the suite (showing one takes wine a while without a window
    // manager); each test's host window is a child of it, as a host's editor area often is.
    static void SetUpTestSuite() { topLevel = makeHostWindow(nullptr, 500, 300); }
    static void TearDownTestSuite()
    {
        if (topLevel)
            DestroyWindow(topLevel);
        topLevel = nullptr;
    }
    void SetUp() override
    {
        HeadlessFrameTest::SetUp();
        if (!topLevel)
            GTEST_SKIP() << "no windows can be made here (wine without a display: run under Xvfb)";
        host = makeHostWindow(topLevel, 500, 300); // room for the frame to grow
        ASSERT_TRUE(host);
    }
    void TearDown() override
    {
        if (frame && frame->isOpen())
            frame->close();
        frame = nullptr;
        if (host)
            DestroyWindow(host);
        HeadlessFrameTest::TearDown();
    }
    /** A 300 x 200 frame in the host window: grey background, an on-off button at
     *  (20, 20)-(120, 60), a text field at (20, 100)-(120, 130) and a key view. */
    void open()
    {
        frame = owned(new CFrame(CRect(0, 0, 300, 200), nullptr));
        frame->setBackgroundColor(CColor(40, 40, 40, 255));
        button = new CTextButton(CRect(20, 20, 120, 60), &listener, 1, "on", CTextButton::kOnOffStyle);
        button->setBackColor(CColor(0, 0, 200, 255));
        button->setBackColorHighlighted(CColor(0, 200, 0, 255));
        frame->addView(button);
        text = new CTextEdit(CRect(20, 100, 120, 130), &listener, 2, "");
        frame->addView(text);
        keys = new KeyView;
        frame->addView(keys);
        frame->remember(); // the frame's close() releases one reference
        ASSERT_TRUE(frame->open(host));
        const auto list = children(host);
        ASSERT_EQ(list.size(), 1u);
        child = list.front();
        frame->idle();
    }
    void send(UINT message, WPARAM wParam, LPARAM lParam) { SendMessageW(child, message, wParam, lParam); }
    void click(int x, int y)
    {
        clock.advance(1000);
        send(WM_LBUTTONDOWN, MK_LBUTTON, at(x, y));
        send(WM_LBUTTONUP, 0, at(x, y));
    }
    void type(wchar_t c) { send(WM_CHAR, c, 1); }

    static HWND topLevel;
    HWND host{nullptr};
    HWND child{nullptr};
    guitest::RecordingListener listener;
    CTextButton* button{nullptr};
    CTextEdit* text{nullptr};
    KeyView* keys{nullptr};
};

HWND Win32Window::topLevel = nullptr;

} // namespace

TEST_F(Win32Window, IsAVisibleChildOfTheHostWindowPaintedFromTheImage)
{
    ASSERT_NO_FATAL_FAILURE(open());
    RECT r{};
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 200);
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_EQ(GetParent(child), host);
    EXPECT_EQ(screenPixel(child, 5, 5), 0x282828u);
    EXPECT_EQ(screenPixel(child, 70, 25), 0x0000C8u);
}

TEST_F(Win32Window, AClickCapturesThePointerAndChangesTheControlOnScreen)
{
    ASSERT_NO_FATAL_FAILURE(open());
    send(WM_LBUTTONDOWN, MK_LBUTTON, at(70, 40));
    EXPECT_EQ(GetCapture(), child) << "moves and the release come here even outside";
    EXPECT_EQ(GetFocus(), child) << "keys follow the click";
    send(WM_LBUTTONUP, 0, at(70, 40));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(listener.values, std::vector<float>{1.f});
    frame->idle();
    EXPECT_EQ(screenPixel(child, 70, 25), 0x00C800u);
}

TEST_F(Win32Window, KeysAndCharactersReachTheFocusViewOnce)
{
    ASSERT_NO_FATAL_FAILURE(open());
    frame->setFocusView(keys);
    send(WM_KEYDOWN, VK_LEFT, 1);
    send(WM_KEYDOWN, VK_SPACE, 1);
    type(L' '); // the character message of the same press
    send(WM_KEYDOWN, 'A', 1);
    type(L'a');
    type(0x00E9); // é
    type(0xD83D); // U+1F600 in two halves
    type(0xDE00);
    send(WM_KEYDOWN, VK_RETURN, 1 | (1 << 24)); // the keypad's Enter
    type(L'\r');
    send(WM_KEYDOWN, VK_F3, 1);
    const std::vector<std::pair<int32_t, int>> want = {
        {0, VKEY_LEFT}, {' ', VKEY_SPACE}, {'a', 0}, {0xE9, 0}, {0x1F600, 0}, {0, VKEY_ENTER}, {0, VKEY_F3}};
    ASSERT_EQ(keys->keys.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
    {
        EXPECT_EQ(keys->keys[i].character, want[i].first) << i;
        EXPECT_EQ(keys->keys[i].virt, want[i].second) << i;
    }
}

TEST_F(Win32Window, TypedTextReachesTheFocusedField)
{
    ASSERT_NO_FATAL_FAILURE(open());
    click(50, 115);
    for (wchar_t c : std::wstring(L"B\u00e4lg"))
        type(c);
    send(WM_KEYDOWN, VK_RETURN, 1);
    type(L'\r');
    EXPECT_STREQ(text->getText(), "B\xc3\xa4lg");
}

TEST_F(Win32Window, TheWheelComesInScreenCoordinatesAndStepsOfOneNotch)
{
    ASSERT_NO_FATAL_FAILURE(open());
    POINT p{200, 120};
    ClientToScreen(child, &p);
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(p.x, p.y));
    send(WM_MOUSEHWHEEL, MAKEWPARAM(0, static_cast<WORD>(-2 * WHEEL_DELTA)), MAKELPARAM(p.x, p.y));
    ASSERT_EQ(keys->wheels.size(), 2u);
    EXPECT_EQ(keys->wheels[0], (std::vector<double>{200, 120, 0, 1, 0}));
    EXPECT_EQ(keys->wheels[1], (std::vector<double>{200, 120, 1, -2, 0}));
}

TEST_F(Win32Window, TheWindowTimerDrivesTheFrameTimersAndRedraws)
{
    ASSERT_NO_FATAL_FAILURE(open());
    int ticks = 0;
    auto timer = owned(new CVSTGUITimer([&](CVSTGUITimer*) { ++ticks; }, 100, true));
    clock.advance(150);
    send(WM_TIMER, 1, 0); // as the window's own timer would
    EXPECT_EQ(ticks, 1);
    button->setValue(1.f);
    button->invalid();
    send(WM_TIMER, 1, 0);
    EXPECT_EQ(screenPixel(child, 70, 25), 0x00C800u);
}

TEST_F(Win32Window, ResizingResizesTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(frame->setSize(400, 250));
    RECT r{};
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 400);
    EXPECT_EQ(r.bottom, 250);
    frame->idle();
    EXPECT_EQ(screenPixel(child, 390, 240), 0x282828u);
}

TEST_F(Win32Window, ClosingLeavesNoWindow)
{
    ASSERT_NO_FATAL_FAILURE(open());
    frame->close();
    EXPECT_TRUE(children(host).empty());
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(Win32Window, AHostThatDestroysItsWindowFirstIsSafe)
{
    ASSERT_NO_FATAL_FAILURE(open());
    DestroyWindow(host);
    host = nullptr;
    EXPECT_FALSE(IsWindow(child));
    frame->idle(); // nothing to paint into
    frame->close();
}

TEST_F(Win32Window, AHandlerMayCloseTheFrameFromItsOwnClick)
{
    ASSERT_NO_FATAL_FAILURE(open());
    frame->addView(new ClosingView);
    click(25, 175);
    EXPECT_FALSE(frame->isOpen());
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(Win32Window, AMissingParentWindowIsRefused)
{
    frame = owned(new CFrame(CRect(0, 0, 100, 100), nullptr));
    HWND bogus = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7654321));
    EXPECT_FALSE(frame->open(bogus));
    EXPECT_FALSE(frame->isOpen());
}
