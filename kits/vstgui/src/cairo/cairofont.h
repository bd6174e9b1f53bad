// The cairo back end's fonts: faces resolved through fontconfig (or registered files),
// loaded with cairo-ft and rendered with fixed options (no hinting, unhinted metrics)
// so that text measures the same on every machine. Faces are shared process-wide.
#pragma once

#include "platform/sanitizeutf8.h"
#include "vstgui/cfont.h"

#include <cairo.h>
#include <string>

namespace VSTGUI
{

class CairoFont : public IPlatformFont, public IFontPainter
{
  public:
    /** Takes a reference to `face`; `size` in pixels. */
    CairoFont(cairo_font_face_t* face, double size);
    ~CairoFont() override;

    double getAscent() const override { return ascent; }
    double getDescent() const override { return descent; }
    double getLeading() const override { return leading; }
    double getCapHeight() const override { return capHeight; }
    IFontPainter* getPainter() override { return this; }
    CCoord getStringWidth(CDrawContext* context, UTF8StringPtr text, bool antialias = true) override;

    cairo_font_face_t* getFace() const { return face; }
    double getSize() const { return size; }
    /** Selects this font on `cr` with the fixed options. */
    void select(cairo_t* cr, bool antialias) const;

    static bool isValid(const CairoFont* f);

  private:
    cairo_font_face_t* face;
    cairo_scaled_font_t* scaled{nullptr};
    double size;
    double ascent{0.}, descent{0.}, leading{0.}, capHeight{0.};
};

} // namespace VSTGUI
