/*
 * Carries out the draw context's operations on a GdiplusBitmap's pixel words, through two routes.
 * Aliased, axis-aligned work under a pure translation blends whole device pixels straight into the
 * words; everything else becomes a GDI+ path filled under a world transform. A stroke is first
 * turned into its filled outline in device coordinates, by flattening and then widening. An
 * anti-aliased fill goes to a 4x4 supersampled scanline pass when a one-time probe finds that this
 * GDI+ does not smooth fills. Direct writes and GDI+ share the same memory, so each direct write
 * first flushes GDI+ to land its queued drawing, and endDraw flushes at the end. prepare resets
 * clip and transform before each GDI+ fill, so no GDI+ state carries from one call to the next.
 */
#include "gdiplus/gdiplusdevice.h"

#include "gdiplus/gdiplusbitmap.h"
#include "gdiplus/gdiplusfont.h"
#include "win32/widestring.h"

#include <cmath>
#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace VSTGUI
{
namespace
{

using Gdiplus::REAL;
using State = CDrawContext::State;

// With 4 samples per side, a pixel has 16 samples, so coverage comes in steps of 1/16.
constexpr int kSamples = 4; // per pixel side, where GDI+ does not anti-alias

using Path = GdipPath;
using Matrix = GdipOwned<Gdiplus::GpMatrix, gdip::GdipDeleteMatrix>;
using Brush = GdipOwned<Gdiplus::GpSolidFill, gdip::GdipDeleteBrush>;
using Pen = GdipOwned<Gdiplus::GpPen, gdip::GdipDeletePen>;
using Graphics = GdipGraphics;
using Image = GdipImage;
using Attributes = GdipOwned<Gdiplus::GpImageAttributes, gdip::GdipDisposeImageAttributes>;

// The test is exact: only an identity linear part with any dx and dy counts. This selects the
// whole-pixel routes.
bool isTranslation(const CGraphicsTransform& t)
{
    return t.m11 == 1. && t.m12 == 0. && t.m21 == 0. && t.m22 == 1.;
}

// A singular or non-finite transform draws nothing. For example, a scale of 0 gives det 0.
bool isDrawable(const CGraphicsTransform& t)
{
    const double det = t.m11 * t.m22 - t.m12 * t.m21;
    return std::isfinite(det) && det != 0. && std::isfinite(t.dx) && std::isfinite(t.dy);
}

// Halves round up: 2.5 gives 3 and -2.5 gives -2.
CCoord roundPixel(CCoord v)
{
    return std::floor(v + 0.5);
}

Matrix toMatrix(const CGraphicsTransform& t)
{
    // If GDI+ refuses, the result is a null owner, which prepare and strokeOutline check.
    Gdiplus::GpMatrix* m = nullptr;
    // GDI+ maps x' = m11 x + m21 y + dx: its second and third entries are the kit's m21, m12.
    gdip::GdipCreateMatrix2(static_cast<REAL>(t.m11), static_cast<REAL>(t.m21), static_cast<REAL>(t.m12),
                            static_cast<REAL>(t.m22), static_cast<REAL>(t.dx), static_cast<REAL>(t.dy), &m);
    return Matrix(m);
}

uint8_t alphaOf(const State& s, const CColor& c)
{
    // Global alpha is clamped to 0..1, then multiplied in and rounded. Example: colour alpha 200
    // with globalAlpha 0.5 gives 100.
    const double a = c.alpha * std::max(0.f, std::min(1.f, s.globalAlpha));
    return static_cast<uint8_t>(std::floor(a + 0.5));
}

Gdiplus::ARGB argb(const State& s, const CColor& c)
{
    // This builds the straight, not premultiplied, ARGB that a GDI+ brush takes. Only alpha is
    // scaled by the global alpha.
    return (static_cast<Gdiplus::ARGB>(alphaOf(s, c)) << 24) | (static_cast<Gdiplus::ARGB>(c.red) << 16) |
           (static_cast<Gdiplus::ARGB>(c.green) << 8) | c.blue;
}

Brush solidBrush(Gdiplus::ARGB colour)
{
    Gdiplus::GpSolidFill* b = nullptr;
    gdip::GdipCreateSolidFill(colour, &b);
    // This is a null owner if creation fails, and callers test it before filling.
    return Brush(b);
}

Pen solidPen(Gdiplus::ARGB colour, double width)
{
    Gdiplus::GpPen* p = nullptr;
    // In world units: the width follows the transform, as a cairo line width does.
    gdip::GdipCreatePen1(colour, static_cast<REAL>(width), Gdiplus::UnitWorld, &p);
    if (p)
    {
        // Flat caps and miter joins make a widened line end exactly at its end points and keep
        // corners sharp.
        gdip::GdipSetPenLineCap197819(p, Gdiplus::LineCapFlat, Gdiplus::LineCapFlat, Gdiplus::DashCapFlat);
        gdip::GdipSetPenLineJoin(p, Gdiplus::LineJoinMiter);
    }
    return Pen(p);
}

/** Source-over of a premultiplied colour (channels 0..255, alpha `a`) onto one pixel. */
inline void blend(uint32_t& d, uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    // A zero alpha leaves the pixel untouched.
    if (a == 0)
        return;
    const uint32_t keep = 255 - a;
    // Each channel becomes src + dst * (255 - a) / 255, rounded. Example: a = 128 over dst alpha
    // 255 gives 128 + 127 = 255.
    auto mix = [keep](uint32_t src, uint32_t dst) { return src + (dst * keep + 127) / 255; };
    d = (mix(a, d >> 24) << 24) | (mix(r, (d >> 16) & 0xFF) << 16) | (mix(g, (d >> 8) & 0xFF) << 8) |
        mix(b, d & 0xFF);
}

/** Whether GDI+ anti-aliases fills (wine's does not): a pixel half covered must come out grey. */
bool gdiplusAntialiases()
{
    static std::once_flag once;
    static bool answer = false;
    std::call_once(once,
                   []
                   {
                       // If the probe cannot be made, `answer` stays false, and every anti-aliased
                       // fill then uses paintCoverage.
                       GdiplusBitmap probe(4, 1);
                       Gdiplus::GpGraphics* raw = nullptr;
                       if (!probe.isValid() ||
                           gdip::GdipGetImageGraphicsContext(probe.getBitmap(), &raw) != Gdiplus::Ok)
                           return;
                       {
                           Graphics g(raw);
                           gdip::GdipSetSmoothingMode(g.get(), Gdiplus::SmoothingModeAntiAlias);
                           gdip::GdipSetPixelOffsetMode(g.get(), Gdiplus::PixelOffsetModeHalf);
                           Brush brush = solidBrush(0xFF000000);
                           // A fill 1.5 pixels wide covers pixel 0 fully and half of pixel 1.
                           gdip::GdipFillRectangle(g.get(), brush.get(), 0.f, 0.f, 1.5f, 1.f);
                           gdip::GdipFlush(g.get(), Gdiplus::FlushIntentionSync);
                       }
                       const uint32_t a = probe.getPixels()[1] >> 24;
                       // A rasteriser that does not smooth leaves 0 or 255 there, so only an alpha
                       // between 64 and 192 counts as anti-aliasing.
                       answer = a > 64 && a < 192;
                   });
    return answer;
}

void addRoundRect(Gdiplus::GpPath* path, const CRect& r, CCoord radius)
{
    const CCoord maxRadius = std::min(r.getWidth(), r.getHeight()) / 2.;
    // The radius is clamped to 0..half the shorter side. Example: a 40 x 20 rectangle with radius
    // 15 uses 10, and a negative radius gives a plain rectangle.
    radius = std::max(0., std::min(radius, maxRadius));
    if (radius <= 0.)
    {
        gdip::GdipAddPathRectangle(path, static_cast<REAL>(r.left), static_cast<REAL>(r.top),
                                   static_cast<REAL>(r.getWidth()), static_cast<REAL>(r.getHeight()));
        return;
    }
    const auto d = static_cast<REAL>(2. * radius);
    const auto left = static_cast<REAL>(r.left), top = static_cast<REAL>(r.top);
    const auto right = static_cast<REAL>(r.right), bottom = static_cast<REAL>(r.bottom);
    gdip::GdipStartPathFigure(path);
    // The four quarter arcs, each d across, run clockwise from the top right corner. GDI+ joins
    // them with the straight sides, and the figure is closed.
    gdip::GdipAddPathArc(path, right - d, top, d, d, 270.f, 90.f);
    gdip::GdipAddPathArc(path, right - d, bottom - d, d, d, 0.f, 90.f);
    gdip::GdipAddPathArc(path, left, bottom - d, d, d, 90.f, 90.f);
    gdip::GdipAddPathArc(path, left, top, d, d, 180.f, 90.f);
    gdip::GdipClosePathFigure(path);
}

void addEllipse(Gdiplus::GpPath* path, const CRect& r)
{
    // An empty or inverted rectangle adds nothing, so the path may stay empty.
    if (r.getWidth() <= 0. || r.getHeight() <= 0.)
        return;
    gdip::GdipAddPathEllipse(path, static_cast<REAL>(r.left), static_cast<REAL>(r.top),
                             static_cast<REAL>(r.getWidth()), static_cast<REAL>(r.getHeight()));
}

Path newPath(Gdiplus::FillMode mode = Gdiplus::FillModeWinding)
{
    Gdiplus::GpPath* p = nullptr;
    gdip::GdipCreatePath(mode, &p);
    return Path(p);
}

/** A copy of `path` whose Bezier curves are replaced by lines, none further than 1/32 of a device
 *  pixel (under `t`) from its curve. GDI+ widens curves by flattening them itself, and wine's
 *  flattening works in single precision on absolute coordinates: for a small curve far from the
 *  origin its test of flatness never succeeds and the recursion ends in a stack overflow. */
Path flattened(Gdiplus::GpPath* path, const CGraphicsTransform& t)
{
    INT count = 0;
    Gdiplus::FillMode mode = Gdiplus::FillModeWinding;
    if (gdip::GdipGetPointCount(path, &count) != Gdiplus::Ok || count <= 0 ||
        gdip::GdipGetPathFillMode(path, &mode) != Gdiplus::Ok)
        return nullptr;
    std::vector<Gdiplus::PointF> points(static_cast<size_t>(count));
    std::vector<BYTE> types(static_cast<size_t>(count));
    if (gdip::GdipGetPathPoints(path, points.data(), count) != Gdiplus::Ok ||
        gdip::GdipGetPathTypes(path, types.data(), count) != Gdiplus::Ok)
        return nullptr;
    std::vector<Gdiplus::PointF> linePoints;
    std::vector<BYTE> lineTypes;
    linePoints.reserve(points.size());
    lineTypes.reserve(types.size());
    // The points stay in path coordinates, and only the lengths that set the cut count are
    // measured in device pixels under `t`.
    const auto device = [&t](const Gdiplus::PointF& p) { return t.transform(CPoint(p.X, p.Y)); };
    for (size_t i = 0; i < points.size();)
    {
        const bool curve = (types[i] & Gdiplus::PathPointTypePathTypeMask) == Gdiplus::PathPointTypeBezier;
        // A Bezier point with no predecessor or with fewer than two points after it is copied
        // unchanged.
        if (!curve || i == 0 || i + 2 >= points.size())
        {
            linePoints.push_back(points[i]);
            lineTypes.push_back(types[i]);
            ++i;
            continue;
        }
        // The curve from the previous point through three more. Cut evenly in n pieces, it lies
        // within 1.5 L / n^2 of its chords, L being its control polygon's length.
        const Gdiplus::PointF p[4] = {points[i - 1], points[i], points[i + 1], points[i + 2]};
        double length = 0.;
        for (int k = 0; k < 3; ++k)
        {
            const CPoint a = device(p[k]), b = device(p[k + 1]);
            length += std::hypot(b.x - a.x, b.y - a.y);
        }
        // Requiring 1.5 L / n^2 <= 1/32 gives n = ceil(sqrt(48 L)), clamped to 1..1024. Example: L
        // = 12 device pixels gives 24 pieces, whose error is 1.5 * 12 / 576 = 1/32.
        const int pieces =
            static_cast<int>(std::min(1024., std::max(1., std::ceil(std::sqrt(48. * length)))));
        // k starts at 1 because the curve's start point, p[0], is already in the list.
        for (int k = 1; k <= pieces; ++k)
        {
            const double u = static_cast<double>(k) / pieces, v = 1. - u;
            // These are the cubic Bernstein weights at parameter u. They sum to 1, and k == pieces
            // gives p[3] exactly.
            const double w0 = v * v * v, w1 = 3. * v * v * u, w2 = 3. * v * u * u, w3 = u * u * u;
            linePoints.push_back(
                Gdiplus::PointF(static_cast<REAL>(w0 * p[0].X + w1 * p[1].X + w2 * p[2].X + w3 * p[3].X),
                                static_cast<REAL>(w0 * p[0].Y + w1 * p[1].Y + w2 * p[2].Y + w3 * p[3].Y)));
            // The curve's end keeps its marks (the end of a closed figure, a marker).
            lineTypes.push_back(k == pieces
                                    ? static_cast<BYTE>((types[i + 2] & ~Gdiplus::PathPointTypePathTypeMask) |
                                                        Gdiplus::PathPointTypeLine)
                                    : static_cast<BYTE>(Gdiplus::PathPointTypeLine));
        }
        // The loop steps past the three points this curve used.
        i += 3;
    }
    Gdiplus::GpPath* raw = nullptr;
    // The copy keeps the source's fill mode, so even-odd shapes stay even-odd.
    if (gdip::GdipCreatePath2(linePoints.data(), lineTypes.data(), static_cast<INT>(linePoints.size()), mode,
                              &raw) != Gdiplus::Ok)
        return nullptr;
    return Path(raw);
}

/** The outline of `path` stroked `width` wide under `t`, in device coordinates, to be filled
 *  (non-zero). A transform that stretches unevenly gets the width of its mean scale. The
 *  outline is made at a larger scale: GDI+ widens by at least one unit. */
Path strokeOutline(Gdiplus::GpPath* path, const CGraphicsTransform& t, double width)
{
    constexpr double kEnlarge = 64.;
    Path outline = flattened(path, t);
    if (!outline)
        return nullptr;
    // The enlarging matrix takes the path to device coordinates 64 times larger. There, GDI+'s
    // minimum widening unit is 1/64 of a device pixel, and `reduce` scales the result back.
    Matrix enlarge = toMatrix(CGraphicsTransform(kEnlarge, 0., 0., kEnlarge, 0., 0.) * t);
    Matrix reduce = toMatrix(CGraphicsTransform(1. / kEnlarge, 0., 0., 1. / kEnlarge, 0., 0.));
    // The mean scale is sqrt(|det|). Example: scales of 2 and 8 give 4, so a width of 1.5 becomes
    // a pen of 1.5 * 4 * 64 = 384 enlarged units.
    const double stretch = std::sqrt(std::fabs(t.m11 * t.m22 - t.m12 * t.m21));
    Pen pen = solidPen(0xFF000000, width * stretch * kEnlarge);
    if (!enlarge || !reduce || !pen || gdip::GdipTransformPath(outline.get(), enlarge.get()) != Gdiplus::Ok ||
        gdip::GdipWidenPath(outline.get(), pen.get(), nullptr, 1.f) != Gdiplus::Ok ||
        gdip::GdipTransformPath(outline.get(), reduce.get()) != Gdiplus::Ok)
        return nullptr;
    // The widened outline's pieces overlap, and the non-zero rule fills all of them, where
    // even-odd would punch holes.
    gdip::GdipSetPathFillMode(outline.get(), Gdiplus::FillModeWinding);
    return outline;
}

} // namespace

// `keep` holds a reference to the bitmap for the device's life. `graphics` stays null when the
// bitmap is invalid or GDI+ gives no context, and the drawing paths test it.
GdiplusDrawDevice::GdiplusDrawDevice(GdiplusBitmap* t, double sc) : target(t), keep(t), scale(sc)
{
    Gdiplus::GpGraphics* raw = nullptr;
    if (target && target->isValid() &&
        gdip::GdipGetImageGraphicsContext(target->getBitmap(), &raw) == Gdiplus::Ok)
        graphics.reset(raw);
}

GdiplusDrawDevice::~GdiplusDrawDevice() = default;

void GdiplusDrawDevice::endDraw()
{
    // The synchronous flush makes all queued GDI+ drawing reach the pixel words before anything
    // reads or copies them.
    if (graphics)
        gdip::GdipFlush(graphics.get(), Gdiplus::FlushIntentionSync);
}

CRect GdiplusDrawDevice::deviceClip(const State& s) const
{
    // The clip is taken as already in device pixels (it is not transformed). It is rounded to
    // whole pixels and bounded to the bitmap.
    CRect c(roundPixel(s.clip.left), roundPixel(s.clip.top), roundPixel(s.clip.right),
            roundPixel(s.clip.bottom));
    c.bound(CRect(0, 0, target->getWidth(), target->getHeight()));
    return c;
}

CRect GdiplusDrawDevice::deviceRect(const State& s, const CRect& r) const
{
    // Each edge of the transformed rectangle is rounded on its own. Example: left 10.4 and right
    // 20.5 give 10 and 21.
    CRect d = s.transform.transform(r);
    return CRect(roundPixel(d.left), roundPixel(d.top), roundPixel(d.right), roundPixel(d.bottom));
}

bool GdiplusDrawDevice::prepare(const State& s, const CGraphicsTransform& t, bool smooth)
{
    if (!graphics || !isDrawable(t))
        return false;
    const CRect clip = deviceClip(s);
    if (clip.isEmpty())
        return false;
    // The world transform is reset before the clip is set because GDI+ transforms a clip by the
    // current world transform. This way the integer clip stays in device pixels.
    gdip::GdipResetWorldTransform(graphics.get());
    gdip::GdipSetClipRectI(graphics.get(), static_cast<INT>(clip.left), static_cast<INT>(clip.top),
                           static_cast<INT>(clip.getWidth()), static_cast<INT>(clip.getHeight()),
                           Gdiplus::CombineModeReplace);
    Matrix m = toMatrix(t);
    if (!m)
        return false;
    gdip::GdipSetWorldTransform(graphics.get(), m.get());
    gdip::GdipSetCompositingMode(graphics.get(), Gdiplus::CompositingModeSourceOver);
    // The half-pixel offset puts pixel centres at .5, matching where paintCoverage samples and
    // where the aliased line centres lie.
    gdip::GdipSetPixelOffsetMode(graphics.get(), Gdiplus::PixelOffsetModeHalf);
    gdip::GdipSetSmoothingMode(graphics.get(),
                               smooth ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone);
    return true;
}

void GdiplusDrawDevice::blendRect(const State& s, const CRect& device, const CColor& colour)
{
    CRect r(device);
    r.bound(deviceClip(s));
    const uint32_t a = alphaOf(s, colour);
    if (r.isEmpty() || a == 0 || !graphics)
        return;
    // The flush comes before the words are written, so earlier GDI+ drawing is not later
    // composited over them.
    gdip::GdipFlush(graphics.get(), Gdiplus::FlushIntentionSync);
    // The colour is premultiplied for blend. Example: red 200 at alpha 128 gives (25600 + 127) /
    // 255 = 100.
    const uint32_t red = (colour.red * a + 127) / 255, green = (colour.green * a + 127) / 255,
                   blue = (colour.blue * a + 127) / 255;
    const int w = target->getWidth();
    uint32_t* pixels = target->getPixels();
    for (int y = static_cast<int>(r.top); y < static_cast<int>(r.bottom); ++y)
        for (int x = static_cast<int>(r.left); x < static_cast<int>(r.right); ++x)
            blend(pixels[static_cast<size_t>(y) * w + x], red, green, blue, a);
}

void GdiplusDrawDevice::paintPath(const State& s, Gdiplus::GpPath* path, const CGraphicsTransform& t,
                                  const CColor& colour, double penWidth, bool antialias)
{
    if (!path || alphaOf(s, colour) == 0 || !isDrawable(t))
        return;
    // A stroke is filled as its outline, made in device pixels (GDI+ pens differ between
    // implementations: wine's ignore or round sub-pixel widths).
    Path outline;
    // A stroke's outline is already in device coordinates, so once it is made the fill uses the
    // identity transform.
    CGraphicsTransform fillTransform = t;
    if (penWidth > 0.)
    {
        outline = strokeOutline(path, t, penWidth);
        if (!outline)
            return;
        path = outline.get();
        fillTransform = CGraphicsTransform();
    }
    // Smoothing is needed here but this GDI+ does not give it, so the shape goes to the
    // supersampled pass.
    if (antialias && !gdiplusAntialiases())
    {
        paintCoverage(s, path, fillTransform, colour);
        return;
    }
    // prepare fails, and nothing is drawn, when there is no graphics context, the transform is
    // singular or the clip is empty.
    if (!prepare(s, fillTransform, antialias))
        return;
    Brush brush = solidBrush(argb(s, colour));
    if (brush)
        gdip::GdipFillPath(graphics.get(), brush.get(), path);
}

void GdiplusDrawDevice::paintCoverage(const State& s, Gdiplus::GpPath* path, const CGraphicsTransform& t,
                                      const CColor& colour)
{
    if (!graphics || !isDrawable(t))
        return;
    // The shape's edges in device pixels, its curves cut into lines.
    Path lines = flattened(path, t);
    INT count = 0;
    Gdiplus::FillMode mode = Gdiplus::FillModeWinding;
    if (!lines || gdip::GdipGetPointCount(lines.get(), &count) != Gdiplus::Ok || count < 2 ||
        gdip::GdipGetPathFillMode(lines.get(), &mode) != Gdiplus::Ok)
        return;
    std::vector<Gdiplus::PointF> points(static_cast<size_t>(count));
    std::vector<BYTE> types(static_cast<size_t>(count));
    if (gdip::GdipGetPathPoints(lines.get(), points.data(), count) != Gdiplus::Ok ||
        gdip::GdipGetPathTypes(lines.get(), types.data(), count) != Gdiplus::Ok)
        return;
    struct Edge
    {
        double x0, y0, x1, y1;
        int direction;
    };
    std::vector<Edge> edges;
    edges.reserve(points.size());
    double top = HUGE_VAL, bottom = -HUGE_VAL, left = HUGE_VAL, right = -HUGE_VAL;
    // Horizontal edges never cross a sample row and are dropped. The others are stored top to
    // bottom, with direction +1 if the path ran downward and -1 if upward.
    const auto addEdge = [&](const CPoint& a, const CPoint& b)
    {
        if (a.y != b.y)
            edges.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1});
    };
    // Each figure is closed, as a fill closes it.
    CPoint first, previous;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const CPoint p = t.transform(CPoint(points[i].X, points[i].Y));
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
        left = std::min(left, p.x), right = std::max(right, p.x);
        if ((types[i] & Gdiplus::PathPointTypePathTypeMask) == Gdiplus::PathPointTypeStart)
        {
            // A new figure first closes the previous one back to its start.
            if (i > 0)
                addEdge(previous, first);
            first = p;
        }
        else
            addEdge(previous, p);
        previous = p;
    }
    // This closes the last figure. For the first point, `previous` and `first` are the same, so no
    // edge is added.
    addEdge(previous, first);
    // The device pixels the shape may touch.
    CRect area(std::floor(left), std::floor(top), std::ceil(right), std::ceil(bottom));
    area.bound(deviceClip(s));
    if (area.isEmpty() || edges.empty())
        return;
    gdip::GdipFlush(graphics.get(), Gdiplus::FlushIntentionSync);

    // Samples at kSamples x kSamples points of each pixel (their centres), counted per pixel.
    const int w = static_cast<int>(area.getWidth()), h = static_cast<int>(area.getHeight());
    const int x0 = static_cast<int>(area.left), y0 = static_cast<int>(area.top);
    // `mask` is a member reused between calls. It holds, per pixel of one row, the count of
    // covered samples, from 0 to 16.
    mask.assign(static_cast<size_t>(w), 0u);
    // The edges by their tops; those a sample row crosses are kept in `active`.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    size_t next = 0;
    std::vector<const Edge*> active;
    std::vector<std::pair<double, int>> crossings;
    const uint32_t alpha = alphaOf(s, colour);
    const uint32_t full = static_cast<uint32_t>(kSamples * kSamples);
    const int width = target->getWidth();
    uint32_t* pixels = target->getPixels();
    for (int y = 0; y < h; ++y)
    {
        std::fill(mask.begin(), mask.end(), 0u);
        for (int sy = 0; sy < kSamples; ++sy)
        {
            const double ys = y0 + y + (sy + 0.5) / kSamples;
            // Edges are active over [y0, y1), so a vertex shared by two edges is counted once on a
            // row through it.
            while (next < edges.size() && edges[next].y0 <= ys)
                active.push_back(&edges[next++]);
            active.erase(
                std::remove_if(active.begin(), active.end(), [ys](const Edge* e) { return e->y1 <= ys; }),
                active.end());
            crossings.clear();
            for (const Edge* e : active)
                crossings.emplace_back(e->x0 + (ys - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0),
                                       e->direction);
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            for (size_t i = 0; i + 1 < crossings.size(); ++i)
            {
                winding += crossings[i].second;
                // Between crossings i and i + 1, even-odd tests the parity of i, and non-zero
                // tests the running winding sum.
                const bool inside = mode == Gdiplus::FillModeAlternate ? (i % 2) == 0 : winding != 0;
                if (!inside)
                    continue;
                // The samples whose centres lie in [from, to), in sample columns of the area.
                const double from = (crossings[i].first - x0) * kSamples - 0.5;
                const double to = (crossings[i + 1].first - x0) * kSamples - 0.5;
                const int begin = std::max(0, static_cast<int>(std::ceil(from)));
                const int end = std::min(w * kSamples, static_cast<int>(std::ceil(to)));
                int sx = begin;
                // These three loops count, in turn, the partial leading pixel, the whole pixels in
                // steps of 4, and the partial trailing pixel.
                for (; sx < end && sx % kSamples != 0; ++sx)
                    ++mask[static_cast<size_t>(sx / kSamples)];
                for (; sx + kSamples <= end; sx += kSamples)
                    mask[static_cast<size_t>(sx / kSamples)] += kSamples; // a whole pixel's row of samples
                for (; sx < end; ++sx)
                    ++mask[static_cast<size_t>(sx / kSamples)];
            }
        }
        for (int x = 0; x < w; ++x)
        {
            const uint32_t covered = mask[static_cast<size_t>(x)];
            if (covered == 0)
                continue;
            // Coverage scales the alpha. Example: alpha 255 with 8 of 16 samples covered gives
            // (2040 + 8) / 16 = 128.
            const uint32_t a = (alpha * covered + full / 2) / full;
            blend(pixels[static_cast<size_t>(y0 + y) * width + static_cast<size_t>(x0 + x)],
                  (colour.red * a + 127) / 255, (colour.green * a + 127) / 255, (colour.blue * a + 127) / 255,
                  a);
        }
    }
}

