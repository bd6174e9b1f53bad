// The cairo back end's image: an ARGB32 (premultiplied) image surface. UI thread.
#pragma once

#include "vstgui/cbitmap.h"

#include <cairo.h>

namespace VSTGUI
{

class CairoBitmap : public IPlatformBitmap
{
  public:
    /** Takes over the caller's reference to `surface` (an image surface in ARGB32). */
    explicit CairoBitmap(cairo_surface_t* surface);
    ~CairoBitmap() override;

    int32_t getWidth() const override;
    int32_t getHeight() const override;
    bool getPixel(int32_t x, int32_t y, CColor& colour) const override;
    bool writePNG(UTF8StringPtr path) const override;

    cairo_surface_t* getSurface() const { return surface; }

  private:
    cairo_surface_t* surface;
};

} // namespace VSTGUI
