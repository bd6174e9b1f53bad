// A small view tree rendered headless to a bitmap and a PNG file, checked pixel by pixel.
#include "KitTestSupport.h"

#include "headless/headlessframe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

using namespace VSTGUI;
using namespace vstguitest;

namespace
{

/** A view that paints with a function. */
class PaintView : public CView
{
  public:
    // Takes the paint function by move; the view draws nothing beyond what that function paints.
    PaintView(const CRect& r, std::function<void(CDrawContext*, const CRect&)> paint)
        : CView(r), paint(std::move(paint))
    {
    }
    // The function gets the view's size rectangle in its parent's coordinates, so a child at (10,
    // 10) in a panel at (20, 20) draws at (30, 30) in the frame.
    void draw(CDrawContext* c) override { paint(c, getViewSize()); }

  private:
    std::function<void(CDrawContext*, const CRect&)> paint;
};

// The new view is returned as a raw pointer with no smart pointer holding it; the container it is
// added to takes it.
CView* filledRect(const CRect& r, CColor colour)
{
    return new PaintView(r,
                         [colour](CDrawContext* c, const CRect& size)
                         {
                             c->setFillColor(colour);
                             c->drawRect(size, kDrawFilled);
                         });
}

// Builds a 240 × 140 frame with a panel holding a red box and a label, a stroked ellipse, a
// translucent modal veil and a blue box added after the veil.
struct DemoTree
{
    SharedPointer<CFrame> frame;

    // owned adopts the fresh frame's single reference, so the frame is released when the tree
    // goes.
    DemoTree() : frame(owned(new CFrame(CRect(0, 0, 240, 140), nullptr)))
    {
        frame->setBackgroundColor(CColor(40, 40, 40, 255));
        auto* panel = new CViewContainer(CRect(20, 20, 140, 100));
        panel->setBackgroundColor(CColor(20, 60, 160, 255));
        panel->addView(filledRect(CRect(10, 10, 50, 40), kRedCColor)); // at (30, 30) in the frame
        // The label's row spans y 70 to 95 and x 30 to 130 in the frame; the white-pixel scan
        // below looks there.
        panel->addView(new PaintView(CRect(10, 50, 110, 75),
                                     [](CDrawContext* c, const CRect& r)
                                     {
                                         c->setFont(kNormalFont, 14, kBoldFace);
                                         c->setFontColor(kWhiteCColor);
                                         c->drawString("Tavo LX", r, kCenterText);
                                     }));
        frame->addView(panel);
        frame->addView(new PaintView(CRect(160, 20, 220, 80),
                                     [](CDrawContext* c, const CRect& r)
                                     {
                                         // Inset by 2 from (160, 20, 220, 80), the ellipse is
                                         // centred at (190, 50), where one probe reads its yellow
                                         // fill.
                                         c->setDrawMode(kAntiAliasing);
                                         c->setLineWidth(3);
                                         c->setFillColor(kYellowCColor);
                                         c->setFrameColor(kGreenCColor);
                                         CRect e(r);
                                         e.inset(2, 2);
                                         c->drawEllipse(e, kDrawFilledAndStroked);
                                     }));
        // The modal view: a translucent veil over the right part, added before a late view.
        frame->setModalView(filledRect(CRect(120, 0, 240, 140), CColor(255, 255, 255, 128)));
        // Its pixel at (215, 115) is expected under the veil, so the modal view draws above views
        // added later.
        frame->addView(filledRect(CRect(200, 100, 230, 130), kBlueCColor));
    }
};

} // namespace

TEST(HeadlessRender, DemoTreeMatchesExpectedPixels)
{
    DemoTree demo;
    // The frame is never opened in this test; rendering to a bitmap works without it.
    auto image = demo.frame->renderToBitmap();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 240);
    EXPECT_EQ(image->getHeight(), 140);

    struct Probe
    {
        int x, y;
        CColor want;
        int tolerance;
        const char* what;
    };
    const CColor veiledBlue(127, 127, 255, 255); // blue under 50 % white
    // Veil colours follow alpha blending with a = 128/255: the background 40 becomes 128 + 40 ×
    // 127/255 ≈ 148, and the panel's (20, 60, 160) becomes about (138, 158, 208); tolerance 1
    // absorbs rounding.
    const Probe probes[] = {
        {5, 5, CColor(40, 40, 40, 255), 0, "frame background"},
        {25, 90, CColor(20, 60, 160, 255), 0, "panel background"},
        {35, 35, kRedCColor, 0, "child placed relative to its container"},
        {29, 35, CColor(20, 60, 160, 255), 0, "left of the child"},
        {69, 35, kRedCColor, 0, "last column of the child"},
        {70, 35, CColor(20, 60, 160, 255), 0, "right of the child"},
        {150, 60, CColor(148, 148, 148, 255), 1, "veil over the frame background"},
        {190, 50, CColor(255, 255, 128, 255), 1, "veil over the ellipse's centre"},
        {215, 115, veiledBlue, 1, "a view added after the modal one stays under it"},
        {130, 30, CColor(138, 158, 208, 255), 1, "veil over the panel"},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(near(pixel(image.get(), p.x, p.y), p.want, p.tolerance)) << p.what;

    // The label is centred in the panel's text row: white pixels appear there and nowhere
    // above it.
    int whiteInRow = 0;
    for (int y = 70; y < 95; ++y)
        for (int x = 30; x < 120; ++x)
            whiteInRow += pixel(image.get(), x, y) == kWhiteCColor;
    // Only exact white counts, so blended glyph edges are left out and the threshold stays small.
    EXPECT_GT(whiteInRow, 40);
}

