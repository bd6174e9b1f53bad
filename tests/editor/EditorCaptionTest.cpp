// The painted captions under the knobs and sliders: each one whole at every zoom level, also where
// its text is wider than its box ("Modulation", "Resonance"). The rectangle only places a caption;
// the caption's ink is compared with the same text drawn freely at the same place.
// The reverb menu's entries grow and shrink with the zoom like the rest of the panel.
#include "EditorTestSupport.h"
#include "PanelLayout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace VSTGUI;
using namespace EditorTest;

namespace
{

bool differs(const CColor& a, const CColor& b)
{
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.red, b.red) + d(a.green, b.green) + d(a.blue, b.blue) > 60;
}

/** First and last columns in x0..x1 (rows y0..y1) holding a pixel that stands out from `ground`;
    (-1, -1) when none does. */
std::pair<int, int> inkColumns(CBitmap* bitmap, int x0, int x1, int y0, int y1, const CColor& ground)
{
    std::pair<int, int> ink(-1, -1);
    for (int x = std::max(0, x0); x <= x1; ++x)
        for (int y = std::max(0, y0); y <= y1; ++y)
        {
            CColor c;
            if (!bitmap->getPlatformBitmap()->getPixel(x, y, c) || !differs(c, ground))
                continue;
            if (ink.first < 0)
                ink.first = x;
            ink.second = x;
            break;
        }
    return ink;
}

/** The box (inclusive pixels) of what stands out from `ground` inside `area`; empty (right < left)
    when nothing does. */
CRect inkBox(CBitmap* bitmap, const CRect& area, const CColor& ground)
{
    CRect ink(1e9, 1e9, -1, -1);
    for (int x = static_cast<int>(std::ceil(area.left)); x < static_cast<int>(area.right); ++x)
        for (int y = static_cast<int>(std::ceil(area.top)); y < static_cast<int>(area.bottom); ++y)
        {
            CColor c;
            if (!bitmap->getPlatformBitmap()->getPixel(x, y, c) || !differs(c, ground))
                continue;
            ink.left = std::min<double>(ink.left, x);
            ink.right = std::max<double>(ink.right, x);
            ink.top = std::min<double>(ink.top, y);
            ink.bottom = std::max<double>(ink.bottom, y);
        }
    return ink;
}

class EditorCaptions : public EditorFixture
{
  protected:
    COptionMenu* reverbMenu() const { return dynamic_cast<COptionMenu*>(editor->getControl(kReverbMix)); }

    /** The ink of the reverb menu's entry `index` in the rendered frame, inside its frame line. */
    CRect reverbEntryInk(int32_t index)
    {
        COptionMenu* menu = reverbMenu();
        EXPECT_TRUE(menu->setCurrent(index));
        menu->setDirty(true);
        auto picture = frame()->renderToBitmap();
        if (!picture)
            return CRect(0, 0, -1, -1);
        CRect inside(menu->getViewSize());
        inside.inset(1, 1);
        return inkBox(picture.get(), inside, menu->getBackColor());
    }

    /** The entry's ink spans `scale` times the width and height it spans at the design size
        (`reference`), to within the rounding of hinted glyphs; a text cut by its box falls short. */
    void expectInkScaled(int32_t index, const CRect& reference, double scale)
    {
        const CRect ink = reverbEntryInk(index);
        ASSERT_GE(ink.right, ink.left) << "no text";
        const auto near = [](double v) { return 0.08 * v + 2; };
        EXPECT_NEAR(ink.getWidth(), reference.getWidth() * scale, near(reference.getWidth() * scale))
            << "width of the text";
        EXPECT_NEAR(ink.getHeight(), reference.getHeight() * scale, near(reference.getHeight() * scale))
            << "height of the text";
    }
};

} // namespace

