/*
 * Draws the kit's primitives onto a cairo surface. Every drawing call starts with apply(), which
 * rebuilds the context from the kit's State: the clip on whole pixels, the transform,
 * anti-aliasing, line settings and the OVER operator. Because of this, no call depends on what an
 * earlier call left behind. When anti-aliasing is off and the transform's linear part is the
 * identity, lines, rectangles, ellipses and bitmaps are snapped to device pixels and drawn with an
 * identity matrix. Otherwise shapes go through cairo in user coordinates. createBitmapDrawDevice
 * builds a device over a CairoBitmap's surface.
 */
#include "cairo/cairodevice.h"

#include "cairo/cairobitmap.h"
#include "cairo/cairofont.h"

#include <cmath>

namespace VSTGUI
{
namespace
{

void setMatrix(cairo_t* cr, const CGraphicsTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.m11, t.m21, t.m12, t.m22, t.dx, t.dy);
    // Inverting only tests whether the matrix is singular. The call overwrites m, so the matrix is
    // built again before use.
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS)
    {
        // A flat transform draws nothing: keep the identity and clip everything away.
        cairo_reset_clip(cr);
        cairo_rectangle(cr, 0, 0, 0, 0);
        cairo_clip(cr);
        return;
    }
    cairo_matrix_init(&m, t.m11, t.m21, t.m12, t.m22, t.dx, t.dy);
    cairo_set_matrix(cr, &m);
}

bool isTranslation(const CGraphicsTransform& t)
{
    // dx and dy may be anything; any scale, rotation or shear takes the anti-aliased path instead.
    return t.m11 == 1. && t.m12 == 0. && t.m21 == 0. && t.m22 == 1.;
}

CCoord roundPixel(CCoord v)
{
    // Halves round up: 2.5 gives 3 and -2.5 gives -2.
    return std::floor(v + 0.5);
}

