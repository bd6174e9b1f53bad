// The Windows back end's drawing device: GDI+ drawing into a GdiplusBitmap's memory.
//
// It keeps the cairo device's pixel rules: in aliased mode under a plain translation, lines,
// rectangles, points and bitmaps land on whole pixels and are composited here directly; the
// clip is kept on whole pixels. Anti-aliased shapes are drawn by GDI+ when it anti-aliases;
// a GDI+ that does not (wine's) gets them drawn at four times the resolution and reduced
// to coverage here. Text is filled as the glyphs' outlines at the positions the font measured.
#pragma once

#include "gdiplus/gdiplusapi.h"
#include "platform/iplatformdrawdevice.h"

#include <cstdint>
#include <vector>

namespace VSTGUI
{

class GdiplusBitmap;

class GdiplusDrawDevice : public IPlatformDrawDevice
{
  public:
    /** Draws into `target`, which it keeps alive; check isValid(). */
    GdiplusDrawDevice(GdiplusBitmap* target, double scale);
    ~GdiplusDrawDevice() override;
    GdiplusDrawDevice(const GdiplusDrawDevice&) = delete;
    GdiplusDrawDevice& operator=(const GdiplusDrawDevice&) = delete;

    bool isValid() const { return graphics != nullptr; }

    void beginDraw() override {}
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
    /** The state's clip in whole device pixels, within the image. */
    CRect deviceClip(const State& s) const;
    /** The rectangle in device pixels, rounded to whole pixels. */
    CRect deviceRect(const State& s, const CRect& r) const;
    /** Sets GDI+'s clip, transform and smoothing for one call; false when nothing can show. */
    bool prepare(const State& s, const CGraphicsTransform& t, bool smooth);
    /** Source-over of `colour` on whole device pixels, within the clip. */
    void blendRect(const State& s, const CRect& device, const CColor& colour);
    /** Fills (`penWidth` 0) or strokes `path` (user coordinates under `t`). */
    void paintPath(const State& s, Gdiplus::GpPath* path, const CGraphicsTransform& t, const CColor& colour,
                   double penWidth, bool antialias);
    /** An anti-aliased fill for a GDI+ that fills only aliased (wine's): the shape's edges are
     *  sampled here at four points a pixel side, without GDI+. */
    void paintCoverage(const State& s, Gdiplus::GpPath* path, const CGraphicsTransform& t,
                       const CColor& colour);
    /** Draws the texts of a path (user coordinates under `t`) filled with `colour`. */
    void drawGlyphs(const State& s, IPlatformFont* font, const std::string& text, const CPoint& origin,
                    const CGraphicsTransform& t, const CColor& colour, bool antialias);

    GdiplusBitmap* target;
    SharedPointer<IPlatformBitmap> keep;
    GdipGraphics graphics;
    double scale;
    std::vector<uint32_t> mask; // samples covered in each pixel of a row, for paintCoverage
};

} // namespace VSTGUI
