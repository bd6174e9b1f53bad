// Back end of a frame: a window on screen, or an image for headless frames.
// The frame calls it; the back end calls the frame's platformOn... and
// platformDrawRect entries. UI thread.
#pragma once

#include "vstgui/cframe.h"

#include <memory>

namespace VSTGUI
{

class CFrame;

class IPlatformFrame
{
  public:
    virtual ~IPlatformFrame() = default;

    /** True when there is no window (tests, snapshots). */
    virtual bool isHeadless() const = 0;
    /** Reads pending window events and hands them to the frame. */
    virtual void pumpEvents() = 0;
    /** Asks for `rect` (frame coordinates) to be repainted at the next redraw. */
    virtual void invalidRect(const CRect& rect) = 0;
    /** Repaints what was invalidated, through CFrame::platformDrawRect. */
    virtual void redraw() = 0;
    virtual void setSize(const CRect& size) = 0;
    virtual void setCursor(CCursorType cursor) = 0;
    /** The live pointer position; false to fall back to the last event's. */
    virtual bool getCurrentMousePosition(CPoint& where) const = 0;
    /** The live button state; false to fall back to the last event's. */
    virtual bool getCurrentMouseButtons(CButtonState& buttons) const = 0;
};

/** Makes the back end for `frame`: headless when `parent` is null, else a child window of
 *  `parent`. Null when no window can be made. */
std::unique_ptr<IPlatformFrame> createPlatformFrame(CFrame* frame, const CRect& size, void* parent,
                                                    PlatformType type);

} // namespace VSTGUI
