/*
 * Shows the frame in a child window of a host X11 window, over a display connection that each
 * frame opens for itself. create checks the parent under an ErrorTrap, creates and maps the
 * window, then picks a copy path from the parent's visual: a GC for XPutImage or a cairo Xlib
 * surface, kept in Impl. pumpEvents collects this window's pending events, and handle turns each
 * one into a CFrame call through deliver. present copies the buffered picture's dirty areas with
 * blit. The destructor releases cairo, the GC, the cursor and the window before it closes the
 * display.
 */
#include "x11/x11frame.h"

#include "cairo/cairobitmap.h"
#include "vstgui/cframe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>

#include <cstdio>
#include <mutex>
#include <vector>

namespace VSTGUI
{

namespace
{

// --- X errors: trapped around the calls that may fail, the host's handler restored after ---

int trappedErrors = 0;

// Runs in place of the host's handler while a trap is active, so an X error is counted instead of
// being reported; Xlib ignores the return value.
int countError(Display*, XErrorEvent*)
{
    ++trappedErrors;
    return 0;
}

class ErrorTrap
{
  public:
    explicit ErrorTrap(Display* d) : display(d)
    {
        // Syncing before the handler is swapped sends errors from earlier requests to the previous
        // handler, so the count starts from this scope alone.
        XSync(display, False);
        trappedErrors = 0;
        previous = XSetErrorHandler(&countError);
    }
    /** Waits for the server's answers; true when none was an error. */
    bool ok()
    {
        // XSync makes the server answer every request sent so far, so the count covers all of
        // them.
        XSync(display, False);
        return trappedErrors == 0;
    }
    ~ErrorTrap()
    {
        // One last sync, so errors from requests made in the scope are counted before the previous
        // handler comes back.
        XSync(display, False);
        XSetErrorHandler(previous);
    }

  private:
    Display* display;
    int (*previous)(Display*, XErrorEvent*);
};

// --- input mapping ---

ModifierKeys modifiersFromState(unsigned int state)
{
    return {(state & ShiftMask) != 0, (state & ControlMask) != 0, (state & Mod1Mask) != 0};
}

// Modifier bits plus the buttons held, as motion and crossing events report them in their state.
int32_t buttonsFromState(unsigned int state)
{
    int32_t b = modifiersFromState(state).buttons();
    if (state & Button1Mask)
        b |= kLButton;
    if (state & Button2Mask)
        b |= kMButton;
    if (state & Button3Mask)
        b |= kRButton;
    return b;
}

// Zero for wheel buttons (4 to 7) and extra buttons, which tells callers to skip the event.
int32_t buttonBit(unsigned int button)
{
    switch (button)
    {
    case Button1:
        return kLButton;
    case Button2:
        return kMButton;
    case Button3:
        return kRButton;
    default:
        return 0;
    }
}

/** The kit's key for an X key event: a VKEY_ code, or the character as a Unicode code point. */
bool keyFromEvent(XKeyEvent& event, VstKeyCode& key)
{
    KeySym sym = NoSymbol;
    char text[16];
    // Only the keysym is used; the text buffer is filled but never read.
    XLookupString(&event, text, sizeof(text), &sym, nullptr);
    // Modifiers are filled in even when the key turns out to be unmapped.
    key = VstKeyCode{0, 0, modifiersFromState(event.state).keyModifiers()};
    struct Map
    {
        KeySym sym;
        unsigned char virt;
    };
    static const Map table[] = {
        {XK_BackSpace, VKEY_BACK},    {XK_Tab, VKEY_TAB},
        {XK_Return, VKEY_RETURN},     {XK_KP_Enter, VKEY_ENTER},
        {XK_Escape, VKEY_ESCAPE},     {XK_space, VKEY_SPACE},
        {XK_Home, VKEY_HOME},         {XK_End, VKEY_END},
        {XK_Left, VKEY_LEFT},         {XK_Up, VKEY_UP},
        {XK_Right, VKEY_RIGHT},       {XK_Down, VKEY_DOWN},
        {XK_Page_Up, VKEY_PAGEUP},    {XK_Page_Down, VKEY_PAGEDOWN},
        {XK_Insert, VKEY_INSERT},     {XK_Delete, VKEY_DELETE},
        {XK_Shift_L, VKEY_SHIFT},     {XK_Shift_R, VKEY_SHIFT},
        {XK_Control_L, VKEY_CONTROL}, {XK_Control_R, VKEY_CONTROL},
        {XK_Alt_L, VKEY_ALT},         {XK_Alt_R, VKEY_ALT},
    };
    for (const auto& m : table)
    {
        if (m.sym == sym)
        {
            key.virt = m.virt;
            if (sym == XK_space)
                key.character = ' ';
            return true;
        }
    }
    // The F1 to F12 keysyms are consecutive, so XK_F3 gives VKEY_F1 + 2.
    if (sym >= XK_F1 && sym <= XK_F12)
    {
        key.virt = static_cast<unsigned char>(VKEY_F1 + (sym - XK_F1));
        return true;
    }
    // For example, 'a' (keysym 0x61) gives character 97, and the Unicode keysym 0x1000416 gives
    // 0x416.
    if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF))
        key.character = static_cast<int32_t>(sym); // Latin-1 keysyms are their code points
    else if ((sym & 0xFF000000UL) == 0x01000000UL)
        key.character = static_cast<int32_t>(sym & 0x00FFFFFFUL); // Unicode keysyms
    // False for any other keysym, such as dead keys or F13; handle then drops the event.
    return key.character != 0;
}

