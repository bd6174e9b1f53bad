// tavo-host editor: opens the plug-in's editor in a top-level X11 window of its own, pumps its
// idle calls as a Linux host does, replays pointer events through the X server (XTest), saves
// a screenshot of the window and reports what the editor told the host.
#include "Commands.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace cli
{

namespace
{

/** One line of an events file. */
struct PointerEvent
{
    enum Kind
    {
        Move,
        Press,
        Release,
        Click,
        Wheel,
        Idle
    } kind;
    int x = 0;
    int y = 0;
    int button = 1; // X button number; the wheel uses 4 (up) and 5 (down)
    int count = 1;  // wheel steps or idle calls
    // Line number in the events file, counted from 1.
    int line = 0;
};

/** Reads "move X Y", "press X Y [BUTTON]", "release X Y [BUTTON]", "click X Y [BUTTON]",
 *  "wheel X Y up|down [STEPS]" and "idle N"; '#' starts a comment. False after an error. */
bool readEvents(const std::string& path, std::vector<PointerEvent>& events)
{
    std::ifstream in(path);
    if (!in)
    {
        error("cannot read the events file \"" + path + "\"");
        return false;
    }
    std::string text;
    // Every physical line is counted, blank and comment lines included, so error messages point at
    // the real line of the file.
    for (int number = 1; std::getline(in, text); ++number)
    {
        // Everything from the first '#' on is dropped before the line is split into words.
        const size_t hash = text.find('#');
        if (hash != std::string::npos)
            text.erase(hash);
        std::istringstream line(text);
        // The classic locale keeps number parsing the same whatever the global locale is.
        line.imbue(std::locale::classic());
        std::string word;
        // Blank and comment-only lines are skipped.
        if (!(line >> word))
            continue;
        PointerEvent e{PointerEvent::Move};
        e.line = number;
        bool ok = true;
        if (word == "idle")
        {
            e.kind = PointerEvent::Idle;
            // "idle 0" is allowed and makes no calls; the upper limit is 100000.
            ok = static_cast<bool>(line >> e.count) && e.count >= 0 && e.count <= 100000;
        }
        else
        {
            if (word == "move")
                e.kind = PointerEvent::Move;
            else if (word == "press")
                e.kind = PointerEvent::Press;
            else if (word == "release")
                e.kind = PointerEvent::Release;
            else if (word == "click")
                e.kind = PointerEvent::Click;
            else if (word == "wheel")
                e.kind = PointerEvent::Wheel;
            else
                ok = false;
            // Every pointer kind needs integer X and Y in window pixels.
            ok = ok && static_cast<bool>(line >> e.x >> e.y);
            if (ok && e.kind == PointerEvent::Wheel)
            {
                std::string direction;
                ok = static_cast<bool>(line >> direction) && (direction == "up" || direction == "down");
                // The button is set even for a bad direction; ok is already false in that case.
                e.button = direction == "up" ? 4 : 5;
                // The step count is optional and defaults to 1, within 1..1000.
                if (ok && !(line >> e.count))
                    e.count = 1;
                ok = ok && e.count >= 1 && e.count <= 1000;
            }
            else if (ok && e.kind != PointerEvent::Move && !(line >> e.button))
                e.button = 1;
            // Button numbers are limited to the five core X buttons.
            ok = ok && e.button >= 1 && e.button <= 5;
        }
        std::string extra;
        // Any word left over rejects the line, so "move 10 20 3" is an error.
        if (!ok || (line >> extra))
        {
            error(path + ":" + std::to_string(number) + ": cannot read \"" + text + "\"");
            return false;
        }
        events.push_back(e);
    }
    return true;
}

/** The window's pixels as the X server shows them, written as PNG (temporary file renamed). */
bool saveScreenshot(Display* display, Window window, const std::string& path)
{
    XWindowAttributes attributes{};
    // The size is read when the capture is taken, so a window that followed a resize request is
    // captured at its new size.
    if (!XGetWindowAttributes(display, window, &attributes))
        return false;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    // RGB24 keeps each pixel as a 32-bit word with red in bits 16..23, green in 8..15 and blue in
    // 0..7.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image->width, image->height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Counts the zero bits below a mask's lowest set bit; a zero mask gives 0.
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
        // Scales a channel of any bit depth to 0..255. For the mask 0xF800 the shift is 11 and max
        // is 31, so 31 maps to 255 and 16 maps to 16*255/31 = 131.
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
    // Cairo must be told that its pixel data was written directly.
    cairo_surface_mark_dirty(surface);
    XDestroyImage(image);
    // The PNG goes to a temporary name next to the target and is then renamed, so the target never
    // holds a half-written file. The temporary file is removed if writing or renaming fails.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    const bool written = cairo_surface_write_to_png(surface, temporary.c_str()) == CAIRO_STATUS_SUCCESS &&
                         std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written)
        std::remove(temporary.c_str());
    cairo_surface_destroy(surface);
    return written;
}

/** Drives one opened editor: idle calls, the host window's own events and its size. */
class EditorSession
{
  public:
    EditorSession(vsthost::PluginInstance& plugin, Display* display, Window window, int intervalMs)
        : plugin(plugin), display(display), window(window), interval(intervalMs)
    {
    }

    // Each step sends one effEditIdle, discards the host window's queued X events, applies any new
    // size request and sleeps for the interval.
    void idle(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            plugin.dispatch(effEditIdle);
            // The queue is drained on every step so the host window's events do not pile up
            // unread.
            while (XPending(display) > 0)
            {
                XEvent e;
                XNextEvent(display, &e); // the host window's own events: nothing to do
            }
            followSizeRequests();
            if (interval > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(interval));
        }
    }

    void replay(const PointerEvent& e)
    {
        if (e.kind == PointerEvent::Idle)
        {
            idle(e.count);
            return;
        }
        int rootX = 0;
        int rootY = 0;
        Window child;
        // XTest moves the pointer in root-window coordinates, so window pixels are translated
        // first. A screen of -1 means the current screen.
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
        // Clicks and wheel steps are press and release pairs, repeated count times; the wheel uses
        // button 4 or 5.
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
        // XSync pushes the fake events to the server before the idle calls that let the editor
        // read them.
        XSync(display, False);
        idle(2); // the editor reads its events at idle
    }

  private:
    /** Resizes the host window when the editor asked for another size (audioMasterSizeWindow). */
    void followSizeRequests()
    {
        // record() copies the whole record under its lock. Comparing the count with sizesSeen acts
        // only on requests that arrived since the last check, and only the newest of them is
        // applied.
        const auto sizes = plugin.record().windowSizes;
        if (sizes.size() == sizesSeen)
            return;
        sizesSeen = sizes.size();
        const auto& s = sizes.back();
        // A request with a non-positive width or height is counted as seen but ignored.
        if (s.first > 0 && s.second > 0)
            XResizeWindow(display, window, static_cast<unsigned>(s.first), static_cast<unsigned>(s.second));
    }

    vsthost::PluginInstance& plugin;
    Display* display;
    Window window;
    int interval;
    size_t sizesSeen = 0;
};

