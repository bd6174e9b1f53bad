// The panel's geometry: sizes of the six zoom levels, the control rectangles the painted background
// computes, zoom changes through the host, and snapshots of the whole editor.
#include "EditorTestSupport.h"
#include "ScaledFontFactory.h"
#include "TavoAppearance.h"
#include "ZRMBackgroundBitmap.h"

#include <cmath>

using namespace VSTGUI;
using namespace EditorTest;

namespace
{
// One control's rectangle on the design panel. It holds a tag plus left, top, width and height in
// unscaled pixels; expectLayout multiplies them by the scales of each axis.
struct Design
{
    int tag;
    double left, top, width, height;
};
// A sample of the design panel (840 x 568), one of each kind of control.
const Design kDesign[] = {
    {0, 737, 140, 53, 53}, {12, 582, 296, 53, 53},   {17, 277, 531, 153, 19}, {22, 180, 296, 27, 14},
    {25, 737, 93, 53, 16}, {44, 374, 118.5, 29, 14}, {45, 482, 350, 75, 16},  {53, 38, 286, 81, 16},
    {58, 2, 52, 16, 140},  {62, 52, 408, 738, 119},
};
// CC and AT switches: beside their knob, 2 unscaled pixels apart.
const Design kSideSwitches[] = {
    {31, 721, 167.8, 14, 12}, {32, 721, 181, 14, 12}, {43, 34, 167.8, 14, 12}, {40, 284, 337, 14, 12}};

// Compares the four edges within 1e-3, so float rounding of a scaled coordinate does not fail the
// check. The what text names the rectangle in the message.
void expectRect(const CRect& actual, double l, double t, double r, double b, const std::string& what)
{
    EXPECT_NEAR(actual.left, l, 1e-3) << what;
    EXPECT_NEAR(actual.top, t, 1e-3) << what;
    EXPECT_NEAR(actual.right, r, 1e-3) << what;
    EXPECT_NEAR(actual.bottom, b, 1e-3) << what;
}

/** The layout expected at scales sx, sy. */
void expectLayout(const CRect* rects, double sx, double sy)
{
    // rects is indexed by tag, so it must hold at least kNumControlTags entries. Each edge scales
    // on its own axis: tag 0 at sx = sy = 2 is expected at 1474, 280 to 1580, 386.
    for (const Design& d : kDesign)
        expectRect(rects[d.tag], d.left * sx, d.top * sy, (d.left + d.width) * sx, (d.top + d.height) * sy,
                   "tag " + std::to_string(d.tag));
    for (const Design& d : kSideSwitches)
    {
        // left = knob left x sx - 14 sx - 2: the 2 pixels stay 2 at every size.
        const double left = (d.left + 2) * sx - 2;
        // Switch 31 at sx = 2 gives left (721 + 2) x 2 - 2 = 1444 and right 1444 + 28 = 1472. At
        // sx = 1 the left is 721, the design value.
        expectRect(rects[d.tag], left, d.top * sy, left + 14 * sx, (d.top + 12) * sy,
                   "switch " + std::to_string(d.tag));
    }
}

class EditorLayout : public EditorFixture
{
};

// A saved zoom level and the two sizes it should give. width and height are the editor's float
// size. The reported size is what effEditGetRect gives the host: 747.59999 is reported as 747.
struct ZoomCase
{
    float level;
    double width, height;
    int reportedWidth, reportedHeight;
};
// Levels 0 to 5 each have their own size. Levels 6, 7 and -1 lie outside that range and give the
// design size, 840 x 568.
const ZoomCase kZoomCases[] = {
    {0.f, 747.59999, 505.51999, 747, 505},
    {1.f, 840, 568, 840, 568},
    {2.f, 1024.80002, 692.96002, 1024, 692},
    {3.f, 1175.99998, 795.19999, 1175, 795},
    {4.f, 1428.00004, 965.60003, 1428, 965},
    {5.f, 1663.20002, 1124.64001, 1663, 1124},
    {2.9f, 1024.80002, 692.96002, 1024, 692}, // truncated to level 2
    {6.f, 840, 568, 840, 568},
    {7.f, 840, 568, 840, 568},
    {-1.f, 840, 568, 840, 568},
};
} // namespace