unsigned int cursorShape(CCursorType type)
{
    switch (type)
    {
    case kCursorWait:
        return XC_watch;
    case kCursorHSize:
        return XC_sb_h_double_arrow;
    case kCursorVSize:
        return XC_sb_v_double_arrow;
    case kCursorSizeAll:
        return XC_fleur;
    case kCursorNESWSize:
    case kCursorNWSESize:
        return XC_sizing;
    case kCursorCopy:
        return XC_plus;
    case kCursorNotAllowed:
        return XC_X_cursor;
    case kCursorHand:
        return XC_hand2;
    default:
        // Zero means no shape; setCursor then leaves the window with its parent's cursor.
        return 0;
    }
}

} // namespace

struct X11Frame::Impl
{
    Display* display{nullptr};
    Window window{0};
    Visual* visual{nullptr};
    int depth{0};
    // The window is created with its parent's depth and visual, so these values come from the
    // parent's attributes.
    GC gc{nullptr};                    // direct copies (XPutImage) for 24-bit true-colour windows
    cairo_surface_t* surface{nullptr}; // cairo's copies for any other visual
    Cursor cursor{0};
};

std::unique_ptr<X11Frame> X11Frame::create(CFrame* frame, const CRect& size, unsigned long parent)
{
    // XInitThreads has to come before any other Xlib call in the process, so it runs once, ahead
    // of the first XOpenDisplay.
    static std::once_flag threads;
    std::call_once(threads, [] { XInitThreads(); });

    auto impl = std::make_unique<Impl>();
    impl->display = XOpenDisplay(nullptr);
    if (!impl->display)
    {
        std::fprintf(stderr, "GUI kit: cannot open the X display\n");
        return nullptr;
    }
    Display* d = impl->display;
    const PixelSize pixels = pixelSize(size);
    const auto w = static_cast<unsigned int>(pixels.width), h = static_cast<unsigned int>(pixels.height);
    XWindowAttributes parentAttributes{};
    const char* failure = nullptr;
    {
        ErrorTrap trap(d);
        const Status found = XGetWindowAttributes(d, parent, &parentAttributes);
        // A bad id can raise BadWindow or return a zero status, so both are checked.
        if (!trap.ok() || !found)
            failure = "the parent window 0x%lx does not exist";
        else
        {
            XSetWindowAttributes attributes{};
            attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                    EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                                    StructureNotifyMask;
            attributes.background_pixmap = None; // the frame paints every pixel itself
            impl->window = XCreateWindow(d, parent, 0, 0, w, h, 0, CopyFromParent, InputOutput,
                                         CopyFromParent, CWEventMask | CWBackPixmap, &attributes);
            XMapWindow(d, impl->window);
            // Errors from XCreateWindow and XMapWindow only show up here, because ok() syncs
            // first.
            if (!trap.ok())
                failure = "cannot create a window in 0x%lx";
        }
    } // the trap is gone before the display may close
    if (failure)
    {
        std::fprintf(stderr, "GUI kit: ");
        // Both failure strings take the parent id as their only %lx argument.
        std::fprintf(stderr, failure, parent);
        std::fprintf(stderr, "\n");
        XCloseDisplay(d);
        return nullptr;
    }
    impl->visual = parentAttributes.visual;
    impl->depth = parentAttributes.depth;
    const Visual* v = impl->visual;
    // For example, depth 24 with masks 0xFF0000, 0xFF00 and 0xFF lays out pixels like cairo's
    // ARGB32 words, so they can be sent without conversion.
    if ((impl->depth == 24 || impl->depth == 32) && v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 &&
        v->blue_mask == 0xFF)
        impl->gc = XCreateGC(d, impl->window, 0, nullptr); // the image's pixels go as they are
    else
        impl->surface = cairo_xlib_surface_create(d, impl->window, impl->visual, static_cast<int>(w),
                                                  static_cast<int>(h));
    // Sends the creation, mapping and GC requests before the host goes on.
    XFlush(d);
    return std::unique_ptr<X11Frame>(new X11Frame(frame, size, std::move(impl)));
}