bool parseCount(const Args& parsed, const char* name, int fallback, int max, int& value)
{
    // An absent option parses the fallback instead. Empty text, trailing characters ("5x"),
    // negative numbers and values above max are all rejected.
    const std::string text = parsed.value(name, std::to_string(fallback));
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || number < 0 || number > max)
        return false;
    value = static_cast<int>(number);
    return true;
}

int run(const std::vector<std::string>& args)
{
    std::vector<OptionSpec> specs = pluginOptionSpecs();
    specs.push_back({"set", true});
    specs.push_back({"idle", true});
    specs.push_back({"interval", true});
    specs.push_back({"events", true});
    specs.push_back({"screenshot", true});
    Args parsed;
    int exitCode;
    if (!parseCommand(kEditorCommand, args, specs, 1, 1, parsed, exitCode))
        return exitCode;
    int idleCount = 0;
    int interval = 0;
    // The idle count and the interval both default to 10.
    if (!parseCount(parsed, "idle", 10, 1000000, idleCount))
        return usageError(kEditorCommand, "--idle wants a count of idle calls");
    if (!parseCount(parsed, "interval", 10, 10000, interval))
        return usageError(kEditorCommand, "--interval wants milliseconds between idle calls");
    std::vector<PointerEvent> events;
    // The events file is read before the plug-in is loaded, so a bad file fails without loading
    // anything.
    if (parsed.has("events") && !readEvents(parsed.value("events"), events))
        return kExitFailure;

    auto plugin = loadPluginFromArgs(kEditorCommand, parsed, 0, exitCode);
    if (!plugin)
        return exitCode;
    if (!(plugin->effect()->flags & effFlagsHasEditor))
    {
        error("the plug-in has no editor");
        return kExitFailure;
    }
    // Parameters are set before the editor opens, so it first shows these values; here a bad --set
    // ends with exit code 1.
    if (!applySetOptions(*plugin, parsed.all("set")))
        return kExitFailure;

    // Called before any other Xlib call, as Xlib requires for its thread support.
    XInitThreads();
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        error("cannot open the X display (is DISPLAY set?)");
        return kExitFailure;
    }
    int eventBase, errorBase, major, minor;
    // XTest is checked only when there are events to replay.
    if (!events.empty() && !XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
    {
        error("the X server has no XTest extension: cannot replay events");
        XCloseDisplay(display);
        return kExitFailure;
    }

    ERect* rect = nullptr;
    int width = 640;
    int height = 480;
    // The plug-in fills in a pointer to a rectangle it owns. With a zero answer, a null pointer or
    // an empty rectangle the window stays 640 x 480; left 0 and right 400 give a width of 400.
    if (plugin->dispatch(effEditGetRect, 0, 0, &rect) && rect && rect->right > rect->left &&
        rect->bottom > rect->top)
    {
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
    }
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, BlackPixel(display, DefaultScreen(display)),
                            BlackPixel(display, DefaultScreen(display)));
    const std::string title = "tavo-host: " + plugin->effectName();
    XStoreName(display, window, title.c_str());
    // Structure events are selected so that MapNotify arrives.
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    // Blocks until the server has mapped the window, so the editor opens into a window that is
    // already visible.
    for (XEvent e;;)
    {
        XNextEvent(display, &e);
        if (e.type == MapNotify && e.xmap.window == window)
            break;
    }

    int result = kExitOk;
    // The X window id is passed as the pointer argument; a zero answer counts as failure.
    if (!plugin->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(window))))
    {
        error("the plug-in could not open its editor");
        result = kExitFailure;
    }
    else
    {
        EditorSession session(*plugin, display, window, interval);
        // Initial idle calls first, then the events in file order, then three more idle calls to
        // let the editor settle before any screenshot.
        session.idle(idleCount);
        for (const PointerEvent& e : events)
            session.replay(e);
        session.idle(3);
        if (parsed.has("screenshot"))
        {
            // XSync lets the server finish pending drawing before the pixels are read.
            XSync(display, False);
            if (!saveScreenshot(display, window, parsed.value("screenshot")))
            {
                error("cannot save the screenshot to \"" + parsed.value("screenshot") + "\"");
                result = kExitFailure;
            }
        }
        // effEditClose is sent only when effEditOpen succeeded.
        plugin->dispatch(effEditClose);
    }

    // The record is printed even when the editor failed to open. It is grouped by kind (begin
    // edits, then automations, end edits and sizes), so the original interleaving of calls is not
    // shown.
    const vsthost::HostRecord record = plugin->record();
    for (int32_t index : record.beginEdits)
        std::printf("begin edit %d\n", index);
    for (const auto& a : record.automations)
        std::printf("automate %d %s\n", a.index, formatValue(a.value).c_str());
    for (int32_t index : record.endEdits)
        std::printf("end edit %d\n", index);
    for (const auto& s : record.windowSizes)
        std::printf("size window %d x %d\n", s.first, s.second);

    // The window is destroyed only after the editor was closed.
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return result;
}

} // namespace