void GdiplusDrawDevice::drawLine(const State& s, const CPoint& a, const CPoint& b)
{
    if (s.lineWidth <= 0.)
        return;
    // With anti-aliasing or any transform beyond a translation, the line is stroked as a path
    // under the state's transform.
    const bool aliased = s.drawMode.modeIgnoringIntegralMode() != kAntiAliasing;
    if (!aliased || !isTranslation(s.transform))
    {
        Path path = newPath();
        gdip::GdipAddPathLine(path.get(), static_cast<REAL>(a.x), static_cast<REAL>(a.y),
                              static_cast<REAL>(b.x), static_cast<REAL>(b.y));
        paintPath(s, path.get(), s.transform, s.frameColor, s.lineWidth, !aliased);
        return;
    }
    // Aliased: the line runs through pixel centres. Along an axis-aligned line the ends sit
    // on pixel edges, so a line from x1 to x2 covers the pixels x1 .. x2 - 1.
    CPoint da = s.transform.transform(a), db = s.transform.transform(b);
    // The width is in device pixels, rounded and at least 1. Example: lineWidth 1 at scale 1.5
    // gives floor(2.0) = 2.
    const CCoord width = std::max(1., std::floor(s.lineWidth * scale + 0.5));
    const bool oddWidth = static_cast<int64_t>(width) % 2 == 1;
    // An odd width is centred on a pixel centre and an even width on a pixel edge. Example: y = 10
    // gives band 10..11 for width 1 and 9..11 for width 2.
    auto centre = [oddWidth](CCoord v) { return oddWidth ? std::floor(v) + 0.5 : roundPixel(v); };
    if (da.y == db.y)
    {
        const CCoord y = centre(da.y);
        blendRect(s,
                  CRect(std::floor(std::min(da.x, db.x)), y - width / 2., std::floor(std::max(da.x, db.x)),
                        y + width / 2.),
                  s.frameColor);
        return;
    }
    if (da.x == db.x)
    {
        const CCoord x = centre(da.x);
        blendRect(s,
                  CRect(x - width / 2., std::floor(std::min(da.y, db.y)), x + width / 2.,
                        std::floor(std::max(da.y, db.y))),
                  s.frameColor);
        return;
    }
    Path path = newPath();
    // For a diagonal line, the ends are snapped to pixel centres and the line is stroked in device
    // coordinates without smoothing.
    gdip::GdipAddPathLine(path.get(), static_cast<REAL>(centre(da.x)), static_cast<REAL>(centre(da.y)),
                          static_cast<REAL>(centre(db.x)), static_cast<REAL>(centre(db.y)));
    paintPath(s, path.get(), CGraphicsTransform(), s.frameColor, width, false);
}

