// What the window back ends share: the frame's picture in an image (a HeadlessFrame), the
// window's size in whole pixels, the repaint of each dirty area and its copy to the window,
// the modifier keys, and the guard around handing an event to the frame.
//
// A system's back end derives from it and does only what differs: it makes the window, reads
// the system's events, maps them to the kit's and hands them over through deliver(), and
// copies areas of the image to the window when present() asks. UI thread.
#pragma once

#include "headless/headlessframe.h"
#include "platform/iplatformframe.h"

#include <vector>

namespace VSTGUI
{

/** The modifier keys held, as each system tells them. */
struct ModifierKeys
{
    bool shift{false};
    bool control{false};
    bool alt{false};

    /** As CButtonState bits (kShift, kControl, kAlt). */
    int32_t buttons() const;
    /** As VstKeyCode modifiers (MODIFIER_SHIFT, MODIFIER_COMMAND for control, MODIFIER_ALTERNATE). */
    unsigned char keyModifiers() const;
};

/** A window's size in whole pixels. */
struct PixelSize
{
    int width;
    int height;
};

class BufferedFrame : public IPlatformFrame
{
  public:
    /** The size of the window for a frame of `size`: whole pixels, at least one each way. */
    static PixelSize pixelSize(const CRect& size);

    bool isHeadless() const override { return false; }
    void invalidRect(const CRect& rect) override { buffer.invalidRect(rect); }
    /** Repaints each dirty area and copies it to the window, with what the system lost. */
    void redraw() override;
    /** Resizes the image (all of it dirty) and then the window. */
    void setSize(const CRect& size) override;
    bool getCurrentMousePosition(CPoint&) const override { return false; }
    bool getCurrentMouseButtons(CButtonState&) const override { return false; }

  protected:
    BufferedFrame(CFrame* frame, const CRect& size);

    /** Copies each of `areas` (window pixels, within the image) of the image to the window. */
    virtual void present(const std::vector<CRect>& areas) = 0;
    /** Gives the window `size`. */
    virtual void resizeWindow(PixelSize size) = 0;

    /** The system lost `area` of the window: it is copied again at the next redraw. */
    void expose(const CRect& area) { exposed.unite(area); }
    /** For a system that asks for the copy at once: copies what it lost now, and repaints and
     *  copies what is due unless an event is being handled (its views may be half changed). */
    void refresh();

    /** Hands one event to the frame: calls `handler` with it, unless an event is being handled
     *  already on this thread (a handler's nested message loop; the event is dropped). The frame
     *  lives through the call. False when the frame is no longer this back end's: a handler
     *  closed it, which destroyed this object, so the caller must not touch a member. */
    template <typename Handler> bool deliver(Handler&& handler)
    {
        SharedPointer<CFrame> f(frame);
        const IPlatformFrame* self = this;
        if (f->getPlatformFrame() != self)
            return false;
        if (Handling::depth == 0)
        {
            Handling h;
            handler(*f);
        }
        return f->getPlatformFrame() == self;
    }

    /** The frame's picture, repainted where dirty. */
    CBitmap* image() const { return buffer.getImage(); }

  private:
    /** Marks an event being handled on this thread, for as long as it lives. */
    struct Handling
    {
        Handling() { ++depth; }
        ~Handling() { --depth; }
        Handling(const Handling&) = delete;
        Handling& operator=(const Handling&) = delete;
        static thread_local int depth;
    };
    /** Repaints what is due when `repaint`, then copies it and what the system lost. */
    void update(bool repaint);

    CFrame* frame;
    HeadlessFrame buffer;     // the frame's picture, repainted where dirty
    CRect exposed;            // window area to copy again
    std::vector<CRect> areas; // repainted at the last update, then what to copy (kept for its memory)
};

} // namespace VSTGUI
