// The Windows back end's image: premultiplied ARGB words (Windows' own 32-bit pixel order,
// blue in the low byte) held in memory of its own, wrapped by a GDI+ bitmap that draws into
// that memory. The window copies the same words to the screen. UI thread.
#pragma once

#include "gdiplus/gdiplusapi.h"
#include "vstgui/cbitmap.h"

#include <cstdint>
#include <vector>

namespace VSTGUI
{

class GdiplusBitmap : public IPlatformBitmap
{
  public:
    /** A transparent image; check isValid() (GDI+ may refuse). */
    GdiplusBitmap(int32_t width, int32_t height);
    ~GdiplusBitmap() override = default;
    GdiplusBitmap(const GdiplusBitmap&) = delete;
    GdiplusBitmap& operator=(const GdiplusBitmap&) = delete;

    int32_t getWidth() const override { return width; }
    int32_t getHeight() const override { return height; }
    bool getPixel(int32_t x, int32_t y, CColor& colour) const override;
    bool writePNG(UTF8StringPtr path) const override;

    bool isValid() const { return bitmap != nullptr; }
    Gdiplus::GpBitmap* getBitmap() const { return bitmap.get(); }
    /** Row-major pixels, `width` words a row. */
    uint32_t* getPixels() { return pixels.data(); }
    const uint32_t* getPixels() const { return pixels.data(); }

  private:
    int32_t width;
    int32_t height;
    std::vector<uint32_t> pixels;
    GdipImage bitmap; // draws into `pixels`, so it goes first
};

} // namespace VSTGUI