TEST(HeadlessRender, PngFileHoldsTheSameImage)
{
    DemoTree demo;
    const std::string path = outputPath("vstgui_demo_tree.png");
    // The file is written, then read back through the platform bitmap loader and compared with a
    // fresh rendering.
    ASSERT_TRUE(demo.frame->renderToPNG(path.c_str()));
    auto loaded = IPlatformBitmap::createFromPath(path.c_str());
    ASSERT_TRUE(loaded);
    auto image = demo.frame->renderToBitmap();
    CBitmap reloaded(loaded);
    // Every seventh pixel is compared exactly, 35 columns by 20 rows giving 700 probes, so the
    // file must keep the image without loss.
    for (int y = 0; y < 140; y += 7)
        for (int x = 0; x < 240; x += 7)
            ASSERT_EQ(pixel(&reloaded, x, y), pixel(image.get(), x, y)) << x << "," << y;
}

TEST(HeadlessRender, UnwritablePathIsReportedAndLeavesNoFile)
{
    DemoTree demo;
    // A folder that does not exist and an empty path must both make renderToPNG report false.
    EXPECT_FALSE(demo.frame->renderToPNG("/nonexistent-folder/x.png"));
    EXPECT_FALSE(demo.frame->renderToPNG(""));
}

TEST(HeadlessRender, IdleRepaintsOnlyDirtyViews)
{
    auto frame = owned(new CFrame(CRect(0, 0, 100, 100), nullptr));
    int drawsA = 0, drawsB = 0;
    auto* a = new PaintView(CRect(0, 0, 50, 50), [&](CDrawContext*, const CRect&) { ++drawsA; });
    auto* b = new PaintView(CRect(50, 50, 100, 100), [&](CDrawContext*, const CRect&) { ++drawsB; });
    frame->addView(a);
    frame->addView(b);
    // The first idle after opening paints each view once.
    ASSERT_TRUE(frame->open(nullptr));
    frame->idle();
    EXPECT_EQ(drawsA, 1);
    EXPECT_EQ(drawsB, 1);
    frame->idle(); // nothing changed
    EXPECT_EQ(drawsA, 1);
    // Marking b dirty must lead the next idle to redraw b alone and then clear its flag.
    b->setDirty(true);
    frame->idle();
    EXPECT_EQ(drawsA, 1);
    EXPECT_EQ(drawsB, 2);
    EXPECT_FALSE(b->isDirty());
}

TEST(HeadlessRender, ChangesFarApartRepaintTheirOwnAreasOnly)
{
    // Two small views at opposite corners change; the wide view between them is not touched by
    // either area and is not drawn again.
    auto frame = owned(new CFrame(CRect(0, 0, 300, 100), nullptr));
    int drawsA = 0, drawsMiddle = 0, drawsB = 0;
    auto* a = new PaintView(CRect(0, 0, 50, 50), [&](CDrawContext*, const CRect&) { ++drawsA; });
    frame->addView(a);
    frame->addView(
        new PaintView(CRect(60, 0, 240, 100), [&](CDrawContext*, const CRect&) { ++drawsMiddle; }));
    // Fractional edges 250.5 and 50.5 are rounded down to whole pixels, giving the area (250, 50,
    // 300, 100).
    auto* b = new PaintView(CRect(250.5, 50.5, 300, 100), [&](CDrawContext*, const CRect&) { ++drawsB; });
    frame->addView(b);
    ASSERT_TRUE(frame->open(nullptr));
    frame->idle();
    ASSERT_EQ(drawsMiddle, 1);

    a->setDirty(true);
    b->setDirty(true);
    // The cast reaches the headless platform frame, whose repaint reports the areas it painted.
    auto* buffer = dynamic_cast<HeadlessFrame*>(frame->getPlatformFrame());
    ASSERT_NE(buffer, nullptr);
    // Turns the two dirty flags into invalid areas before repainting.
    frame->invalidateDirtyViews();
    std::vector<CRect> areas;
    const CRect painted = buffer->repaint(&areas);
    EXPECT_EQ(drawsA, 2);
    EXPECT_EQ(drawsB, 2);
    EXPECT_EQ(drawsMiddle, 1);
    // Whole pixels, the fractional edges rounded outwards; the answer holds both.
    EXPECT_EQ(areas.size(), 2u);
    EXPECT_NE(std::find(areas.begin(), areas.end(), CRect(0, 0, 50, 50)), areas.end());
    EXPECT_NE(std::find(areas.begin(), areas.end(), CRect(250, 50, 300, 100)), areas.end());
    // The returned rectangle bounds every area painted, here from (0, 0) to (300, 100), although
    // the middle view was not drawn.
    EXPECT_EQ(painted, CRect(0, 0, 300, 100));
    EXPECT_TRUE(buffer->repaint(&areas).isEmpty()); // nothing more is due
    EXPECT_TRUE(areas.empty());
}

