/*
 * Implements the back end shared by the window back ends. update() repaints the dirty areas
 * through the HeadlessFrame buffer, adds any area the system lost, and hands the list to the
 * derived present(). A Handling guard counts, per thread, the events being handled, so refresh()
 * skips the repaint while one is under way. setSize resizes the image before the window.
 */
#include "platform/bufferedframe.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI
{

// Per-thread count of live Handling guards; zero means no event is being handled on this thread.
thread_local int BufferedFrame::Handling::depth = 0;

int32_t ModifierKeys::buttons() const
{
    return (shift ? kShift : 0) | (control ? kControl : 0) | (alt ? kAlt : 0);
}

unsigned char ModifierKeys::keyModifiers() const
{
    return static_cast<unsigned char>((shift ? MODIFIER_SHIFT : 0) | (control ? MODIFIER_COMMAND : 0) |
                                      (alt ? MODIFIER_ALTERNATE : 0));
}

// Truncates, then clamps to one: a frame 0.4 by 300.7 wide gives a window 1 by 300 pixels.
PixelSize BufferedFrame::pixelSize(const CRect& size)
{
    return {static_cast<int>(std::max(1., std::floor(size.getWidth()))),
            static_cast<int>(std::max(1., std::floor(size.getHeight())))};
}

BufferedFrame::BufferedFrame(CFrame* f, const CRect& size) : frame(f), buffer(f, size) {}

void BufferedFrame::redraw()
{
    update(true);
}

void BufferedFrame::refresh()
{
    update(Handling::depth == 0);
}

void BufferedFrame::update(bool repaint)
{
    areas.clear();
    if (repaint)
    {
        Handling h; // views draw; nothing they do may reach the frame's input meanwhile
        buffer.repaint(&areas);
    }
    // exposed is used up here; bounding it to the image drops any part of a lost area outside the
    // current picture.
    CRect lost = exposed;
    exposed = CRect();
    if (const CBitmap* picture = image())
        lost.bound(CRect(0, 0, picture->getWidth(), picture->getHeight()));
    // A lost area is copied whole; repainted areas inside it need no copy of their own.
    if (!lost.isEmpty())
    {
        // An area is dropped when bounding it by lost leaves it unchanged, that is, when it lies
        // wholly inside lost; with lost (0,0,100,100), (10,10,20,20) goes but (90,90,110,110)
        // stays.
        areas.erase(std::remove_if(areas.begin(), areas.end(),
                                   [&lost](const CRect& area)
                                   {
                                       CRect inside(area);
                                       return inside.bound(lost) == area;
                                   }),
                    areas.end());
        areas.insert(areas.begin(), lost);
    }
    if (!areas.empty())
        present(areas);
}

void BufferedFrame::setSize(const CRect& size)
{
    buffer.setSize(size);
    resizeWindow(pixelSize(size));
}

} // namespace VSTGUI