void GdiplusDrawDevice::drawRect(const State& s, const CRect& r, CDrawStyle style)
{
    const bool aliased = s.drawMode.modeIgnoringIntegralMode() != kAntiAliasing;
    if (!aliased || !isTranslation(s.transform))
    {
        Path path = newPath();
        gdip::GdipAddPathRectangle(path.get(), static_cast<REAL>(r.left), static_cast<REAL>(r.top),
                                   static_cast<REAL>(r.getWidth()), static_cast<REAL>(r.getHeight()));
        if (style != kDrawStroked)
            paintPath(s, path.get(), s.transform, s.fillColor, 0., !aliased);
        if (style != kDrawFilled && s.lineWidth > 0.)
            paintPath(s, path.get(), s.transform, s.frameColor, s.lineWidth, !aliased);
        return;
    }
    // Aliased: whole pixels; the outline covers the border pixels of the filled area.
    const CRect d = deviceRect(s, r);
    if (style != kDrawStroked)
        blendRect(s, d, s.fillColor);
    if (style == kDrawFilled || s.lineWidth <= 0.)
        return;
    const CCoord w = std::max(1., std::floor(s.lineWidth * scale + 0.5));
    // When the rectangle is no wider or taller than the frame, the frame covers all of it.
    if (d.getWidth() <= w || d.getHeight() <= w)
    {
        blendRect(s, d, s.frameColor);
        return;
    }
    // The top and bottom bands span the full width, and the side bands fit between them, so no
    // pixel is blended twice. A translucent frame would otherwise darken at the corners.
    blendRect(s, CRect(d.left, d.top, d.right, d.top + w), s.frameColor);
    blendRect(s, CRect(d.left, d.bottom - w, d.right, d.bottom), s.frameColor);
    blendRect(s, CRect(d.left, d.top + w, d.left + w, d.bottom - w), s.frameColor);
    blendRect(s, CRect(d.right - w, d.top + w, d.right, d.bottom - w), s.frameColor);
}

