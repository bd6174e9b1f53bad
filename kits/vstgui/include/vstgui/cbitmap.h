// Bitmaps: images the kit draws, loaded from PNG or painted into. UI thread.
#pragma once

#include "vstgui/cbaseobject.h"

namespace VSTGUI
{

class CDrawContext;

/** A back end's image. Reference counted. */
class IPlatformBitmap : public CBaseObject
{
  public:
    /** Loads a PNG file; null when it cannot be read or decoded. */
    static SharedPointer<IPlatformBitmap> createFromPath(UTF8StringPtr path);
    /** A transparent image of width x height pixels; null when a size is not positive. */
    static SharedPointer<IPlatformBitmap> create(int32_t width, int32_t height);

    virtual int32_t getWidth() const = 0;  // pixels
    virtual int32_t getHeight() const = 0; // pixels
    /** The colour at pixel (x, y), not premultiplied; false outside the image. */
    virtual bool getPixel(int32_t x, int32_t y, CColor& colour) const = 0;
    /** Writes the image as PNG (through a temporary file renamed over `path`). */
    virtual bool writePNG(UTF8StringPtr path) const = 0;
};

class CBitmap : public CBaseObject
{
  public:
    /** A transparent, drawable bitmap of the given size (truncated to whole pixels). */
    CBitmap(CCoord width, CCoord height);
    /** Wraps a platform bitmap; a null one gives an empty bitmap that draws nothing. */
    explicit CBitmap(IPlatformBitmap* platformBitmap);
    explicit CBitmap(const SharedPointer<IPlatformBitmap>& platformBitmap);
    ~CBitmap() override;

    /** Draws the part of the bitmap that starts at `offset` into `rect` (clipped to it),
     *  with opacity `alpha` 0..1. */
    virtual void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0),
                      float alpha = 1.f);

    CCoord getWidth() const;
    CCoord getHeight() const;
    bool isLoaded() const { return platformBitmap != nullptr; }
    IPlatformBitmap* getPlatformBitmap() const { return platformBitmap.get(); }
    void setPlatformBitmap(IPlatformBitmap* bitmap) { platformBitmap = bitmap; }

  private:
    SharedPointer<IPlatformBitmap> platformBitmap;
};

} // namespace VSTGUI
