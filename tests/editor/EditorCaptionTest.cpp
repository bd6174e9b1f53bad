// The painted captions under the knobs and sliders: each one whole at every zoom level, also where
// its text is wider than its box ("Modulation", "Resonance"). The rectangle only places a caption;
// the caption's ink is compared with the same text drawn freely at the same place.
#include "EditorTestSupport.h"
#include "PanelLayout.h"

#include <algorithm>
#include <utility>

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

class EditorCaptions : public EditorFixture
{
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