void GdiplusDrawDevice::drawEllipse(const State& s, const CRect& r, CDrawStyle style)
{
    const bool aliased = s.drawMode.modeIgnoringIntegralMode() != kAntiAliasing;
    if (!aliased || !isTranslation(s.transform))
    {
        Path path = newPath();
        addEllipse(path.get(), r);
        if (style != kDrawStroked)
            paintPath(s, path.get(), s.transform, s.fillColor, 0., !aliased);
        if (style != kDrawFilled && s.lineWidth > 0.)
            paintPath(s, path.get(), s.transform, s.frameColor, s.lineWidth, !aliased);
        return;
    }
    // In the aliased case the ellipse is built in rounded device pixels and filled with the
    // identity transform, without smoothing.
    const CRect d = deviceRect(s, r);
    if (style != kDrawStroked)
    {
        Path path = newPath();
        addEllipse(path.get(), d);
        paintPath(s, path.get(), CGraphicsTransform(), s.fillColor, 0., false);
    }
    if (style != kDrawFilled && s.lineWidth > 0.)
    {
        const CCoord w = std::max(1., std::floor(s.lineWidth * scale + 0.5));
        CRect inner(d);
        // Insetting by half the width keeps the w-wide stroke inside d. Example: d from 0 to 20
        // with w = 2 strokes an ellipse from 1 to 19, covering 0..20.
        inner.inset(w / 2., w / 2.);
        Path path = newPath();
        addEllipse(path.get(), inner);
        paintPath(s, path.get(), CGraphicsTransform(), s.frameColor, w, false);
    }
}

