// Helpers of the X11 tests: a display of their own (the test skips without one), child
// processes run with an argument vector, and idle pumping until something happened.
#pragma once

// GoogleTest and the kit first: Xlib defines macros (None, Status) that clash with their names.
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace x11test
{

/** True when `program` is an executable on PATH. */
inline bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    size_t start = 0;
    while (start <= dirs.size())
    {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

/** Runs `args` (PATH searched) and waits; standard output goes to `output` and standard error
 *  to `errors` when given. Answers the exit status, -1 when it could not run. */
inline int run(const std::vector<std::string>& args, const std::string& output = "",
               const std::string& errors = "")
{
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!errors.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

/** Calls `step` every 10 ms until `done` answers true or about `ms` passed. */
inline bool pumpUntil(const std::function<void()>& step, const std::function<bool()>& done, int ms = 3000)
{
    for (int waited = 0; waited < ms; waited += 10)
    {
        step();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    step();
    return done();
}

using guitest::outputPath;

/** A connection of the test's own (the host's side); skips the test without a display. */
class X11Test : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display (Xvfb is not installed)";
        display = XOpenDisplay(nullptr);
        if (!display)
            GTEST_SKIP() << "cannot open the X display";
    }
    void TearDown() override
    {
        if (display)
            XCloseDisplay(display);
    }
    /** A mapped top-level window standing in for a host's editor window, at (x, 0); windows that
     *  overlap hide each other's pixels (there is no compositor). */
    Window makeHostWindow(int width, int height, int x = 0)
    {
        const Window w = XCreateSimpleWindow(display, DefaultRootWindow(display), x, 0, width, height, 0,
                                             BlackPixel(display, 0), BlackPixel(display, 0));
        XSelectInput(display, w, StructureNotifyMask);
        XMapWindow(display, w);
        for (XEvent e;;)
        {
            XNextEvent(display, &e);
            if (e.type == MapNotify && e.xmap.window == w)
                break;
        }
        return w;
    }
    std::vector<Window> children(Window parent)
    {
        Window root, parentOut;
        Window* list = nullptr;
        unsigned int n = 0;
        XSync(display, False);
        std::vector<Window> out;
        if (XQueryTree(display, parent, &root, &parentOut, &list, &n))
        {
            out.assign(list, list + n);
            if (list)
                XFree(list);
        }
        return out;
    }
    /** The pixel at (x, y) of `window` as the server shows it, 0xRRGGBB (24-bit TrueColor). */
    unsigned long pixelAt(Window window, int x, int y)
    {
        XSync(display, False);
        XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return ~0ul;
        const unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return p;
    }

    Display* display{nullptr};
};

} // namespace x11test
