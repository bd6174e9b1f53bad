// The Windows back end's fonts. A face (family and weight) is measured once with GDI at its
// design size (one pixel per font unit), so advances and metrics scale linearly with the
// size as the cairo back end's unhinted metrics do; GDI+ draws the glyphs at the positions
// measured here. Registered font files are loaded privately for GDI+ and GDI alike.
// Faces are shared process-wide.
#pragma once

#include "gdiplus/gdiplusapi.h"
#include "vstgui/cfont.h"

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
    INT style{0};          // Gdiplus::FontStyle for drawing
    bool synthetic{false}; // bold asked for, the family has none
    double units{2048.};   // font units per em
    double ascent{0.}, descent{0.}, leading{0.}, capHeight{0.};

    /** Cumulative advances of each UTF-16 unit of `text`, in font units; false on failure. */
    bool advances(const std::wstring& text, std::vector<int>& extents) const;

    mutable std::mutex mutex; // guards the measuring context
    HDC dc{nullptr};          // owns `measure` while selected
    HFONT measure{nullptr};   // the face at `units` pixels per em
    HGDIOBJ previous{nullptr};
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

    /** The glyph origins of `text` (UTF-16) drawn with its baseline starting at `origin`. */
    bool layout(const std::wstring& text, const CPoint& origin,
                std::vector<Gdiplus::PointF>& positions) const;
    /** How far a synthesised bold face draws its glyphs a second time, to the right, in
     *  pixels; 0 for a face of its own. */
    double getEmboldening() const { return face->synthetic ? size / 24. : 0.; }
    /** The GDI+ font at this size; null when GDI+ refuses it. */
    Gdiplus::GpFont* getFont();

  private:
    double scaled(double units) const { return units * size / face->units; }

    std::shared_ptr<GdiplusFace> face;
    double size;
    GdipFont font;
    bool fontTried{false};
};

} // namespace VSTGUI