TEST_F(EditorLayout, EachSavedZoomLevelOpensAtItsSizeWithTheLayoutScaled)
{
    for (const ZoomCase& c : kZoomCases)
    {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The level is saved before opening because the opening reads it from the preferences.
        editor->getPreferences().saveSkinSizeIndex(c.level);
        openEditor();
        EXPECT_NEAR(editor->getWidth(), c.width, 1e-4);
        EXPECT_NEAR(editor->getHeight(), c.height, 1e-4);
        EXPECT_NEAR(frame()->getWidth(), c.width, 1e-4);
        ERect* reported = nullptr;
        // effEditGetRect returns a pointer to the editor's rectangle through the last argument;
        // null would mean no rectangle was handed back.
        dispatch(effEditGetRect, 0, 0, &reported);
        ASSERT_NE(reported, nullptr);
        EXPECT_EQ(reported->right - reported->left, c.reportedWidth);
        EXPECT_EQ(reported->bottom - reported->top, c.reportedHeight);

        // The scale is computed in float precision and then widened, so 747.59999 / 840 keeps
        // float rounding.
        const double sx = static_cast<float>(c.width) / 840.f;
        const double sy = static_cast<float>(c.height) / 568.f;
        // Gathers every tag's rectangle into one array indexed by tag, the form expectLayout
        // reads.
        CRect rects[kNumControlTags];
        for (int tag = 0; tag < kNumControlTags; ++tag)
            rects[tag] = editor->getControlRect(tag);
        expectLayout(rects, sx, sy);
        // The controls stand in their rectangles.
        for (int tag : {0, 17, 25, 31, 45, 53, 58})
            EXPECT_EQ(editor->getControl(tag)->getViewSize(), rects[tag]) << tag;
        EXPECT_EQ(editor->getKeyboard()->getViewSize(), rects[62]);
        // Closing ends the round, so the next openEditor reads the next saved level afresh.
        closeEditor();
    }
}

TEST_F(EditorLayout, AHostThatSizesItsWindowBeforeOpeningGetsTheSavedZoomsSize)
{
    // As most hosts do: getRect, size the window, then open.
    auto reportedSize = [](AEffect* fx)
    {
        // Asks an instance for its size without opening an editor. A null rectangle yields 0 x 0,
        // so the comparison fails instead of dereferencing null.
        ERect* r = nullptr;
        fx->dispatcher(fx, effEditGetRect, 0, 0, &r, 0.f);
        return r ? std::make_pair(r->right - r->left, r->bottom - r->top) : std::make_pair(0, 0);
    };
    for (const ZoomCase& c : kZoomCases)
    {
        SCOPED_TRACE("level " + std::to_string(c.level));
        editor->getPreferences().saveSkinSizeIndex(c.level);
        // The new instance shares the saved preferences with the fixture's editor. Saving on the
        // fixture's editor therefore sets what this instance reads.
        AEffect* fresh = VSTPluginMain(fakeHost); // a new instance reads the saved zoom
        ASSERT_NE(fresh, nullptr);
        // Clears the record so that any window resize seen afterwards comes from this opening
        // alone.
        gHost.windowSizes.clear();
        EXPECT_EQ(reportedSize(fresh), std::make_pair(c.reportedWidth, c.reportedHeight));
        fresh->dispatcher(fresh, effEditOpen, 0, 0, nullptr, 0.f);
        // The size reported after opening must equal the one reported before. A host that sized
        // its window from the first answer therefore needs no resize.
        EXPECT_EQ(reportedSize(fresh), std::make_pair(c.reportedWidth, c.reportedHeight));
        EXPECT_TRUE(gHost.windowSizes.empty()) << "nothing to resize";
        fresh->dispatcher(fresh, effEditClose, 0, 0, nullptr, 0.f);
        fresh->dispatcher(fresh, effClose, 0, 0, nullptr, 0.f);
    }

    // The saved zoom changes between the host's question and the opening (another instance
    // zoomed): the opening asks the host to resize its window.
    editor->getPreferences().saveSkinSizeIndex(1.f);
    // The new instance reports the level-1 size, 840 x 568, before the saved level changes to 5.
    // Opening it must then ask the host for level 5's 1663 x 1124 once, and report that size from
    // then on.
    AEffect* fresh = VSTPluginMain(fakeHost);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(reportedSize(fresh), std::make_pair(840, 568));
    editor->getPreferences().saveSkinSizeIndex(5.f);
    gHost.windowSizes.clear();
    fresh->dispatcher(fresh, effEditOpen, 0, 0, nullptr, 0.f);
    EXPECT_EQ(gHost.windowSizes, (std::vector<std::pair<int32_t, int32_t>>{{1663, 1124}}));
    EXPECT_EQ(reportedSize(fresh), std::make_pair(1663, 1124));
    fresh->dispatcher(fresh, effEditClose, 0, 0, nullptr, 0.f);
    fresh->dispatcher(fresh, effClose, 0, 0, nullptr, 0.f);
}

