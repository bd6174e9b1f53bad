// The Windows back end's fonts. A face (family and weight) is measured once with GDI at its
// design size (one pixel per font unit), so advances and metrics scale linearly with the
// size as the cairo back end's unhinted metrics do; the glyphs are the font's unhinted outlines
// (read with GDI), filled at the positions measured here. A bold the family has no face for is
// the regular face drawn twice, as cairo emboldens it. Registered font files are loaded
// privately for GDI+ and GDI alike. Faces are shared process-wide.
#pragma once

#include "gdiplus/gdiplusapi.h"
#include "vstgui/cfont.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace VSTGUI
{

/** One family and weight, with its metrics in font units. Thread-safe. */
struct GdiplusFace
{
    ~GdiplusFace();

    GdipFontFamily family;
    bool synthetic{false}; // bold asked for, the family has none
    double units{2048.};   // font units per em
    double ascent{0.}, descent{0.}, leading{0.}, capHeight{0.};

    /** Cumulative advances of each UTF-16 unit of `text`, in font units; false on failure. */
    bool advances(const std::wstring& text, std::vector<int>& extents) const;

    /** A glyph's outline in font units, y downwards from its origin on the baseline. */
    struct Outline
    {
        std::vector<Gdiplus::PointF> points;
        std::vector<BYTE> types; // Gdiplus::PathPointType of each point
    };
    /** The unhinted outline of the glyph of one UTF-16 unit (empty for a glyph without ink);
     *  null when GDI has none. Read once, kept as long as the face. */
    const Outline* outline(wchar_t unit) const;

    mutable std::mutex mutex; // guards the measuring context and the outlines
    HDC dc{nullptr};          // owns `measure` while selected
    HFONT measure{nullptr};   // the face at `units` pixels per em
    HGDIOBJ previous{nullptr};
    mutable std::map<wchar_t, std::unique_ptr<Outline>> outlines;
};

class GdiplusFont : public IPlatformFont, public IFontPainter
{
  public:
    /** `size` in pixels. */
    GdiplusFont(std::shared_ptr<GdiplusFace> face, double size);

    double getAscent() const override { return scaled(face->ascent); }
    double getDescent() const override { return scaled(face->descent); }
    double getLeading() const override { return scaled(face->leading); }
    double getCapHeight() const override { return scaled(face->capHeight); }
    IFontPainter* getPainter() override { return this; }
    CCoord getStringWidth(CDrawContext* context, UTF8StringPtr text, bool antialias = true) override;

    /** The outlines of the glyphs of `text` (UTF-16) with its baseline starting at `origin`,
     *  each glyph at its measured advance, as a path to fill (non-zero); null on failure. A
     *  synthesised bold face has each glyph twice, the second getEmboldening() to the right. */
    GdipPath outlines(const std::wstring& text, const CPoint& origin) const;
    /** How far a synthesised bold face draws its glyphs a second time, to the right, in
     *  pixels; 0 for a face of its own. */
    double getEmboldening() const { return face->synthetic ? size / 24. : 0.; }

  private:
    double scaled(double units) const { return units * size / face->units; }

    std::shared_ptr<GdiplusFace> face;
    double size;
};

} // namespace VSTGUI
