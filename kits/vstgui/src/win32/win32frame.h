// The live back end of a frame on Windows: a child window of the host's window. The shared
// buffered-frame path keeps the picture (GDI+ draws into it, so alpha is composed before
// anything reaches the screen) and repaints it; this file copies areas of it to the window
// and maps window messages to the frame's events.
//
// Messages arrive through the host's message loop on its user-interface thread and are
// handed to the frame as they come; a window timer drives the frame's idle (timers and
// redraws) when the host's own idle calls are slow. Input that arrives while a handler runs
// a nested message loop (a modal dialog) is dropped.
#pragma once

#include "platform/bufferedframe.h"

#include <windows.h>

#include <memory>

namespace VSTGUI
{

class Win32Frame : public BufferedFrame
{
  public:
    /** A window inside `parent`; null (with a line on the standard error stream) when the
     *  parent is not a window or no window can be made. */
    static std::unique_ptr<Win32Frame> create(CFrame* frame, const CRect& size, HWND parent);
    /** Destroys the window (unless the host destroyed it already). */
    ~Win32Frame() override;
    Win32Frame(const Win32Frame&) = delete;
    Win32Frame& operator=(const Win32Frame&) = delete;

    void pumpEvents() override {}
    void setCursor(CCursorType cursor) override;

    /** The window; null once destroyed. */
    HWND getWindow() const { return window; }
    /** The period of the window timer that drives the frame's idle, in milliseconds. */
    static constexpr UINT kIdlePeriod = 20;

  private:
    Win32Frame(CFrame* frame, const CRect& size);
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void present(const std::vector<CRect>& areas) override;
    void resizeWindow(PixelSize size) override;

    // One message each; a handler may close the frame, which destroys this object.
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    /** Button presses and releases, moves, leaving and the wheel; false for other messages. */
    bool mouse(UINT message, WPARAM wParam, LPARAM lParam);
    void buttonDown(int32_t button, LPARAM lParam);
    void buttonUp(int32_t button, WPARAM wParam, LPARAM lParam);
    void mouseMove(WPARAM wParam, LPARAM lParam);
    void mouseLeave();
    void wheel(CMouseWheelAxis axis, WPARAM wParam, LPARAM lParam);
    void keyDown(WPARAM key, LPARAM flags);
    void keyUp(WPARAM key, LPARAM flags);
    void character(wchar_t unit);
    void paint();

    HWND window{nullptr};
    HDC paintDc{nullptr}; // while a paint message is answered
    HCURSOR cursor{nullptr};
    bool trackingLeave{false};
    bool skipCharacter{false}; // the key down already told the frame
    wchar_t highSurrogate{0};
    CPoint lastPoint;
};

} // namespace VSTGUI