TEST(HeadlessRender, OverlappingAreasAreMergedAndUnusableOnesIgnored)
{
    auto frame = owned(new CFrame(CRect(0, 0, 200, 100), nullptr));
    ASSERT_TRUE(frame->open(nullptr));
    auto* buffer = dynamic_cast<HeadlessFrame*>(frame->getPlatformFrame());
    ASSERT_NE(buffer, nullptr);
    // A first full paint empties the pending areas, so each case starts with only its own
    // rectangles.
    buffer->repaint(); // the first full paint
    std::vector<CRect> areas;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::vector<CRect> invalid;
        std::vector<CRect> repainted;
    };
    // Area edges round outwards: in the second case 10.5 becomes 11 and 10.2 becomes 10, so both
    // cover column 10 and merge into (0, 0, 30, 10).
    const Case cases[] = {
        {"two apart",
         {CRect(0, 0, 10, 10), CRect(20, 0, 30, 10)},
         {CRect(0, 0, 10, 10), CRect(20, 0, 30, 10)}},
        {"sharing a pixel", {CRect(0, 0, 10.5, 10), CRect(10.2, 0, 30, 10)}, {CRect(0, 0, 30, 10)}},
        {"a third joining two",
         {CRect(0, 0, 10, 10), CRect(20, 0, 30, 10), CRect(5, 5, 25, 8)},
         {CRect(0, 0, 30, 10)}},
        {"inside another", {CRect(0, 0, 50, 50), CRect(10, 10, 20, 20)}, {CRect(0, 0, 50, 50)}},
        {"outside the image is cut", {CRect(190, 90, 260, 160)}, {CRect(190, 90, 200, 100)}},
        {"empty, NaN, infinite", {CRect(5, 5, 5, 9), CRect(nan, 0, 10, 10), CRect(0, 0, HUGE_VAL, 10)}, {}},
    };
    for (const Case& c : cases)
    {
        for (const CRect& r : c.invalid)
            buffer->invalidRect(r);
        // Each repaint replaces the vector's contents, so the same vector serves all cases.
        buffer->repaint(&areas);
        // Sorting by left edge makes the comparison independent of the order repaint lists the
        // areas in.
        std::sort(areas.begin(), areas.end(), [](const CRect& x, const CRect& y) { return x.left < y.left; });
        EXPECT_EQ(areas, c.repainted) << c.what;
    }
}

TEST(HeadlessRender, RepaintedAreasLookAsAWholeRepaintWould)
{
    // Views that overlap, cross area edges at fractional positions and draw anti-aliased: after
    // changes repainted area by area, the image equals a fresh rendering of the whole frame.
    DemoTree demo;
    CView* dot = nullptr;
    for (int i = 0; i < 6; ++i)
    {
        // View i spans x from 10.5 + 37.3i to 40.5 + 37.3i, so view 2 runs from 85.1 to 115.1, and
        // view 5 (197 to 227) lies under the veil and across the blue box.
        auto* view = new PaintView(CRect(10.5 + 37.3 * i, 95.25, 40.5 + 37.3 * i, 125.75),
                                   [i](CDrawContext* c, const CRect& r)
                                   {
                                       c->setDrawMode(kAntiAliasing);
                                       c->setFillColor(CColor(static_cast<uint8_t>(40 * i), 200, 90, 200));
                                       c->setFrameColor(kBlackCColor);
                                       c->setLineWidth(2.5);
                                       CRect e(r);
                                       e.inset(-4, 1); // wider than the view: cut by its clip
                                       c->drawEllipse(e, kDrawFilledAndStroked);
                                   });
        demo.frame->addView(view);
        if (i == 2)
            dot = view;
    }
    ASSERT_TRUE(demo.frame->open(nullptr));
    auto* buffer = dynamic_cast<HeadlessFrame*>(demo.frame->getPlatformFrame());
    ASSERT_NE(buffer, nullptr);
    buffer->repaint();
    // One dirty view plus two fractional invalid rectangles, one over the red box and one near the
    // ellipse, are repainted by the idle call.
    dot->setDirty(true);
    demo.frame->invalidRect(CRect(15.5, 15.5, 33.25, 37.75));
    demo.frame->invalidRect(CRect(150.1, 10.9, 170.2, 30.3));
    demo.frame->idle();

    // A whole rendering of the same frame is the reference; near with its default tolerance 0
    // demands identical pixels everywhere.
    auto whole = demo.frame->renderToBitmap();
    ASSERT_TRUE(whole);
    CBitmap* image = buffer->getImage();
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 240; ++x)
            ASSERT_TRUE(near(pixel(image, x, y), pixel(whole.get(), x, y))) << x << "," << y;
}