TEST_F(EditorLayout, BackgroundLayoutFollowsEachAxisAndLeavesUnusedTagsAlone)
{
    const struct
    {
        double width, height;
    } sizes[] = {{840, 568}, {1680, 1136}, {1680, 568}};
    TavoAppearance& appearance = editor->getAppearance();
    appearance.reload();
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        // owned() takes the created context and bitmap, and they are released at the end of each
        // round.
        auto context = owned(COffscreenContext::create(nullptr, size.width, size.height));
        ASSERT_TRUE(context);
        auto background =
            owned(new ZRMBackgroundBitmap(size.width, size.height, appearance, myEditor::kFontName));
        context->beginDraw();
        background->draw(context.get(), CRect(0, 0, size.width, size.height));
        context->endDraw();

        // Every entry starts as a sentinel rectangle. Tags the background does not lay out must
        // keep it, which shows getAllrCtrls writes only its own tags.
        const CRect sentinel(1, 2, 3, 4);
        CRect rects[kNumControlTags];
        for (CRect& r : rects)
            r = sentinel;
        // The rectangles are read after draw, since the background computes them as it paints.
        background->getAllrCtrls(rects);
        // At 1680 x 568 this gives sx = 2 and sy = 1.
        expectLayout(rects, size.width / 840, size.height / 568);
        for (int unused : {47, 59, 60, 61, 63, 64})
            EXPECT_EQ(rects[unused], sentinel) << unused;
        // The theme menu scales on both axes too. At 1680 x 1136 it spans 1396, 10 to 1486, 62.
        expectRect(background->getThemeMenuRect(), 698 * size.width / 840, 5 * size.height / 568,
                   743 * size.width / 840, 31 * size.height / 568, "theme menu");
        EXPECT_EQ(background->getToolbarFillerRect(), CRect());
    }
}

TEST_F(EditorLayout, ZoomAsksTheHostAndScalesEveryViewByTheRatio)
{
    openEditor();
    // The level-1 rectangles, kept as the base for the ratio checks after each zoom.
    const CRect knob = editor->getControl(0)->getViewSize();
    const CRect keys = editor->getKeyboard()->getViewSize();

    editor->handleZoom(4.f);
    ASSERT_FALSE(gHost.windowSizes.empty());
    // The host is asked for the level-4 size, truncated to whole pixels.
    EXPECT_EQ(gHost.windowSizes.back(), std::make_pair(1428, 965));
    EXPECT_NEAR(frame()->getWidth(), 1428.00004, 1e-4);
    EXPECT_FLOAT_EQ(editor->getPreferences().loadSkinSizeIndex(), 4.f);
    // Level 4 is 1428.00004 wide against 840 at level 1, a ratio of 1.7. Every edge of every view
    // is multiplied by it.
    const float up = 1.7f;
    expectRect(editor->getControl(0)->getViewSize(), knob.left * up, knob.top * up, knob.right * up,
               knob.bottom * up, "knob after 1 -> 4");
    expectRect(editor->getKeyboard()->getViewSize(), keys.left * up, keys.top * up, keys.right * up,
               keys.bottom * up, "keyboard after 1 -> 4");

    editor->handleZoom(0.f);
    EXPECT_EQ(gHost.windowSizes.back(), std::make_pair(747, 505));
    // Going from level 4 down to level 0 scales by 747.59999 / 1428.00004, about 0.5235, computed
    // in float. The knob's left edge becomes its level-1 value times 1.7 times this ratio.
    const double down = static_cast<float>(747.59999) / static_cast<float>(1428.00004);
    EXPECT_NEAR(editor->getScaleX(), down, 1e-6);
    EXPECT_NEAR(editor->getControl(0)->getViewSize().left, knob.left * up * down, 1e-3);

    // The next opening starts at the saved level.
    closeEditor();
    openEditor();
    EXPECT_NEAR(frame()->getWidth(), 747.59999, 1e-4);
}

