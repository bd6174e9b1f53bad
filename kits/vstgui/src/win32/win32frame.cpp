/*
 * Implements the Windows back end: a child window of the host's window, of a window class
 * registered per loaded module and counted by its users. The window procedure finds the Win32Frame
 * through the window's user data and routes messages to it. Mouse, key and character messages
 * become the frame's platformOn... calls through deliver(); a timer drives the frame's idle;
 * WM_PAINT exposes the invalid rectangle and refreshes, and present() copies image rows to the
 * window. The destructor clears the user data first, so no later message reaches the destroyed
 * object.
 */
#include "win32/win32frame.h"

#include "gdiplus/gdiplusbitmap.h"
#include "vstgui/cframe.h"

#include <windowsx.h>

#include <cstdio>
#include <cwchar>
#include <mutex>

namespace VSTGUI
{

namespace
{

// Id of the idle timer that create sets and the destructor kills.
constexpr UINT_PTR kIdleTimer = 1;

// --- the window class: one per loaded copy of the kit, registered while windows exist ---

std::mutex classMutex;
// Windows using the class: the first use registers it and the last release unregisters it, both
// under classMutex.
int classUsers = 0;
wchar_t className[64] = {};

// The module holding this code, found from this function's address without adding a reference, so
// a plug-in's own library is named rather than the host's executable.
HINSTANCE thisModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&thisModule), &module);
    return module;
}

// Registers the class on first use; its name stays fixed until the count falls back to zero. When
// registering fails the count is not raised.
bool useClass(WNDPROC procedure)
{
    std::lock_guard<std::mutex> lock(classMutex);
    if (classUsers == 0)
    {
        // The module's address in the name: two plug-ins built on this kit never share a class.
        std::swprintf(className, sizeof(className) / sizeof(className[0]), L"VSTGUIFrame%p",
                      static_cast<void*>(thisModule()));
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = procedure;
        wc.hInstance = thisModule();
        wc.lpszClassName = className;
        if (!RegisterClassExW(&wc))
            return false;
    }
    ++classUsers;
    return true;
}

void releaseClass()
{
    std::lock_guard<std::mutex> lock(classMutex);
    if (--classUsers == 0)
        UnregisterClassW(className, thisModule()); // before the library may be unloaded
}

// --- input mapping ---

ModifierKeys heldModifiers()
{
    // The high bit of GetKeyState is set while the key is down.
    const auto held = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    return {held(VK_SHIFT), held(VK_CONTROL), held(VK_MENU)};
}

// Maps the MK_ flags of a mouse message's wParam to the kit's button bits; other flags are
// ignored.
int32_t mouseButtons(WPARAM state)
{
    int32_t b = 0;
    if (state & MK_LBUTTON)
        b |= kLButton;
    if (state & MK_MBUTTON)
        b |= kMButton;
    if (state & MK_RBUTTON)
        b |= kRButton;
    return b;
}

/** The kit's key for a Windows virtual key that is not a character; 0 for the others. */
unsigned char virtualKey(WPARAM vk, LPARAM flags)
{
    struct Map
    {
        WPARAM vk;
        unsigned char virt;
    };
    static const Map table[] = {
        {VK_BACK, VKEY_BACK},       {VK_TAB, VKEY_TAB},       {VK_ESCAPE, VKEY_ESCAPE},
        {VK_SPACE, VKEY_SPACE},     {VK_HOME, VKEY_HOME},     {VK_END, VKEY_END},
        {VK_LEFT, VKEY_LEFT},       {VK_UP, VKEY_UP},         {VK_RIGHT, VKEY_RIGHT},
        {VK_DOWN, VKEY_DOWN},       {VK_PRIOR, VKEY_PAGEUP},  {VK_NEXT, VKEY_PAGEDOWN},
        {VK_INSERT, VKEY_INSERT},   {VK_DELETE, VKEY_DELETE}, {VK_SHIFT, VKEY_SHIFT},
        {VK_CONTROL, VKEY_CONTROL}, {VK_MENU, VKEY_ALT},
    };
    if (vk == VK_RETURN)
        return (flags & (1 << 24)) ? VKEY_ENTER : VKEY_RETURN; // the keypad's is an extended key
    // Counts on both F-key ranges being consecutive: VK_F5 gives VKEY_F1 + 4.
    if (vk >= VK_F1 && vk <= VK_F12)
        return static_cast<unsigned char>(VKEY_F1 + (vk - VK_F1));
    for (const auto& m : table)
    {
        if (m.vk == vk)
            return m.virt;
    }
    // Letters, digits and punctuation answer 0 and reach the frame as characters instead.
    return 0;
}