X11Frame::X11Frame(CFrame* f, const CRect& size, std::unique_ptr<Impl> i)
    : BufferedFrame(f, size), impl(std::move(i))
{
}

X11Frame::~X11Frame()
{
    // Cairo, the GC and the cursor are released while the display is still open.
    Display* d = impl->display;
    if (impl->surface)
    {
        // Finish cairo's state for this connection too, or it outlives the display.
        cairo_device_t* device = cairo_device_reference(cairo_surface_get_device(impl->surface));
        cairo_surface_finish(impl->surface);
        cairo_surface_destroy(impl->surface);
        if (device)
        {
            cairo_device_finish(device);
            cairo_device_destroy(device);
        }
    }
    if (impl->gc)
        XFreeGC(d, impl->gc);
    if (impl->cursor)
        XFreeCursor(d, impl->cursor);
    XDestroyWindow(d, impl->window);
    // Passing True also drops the events still queued on this connection.
    XSync(d, True); // discard whatever is still queued for the window
    XCloseDisplay(d);
}

unsigned long X11Frame::getWindow() const
{
    return impl->window;
}

void X11Frame::pumpEvents()
{
    // Read everything first: a handler may close the frame, which destroys this object.
    std::vector<XEvent> events;
    Display* d = impl->display;
    while (XPending(d) > 0)
    {
        XEvent e;
        XNextEvent(d, &e);
        // Events for any other window on this connection are dropped.
        if (e.xany.window == impl->window)
            events.push_back(e);
    }
    for (XEvent& e : events)
    {
        // Stops right away, because the handler destroyed this object; the local copies are freed
        // with the vector.
        if (!handle(e))
            return; // closed by a handler
    }
}

bool X11Frame::handle(XEvent& e)
{
    switch (e.type)
    {
    case Expose:
        // X gives a position and a size; for example x=10, y=20, width=30, height=40 becomes
        // CRect(10, 20, 40, 60).
        expose(
            CRect(e.xexpose.x, e.xexpose.y, e.xexpose.x + e.xexpose.width, e.xexpose.y + e.xexpose.height));
        return true;
    case ButtonPress:
    {
        const CPoint where(e.xbutton.x, e.xbutton.y);
        const int32_t modifiers = modifiersFromState(e.xbutton.state).buttons();
        const unsigned int b = e.xbutton.button;
        if (b >= 4 && b <= 7)
        {
            // Buttons 4 and 5 scroll vertically and 6 and 7 horizontally; 4 and 7 give +1, while 5
            // and 6 give -1.
            const CMouseWheelAxis axis = b <= 5 ? kMouseWheelAxisY : kMouseWheelAxisX;
            const float distance = (b == 4 || b == 7) ? 1.f : -1.f;
            return deliver([&](CFrame& f) { f.platformOnMouseWheel(where, axis, distance, modifiers); });
        }
        if (!buttonBit(b))
            return true;
        XSetInputFocus(impl->display, impl->window, RevertToParent, e.xbutton.time); // keys follow the click
        // The state holds the buttons from before the press, so the pressed button's bit is added
        // here.
        return deliver([&](CFrame& f) { f.platformOnMouseDown(where, modifiers | buttonBit(b)); });
    }
    case ButtonRelease:
    {
        const int32_t bit = buttonBit(e.xbutton.button);
        // Releases of wheel buttons and extra buttons are ignored, matching the presses.
        if (!bit)
            return true;
        const CPoint where(e.xbutton.x, e.xbutton.y);
        const int32_t modifiers = modifiersFromState(e.xbutton.state).buttons();
        return deliver([&](CFrame& f) { f.platformOnMouseUp(where, modifiers | bit); });
    }
    case MotionNotify:
        return deliver(
            [&](CFrame& f)
            { f.platformOnMouseMoved(CPoint(e.xmotion.x, e.xmotion.y), buttonsFromState(e.xmotion.state)); });
    // Entering is reported as a move, so the frame sees the pointer at the point where it came in.
    case EnterNotify:
        return deliver(
            [&](CFrame& f) {
                f.platformOnMouseMoved(CPoint(e.xcrossing.x, e.xcrossing.y),
                                       buttonsFromState(e.xcrossing.state));
            });
    case LeaveNotify:
        return deliver(
            [&](CFrame& f) {
                f.platformOnMouseExited(CPoint(e.xcrossing.x, e.xcrossing.y),
                                        buttonsFromState(e.xcrossing.state));
            });
    case KeyPress:
    case KeyRelease:
    {
        VstKeyCode key{};
        if (!keyFromEvent(e.xkey, key))
            return true;
        const bool press = e.type == KeyPress;
        return deliver(
            [&](CFrame& f)
            {
                if (press)
                    f.platformOnKeyDown(key);
                else
                    f.platformOnKeyUp(key);
            });
    }
    default:
        return true;
    }
}