TEST_F(EditorLayout, RefusedZoomKeepsSizeAndFontsButRemembersTheLevel)
{
    openEditor();
    // From here on the fake host refuses every resize the editor asks for.
    gHost.acceptSize = false;
    const CRect knob = editor->getControl(0)->getViewSize();
    editor->handleZoom(5.f);
    // The window was not resized, so the frame, the editor, the views and the font scale all stay
    // at level 1. Level 5 is stored even so.
    EXPECT_EQ(frame()->getWidth(), 840);
    EXPECT_EQ(editor->getWidth(), 840);
    EXPECT_EQ(editor->getControl(0)->getViewSize(), knob);
    EXPECT_FLOAT_EQ(editor->getFontFactory()->getVerticalScaleFactor(), 1.f);
    EXPECT_FLOAT_EQ(editor->getPreferences().loadSkinSizeIndex(), 5.f);
    ERect* reported = nullptr;
    dispatch(effEditGetRect, 0, 0, &reported);
    // The host is still told the design width.
    EXPECT_EQ(reported->right, 840);
}

TEST_F(EditorLayout, OutOfRangeZoomGivesTheDesignSizeAndIsSavedUnchanged)
{
    editor->getPreferences().saveSkinSizeIndex(2.f);
    openEditor();
    // 6 is past the last level, so the frame takes the design size rather than keeping level 2's.
    editor->handleZoom(6.f);
    EXPECT_EQ(frame()->getWidth(), 840);
    EXPECT_EQ(frame()->getHeight(), 568);
    // The store keeps 6; reading it back gives the default level, as the preferences promise.
    EXPECT_FLOAT_EQ(editor->getPreferences().loadSkinSizeIndex(), 1.f);
}

TEST_F(EditorLayout, SnapshotsAtThreeSizes)
{
    // Snapshots at the design level, the smallest level and the largest. Each file is named after
    // its level's scale in percent.
    for (float level : {1.f, 0.f, 5.f})
    {
        editor->getPreferences().saveSkinSizeIndex(level);
        openEditor();
        // One idle runs before rendering, so whatever the first idle paints is in the snapshot.
        idle();
        const int percent =
            static_cast<int>(std::lround(myEditor::kZoomScales[static_cast<int>(level)] * 100));
        EXPECT_TRUE(frame()->renderToPNG(outputPath("editor-" + std::to_string(percent) + ".png").c_str()));
        closeEditor();
    }

    editor->getPreferences().saveSkinSizeIndex(1.f);
    openEditor();
    TavoAppearance& look = editor->getAppearance();
    const CColor bg = look.getColourById(kMainBackground);
    // Multiplies each channel by f, caps it at 255, truncates it and packs the result as 0xRRGGBB,
    // the form pixel() returns. A channel of 200 at 1.2 gives 240; a channel of 250 gives 255.
    const auto shade = [](const CColor& c, float f)
    {
        const auto ch = [f](uint8_t v) { return static_cast<unsigned long>(std::min(255.f, v * f)); };
        return (ch(c.red) << 16) | (ch(c.green) << 8) | ch(c.blue);
    };
    // Pixels are read at level 1, where design and screen coordinates are the same.
    EXPECT_EQ(pixel(255, 540), shade(bg, 0.53f)) << "bottom band";
    EXPECT_EQ(pixel(10, 460), shade(bg, 1.2f)) << "left border of the playing area";
    EXPECT_EQ(pixel(160, 40), 0x1D1D20ul) << "toolbar strip";
    EXPECT_EQ(pixel(420, 70), (static_cast<unsigned long>(bg.red) << 16) | (bg.green << 8) | bg.blue)
        << "panel background";
}