/** Keys whose press also sends a character message the frame must not get twice. */
bool sendsCharacter(WPARAM vk)
{
    return vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_SPACE;
}

LPCWSTR cursorName(CCursorType type)
{
    switch (type)
    {
    case kCursorWait:
        return IDC_WAIT;
    case kCursorHSize:
        return IDC_SIZEWE;
    case kCursorVSize:
        return IDC_SIZENS;
    case kCursorSizeAll:
        return IDC_SIZEALL;
    case kCursorNESWSize:
        return IDC_SIZENESW;
    case kCursorNWSESize:
        return IDC_SIZENWSE;
    case kCursorNotAllowed:
        return IDC_NO;
    case kCursorHand:
        return IDC_HAND;
    // Any other cursor type gets the arrow.
    default:
        return IDC_ARROW;
    }
}

} // namespace

std::unique_ptr<Win32Frame> Win32Frame::create(CFrame* frame, const CRect& size, HWND parent)
{
    // Fails early, with a message, when the host passes no live window.
    if (!IsWindow(parent))
    {
        std::fprintf(stderr, "GUI kit: the parent window %p does not exist\n", static_cast<void*>(parent));
        return nullptr;
    }
    // Both must succeed before CreateWindowExW can use the class below.
    if (!startGdiplus() || !useClass(&Win32Frame::windowProc))
    {
        std::fprintf(stderr, "GUI kit: cannot set up the editor's window\n");
        return nullptr;
    }
    std::unique_ptr<Win32Frame> self(new Win32Frame(frame, size));
    const PixelSize pixels = pixelSize(size);
    // Sized in whole pixels from the frame's size, at the parent's top left corner.
    self->window = CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 0,
                                   0, pixels.width, pixels.height, parent, nullptr, thisModule(), nullptr);
    if (!self->window)
    {
        std::fprintf(stderr, "GUI kit: cannot create a window in %p (error %lu)\n",
                     static_cast<void*>(parent), static_cast<unsigned long>(GetLastError()));
        releaseClass();
        return nullptr;
    }
    // From here windowProc finds this object; messages sent during CreateWindowExW came earlier
    // and got default handling.
    SetWindowLongPtrW(self->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self.get()));
    // WM_TIMER arrives every kIdlePeriod milliseconds and drives CFrame::idle.
    SetTimer(self->window, kIdleTimer, kIdlePeriod, nullptr);
    return self;
}

Win32Frame::Win32Frame(CFrame* f, const CRect& size) : BufferedFrame(f, size) {}

Win32Frame::~Win32Frame()
{
    if (window)
    {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0); // no more messages reach this object
        KillTimer(window, kIdleTimer);
        // A window still holding the mouse capture gives it back before it is destroyed.
        if (GetCapture() == window)
            ReleaseCapture();
        DestroyWindow(window);
    }
    // Balances the useClass in create, whether or not the host already destroyed the window.
    releaseClass();
}

LRESULT CALLBACK Win32Frame::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The pointer is null before create stores it and after the destructor or WM_NCDESTROY clears
    // it; such messages get default handling.
    auto* self = reinterpret_cast<Win32Frame*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT Win32Frame::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND w = window; // for the answers after a handler, which may have closed the frame
    // Mouse messages are handled first and each answers 0.
    if (mouse(message, wParam, lParam))
        return 0;
    switch (message)
    {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // every pixel is painted from the image
    case WM_TIMER:
        // deliver drops the tick while another event is being handled on this thread.
        if (wParam == kIdleTimer)
            deliver([](CFrame& f) { f.idle(); });
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        keyDown(wParam, lParam);
        // System keys still reach DefWindowProcW, so the system's menu keys keep working.
        return message == WM_SYSKEYDOWN ? DefWindowProcW(w, message, wParam, lParam) : 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        keyUp(wParam, lParam);
        return message == WM_SYSKEYUP ? DefWindowProcW(w, message, wParam, lParam) : 0;
    case WM_CHAR:
        character(static_cast<wchar_t>(wParam));
        return 0;
    case WM_GETDLGCODE:
        // Asks a dialog-like parent to pass Tab, arrows, Enter and characters on to this window
        // rather than using them for its own navigation.
        return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_SETCURSOR:
        // Only over the client area; elsewhere DefWindowProcW chooses the cursor.
        if (LOWORD(lParam) == HTCLIENT)
        {
            SetCursor(cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW));
            return TRUE;
        }
        break;
    case WM_NCDESTROY:
        // The host destroyed its window (and so this one) before closing the editor.
        SetWindowLongPtrW(w, GWLP_USERDATA, 0);
        // The destructor then skips destroying the window.
        window = nullptr;
        break;
    default:
        break;
    }
    // Uses w, not window, since a handler or WM_NCDESTROY may have cleared the member.
    return DefWindowProcW(w, message, wParam, lParam);
}

