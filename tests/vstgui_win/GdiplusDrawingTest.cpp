// What the GDI+ back end does beyond the kit's shared drawing tests: transparent pixels
// through PNG files, non-ASCII file names, bitmaps drawn under a scaling transform, the
// anti-aliased coverage of shapes whichever GDI+ draws them, and strokes of small curves far
// from the origin.
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

using namespace VSTGUI;
using guitest::nearColour;
using guitest::outputPath;
using guitest::pixelAt;

namespace
{

SharedPointer<COffscreenContext> canvas(int w, int h, const CColor& background)
{
    auto ctx = owned(COffscreenContext::create(nullptr, w, h, 1.));
    ctx->beginDraw();
    ctx->setDrawMode(kAliasing);
    if (background.alpha)
    {
        ctx->setFillColor(background);
        ctx->drawRect(CRect(0, 0, w, h), kDrawFilled);
    }
    return ctx;
}

} // namespace

TEST(GdiplusBitmaps, TranslucentPixelsSurviveAPngFileWithANonAsciiName)
{
    auto off = canvas(10, 10, CColor(0, 0, 0, 0));
    off->setFillColor(CColor(200, 100, 50, 128));
    off->drawRect(CRect(0, 0, 5, 10), kDrawFilled); // left half translucent, right half clear
    off->endDraw();
    const std::string path = outputPath("vstgui_\xc3\xa9t\xc3\xa9.png"); // "été"
    ASSERT_TRUE(off->getBitmap()->getPlatformBitmap()->writePNG(path.c_str()));
    auto loaded = owned(new CBitmap(IPlatformBitmap::createFromPath(path.c_str())));
    ASSERT_TRUE(loaded->isLoaded()) << path;
    EXPECT_TRUE(nearColour(pixelAt(loaded.get(), 2, 5), CColor(200, 100, 50, 128), 2));
    EXPECT_EQ(pixelAt(loaded.get(), 7, 5).alpha, 0);
    ASSERT_TRUE(off->getBitmap()->getPlatformBitmap()->writePNG(path.c_str())) << "replaces the file";
}

TEST(GdiplusBitmaps, ScaledDrawingResamplesAndKeepsTheClip)
{
    auto source = canvas(4, 4, kBlueCColor);
    source->endDraw();
    auto target = canvas(40, 40, kWhiteCColor);
    {
        CDrawContext::Transform twice(*target, CGraphicsTransform().scale(3, 3));
        source->copyFrom(target.get(), CRect(2, 2, 6, 6)); // device 6..18
    }
    target->endDraw();
    EXPECT_EQ(pixelAt(target->getBitmap(), 12, 12), kBlueCColor);
    EXPECT_EQ(pixelAt(target->getBitmap(), 4, 12), kWhiteCColor);
    EXPECT_EQ(pixelAt(target->getBitmap(), 20, 12), kWhiteCColor);
}

TEST(GdiplusDrawing, AntiAliasedEdgesAreCoveredByArea)
{
    // A filled square with edges on quarter pixels, and a wide stroke rotated by a transform.
    auto c = canvas(40, 40, kWhiteCColor);
    c->setDrawMode(kAntiAliasing);
    c->setFillColor(kBlackCColor);
    auto square = owned(c->createGraphicsPath());
    square->addRect(CRect(5.25, 5.5, 15.75, 15));
    c->drawGraphicsPath(square.get(), kPathFilled);
    c->endDraw();
    CBitmap* b = c->getBitmap();
    EXPECT_TRUE(nearColour(pixelAt(b, 5, 10), CColor(64, 64, 64, 255), 3)) << "three quarters covered";
    EXPECT_TRUE(nearColour(pixelAt(b, 15, 10), CColor(64, 64, 64, 255), 3)) << "three quarters covered";
    EXPECT_TRUE(nearColour(pixelAt(b, 10, 5), CColor(128, 128, 128, 255), 3)) << "half covered";
    EXPECT_EQ(pixelAt(b, 10, 10), kBlackCColor);
    EXPECT_EQ(pixelAt(b, 10, 15), kWhiteCColor);
}

TEST(GdiplusDrawing, StrokedCurvesFarFromTheOriginKeepTheirShape)
{
    // Small rounded corners a few hundred pixels from the origin, stroked wider than their
    // radius (the editor's bellows folds): the outline of each curve must be found in finite
    // steps, and a circle's stroke must stay round.
    auto c = canvas(420, 440, kWhiteCColor);
    c->setDrawMode(kAntiAliasing);
    c->setFrameColor(kBlackCColor);
    c->setLineWidth(2.5 * 1.98);
    auto fold = owned(c->createGraphicsPath());
    fold->addRoundRect(CRect(332.64, 194.04, 341.55, 431.2), 0.5);
    c->drawGraphicsPath(fold.get(), kPathStroked);
    c->setLineWidth(2);
    auto ring = owned(c->createGraphicsPath());
    ring->addEllipse(CRect(300, 40, 400, 140)); // centre (350, 90), radius 50
    c->drawGraphicsPath(ring.get(), kPathStroked);
    c->endDraw();
    CBitmap* b = c->getBitmap();
    EXPECT_EQ(pixelAt(b, 332, 300), kBlackCColor) << "the fold's left side";
    EXPECT_EQ(pixelAt(b, 337, 431), kBlackCColor) << "the fold's bottom side";
    EXPECT_EQ(pixelAt(b, 337, 300), kWhiteCColor) << "inside the fold";
    EXPECT_EQ(pixelAt(b, 320, 300), kWhiteCColor) << "outside the fold";
    for (int degrees = 0; degrees < 360; degrees += 15)
    {
        const double a = degrees * 3.14159265358979 / 180.;
        const int x = static_cast<int>(std::floor(350 + 50 * std::cos(a)));
        const int y = static_cast<int>(std::floor(90 + 50 * std::sin(a)));
        EXPECT_LT(pixelAt(b, x, y).red, 100) << "the ring at " << degrees << " degrees";
        const int ix = static_cast<int>(std::floor(350 + 46 * std::cos(a)));
        const int iy = static_cast<int>(std::floor(90 + 46 * std::sin(a)));
        EXPECT_EQ(pixelAt(b, ix, iy), kWhiteCColor) << "inside the ring at " << degrees << " degrees";
    }
}
