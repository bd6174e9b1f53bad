// The live back end of a frame on Linux: a child window of the host's X11 window. The shared
// buffered-frame path keeps the picture and repaints it; this file copies areas of it to the
// window (XPutImage, or cairo for other visuals) and maps X events to the frame's.
//
// Each frame opens its own Display connection, so several editors (plug-in instances) in
// one process never share a connection or its event queue; XInitThreads is called once
// before the first connection in case a host uses Xlib from several threads. A frame is
// driven only from the editor's idle (the host's user-interface thread): pending events
// are read and delivered there, then what is dirty is repainted and copied to the window.
#pragma once

#include "platform/bufferedframe.h"

#include <memory>

typedef union _XEvent XEvent;

namespace VSTGUI
{

class X11Frame : public BufferedFrame
{
  public:
    /** A window inside `parent` (an X11 window id); null (with a line on the standard error
     *  stream) when there is no display or the parent window does not exist. */
    static std::unique_ptr<X11Frame> create(CFrame* frame, const CRect& size, unsigned long parent);
    /** Destroys the window, drops the events still queued for it and closes the display. */
    ~X11Frame() override;
    X11Frame(const X11Frame&) = delete;
    X11Frame& operator=(const X11Frame&) = delete;

    void pumpEvents() override;
    void setCursor(CCursorType cursor) override;

    /** The window id. */
    unsigned long getWindow() const;

  private:
    struct Impl;
    X11Frame(CFrame* frame, const CRect& size, std::unique_ptr<Impl> impl);
    void present(const std::vector<CRect>& areas) override;
    void resizeWindow(PixelSize size) override;
    /** Hands one event to the frame; false when a handler closed it (this object is gone). */
    bool handle(XEvent& event);
    /** Copies `area` of the image to the window. */
    void blit(const CRect& area);

    std::unique_ptr<Impl> impl;
};

} // namespace VSTGUI