void X11Frame::present(const std::vector<CRect>& areas)
{
    for (const CRect& area : areas)
        blit(area);
    // One flush sends the copies for all areas.
    XFlush(impl->display);
}

void X11Frame::blit(const CRect& area)
{
    // Nothing is copied unless the picture is backed by a cairo bitmap.
    auto* picture = dynamic_cast<CairoBitmap*>(image() ? image()->getPlatformBitmap() : nullptr);
    if (!picture)
        return;
    cairo_surface_t* pixels = picture->getSurface();
    // Writes any pending cairo drawing into the memory that is read below.
    cairo_surface_flush(pixels);
    if (impl->gc)
    {
        // ARGB32 words are the window's pixels (the alpha byte is padding for the server).
        const int w = cairo_image_surface_get_width(pixels);
        const int h = cairo_image_surface_get_height(pixels);
        // The XImage wraps cairo's whole buffer in place, using cairo's stride.
        XImage* x = XCreateImage(impl->display, impl->visual, static_cast<unsigned>(impl->depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(cairo_image_surface_get_data(pixels)),
                                 static_cast<unsigned>(w), static_cast<unsigned>(h), 32,
                                 cairo_image_surface_get_stride(pixels));
        if (!x)
            return;
        const uint32_t probe = 1;
        // ARGB32 words are stored in host byte order; the probe's first byte is 1 on a
        // little-endian machine.
        x->byte_order = *reinterpret_cast<const unsigned char*>(&probe) ? LSBFirst : MSBFirst;
        CRect r(area);
        // Clips to the image; for example, area (-5, 0, 10, 10) on a 100 by 100 image becomes (0,
        // 0, 10, 10).
        r.bound(CRect(0, 0, w, h));
        if (!r.isEmpty())
            XPutImage(impl->display, impl->window, impl->gc, x, static_cast<int>(r.left),
                      static_cast<int>(r.top), static_cast<int>(r.left), static_cast<int>(r.top),
                      static_cast<unsigned>(r.getWidth()), static_cast<unsigned>(r.getHeight()));
        // Clearing data keeps XDestroyImage from freeing cairo's buffer.
        x->data = nullptr; // cairo's memory
        XDestroyImage(x);
        return;
    }
    if (!impl->surface)
        return;
    cairo_t* cr = cairo_create(impl->surface);
    // SOURCE replaces the window's pixels instead of blending over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_rectangle(cr, area.left, area.top, area.getWidth(), area.getHeight());
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(impl->surface);
}

void X11Frame::resizeWindow(PixelSize size)
{
    XResizeWindow(impl->display, impl->window, static_cast<unsigned int>(size.width),
                  static_cast<unsigned int>(size.height));
    // A cairo Xlib surface does not follow the window's size, so it is told the new one here.
    if (impl->surface)
        cairo_xlib_surface_set_size(impl->surface, size.width, size.height);
    XFlush(impl->display);
}

void X11Frame::setCursor(CCursorType type)
{
    Display* d = impl->display;
    const unsigned int shape = cursorShape(type);
    if (impl->cursor)
    {
        // The old cursor is undefined and freed on every call, so the window falls back to its
        // parent's cursor unless a new shape follows.
        XUndefineCursor(d, impl->window);
        XFreeCursor(d, impl->cursor);
        impl->cursor = 0;
    }
    if (shape)
    {
        impl->cursor = XCreateFontCursor(d, shape);
        XDefineCursor(d, impl->window, impl->cursor);
    }
    XFlush(d);
}

} // namespace VSTGUI