void ellipsePath(cairo_t* cr, const CRect& r)
{
    // An empty rectangle adds nothing, because a zero scale would make cairo's matrix singular.
    if (r.getWidth() <= 0. || r.getHeight() <= 0.)
        return;
    // cairo stores the path in device space, so restore undoes the scale without changing the unit
    // circle already added. A later stroke then uses the unscaled line width.
    cairo_save(cr);
    cairo_translate(cr, r.left + r.getWidth() / 2., r.top + r.getHeight() / 2.);
    cairo_scale(cr, r.getWidth() / 2., r.getHeight() / 2.);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0., 0., 1., 0., 2. * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void roundRectPath(cairo_t* cr, const CRect& r, CCoord radius)
{
    // The radius is clamped to half the shorter side. For example, a 40 x 10 rectangle with radius
    // 8 uses 5. A radius of zero or less gives a plain rectangle.
    const CCoord maxRadius = std::min(r.getWidth(), r.getHeight()) / 2.;
    radius = std::max(0., std::min(radius, maxRadius));
    if (radius <= 0.)
    {
        cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
        return;
    }
    cairo_new_sub_path(cr);
    // The corners go clockwise from the top right, and cairo_arc joins each arc to the previous
    // one with a straight line.
    cairo_arc(cr, r.right - radius, r.top + radius, radius, -M_PI / 2., 0.);
    cairo_arc(cr, r.right - radius, r.bottom - radius, radius, 0., M_PI / 2.);
    cairo_arc(cr, r.left + radius, r.bottom - radius, radius, M_PI / 2., M_PI);
    cairo_arc(cr, r.left + radius, r.top + radius, radius, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

} // namespace

CairoDrawDevice::CairoDrawDevice(cairo_surface_t* s, double sc, IPlatformBitmap* keepAlive)
    : surface(cairo_surface_reference(s)), cr(cairo_create(s)), scale(sc), keep(keepAlive)
{
}

CairoDrawDevice::~CairoDrawDevice()
{
    // The context holds its own surface reference, so it is destroyed before this device's
    // reference is dropped.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void CairoDrawDevice::beginDraw() {}

void CairoDrawDevice::endDraw()
{
    // Flushing makes the drawn pixels visible to anyone reading the surface memory.
    cairo_surface_flush(surface);
}

bool CairoDrawDevice::aliased(const State& s) const
{
    // Only kAntiAliasing counts as smooth; every other mode is drawn aliased.
    return s.drawMode.modeIgnoringIntegralMode() != kAntiAliasing;
}

void CairoDrawDevice::apply(const State& s, const CGraphicsTransform* extra)
{
    // A bad value (NaN, a flat transform) puts a cairo context in a permanent error
    // state; start afresh so one bad call cannot blank every later drawing.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
    {
        cairo_destroy(cr);
        cr = cairo_create(surface);
    }
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    cairo_new_path(cr);
    // The clip is kept on whole pixels so that no view bleeds half a pixel into its neighbour.
    const CCoord l = roundPixel(s.clip.left), t = roundPixel(s.clip.top);
    const CCoord r = roundPixel(s.clip.right), b = roundPixel(s.clip.bottom);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // An inverted clip becomes empty instead of a rectangle with negative size.
    cairo_rectangle(cr, l, t, std::max(0., r - l), std::max(0., b - t));
    cairo_clip(cr);
    setMatrix(cr, extra ? s.transform * *extra : s.transform);
    cairo_set_antialias(cr, aliased(s) ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_line_width(cr, s.lineWidth);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void CairoDrawDevice::setColour(const State& s, const CColor& c)
{
    // globalAlpha scales the colour's alpha. For example, alpha 128 with globalAlpha 0.5 gives
    // about 0.25.
    cairo_set_source_rgba(cr, c.red / 255., c.green / 255., c.blue / 255., c.alpha / 255. * s.globalAlpha);
}

CRect CairoDrawDevice::deviceRect(const State& s, const CRect& r) const
{
    // Each edge is rounded on its own. For example, edges (10.4, 5.5, 20.6, 8.2) under a zero
    // translation become (10, 6, 21, 8).
    CRect d = s.transform.transform(r);
    return CRect(roundPixel(d.left), roundPixel(d.top), roundPixel(d.right), roundPixel(d.bottom));
}

void CairoDrawDevice::drawLine(const State& s, const CPoint& a, const CPoint& b)
{
    // A width of zero or less draws nothing.
    if (s.lineWidth <= 0.)
        return;
    apply(s);
    setColour(s, s.frameColor);
    if (!aliased(s) || !isTranslation(s.transform))
    {
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_stroke(cr);
        return;
    }
    // Aliased: the line runs through pixel centres. Along an axis-aligned line the ends sit
    // on pixel edges, so a line from x1 to x2 covers the pixels x1 .. x2 - 1.
    CPoint da = s.transform.transform(a), db = s.transform.transform(b);
    // The width is in device pixels and is at least 1. For example, 1.5 at scale 2 gives
    // floor(3.5) = 3, and 0.2 at scale 1 gives 0, raised to 1.
    const CCoord width = std::max(1., std::floor(s.lineWidth * scale + 0.5));
    const bool oddWidth = static_cast<int64_t>(width) % 2 == 1;
    // Odd widths sit on pixel centres and even widths on pixel edges, so the stroke fills whole
    // rows. With width 1 and y 4.3, the line runs at 4.5 and fills row 4. With width 2, it runs at
    // 4 and fills rows 3 and 4.
    auto centre = [oddWidth](CCoord v) { return oddWidth ? std::floor(v) + 0.5 : roundPixel(v); };
    if (da.y == db.y)
    {
        da = CPoint(std::floor(da.x), centre(da.y));
        db = CPoint(std::floor(db.x), da.y);
    }
    else if (da.x == db.x)
    {
        da = CPoint(centre(da.x), std::floor(da.y));
        db = CPoint(da.x, std::floor(db.y));
    }
    else
    {
        da = CPoint(centre(da.x), centre(da.y));
        db = CPoint(centre(db.x), centre(db.y));
    }
    // The points are already in device space, so the matrix is reset and the width counts device
    // pixels.
    cairo_identity_matrix(cr);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, da.x, da.y);
    cairo_line_to(cr, db.x, db.y);
    cairo_stroke(cr);
}

void CairoDrawDevice::strokeOrFill(const State& s, CDrawStyle style, bool preserveForStroke)
{
    if (style == kDrawFilled || style == kDrawFilledAndStroked)
    {
        setColour(s, s.fillColor);
        // fill_preserve is used only when a stroke follows on the same path.
        if (style == kDrawFilledAndStroked && preserveForStroke)
            cairo_fill_preserve(cr);
        else
            cairo_fill(cr);
    }
    if ((style == kDrawStroked || style == kDrawFilledAndStroked) && s.lineWidth > 0.)
    {
        setColour(s, s.frameColor);
        cairo_stroke(cr);
    }
    // The path is cleared even when the style neither fills nor strokes.
    cairo_new_path(cr);
}

void CairoDrawDevice::drawRect(const State& s, const CRect& r, CDrawStyle style)
{
    apply(s);
    if (!aliased(s) || !isTranslation(s.transform))
    {
        cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
        strokeOrFill(s, style, true);
        return;
    }
    // Aliased: whole pixels; the outline covers the border pixels of the filled area.
    const CRect d = deviceRect(s, r);
    cairo_identity_matrix(cr);
    if (style != kDrawStroked)
    {
        cairo_rectangle(cr, d.left, d.top, d.getWidth(), d.getHeight());
        strokeOrFill(s, kDrawFilled, false);
    }
    if (style != kDrawFilled && s.lineWidth > 0.)
    {
        const CCoord w = std::max(1., std::floor(s.lineWidth * scale + 0.5));
        cairo_set_line_width(cr, w);
        // When the box is no wider or taller than the outline, a stroke would spill outside it, so
        // the box is filled solid in the frame colour. For example, a 2-pixel-wide box with w 3.
        if (d.getWidth() <= w || d.getHeight() <= w)
        {
            cairo_rectangle(cr, d.left, d.top, d.getWidth(), d.getHeight());
            setColour(s, s.frameColor);
            cairo_fill(cr);
            return;
        }
        // Insetting by w / 2 keeps the stroke inside d. For example, a 10 x 10 box at 0,0 with w 1
        // strokes 0.5..9.5, which covers the pixels 0 and 9.
        cairo_rectangle(cr, d.left + w / 2., d.top + w / 2., d.getWidth() - w, d.getHeight() - w);
        strokeOrFill(s, kDrawStroked, false);
    }
}

void CairoDrawDevice::drawEllipse(const State& s, const CRect& r, CDrawStyle style)
{
    apply(s);
    if (!aliased(s) || !isTranslation(s.transform))
    {
        ellipsePath(cr, r);
        strokeOrFill(s, style, true);
        return;
    }
    const CRect d = deviceRect(s, r);
    cairo_identity_matrix(cr);
    if (style != kDrawStroked)
    {
        ellipsePath(cr, d);
        strokeOrFill(s, kDrawFilled, false);
    }
    if (style != kDrawFilled && s.lineWidth > 0.)
    {
        const CCoord w = std::max(1., std::floor(s.lineWidth * scale + 0.5));
        cairo_set_line_width(cr, w);
        CRect inner(d);
        // Shrinking each edge by w / 2 keeps the stroked ring within the filled ellipse's bounds.
        inner.inset(w / 2., w / 2.);
        ellipsePath(cr, inner);
        strokeOrFill(s, kDrawStroked, false);
    }
}

void CairoDrawDevice::drawPoint(const State& s, const CPoint& p, const CColor& colour)
{
    apply(s);
    const CPoint d = s.transform.transform(p);
    cairo_identity_matrix(cr);
    // Flooring picks the pixel that contains the point: 3.7 lands in pixel 3.
    cairo_rectangle(cr, std::floor(d.x), std::floor(d.y), 1., 1.);
    setColour(s, colour);
    cairo_fill(cr);
}

void CairoDrawDevice::clearRect(const State& s, const CRect& r)
{
    apply(s);
    const CRect d = deviceRect(s, r);
    cairo_identity_matrix(cr);
    // CLEAR makes the covered pixels fully transparent whatever the source is. The clip from
    // apply() still limits it, and the operator returns to OVER afterwards.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, d.left, d.top, d.getWidth(), d.getHeight());
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void CairoDrawDevice::drawBitmap(const State& s, IPlatformBitmap* bitmap, const CRect& dest,
                                 const CPoint& offset, float alpha)
{
    auto* cb = dynamic_cast<CairoBitmap*>(bitmap);
    if (!cb || dest.isEmpty())
        return;
    apply(s);
    // alpha is clamped to 0..1 and then scaled by the global alpha.
    const double opacity = std::max(0.f, std::min(1.f, alpha)) * s.globalAlpha;
    if (isTranslation(s.transform))
    {
        // Whole device pixels: the image is copied without resampling.
        const CRect d = deviceRect(s, dest);
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, d.left, d.top, d.getWidth(), d.getHeight());
        cairo_clip(cr);
        // Subtracting the rounded offset shows that bitmap pixel at dest's top-left corner. For
        // example, offset (5, 0) puts bitmap column 5 at d.left.
        cairo_set_source_surface(cr, cb->getSurface(), d.left - roundPixel(offset.x),
                                 d.top - roundPixel(offset.y));
    }
    else
    {
        cairo_rectangle(cr, dest.left, dest.top, dest.getWidth(), dest.getHeight());
        cairo_clip(cr);
        // The source is set under the current matrix, so the image is scaled or rotated with the
        // transform and resampled.
        cairo_set_source_surface(cr, cb->getSurface(), dest.left - offset.x, dest.top - offset.y);
    }
    // cairo_clip intersects with the clip from apply(), so painting fills only dest within the
    // view's clip.
    cairo_paint_with_alpha(cr, opacity);
}

void CairoDrawDevice::drawPath(const State& s, const CGraphicsPath& path, CDrawPathMode mode,
                               const CGraphicsTransform* extra)
{
    apply(s, extra);
    using E = CGraphicsPath::Element;
    for (const E& e : path.getElements())
    {
        switch (e.kind)
        {
        case E::kBegin:
            cairo_move_to(cr, e.p.x, e.p.y);
            break;
        case E::kLine:
            cairo_line_to(cr, e.p.x, e.p.y);
            break;
        case E::kClose:
            cairo_close_path(cr);
            break;
        case E::kRect:
            cairo_rectangle(cr, e.r.left, e.r.top, e.r.getWidth(), e.r.getHeight());
            break;
        case E::kRoundRect:
            roundRectPath(cr, e.r, e.radius);
            break;
        case E::kEllipse:
            ellipsePath(cr, e.r);
            break;
        case E::kText:
        {
            CFontDesc font(e.font);
            // An element whose font has no cairo platform font is skipped, and the other elements
            // are still drawn.
            auto* pf = dynamic_cast<CairoFont*>(font.getPlatformFont());
            if (!pf)
                break;
            // The glyphs become path outlines and are filled or stroked with the rest of the path.
            pf->select(cr, !aliased(s));
            cairo_move_to(cr, e.p.x, e.p.y);
            // cairo's text calls expect valid UTF-8, and an invalid string would put the context
            // into an error state.
            cairo_text_path(cr, sanitizeUTF8(e.text.c_str()).c_str());
            break;
        }
        }
    }
    if (mode == kPathStroked)
    {
        setColour(s, s.frameColor);
        // With a zero width nothing is stroked, but the path is still cleared below.
        if (s.lineWidth > 0.)
            cairo_stroke(cr);
    }
    else
    {
        // With even-odd, overlapping subpaths leave holes; with winding, subpaths drawn in the
        // same direction stay filled.
        cairo_set_fill_rule(cr,
                            mode == kPathFilledEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        setColour(s, s.fillColor);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
}

void CairoDrawDevice::drawText(const State& s, IPlatformFont* font, UTF8StringPtr text, const CPoint& origin,
                               bool antialias)
{
    auto* pf = dynamic_cast<CairoFont*>(font);
    if (!pf || !text)
        return;
    apply(s);
    // Anti-aliasing for text comes from the caller's flag, not from the state's draw mode.
    pf->select(cr, antialias);
    setColour(s, s.fontColor);
    // cairo_show_text draws with the current point as the baseline origin of the first glyph.
    cairo_move_to(cr, origin.x, origin.y);
    cairo_show_text(cr, sanitizeUTF8(text).c_str());
    cairo_new_path(cr);
}

std::unique_ptr<IPlatformDrawDevice> createBitmapDrawDevice(IPlatformBitmap* bitmap, double scale)
{
    // Bitmaps from other back ends get no device.
    auto* cb = dynamic_cast<CairoBitmap*>(bitmap);
    if (!cb)
        return nullptr;
    return std::make_unique<CairoDrawDevice>(cb->getSurface(), scale, bitmap);
}

} // namespace VSTGUI
