#pragma once
/*
 * What the editor command shares between its X11 (Linux) and Win32 (Windows) forms: its
 * options, the events file of pointer events to replay, loading the plug-in, and the report of
 * what the editor told the host. Each form opens its own window and replays the events through
 * its own system's input (XTest on X11, SendInput on Windows).
 */
#include "Cli.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace cli
{

/** One line of an events file. Coordinates are in window pixels. */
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
    int button = 1; // X button numbers: 1 left, 2 middle, 3 right; the wheel uses 4 (up) and 5 (down)
    int count = 1;  // wheel steps or idle calls
    int line = 0;
};

/** The largest events file read: some hundred thousand lines, far more than a replay needs, and
 *  a device or a wrong file is refused long before it fills memory. */
constexpr size_t kMaxEventsFileSize = 16u << 20;

/** Reads "move X Y", "press X Y [BUTTON]", "release X Y [BUTTON]", "click X Y [BUTTON]",
 *  "wheel X Y up|down [STEPS]" and "idle N"; '#' starts a comment. False after printing the
 *  error, with `exitCode`: kExitUsage for a file larger than kMaxEventsFileSize, else
 *  kExitFailure. */
bool readEvents(const std::string& path, std::vector<PointerEvent>& events, int& exitCode);

/** The host's top-level window around the editor, as each system makes it. */
class HostWindow
{
  public:
    virtual ~HostWindow() = default;
    /** Makes and shows the window with a client area of `width` x `height`; `replaysEvents` when
        pointer events will be sent. False after printing the error. */
    virtual bool create(const std::string& title, int width, int height, bool replaysEvents) = 0;
    /** What effEditOpen gets: the system's handle of the window. */
    virtual void* parentHandle() const = 0;
    /** Handles what the system queued for the window. */
    virtual void pumpEvents() = 0;
    /** Gives the window a client area of `width` x `height`. */
    virtual void resize(int width, int height) = 0;
    /** Sends a move, press, release, click or wheel event through the system's input. */
    virtual void sendPointer(const PointerEvent& e) = 0;
    /** Writes the window's pixels, as the screen shows them, to a PNG file; false when it cannot. */
    virtual bool saveScreenshot(const std::string& path) = 0;
};

/**
 * The editor command: reads its line and the events file, loads the plug-in, opens its editor in
 * `window`, idles, replays the events, saves the screenshot, closes the editor and prints what
 * the editor told the host. Gives the exit code.
 */
int runEditorCommand(const Command& command, const std::vector<std::string>& args, HostWindow& window);

/** The editor command's options, for its help text. */
inline constexpr char kEditorOptionsHelp[] =
    "Options:\n"
    "  --idle N           idle calls before the events are replayed (default 10)\n"
    "  --interval MS      pause after each idle call (default 10)\n"
    "  --events FILE      pointer events to replay through the system's input, one per line,\n"
    "                     in window pixels: move X Y | press X Y [BUTTON] | release X Y [BUTTON] |\n"
    "                     click X Y [BUTTON] | wheel X Y up|down [STEPS] | idle N\n"
    "                     (buttons: 1 left, 2 middle, 3 right, 4 and 5 the wheel up and down)\n"
    "  --screenshot FILE  save the window as PNG after the events\n"
    "  --set ID=VALUE     set a parameter (index or name) before opening, repeatable\n"
    "  --rate HZ          sample rate given to the plug-in (default 44100)\n"
    "  --block FRAMES     block size given to the plug-in (default 512)\n"
    "  --host-version N   version the host reports (default 2400; 0 plays a pre-2.0 host)\n"
    "Prints the edit gestures, automated values and size requests the editor sent.\n";

} // namespace cli