// A plug-in that draws text leaves fontconfig's parsed configuration behind until the process
// ends; the host cannot free it. Weak, so a program with its own suppressions keeps them.
extern "C" __attribute__((weak, visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// The entry for the main command list; its option text names the events file grammar that
// readEvents accepts.
const Command kEditorCommand = {
    "editor", "editor PLUGIN.so",
    "Open the plug-in's editor in an X11 window, replay pointer events, save a screenshot.",
    "Options:\n"
    "  --idle N           idle calls before the events are replayed (default 10)\n"
    "  --interval MS      pause after each idle call (default 10)\n"
    "  --events FILE      pointer events to replay through the X server, one per line, in\n"
    "                     window pixels: move X Y | press X Y [BUTTON] | release X Y [BUTTON] |\n"
    "                     click X Y [BUTTON] | wheel X Y up|down [STEPS] | idle N\n"
    "  --screenshot FILE  save the window as PNG after the events\n"
    "  --set ID=VALUE     set a parameter (index or name) before opening, repeatable\n"
    "  --rate HZ          sample rate given to the plug-in (default 44100)\n"
    "  --block FRAMES     block size given to the plug-in (default 512)\n"
    "  --host-version N   version the host reports (default 2400; 0 plays a pre-2.0 host)\n"
    "Prints the edit gestures, automated values and size requests the editor sent.\n",
    run};

} // namespace cli
