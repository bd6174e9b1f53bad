// Pixel tests of every drawing operation, in aliased and anti-aliased mode, plus text
// placement and clipping, paths, offscreen copies and bitmaps. Probes stay away from
// shape edges except where a rule about edges is the point.
#include "KitTestSupport.h"

#include <cmath>
#include <fstream>
#include <functional>

using namespace VSTGUI;
using namespace vstguitest;

namespace
{

// Pixels that no operation touched read as this colour in every test below, and inkBox counts any
// other colour as ink.
const CColor kWhite = kWhiteCColor;
const CColor kRed = kRedCColor;

/** Bounding box of the pixels that are not white, as (left, top, right, bottom) inclusive. */
CRect inkBox(const Canvas& c, int w, int h)
{
    // Starts inverted (left = w, right = -1), so a canvas with no ink gives right < left, and each
    // inked pixel widens the box.
    CRect box(w, h, -1, -1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (c.at(x, y) != kWhite)
            {
                box.left = std::min<CCoord>(box.left, x);
                box.top = std::min<CCoord>(box.top, y);
                // Right and bottom are the last inked column and row, not one past them, which is
                // why callers add 1.
                box.right = std::max<CCoord>(box.right, x);
                box.bottom = std::max<CCoord>(box.bottom, y);
            }
    return box;
}

// A pixel to read and whether it must carry ink.
struct Probe
{
    int x, y;
    bool inked;
};

struct OperationCase
{
    const char* name;
    // Draws with the colours and line width that the loop set beforehand.
    std::function<void(CDrawContext*)> draw;
    std::vector<Probe> probes;
};

} // namespace

TEST(Drawing, EveryOperationPaintsInBothModes)
{
    // Stroked shapes are probed on their outline and in their empty middle, and the point at
    // (20.6, 20.2) must colour pixel (20,20) only, leaving its right and lower neighbours white.
    const OperationCase cases[] = {
        {"line",
         [](CDrawContext* c) { c->drawLine(CPoint(5, 20), CPoint(35, 20)); },
         {{20, 20, true}, {20, 16, false}, {20, 24, false}}},
        {"diagonal line",
         [](CDrawContext* c) { c->drawLine(CPoint(5, 5), CPoint(35, 35)); },
         {{20, 20, true}, {30, 10, false}}},
        {"rect filled",
         [](CDrawContext* c) { c->drawRect(CRect(10, 10, 30, 30), kDrawFilled); },
         {{20, 20, true}, {5, 5, false}}},
        {"rect stroked",
         [](CDrawContext* c) { c->drawRect(CRect(10, 10, 30, 30), kDrawStroked); },
         {{20, 20, false}, {10, 20, true}, {20, 10, true}, {5, 5, false}}},
        {"ellipse filled",
         [](CDrawContext* c) { c->drawEllipse(CRect(5, 5, 35, 35), kDrawFilled); },
         {{20, 20, true}, {6, 6, false}}},
        {"ellipse stroked",
         [](CDrawContext* c) { c->drawEllipse(CRect(5, 5, 35, 35), kDrawStroked); },
         {{20, 20, false}, {20, 5, true}, {5, 20, true}, {6, 6, false}}},
        {"point",
         [](CDrawContext* c) { c->drawPoint(CPoint(20.6, 20.2), kRedCColor); },
         {{20, 20, true}, {21, 20, false}, {20, 21, false}}},
        {"path filled",
         [](CDrawContext* c)
         {
             // A closed triangle with its apex at (20,5), which contains (20,25) but not (8,8).
             auto p = owned(c->createGraphicsPath());
             p->beginSubpath(CPoint(5, 35));
             p->addLine(CPoint(35, 35));
             p->addLine(CPoint(20, 5));
             p->closeSubpath();
             c->drawGraphicsPath(p.get(), kPathFilled);
         },
         {{20, 25, true}, {8, 8, false}}},
        {"path stroked open",
         [](CDrawContext* c)
         {
             // The same triangle without closeSubpath, so the base from (35,35) back to (5,35) is
             // not stroked and (20,35) stays white.
             auto p = owned(c->createGraphicsPath());
             p->beginSubpath(CPoint(5, 35));
             p->addLine(CPoint(20, 5));
             p->addLine(CPoint(35, 35));
             c->drawGraphicsPath(p.get(), kPathStroked);
         },
         {{20, 6, true}, {20, 35, false}, {20, 25, false}}},
    };
    // Each case is drawn on a fresh canvas in both modes, with line width 2 and red for both frame
    // and fill.
    for (const uint32_t mode : {kAliasing, kAntiAliasing})
    {
        for (const auto& oc : cases)
        {
            Canvas c(40, 40);
            c->setDrawMode(mode);
            c->setLineWidth(2);
            c->setFrameColor(kRed);
            c->setFillColor(kRed);
            oc.draw(c.ctx.get());
            for (const auto& p : oc.probes)
            {
                const CColor got = c.at(p.x, p.y);
                // Inked pixels may be blended with white, so they only need to be near red within
                // 60, while empty pixels must be exactly white.
                if (p.inked)
                    EXPECT_TRUE(near(got, kRed, 60))
                        << oc.name << " mode " << mode << " at " << p.x << "," << p.y;
                else
                    EXPECT_EQ(got, kWhite) << oc.name << " mode " << mode << " at " << p.x << "," << p.y;
            }
        }
    }
}

TEST(Drawing, AliasedLinesAndOutlinesSitOnWholePixels)
{
    Canvas c(40, 40);
    c->setFrameColor(kRed);
    c->drawLine(CPoint(5, 10), CPoint(15, 10));     // row 10, columns 5..14
    c->drawLine(CPoint(20.5, 5), CPoint(20.5, 30)); // column 20, rows 5..29
    c->drawRect(CRect(25, 25, 35, 35));             // border pixels of 25..34
    // Each line stops one pixel short of its end point, so column 15 and row 30 stay white, and
    // the rectangle's inside (26,30) and (30,30) is empty.
    const Probe probes[] = {
        {5, 10, true},   {14, 10, true},  {15, 10, false}, {4, 10, false},  {10, 9, false},
        {10, 11, false}, {20, 5, true},   {20, 29, true},  {20, 30, false}, {19, 15, false},
        {21, 15, false}, {25, 30, true},  {34, 30, true},  {35, 30, false}, {30, 25, true},
        {30, 34, true},  {30, 35, false}, {26, 30, false}, {30, 30, false},
    };
    for (const auto& p : probes)
        EXPECT_EQ(c.at(p.x, p.y), p.inked ? kRed : kWhite) << p.x << "," << p.y;
}

TEST(Drawing, AliasedFillsRoundToWholePixels)
{
    Canvas c(20, 20);
    c->setFillColor(kRed);
    // 5.4 rounds down to 5 and 10.6 rounds up to an exclusive edge of 11, so pixels 5 through 10
    // are red and 11 is not.
    c->drawRect(CRect(5.4, 5.4, 10.6, 10.6), kDrawFilled); // pixels 5..10
    EXPECT_EQ(c.at(5, 5), kRed);
    EXPECT_EQ(c.at(10, 10), kRed);
    EXPECT_EQ(c.at(11, 11), kWhite);
    EXPECT_EQ(c.at(4, 4), kWhite);
}

TEST(Drawing, FractionalLineWidthsCoverPartialPixels)
{
    Canvas c(40, 40);
    c->setDrawMode(kAntiAliasing);
    c->setFrameColor(kBlackCColor);
    c->setLineWidth(0.5);
    // Width 0.5 centred on y = 10.5 spans 10.25 to 10.75, half of row 10, which gives grey near
    // 128.
    c->drawLine(CPoint(5, 10.5), CPoint(35, 10.5)); // half of row 10
    c->setLineWidth(2.5);
    c->drawLine(CPoint(5, 25), CPoint(35, 25)); // rows 23.75 .. 26.25
    EXPECT_TRUE(near(c.at(20, 10), CColor(128, 128, 128, 255), 3));
    EXPECT_EQ(c.at(20, 9), kWhite);
    // Rows 24 and 25 lie wholly inside 23.75..26.25, while rows 23 and 26 are a quarter covered,
    // leaving white at 255 × 0.75 ≈ 191.
    EXPECT_EQ(c.at(20, 24), kBlackCColor);
    EXPECT_EQ(c.at(20, 25), kBlackCColor);
    EXPECT_TRUE(near(c.at(20, 23), CColor(191, 191, 191, 255), 3)); // a quarter covered
    EXPECT_TRUE(near(c.at(20, 26), CColor(191, 191, 191, 255), 3));
    EXPECT_EQ(c.at(20, 22), kWhite);
}

TEST(Drawing, AlphaColoursBlendSourceOver)
{
    Canvas c(20, 20);
    c->setFillColor(CColor(255, 0, 0, 128));
    c->drawRect(CRect(0, 0, 20, 20), kDrawFilled);
    // Alpha 128 over white keeps red at 255 and brings green and blue to 255 × (1 − 128/255) ≈
    // 127.
    EXPECT_TRUE(near(c.at(10, 10), CColor(255, 127, 127, 255), 1));
    c->setFillColor(CColor(0, 0, 255, 0)); // fully transparent paints nothing
    c->drawRect(CRect(0, 0, 20, 20), kDrawFilled);
    EXPECT_TRUE(near(c.at(10, 10), CColor(255, 127, 127, 255), 1));
}

TEST(Drawing, EvenOddFillLeavesTheInnerHole)
{
    // The same path is drawn with both fill rules, and only the expectation for the hole pixel
    // changes.
    for (const auto& [mode, holeInked] : {std::pair{kPathFilledEvenOdd, false}, std::pair{kPathFilled, true}})
    {
        Canvas c(40, 40);
        c->setFillColor(kRed);
        auto p = owned(c->createGraphicsPath());
        p->addRect(CRect(5, 5, 35, 35));
        p->addRect(CRect(15, 15, 25, 25)); // same direction: non-zero fills it, even-odd does not
        c->drawGraphicsPath(p.get(), mode);
        EXPECT_EQ(c.at(20, 20), holeInked ? kRed : kWhite) << "mode " << mode;
        EXPECT_EQ(c.at(10, 10), kRed);
        EXPECT_EQ(c.at(2, 2), kWhite);
    }
}

TEST(Drawing, RoundRectCornersAreCut)
{
    Canvas c(40, 40);
    c->setDrawMode(kAntiAliasing);
    c->setFillColor(kRed);
    auto p = owned(c->createGraphicsPath());
    // Radius 8 cuts the corners, so the corner pixel (5,5) stays white while the midpoints of the
    // top and left edges stay filled.
    p->addRoundRect(CRect(5, 5, 35, 35), 8);
    c->drawGraphicsPath(p.get(), kPathFilled);
    EXPECT_EQ(c.at(5, 5), kWhite);
    EXPECT_EQ(c.at(20, 20), kRed);
    EXPECT_EQ(c.at(20, 5), kRed);
    EXPECT_EQ(c.at(5, 20), kRed);
}

TEST(Drawing, ClipRectLimitsDrawing)
{
    Canvas c(40, 40);
    c->setFillColor(kRed);
    c->setClipRect(CRect(10, 10, 20, 20));
    c->drawRect(CRect(0, 0, 40, 40), kDrawFilled);
    EXPECT_EQ(c.at(15, 15), kRed);
    EXPECT_EQ(c.at(9, 15), kWhite);
    // The clip's right edge is exclusive, so column 20 stays white, as does column 9 just left of
    // it.
    EXPECT_EQ(c.at(20, 15), kWhite);
    CRect clip;
    // The clip returned is exactly the rectangle that was set.
    EXPECT_EQ(c->getClipRect(clip), CRect(10, 10, 20, 20));
    c->resetClipRect();
    c->drawRect(CRect(30, 30, 40, 40), kDrawFilled);
    // After the reset, the fill reaches (35,35), far outside the old clip.
    EXPECT_EQ(c.at(35, 35), kRed);
}

TEST(Drawing, TransformsMoveDrawing)
{
    Canvas c(40, 40);
    c->setFillColor(kRed);
    {
        // The Transform object applies the translation for its lifetime, and the closing brace
        // ends it, so the second square lands at the origin.
        CDrawContext::Transform t(*c.ctx, CGraphicsTransform().translate(20, 20));
        c->drawRect(CRect(0, 0, 5, 5), kDrawFilled);
    }
    c->drawRect(CRect(0, 0, 5, 5), kDrawFilled);
    EXPECT_EQ(c.at(22, 22), kRed);
    EXPECT_EQ(c.at(2, 2), kRed);
    EXPECT_EQ(c.at(12, 12), kWhite);
}

// --- text ---

namespace
{

struct TextCanvas
{
    Canvas c{200, 60};
    // A 200 x 60 canvas with the standard font at size 24 in black, shared by the text tests.
    TextCanvas()
    {
        c->setFont(kNormalFont, 24, kNormalFace);
        c->setFontColor(kBlackCColor);
    }
};

} // namespace

TEST(Text, BaselineSitsHalfACapHeightBelowTheCentre)
{
    TextCanvas t;
    const CRect rect(20, 10, 180, 50); // vertical centre 30
    t.c->drawString("HH", rect, kLeftText);
    const double capHeight = t.c->getFont()->getPlatformFont()->getCapHeight();
    // 24 × 1409 / 2048 ≈ 16.51 px.
    EXPECT_NEAR(capHeight, 24 * 1409. / 2048., 0.01) << "Liberation Sans cap height";
    const CRect ink = inkBox(t.c, 200, 60);
    // With the vertical centre at 30, the baseline comes out near 30 + 8.26 ≈ 38.26.
    const double baseline = 30 + capHeight / 2;
    EXPECT_NEAR(ink.bottom + 1, baseline, 1.0); // the H stands on the baseline
    EXPECT_NEAR(ink.top, baseline - capHeight, 1.0);
    EXPECT_NEAR(ink.left, 20 + 2, 1.5); // left side bearing of H is about 2 px at 24 pt
}

TEST(Text, AlignmentPlacesTheAdvanceWidth)
{
    const CRect rect(20, 10, 180, 50);
    double centres[3] = {};
    double width = 0;
    for (const auto align : {kLeftText, kCenterText, kRightText})
    {
        TextCanvas t;
        width = t.c->getStringWidth("HOH");
        t.c->drawString("HOH", rect, align);
        const CRect ink = inkBox(t.c, 200, 60);
        // inkBox edges are inclusive, so the ink's centre is (left + right + 1) / 2, and the
        // alignment value indexes centres directly.
        centres[align] = (ink.left + ink.right + 1) / 2;
    }
    ASSERT_GT(width, 40);
    EXPECT_NEAR(centres[kLeftText], 20 + width / 2, 1.0); // "HOH" is symmetric
    // The rectangle's centre is (20 + 180) / 2 = 100.
    EXPECT_NEAR(centres[kCenterText], 100, 1.0);
    // Right alignment ends the advance width at the rectangle's right edge, 180.
    EXPECT_NEAR(centres[kRightText], 180 - width / 2, 1.0);
}

TEST(Text, OverflowsItsRectangleUnlessTheCallerClips)
{
    // The rectangle only places the text: a centred text wider than it overflows on both sides.
    {
        TextCanvas t;
        const double width = t.c->getStringWidth("WWWWW");
        ASSERT_GT(width, 80);
        t.c->drawString("WWWWW", CRect(80, 20, 120, 40), kCenterText);
        const CRect ink = inkBox(t.c, 200, 60);
        // The rectangle is centred on 100, so the ink spans about 100 ± width / 2, past both of
        // its sides.
        EXPECT_NEAR(ink.left, 100 - width / 2, 2.0);
        EXPECT_NEAR(ink.right, 100 + width / 2, 2.0);
    }
    // A clip set around the call cuts it.
    {
        TextCanvas t;
        // The clip is set inside a saved state, so restoreGlobalState removes it again after the
        // call.
        t.c->saveGlobalState();
        t.c->setClipRect(CRect(40, 20, 80, 40));
        t.c->drawString("WWWWWWWWWWWWWWWW", CRect(40, 20, 80, 40), kLeftText);
        t.c->restoreGlobalState();
        const CRect ink = inkBox(t.c, 200, 60);
        EXPECT_GE(ink.left, 40);
        EXPECT_EQ(ink.right, 79) << "the text runs to the clip edge";
    }
}

TEST(Text, InvalidUtf8IsDrawnAndDoesNotBreakLaterDrawing)
{
    TextCanvas t;
    // The bad bytes still take up width, so they are measured rather than dropped.
    EXPECT_GT(t.c->getStringWidth("ab\xff\xfe"), t.c->getStringWidth("ab"));
    t.c->drawString("\xc3\x28 bad", CRect(0, 0, 100, 60), kLeftText);
    t.c->setFillColor(kRed);
    // A fill after the bad string must still land, which shows the context still works.
    t.c->drawRect(CRect(150, 10, 160, 20), kDrawFilled);
    EXPECT_EQ(t.c.at(155, 15), kRed);
}

TEST(Text, TextPathUnderAQuarterTurnReadsUpwards)
{
    Canvas c(80, 80);
    c->setDrawMode(kAntiAliasing);
    c->setFillColor(kBlackCColor);
    CFontDesc font("Arial", 30, kBoldFace);
    auto path = owned(c->createTextPath(&font, "I"));
    ASSERT_TRUE(path);
    // Upright: a tall, thin bar whose baseline is y = 0, so it is drawn above (40, 60).
    CGraphicsTransform upright = CGraphicsTransform().translate(20, 60);
    // translate(20,60) puts the baseline on row 60, so the last inked row is 59.
    c->drawGraphicsPath(path.get(), kPathFilled, &upright);
    CRect ink = inkBox(c, 80, 80);
    EXPECT_GT(ink.getHeight(), 2 * ink.getWidth());
    EXPECT_NEAR(ink.bottom + 1, 60, 1.0);

    Canvas r(80, 80);
    r->setDrawMode(kAntiAliasing);
    r->setFillColor(kBlackCColor);
    CGraphicsTransform quarter(0, 1, -1, 0, 60, 60); // x' = y + 60, y' = -x + 60
    // A glyph point (x, y) lands at (y + 60, 60 − x), so the glyph's height above the baseline
    // extends left of x = 60 and its width extends up from y = 60.
    r->drawGraphicsPath(path.get(), kPathFilled, &quarter);
    ink = inkBox(r, 80, 80);
    EXPECT_GT(ink.getWidth(), 2 * ink.getHeight()) << "lying on its side";
    EXPECT_LE(ink.right + 1, 61) << "the glyph's top points left";
    EXPECT_LT(ink.bottom, 60);
}

TEST(Text, FontOverrideWorksOnACopy)
{
    CFontDesc own("Arial", 16, kBoldFace); // outlives the context, which holds it
    Canvas c(10, 10);
    const CCoord before = kNormalFont->getSize();
    // The size and style overrides give the context its own font, so the shared kNormalFont keeps
    // its size and style.
    c->setFont(kNormalFont, 30, kBoldFace);
    EXPECT_EQ(kNormalFont->getSize(), before);
    EXPECT_EQ(kNormalFont->getStyle(), kNormalFace);
    EXPECT_EQ(c->getFont()->getSize(), 30);
    EXPECT_EQ(c->getFont()->getStyle(), kBoldFace);
    // The name check shows that the copy keeps the family of the base font.
    EXPECT_STREQ(c->getFont()->getName(), "Arial");

    c->setFont(&own, 0, -1); // no override: the font itself, followed when resized
    EXPECT_EQ(c->getFont(), &own);
    const CCoord w16 = c->getStringWidth("Hello");
    own.setSize(32);
    // Doubling the size doubles the measured width, so the context reads own on each call.
    EXPECT_NEAR(c->getStringWidth("Hello"), 2 * w16, 0.01);
}

// --- offscreen and bitmaps ---

TEST(Offscreen, CopiesItsImageWithAnOffset)
{
    auto off = owned(COffscreenContext::create(nullptr, 20.7, 10.2, 1.));
    ASSERT_TRUE(off);
    EXPECT_EQ(off->getWidth(), 20) << "fractional sizes are truncated";
    EXPECT_EQ(off->getHeight(), 10);
    off->beginDraw();
    off->setFillColor(kBlueCColor);
    off->drawRect(CRect(10, 0, 20, 10), kDrawFilled); // right half blue, left transparent
    off->endDraw();

    Canvas c(40, 40);
    // The 20 x 10 image lands at (5,5): its transparent left half covers x 5..14 and its blue half
    // x 15..24.
    off->copyFrom(c.ctx.get(), CRect(5, 5, 25, 15));
    EXPECT_EQ(c.at(10, 10), kWhite) << "transparent pixels leave the target";
    EXPECT_EQ(c.at(20, 10), kBlueCColor);
    // Offset (10,0) starts reading at the blue half, so the 10 x 10 target at (5,25) is all blue,
    // and (17,30) lies outside that target.
    off->copyFrom(c.ctx.get(), CRect(5, 25, 15, 35), CPoint(10, 0)); // only the blue half
    EXPECT_EQ(c.at(7, 30), kBlueCColor);
    EXPECT_EQ(c.at(17, 30), kWhite);

    // A width of 0.5 truncates to 0, and no context is made.
    EXPECT_EQ(COffscreenContext::create(nullptr, 0.5, 10, 1.), nullptr);
}

TEST(Bitmaps, LoadFromPngAndDrawWithAlpha)
{
    // The file is first written from an 8 x 6 green offscreen image, so the load has a known size
    // and colour.
    const std::string path = outputPath("vstgui_bitmap_test.png");
    {
        auto off = owned(COffscreenContext::create(nullptr, 8, 6, 1.));
        off->beginDraw();
        off->setFillColor(kGreenCColor);
        off->drawRect(CRect(0, 0, 8, 6), kDrawFilled);
        off->endDraw();
        ASSERT_TRUE(off->getBitmap()->getPlatformBitmap()->writePNG(path.c_str()));
    }
    auto bitmap = owned(new CBitmap(IPlatformBitmap::createFromPath(path.c_str())));
    ASSERT_TRUE(bitmap->isLoaded());
    EXPECT_EQ(bitmap->getWidth(), 8);
    EXPECT_EQ(bitmap->getHeight(), 6);

    Canvas c(20, 20);
    bitmap->draw(c.ctx.get(), CRect(2, 2, 10, 8));
    // Drawn at alpha 0.5 over white, red and blue come out near 127 while green stays 255.
    bitmap->draw(c.ctx.get(), CRect(10, 10, 18, 16), CPoint(0, 0), 0.5f);
    EXPECT_EQ(c.at(5, 5), kGreenCColor);
    EXPECT_TRUE(near(c.at(14, 12), CColor(127, 255, 127, 255), 1));
    // (12,18) lies below the second bitmap's bottom edge at 16, so it stays white.
    EXPECT_EQ(c.at(12, 18), kWhite);
}

TEST(Bitmaps, UnreadableFilesGiveAnEmptyBitmap)
{
    const std::string garbage = outputPath("vstgui_garbage.png");
    // A file that exists but holds text instead of an image.
    std::ofstream(garbage) << "not a png at all";
    // None of these paths yields a platform bitmap.
    for (const char* p : {"/nonexistent/logo.png", garbage.c_str(), ""})
        EXPECT_FALSE(IPlatformBitmap::createFromPath(p)) << p;
    // CBitmap accepts the missing platform bitmap and reports itself unloaded with width 0, and
    // drawing it leaves the canvas untouched.
    auto empty = owned(new CBitmap(IPlatformBitmap::createFromPath(garbage.c_str())));
    EXPECT_FALSE(empty->isLoaded());
    EXPECT_EQ(empty->getWidth(), 0);
    Canvas c(10, 10);
    empty->draw(c.ctx.get(), CRect(0, 0, 10, 10)); // draws nothing
    EXPECT_EQ(c.at(5, 5), kWhite);
}
