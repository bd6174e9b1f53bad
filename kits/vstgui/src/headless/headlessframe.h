// The back end of a frame without a window: it repaints invalidated areas into an
// image of its own at each idle. Tests and snapshots use it. UI thread.
#pragma once

#include "platform/iplatformframe.h"
#include "vstgui/cbitmap.h"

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
    /** Repaints what was invalidated into the image; answers the repainted area (image
     *  pixels, empty when nothing was due). */
    CRect repaint();
    void setSize(const CRect& size) override;
    void setCursor(CCursorType) override {}
    bool getCurrentMousePosition(CPoint&) const override { return false; }
    bool getCurrentMouseButtons(CButtonState&) const override { return false; }

    /** The image as last repainted. */
    CBitmap* getImage() const { return image.get(); }

  private:
    CFrame* frame;
    SharedPointer<CBitmap> image;
    CRect dirty;
};

} // namespace VSTGUI