TEST_F(EditorCaptions, EveryCaptionIsWholeAtEveryZoomLevel)
{
    for (int level = 0; level < myEditor::kNumZoomLevels; ++level)
    {
        editor->getPreferences().saveSkinSizeIndex(static_cast<float>(level));
        openEditor();
        const double sx = editor->getScaleX(), sy = editor->getScaleY();
        CBitmap* panel = frame()->getBackground();
        ASSERT_NE(panel, nullptr);
        const CColor captionColour = editor->getAppearance().getColourById(kLabelFont);

        SharedPointer<CFontDesc> font(new CFontDesc(myEditor::kFontName, 14. * sy, kBoldFace), false);
        ASSERT_NE(font->getPlatformFont(), nullptr);
        for (const PanelLayout::Caption& c : PanelLayout::kCaptions)
        {
            SCOPED_TRACE(std::string(c.text) + " at level " + std::to_string(level));
            const double widen = c.widened ? 2. : 0.;
            const CRect box(c.left * sx - widen, c.top * sy, c.right * sx + widen, c.bottom * sy);

            // The same text drawn at the same origin on a canvas of the caption's own ground,
            // with nothing to cut it.
            const CColor ground = [&]
            {
                CColor g;
                panel->getPlatformBitmap()->getPixel(static_cast<int32_t>(box.left) - 6,
                                                     static_cast<int32_t>(box.getCenter().y), g);
                return g;
            }();
            SharedPointer<COffscreenContext> free(
                COffscreenContext::create(frame(), frame()->getWidth(), frame()->getHeight(), 1.), false);
            free->beginDraw();
            free->setFillColor(ground);
            free->drawRect(CRect(0, 0, frame()->getWidth(), frame()->getHeight()), kDrawFilled);
            free->setFont(font.get());
            free->setFontColor(captionColour);
            const double width = free->getStringWidth(c.text);
            CPoint origin(box.left,
                          box.top + box.getHeight() / 2. + font->getPlatformFont()->getCapHeight() / 2.);
            if (c.align == kCenterText)
                origin.x = box.left + box.getWidth() / 2. - width / 2.;
            else if (c.align == kRightText)
                origin.x = box.right - width;
            free->drawString(c.text, origin);
            free->endDraw();

            const int x0 = static_cast<int>(std::min(box.left, origin.x)) - 4;
            const int x1 = static_cast<int>(std::max(box.right, origin.x + width)) + 4;
            const int y0 = static_cast<int>(box.top) - 2, y1 = static_cast<int>(box.bottom) + 3;
            const auto expected = inkColumns(free->getBitmap(), x0, x1, y0, y1, ground);
            const auto drawn = inkColumns(panel, x0, x1, y0, y1, ground);
            ASSERT_GE(expected.first, 0);
            EXPECT_EQ(drawn.first, expected.first) << "first letter's pixels";
            EXPECT_EQ(drawn.second, expected.second) << "last letter's pixels";
        }
        closeEditor();
    }
}

TEST_F(EditorCaptions, TheReverbMenuEntriesFollowTheZoom)
{
    constexpr int32_t kEntries = 5;
    std::vector<CRect> designInk;
    editor->getPreferences().saveSkinSizeIndex(1.f);
    openEditor();
    for (int32_t entry = 0; entry < kEntries; ++entry)
        designInk.push_back(reverbEntryInk(entry));
    closeEditor();

    for (int level = 0; level < myEditor::kNumZoomLevels; ++level)
    {
        SCOPED_TRACE("opened at level " + std::to_string(level));
        editor->getPreferences().saveSkinSizeIndex(static_cast<float>(level));
        openEditor();
        for (int32_t entry = 0; entry < kEntries; ++entry)
        {
            SCOPED_TRACE(reverbMenu()->getEntry(entry)->getTitle());
            expectInkScaled(entry, designInk[static_cast<size_t>(entry)], myEditor::kZoomScales[level]);
        }
        closeEditor();
    }

    // Zooming an open editor, up and down again.
    editor->getPreferences().saveSkinSizeIndex(1.f);
    openEditor();
    for (int level : {5, 0, 1})
    {
        SCOPED_TRACE("zoomed to level " + std::to_string(level));
        editor->handleZoom(static_cast<float>(level));
        expectInkScaled(0, designInk[0], myEditor::kZoomScales[level]);
    }
}