void GdiplusDrawDevice::drawPoint(const State& s, const CPoint& p, const CColor& colour)
{
    const CPoint d = s.transform.transform(p);
    // This blends the single pixel that contains the transformed point.
    blendRect(s, CRect(std::floor(d.x), std::floor(d.y), std::floor(d.x) + 1., std::floor(d.y) + 1.), colour);
}

// The pixels are set to transparent zero, not blended, and only inside the rounded device
// rectangle and the clip.
void GdiplusDrawDevice::clearRect(const State& s, const CRect& r)
{
    CRect d = deviceRect(s, r);
    d.bound(deviceClip(s));
    if (d.isEmpty() || !graphics)
        return;
    gdip::GdipFlush(graphics.get(), Gdiplus::FlushIntentionSync);
    const int w = target->getWidth();
    uint32_t* pixels = target->getPixels();
    for (int y = static_cast<int>(d.top); y < static_cast<int>(d.bottom); ++y)
        std::fill_n(pixels + static_cast<size_t>(y) * w + static_cast<size_t>(d.left),
                    static_cast<size_t>(d.getWidth()), 0u);
}

void GdiplusDrawDevice::drawBitmap(const State& s, IPlatformBitmap* bitmap, const CRect& dest,
                                   const CPoint& offset, float alpha)
{
    auto* source = dynamic_cast<GdiplusBitmap*>(bitmap);
    if (!source || !source->isValid() || dest.isEmpty() || !graphics)
        return;
    // Both alpha and the global alpha are clamped to 0..1 before they are multiplied.
    const double opacity = std::max(0.f, std::min(1.f, alpha)) * std::max(0.f, std::min(1.f, s.globalAlpha));
    if (opacity <= 0.)
        return;
    if (isTranslation(s.transform))
    {
        // Whole device pixels: the image is composited without resampling.
        const CRect d = deviceRect(s, dest);
        CRect area(d);
        area.bound(deviceClip(s));
        if (area.isEmpty())
            return;
        gdip::GdipFlush(graphics.get(), Gdiplus::FlushIntentionSync);
        // originX and originY are where source pixel (0, 0) lands, so `offset` picks the source
        // pixel shown at dest's top left. Target pixels that map outside the source are skipped.
        const int originX = static_cast<int>(d.left - roundPixel(offset.x));
        const int originY = static_cast<int>(d.top - roundPixel(offset.y));
        // The source words are already premultiplied, so every channel, alpha included, is scaled
        // by o. Example: opacity 0.5 gives o = 128.
        const uint32_t o = static_cast<uint32_t>(std::floor(opacity * 255. + 0.5));
        const int w = target->getWidth(), sw = source->getWidth(), sh = source->getHeight();
        uint32_t* pixels = target->getPixels();
        const uint32_t* src = source->getPixels();
        for (int y = static_cast<int>(area.top); y < static_cast<int>(area.bottom); ++y)
        {
            const int sy = y - originY;
            if (sy < 0 || sy >= sh)
                continue;
            for (int x = static_cast<int>(area.left); x < static_cast<int>(area.right); ++x)
            {
                const int sx = x - originX;
                if (sx < 0 || sx >= sw)
                    continue;
                const uint32_t p = src[static_cast<size_t>(sy) * sw + sx];
                auto part = [o](uint32_t c) { return (c * o + 127) / 255; };
                blend(pixels[static_cast<size_t>(y) * w + x], part((p >> 16) & 0xFF), part((p >> 8) & 0xFF),
                      part(p & 0xFF), part(p >> 24));
            }
        }
        return;
    }
    if (!prepare(s, s.transform, true))
        return;
    // This clip is set after prepare's transform, so dest is given in world coordinates. It is
    // intersected with the device clip.
    gdip::GdipSetClipRect(graphics.get(), static_cast<REAL>(dest.left), static_cast<REAL>(dest.top),
                          static_cast<REAL>(dest.getWidth()), static_cast<REAL>(dest.getHeight()),
                          Gdiplus::CombineModeIntersect);
    gdip::GdipSetInterpolationMode(graphics.get(), Gdiplus::InterpolationModeBilinear);
    Gdiplus::GpImageAttributes* rawAttributes = nullptr;
    if (opacity < 1.)
    {
        gdip::GdipCreateImageAttributes(&rawAttributes);
        Gdiplus::ColorMatrix fade{};
        // The colour matrix is the 5x5 identity with alpha scaled by the opacity.
        for (int i = 0; i < 5; ++i)
            fade.m[i][i] = 1.f;
        fade.m[3][3] = static_cast<REAL>(opacity);
        if (rawAttributes)
            gdip::GdipSetImageAttributesColorMatrix(rawAttributes, Gdiplus::ColorAdjustTypeDefault, TRUE,
                                                    &fade, nullptr, Gdiplus::ColorMatrixFlagsDefault);
    }
    Attributes attributes(rawAttributes);
    const auto sw = static_cast<REAL>(source->getWidth()), sh = static_cast<REAL>(source->getHeight());
    // The whole image is drawn at dest's origin minus the offset, and the dest clip limits what
    // shows.
    gdip::GdipDrawImageRectRect(graphics.get(), source->getBitmap(), static_cast<REAL>(dest.left - offset.x),
                                static_cast<REAL>(dest.top - offset.y), sw, sh, 0.f, 0.f, sw, sh,
                                Gdiplus::UnitPixel, attributes.get(), nullptr, nullptr);
}

