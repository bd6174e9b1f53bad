// The cairo drawing device: draws the kit's operations onto a cairo surface (an image
// here; an Xlib window surface for live frames). UI thread.
#pragma once

#include "platform/iplatformdrawdevice.h"

#include <cairo.h>

namespace VSTGUI
{

class CairoDrawDevice : public IPlatformDrawDevice
{
  public:
    /** Draws onto `surface` (a reference is taken); `keepAlive` is held as long. */
    CairoDrawDevice(cairo_surface_t* surface, double scale, IPlatformBitmap* keepAlive = nullptr);
    ~CairoDrawDevice() override;

    void beginDraw() override;
    void endDraw() override;
    void drawLine(const State& s, const CPoint& a, const CPoint& b) override;
    void drawRect(const State& s, const CRect& r, CDrawStyle style) override;
    void drawEllipse(const State& s, const CRect& r, CDrawStyle style) override;
    void drawPoint(const State& s, const CPoint& p, const CColor& colour) override;
    void clearRect(const State& s, const CRect& r) override;
    void drawBitmap(const State& s, IPlatformBitmap* bitmap, const CRect& dest, const CPoint& offset,
                    float alpha) override;
    void drawPath(const State& s, const CGraphicsPath& path, CDrawPathMode mode,
                  const CGraphicsTransform* extra) override;
    void drawText(const State& s, IPlatformFont* font, UTF8StringPtr text, const CPoint& origin,
                  bool antialias) override;

  private:
    /** Resets cairo to the state: clip, transform, anti-aliasing, butt caps. */
    void apply(const State& s, const CGraphicsTransform* extra = nullptr);
    void setColour(const State& s, const CColor& c);
    bool aliased(const State& s) const;
    /** The rectangle in device pixels, rounded to whole pixels. */
    CRect deviceRect(const State& s, const CRect& r) const;
    void strokeOrFill(const State& s, CDrawStyle style, bool preserveForStroke);

    cairo_surface_t* surface;
    cairo_t* cr;
    double scale;
    SharedPointer<IPlatformBitmap> keep;
};

} // namespace VSTGUI