// True for each mouse message it handled, and the caller then answers 0.
bool Win32Frame::mouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
        buttonDown(kLButton, lParam);
        return true;
    case WM_MBUTTONDOWN:
        buttonDown(kMButton, lParam);
        return true;
    case WM_RBUTTONDOWN:
        buttonDown(kRButton, lParam);
        return true;
    case WM_LBUTTONUP:
        buttonUp(kLButton, wParam, lParam);
        return true;
    case WM_MBUTTONUP:
        buttonUp(kMButton, wParam, lParam);
        return true;
    case WM_RBUTTONUP:
        buttonUp(kRButton, wParam, lParam);
        return true;
    case WM_MOUSEMOVE:
        mouseMove(wParam, lParam);
        return true;
    case WM_MOUSELEAVE:
        mouseLeave();
        return true;
    case WM_MOUSEWHEEL:
        wheel(kMouseWheelAxisY, wParam, lParam);
        return true;
    case WM_MOUSEHWHEEL:
        wheel(kMouseWheelAxisX, wParam, lParam);
        return true;
    default:
        return false;
    }
}

void Win32Frame::buttonDown(int32_t button, LPARAM lParam)
{
    const CPoint where(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    deliver(
        [&](CFrame& f)
        {
            SetFocus(window); // keys follow the click
            // Capture keeps moves and the release coming while the pointer is dragged outside the
            // window.
            SetCapture(window);
            lastPoint = where;
            // The button bits are the held modifiers plus the pressed button only, not other
            // buttons held.
            f.platformOnMouseDown(where, heldModifiers().buttons() | button);
        });
}

void Win32Frame::buttonUp(int32_t button, WPARAM wParam, LPARAM lParam)
{
    // A button-up's wParam holds the buttons still down; capture is released only when no other
    // button is held.
    if ((mouseButtons(wParam) & ~button) == 0 && GetCapture() == window)
        ReleaseCapture();
    const CPoint where(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    deliver(
        [&](CFrame& f)
        {
            lastPoint = where;
            f.platformOnMouseUp(where, heldModifiers().buttons() | button);
        });
}

void Win32Frame::mouseMove(WPARAM wParam, LPARAM lParam)
{
    // TrackMouseEvent asks for a single WM_MOUSELEAVE; trackingLeave rearms it at the first move
    // after each leave.
    if (!trackingLeave)
    {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, 0};
        trackingLeave = TrackMouseEvent(&track) != 0;
    }
    const CPoint where(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    deliver(
        [&](CFrame& f)
        {
            lastPoint = where;
            f.platformOnMouseMoved(where, heldModifiers().buttons() | mouseButtons(wParam));
        });
}

void Win32Frame::mouseLeave()
{
    trackingLeave = false;
    // WM_MOUSELEAVE carries no position, so the last one seen is reported.
    const CPoint where = lastPoint;
    deliver([&](CFrame& f) { f.platformOnMouseExited(where, heldModifiers().buttons()); });
}

void Win32Frame::wheel(CMouseWheelAxis axis, WPARAM wParam, LPARAM lParam)
{
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; // screen coordinates
    ScreenToClient(window, &p);
    // WHEEL_DELTA (120) per notch: one notch forward gives 1.0, a half step from a fine wheel 0.5,
    // and backward is negative.
    const float distance = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
    deliver([&](CFrame& f)
            { f.platformOnMouseWheel(CPoint(p.x, p.y), axis, distance, heldModifiers().buttons()); });
}

void Win32Frame::keyDown(WPARAM vk, LPARAM flags)
{
    deliver(
        [&](CFrame& f)
        {
            const unsigned char modifiers = heldModifiers().keyModifiers();
            // Reset at each key down, so a flag left by a key whose character never came cannot
            // swallow an unrelated character.
            skipCharacter = false;
            // The character stays 0 until decided below; virt is 0 for character keys.
            VstKeyCode key{0, virtualKey(vk, flags), modifiers};
            if (key.virt)
            {
                // Space is a named key that also carries its character.
                if (vk == VK_SPACE)
                    key.character = ' ';
                skipCharacter = sendsCharacter(vk);
            }
            else if ((modifiers & MODIFIER_COMMAND) && !(modifiers & MODIFIER_ALTERNATE) &&
                     ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')))
            {
                // Control with a letter or digit: a shortcut, told as the plain character (the
                // character message would carry a control code).
                key.character = static_cast<int32_t>(vk >= 'A' && vk <= 'Z' ? vk - 'A' + 'a' : vk);
                // Control+C sends vk 'C' as the character 'c', and the WM_CHAR carrying 0x03 that
                // follows is skipped.
                skipCharacter = true;
            }
            else
                return; // a character key: its character message follows
            // Reached only for named keys and Control shortcuts.
            f.platformOnKeyDown(key);
        });
}

void Win32Frame::keyUp(WPARAM vk, LPARAM flags)
{
    deliver(
        [&](CFrame& f)
        {
            VstKeyCode key{0, virtualKey(vk, flags), heldModifiers().keyModifiers()};
            // Character keys report no key up; their presses reached the frame as characters.
            if (!key.virt)
                return;
            if (vk == VK_SPACE)
                key.character = ' ';
            f.platformOnKeyUp(key);
        });
}

void Win32Frame::character(wchar_t unit)
{
    deliver(
        [&](CFrame& f)
        {
            // Drops the one character message that follows a key the frame was already told of at
            // key down.
            if (skipCharacter)
            {
                skipCharacter = false;
                return;
            }
            int32_t codePoint = unit;
            if (unit >= 0xD800 && unit <= 0xDBFF)
            {
                highSurrogate = unit; // the rest follows in the next message
                return;
            }
            if (unit >= 0xDC00 && unit <= 0xDFFF)
            {
                // A low surrogate with no high one before it is dropped.
                if (!highSurrogate)
                    return;
                // 0xD83D then 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                codePoint = 0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00);
            }
            // Cleared for a plain unit too, so a high surrogate followed by anything but a low one
            // is dropped.
            highSurrogate = 0;
            if (codePoint < 0x20 || codePoint == 0x7F)
                return; // control codes: the key down told the frame already
            f.platformOnKeyDown(VstKeyCode{codePoint, 0, heldModifiers().keyModifiers()});
        });
}

void Win32Frame::paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (!dc)
        return;
    // While set, present() draws on the paint DC instead of fetching its own.
    paintDc = dc;
    // The invalid rectangle is what the system lost; refresh copies it again and repaints what is
    // dirty unless an event is being handled.
    expose(CRect(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom));
    refresh();
    paintDc = nullptr;
    // EndPaint validates the region; without the BeginPaint and EndPaint pair, WM_PAINT would keep
    // coming.
    EndPaint(window, &ps);
}

void Win32Frame::present(const std::vector<CRect>& areas)
{
    // Only a GDI+ bitmap gives the pixel words read below.
    auto* picture = dynamic_cast<GdiplusBitmap*>(image() ? image()->getPlatformBitmap() : nullptr);
    if (!picture || !window)
        return;
    // Outside WM_PAINT, for instance at a redraw from idle, a DC is fetched here and released at
    // the end.
    HDC dc = paintDc ? paintDc : GetDC(window);
    if (!dc)
        return;
    // Each area's rows of the image's words as a top-down 32-bit DIB (blue in the low byte) of
    // their own: a source as tall as the DIB reads the same rows whichever corner its origin is.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture->getWidth();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    for (const CRect& area : areas)
    {
        const int x = static_cast<int>(area.left), y = static_cast<int>(area.top);
        const int w = static_cast<int>(area.getWidth()), h = static_cast<int>(area.getHeight());
        // A negative height makes the DIB top-down, so its row 0 is the area's top row.
        info.bmiHeader.biHeight = -h;
        // The source pointer starts at image row y, so the source y is 0 and x picks the column;
        // the area (10,20,30,25) copies 20 pixels across and 5 rows down, starting at image row
        // 20.
        StretchDIBits(dc, x, y, w, h, x, 0, w, h,
                      picture->getPixels() +
                          static_cast<size_t>(y) * static_cast<size_t>(picture->getWidth()),
                      &info, DIB_RGB_COLORS, SRCCOPY);
    }
    if (!paintDc)
        ReleaseDC(window, dc);
}

void Win32Frame::resizeWindow(PixelSize size)
{
    if (!window)
        return;
    SetWindowPos(window, nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Invalidating the whole window makes the next WM_PAINT copy the resized image in full.
    InvalidateRect(window, nullptr, FALSE);
}

void Win32Frame::setCursor(CCursorType type)
{
    // Kept for WM_SETCURSOR, and applied at once only when the pointer is over this window.
    cursor = LoadCursorW(nullptr, cursorName(type));
    POINT p;
    if (window && GetCursorPos(&p) && WindowFromPoint(p) == window)
        SetCursor(cursor);
}

} // namespace VSTGUI