void GdiplusDrawDevice::drawPath(const State& s, const CGraphicsPath& path, CDrawPathMode mode,
                                 const CGraphicsTransform* extra)
{
    // The extra transform is composed with the state's transform for both the shape and its texts.
    const CGraphicsTransform t = extra ? s.transform * *extra : s.transform;
    const bool antialias = s.drawMode.modeIgnoringIntegralMode() == kAntiAliasing;
    Path shape = newPath(mode == kPathFilledEvenOdd ? Gdiplus::FillModeAlternate : Gdiplus::FillModeWinding);
    if (!shape)
        return;
    using E = CGraphicsPath::Element;
    CPoint current;
    bool hasShape = false;
    std::vector<const E*> texts;
    for (const E& e : path.getElements())
    {
        switch (e.kind)
        {
        case E::kBegin:
            gdip::GdipStartPathFigure(shape.get());
            // A begin only moves the current point. A figure that has nothing but a begin adds no
            // shape.
            current = e.p;
            break;
        case E::kLine:
            // GDI+ lines take both ends, so the last point reached is tracked in `current`.
            gdip::GdipAddPathLine(shape.get(), static_cast<REAL>(current.x), static_cast<REAL>(current.y),
                                  static_cast<REAL>(e.p.x), static_cast<REAL>(e.p.y));
            current = e.p;
            hasShape = true;
            break;
        case E::kClose:
            gdip::GdipClosePathFigure(shape.get());
            break;
        case E::kRect:
            gdip::GdipAddPathRectangle(shape.get(), static_cast<REAL>(e.r.left), static_cast<REAL>(e.r.top),
                                       static_cast<REAL>(e.r.getWidth()), static_cast<REAL>(e.r.getHeight()));
            hasShape = true;
            break;
        case E::kRoundRect:
            addRoundRect(shape.get(), e.r, e.radius);
            hasShape = true;
            break;
        case E::kEllipse:
            addEllipse(shape.get(), e.r);
            hasShape = true;
            break;
        case E::kText:
            // Text elements are collected here and drawn after the shape, on top of it.
            texts.push_back(&e);
            break;
        }
    }
    const CColor& colour = mode == kPathStroked ? s.frameColor : s.fillColor;
    // A stroked path with no line width draws only its texts.
    if (hasShape && (mode != kPathStroked || s.lineWidth > 0.))
        paintPath(s, shape.get(), t, colour, mode == kPathStroked ? s.lineWidth : 0., antialias);
    // The texts' glyph outlines, filled under the path's transform.
    for (const E* e : texts)
    {
        CFontDesc font(e->font);
        // A text is always filled, even in stroked mode, in the frame or fill colour that the mode
        // picks.
        drawGlyphs(s, font.getPlatformFont(), e->text, e->p, t, colour, antialias);
    }
}

