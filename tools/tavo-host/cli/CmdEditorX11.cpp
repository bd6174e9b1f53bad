// tavo-host editor: opens the plug-in's editor in a top-level X11 window of its own, pumps its
// idle calls as a Linux host does, replays pointer events through the X server (XTest), saves
// a screenshot of the window and reports what the editor told the host.
#include "Commands.h"
#include "EditorRun.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>

#include <cstdio>
#include <unistd.h>

namespace cli
{

namespace
{

/** The window's pixels as the X server shows them, written as PNG (temporary file renamed). */
bool writeScreenshot(Display* display, Window window, const std::string& path)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    // Only what the screen shows can be read back: the server refuses a window reaching past the
    // screen's edge, and Xlib's default answer to that refusal ends the program.
    int left = 0, top = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &left, &top, &child);
    const int screenWidth = WidthOfScreen(attributes.screen),
              screenHeight = HeightOfScreen(attributes.screen);
    if (left < 0 || top < 0 || left + attributes.width > screenWidth ||
        top + attributes.height > screenHeight)
    {
        std::fprintf(stderr,
                     "tavo-host: the window (%d x %d at %d, %d) does not fit on the X screen (%d x %d); "
                     "run it on a larger screen\n",
                     attributes.width, attributes.height, left, top, screenWidth, screenHeight);
        return false;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image->width, image->height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto shiftOf = [](unsigned long mask)
    {
        int shift = 0;
        while (mask && !(mask & 1))
        {
            mask >>= 1;
            ++shift;
        }
        return shift;
    };
    auto channel = [&](unsigned long pixel, unsigned long mask)
    {
        const unsigned long max = mask >> shiftOf(mask);
        return max ? static_cast<uint32_t>(((pixel & mask) >> shiftOf(mask)) * 255 / max) : 0u;
    };
    for (int y = 0; y < image->height; ++y)
    {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < image->width; ++x)
        {
            const unsigned long p = XGetPixel(image, x, y);
            row[x] = (channel(p, image->red_mask) << 16) | (channel(p, image->green_mask) << 8) |
                     channel(p, image->blue_mask);
        }
    }
    cairo_surface_mark_dirty(surface);
    XDestroyImage(image);
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    const bool written = cairo_surface_write_to_png(surface, temporary.c_str()) == CAIRO_STATUS_SUCCESS &&
                         std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written)
        std::remove(temporary.c_str());
    cairo_surface_destroy(surface);
    return written;
}

/** A top-level X11 window; pointer events go through the X server (XTest). */
class X11HostWindow : public HostWindow
{
  public:
    ~X11HostWindow() override
    {
        if (window)
            XDestroyWindow(display, window);
        if (display)
            XCloseDisplay(display);
    }

    bool create(const std::string& title, int width, int height, bool replaysEvents) override
    {
        XInitThreads();
        display = XOpenDisplay(nullptr);
        if (!display)
        {
            error("cannot open the X display (is DISPLAY set?)");
            return false;
        }
        int eventBase, errorBase, major, minor;
        if (replaysEvents && !XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        {
            error("the X server has no XTest extension: cannot replay events");
            return false;
        }
        window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, BlackPixel(display, DefaultScreen(display)),
                                BlackPixel(display, DefaultScreen(display)));
        XStoreName(display, window, title.c_str());
        XSelectInput(display, window, StructureNotifyMask);
        XMapWindow(display, window);
        for (XEvent e;;)
        {
            XNextEvent(display, &e);
            if (e.type == MapNotify && e.xmap.window == window)
                break;
        }
        return true;
    }

    void* parentHandle() const override { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }

    void pumpEvents() override
    {
        while (XPending(display) > 0)
        {
            XEvent e;
            XNextEvent(display, &e); // the host window's own events: nothing to do
        }
    }

    void resize(int width, int height) override
    {
        XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    }

    void sendPointer(const PointerEvent& e) override
    {
        int rootX = 0;
        int rootY = 0;
        Window child;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), e.x, e.y, &rootX, &rootY, &child);
        XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
        switch (e.kind)
        {
        case PointerEvent::Press:
            XTestFakeButtonEvent(display, static_cast<unsigned>(e.button), True, CurrentTime);
            break;
        case PointerEvent::Release:
            XTestFakeButtonEvent(display, static_cast<unsigned>(e.button), False, CurrentTime);
            break;
        case PointerEvent::Click:
        case PointerEvent::Wheel:
            for (int i = 0; i < e.count; ++i)
            {
                XTestFakeButtonEvent(display, static_cast<unsigned>(e.button), True, CurrentTime);
                XTestFakeButtonEvent(display, static_cast<unsigned>(e.button), False, CurrentTime);
            }
            break;
        default:
            break;
        }
        XSync(display, False);
    }

    bool saveScreenshot(const std::string& path) override
    {
        XSync(display, False);
        return writeScreenshot(display, window, path);
    }

  private:
    Display* display = nullptr;
    Window window = 0;
};

int run(const std::vector<std::string>& args)
{
    X11HostWindow window;
    return runEditorCommand(kEditorCommand, args, window);
}

} // namespace

// A plug-in that draws text leaves fontconfig's parsed configuration behind until the process
// ends; the host cannot free it. Weak, so a program with its own suppressions keeps them.
extern "C" __attribute__((weak, visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

const Command kEditorCommand = {
    "editor", "editor PLUGIN.so",
    "Open the plug-in's editor in an X11 window, replay pointer events (XTest), save a screenshot.",
    kEditorOptionsHelp, run};

} // namespace cli
