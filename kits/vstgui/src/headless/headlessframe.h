// The back end of a frame without a window: it repaints invalidated areas into an
// image of its own at each idle. Tests and snapshots use it; the window back ends keep
// one as their buffer. UI thread.
//
// Invalidated areas are kept as separate rectangles on whole pixels, overlapping ones
// merged, so that two small changes far apart repaint two small areas rather than the
// rectangle spanning both.
#pragma once

#include "platform/iplatformframe.h"
#include "vstgui/cbitmap.h"

#include <vector>

namespace VSTGUI
{

class HeadlessFrame : public IPlatformFrame
{
  public:
    HeadlessFrame(CFrame* frame, const CRect& size);

    bool isHeadless() const override { return true; }
    void pumpEvents() override {}
    void invalidRect(const CRect& rect) override;
    void redraw() override { repaint(); }
    /** Repaints what was invalidated into the image; answers the smallest rectangle holding
     *  every repainted area (image pixels, empty when nothing was due) and, when `areas` is
     *  given, the repainted areas themselves (never overlapping). */
    CRect repaint(std::vector<CRect>* areas = nullptr);
    void setSize(const CRect& size) override;
    void setCursor(CCursorType) override {}
    bool getCurrentMousePosition(CPoint&) const override { return false; }
    bool getCurrentMouseButtons(CButtonState&) const override { return false; }

    /** The image as last repainted. */
    CBitmap* getImage() const { return image.get(); }

  private:
    CFrame* frame;
    SharedPointer<CBitmap> image;
    std::vector<CRect> dirty; // whole pixels, none overlapping another
};

} // namespace VSTGUI