void GdiplusDrawDevice::drawText(const State& s, IPlatformFont* font, UTF8StringPtr text,
                                 const CPoint& origin, bool antialias)
{
    // A null text draws nothing.
    if (text)
        drawGlyphs(s, font, text, origin, s.transform, s.fontColor, antialias);
}

void GdiplusDrawDevice::drawGlyphs(const State& s, IPlatformFont* font, const std::string& text,
                                   const CPoint& origin, const CGraphicsTransform& t, const CColor& colour,
                                   bool antialias)
{
    auto* pf = dynamic_cast<GdiplusFont*>(font);
    if (!pf || text.empty() || alphaOf(s, colour) == 0)
        return;
    // The glyphs are filled as outlines at their measured places, as cairo draws them: GDI+'s
    // own text snaps each glyph to a whole pixel, which spaces the letters of small text unevenly.
    Path glyphs = pf->outlines(widen(text.c_str()), origin);
    if (!glyphs)
        return;
    // The glyph outlines are flattened here so GDI+ never flattens their curves itself. If
    // flattening fails, the unflattened glyphs are filled instead.
    Path lines = flattened(glyphs.get(), t);
    paintPath(s, lines ? lines.get() : glyphs.get(), t, colour, 0., antialias);
}

std::unique_ptr<IPlatformDrawDevice> createBitmapDrawDevice(IPlatformBitmap* bitmap, double scale)
{
    auto* gb = dynamic_cast<GdiplusBitmap*>(bitmap);
    // The result is null unless the bitmap is a valid GdiplusBitmap.
    if (!gb || !gb->isValid())
        return nullptr;
    auto device = std::make_unique<GdiplusDrawDevice>(gb, scale);
    // It is also null when the device's own isValid check fails.
    if (!device->isValid())
        return nullptr;
    return device;
}

} // namespace VSTGUI
