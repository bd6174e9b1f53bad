// CKickPreviousNext and CKickTwiceZoom: stepping within the range, hover and press
// highlights, release rules, chevrons and signs by pixel probes.
#include "CKickPreviousNext.h"
#include "CKickTwiceZoom.h"
#include "GuiTestSupport.h"

#include <algorithm>

using namespace guitest;

namespace
{

// Tests the two kick buttons through mouse events and rendered pixels. CKickPreviousNext acts at
// the press: the half under the pointer steps the value down or up between 0 and the maximum. The
// listener is told even when the value is already at an end. CKickTwiceZoom acts only at release,
// and only over the half that was pressed. kHover, kIdle and kArrow are the fill and sign colours
// the probes expect when no colour record has been applied.
const CColor kHover(122, 122, 122, 255);
const CColor kIdle(29, 29, 32, 255);
const CColor kArrow(215, 215, 228, 255);

class Kicks : public FlatTest
{
  protected:
    CKickPreviousNext* makeKick(const CRect& r = CRect(100, 100, 320, 130))
    {
        auto* kick = add(new CKickPreviousNext(r, &listener, -1));
        // A range of 0 to 9, starting at 4, leaves room in both directions.
        kick->setMax(9);
        kick->setValue(4);
        return kick;
    }
    CKickTwiceZoom* makeZoom(const CRect& r = CRect(700, 10, 751, 26))
    {
        auto* zoom = add(new CKickTwiceZoom(r, &listener, 19001));
        zoom->setMax(7);
        zoom->setValue(3);
        return zoom;
    }
};

TEST_F(Kicks, PreviousNextStepsWithinTheRangeAndAlwaysTells)
{
    auto* kick = makeKick();
    struct Case
    {
        float from;
        CCoord x;
        float to;
    } cases[] = {{4, 150, 3}, {4, 250, 5}, {0, 150, 0}, {9, 250, 9}, {9, 209.9, 8}, {3, 210, 4}};
    for (const auto& c : cases)
    {
        kick->setValue(c.from);
        listener.clear();
        EXPECT_EQ(down(c.x, 115), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        EXPECT_EQ(kick->getValue(), c.to) << c.from << " at " << c.x;
        EXPECT_EQ(listener.values, std::vector<float>{c.to}) << "told also at the ends";
        EXPECT_EQ(listener.calls.front(), "begin");
        EXPECT_EQ(listener.calls.back(), "end");
    }
    // Only the left button is handled.
    EXPECT_EQ(down(150, 115, kRButton), kMouseEventNotHandled);
}

TEST_F(Kicks, HighlightFollowsThePointer)
{
    auto* kick = makeKick();
    const CPoint leftProbe(190, 104), rightProbe(230, 104); // inner corners, away from the chevrons
    auto expectFills = [&](const CColor& left, const CColor& right, const char* what)
    {
        auto bitmap = render();
        EXPECT_TRUE(near(at(bitmap, leftProbe.x, leftProbe.y), left)) << what;
        EXPECT_TRUE(near(at(bitmap, rightProbe.x, rightProbe.y), right)) << what;
    };
    expectFills(kIdle, kIdle, "idle");
    move(150, 115, 0);
    expectFills(kHover, kIdle, "over the previous half");
    move(250, 115, 0);
    // Crossing the middle moves the highlight at once, and isHoverLeft turns false.
    expectFills(kIdle, kHover, "moved to the next half at once");
    EXPECT_FALSE(kick->isHoverLeft());
    move(500, 250, 0);
    expectFills(kIdle, kIdle, "left the button");
}

TEST_F(Kicks, ChevronsScaleWithTheFrameWidth)
{
    const CRect r(100, 100, 320, 130);
    makeKick(r);
    // The middle of each chevron's upper arm: spacing 0.014, depth 0.009 of the frame width.
    auto expectChevrons = [&](double frameWidth, const char* png)
    {
        auto bitmap = render(png);
        // Sizes come from the frame width, not the button's. At 840, d is 11.76 and tip is 4.2, so
        // the first left probe sits at x 107.98, y 110.5.
        const double d = 0.014 * frameWidth, tip = 0.005 * frameWidth;
        for (int i = 0; i < 3; ++i)
        {
            const double armY = r.top + 0.35 * r.getHeight();
            const double leftX = r.left + (d + tip) / 2 + i * d;
            const double rightX = r.right - (d + tip) / 2 - i * d;
            EXPECT_TRUE(near(at(bitmap, leftX, armY), kArrow, 60)) << frameWidth << " left " << i;
            EXPECT_TRUE(near(at(bitmap, rightX, armY), kArrow, 60)) << frameWidth << " right " << i;
            // Halfway to the next chevron only the idle fill may show, which pins the spacing.
            EXPECT_TRUE(near(at(bitmap, leftX + d / 2, armY), kIdle, 2)) << frameWidth << " between " << i;
        }
    };
    expectChevrons(840, "kick-1.png");
    // Enlarging only the frame must rescale the chevrons of the same 220-pixel button.
    ASSERT_TRUE(frame->setSize(840 * 1.98, 600));
    expectChevrons(frame->getWidth(), "kick-198.png");
}

TEST_F(Kicks, PreviousNextCopiesItsColours)
{
    auto* kick = makeKick();
    ConfigKick colours{kRedCColor, kBlueCColor, kBlackCColor, kGreenCColor};
    // The button takes a copy of the record, so the later change to m_hoverColour never reaches
    // it.
    kick->ColoursAndConfig(colours);
    move(150, 115, 0);
    auto bitmap = render();
    EXPECT_TRUE(near(at(bitmap, 190, 104), kRedCColor));
    EXPECT_TRUE(near(at(bitmap, 230, 104), kBlueCColor));
    colours.m_hoverColour = kYellowCColor;
    kick->invalid();
    EXPECT_TRUE(near(at(render(), 190, 104), kRedCColor)) << "a copy, not a pointer";
    auto copy = owned(static_cast<CKickPreviousNext*>(kick->newCopy()));
    EXPECT_TRUE(copy->isTypeOf("CKickPreviousNext"));
    EXPECT_FALSE(copy->isTypeOf("CKickTwiceZoom"));
}

TEST_F(Kicks, ZoomStepsOnReleaseOverThePressedHalf)
{
    auto* zoom = makeZoom();
    struct Case
    {
        float from;
        CCoord pressX, releaseX;
        float to;
        const char* what;
    } cases[] = {
        {3, 740, 740, 4, "right half"},
        {3, 710, 710, 2, "left half"},
        {7, 740, 740, 7, "at the maximum"},
        {0, 710, 710, 0, "at the minimum"},
        {3, 710, 800, 3, "dragged out of the left half"},
        {3, 710, 740, 3, "dragged onto the right half: never pressed there"},
    };
    for (const auto& c : cases)
    {
        zoom->setValue(c.from);
        listener.clear();
        // The zoom only takes the press here, and the value is untouched until release.
        EXPECT_EQ(down(c.pressX, 18), kMouseEventHandled);
        EXPECT_EQ(zoom->getValue(), c.from) << "nothing at the press";
        move(c.releaseX, 18);
        // A release over the pressed half steps the value by one within 0 to 7, while a release
        // anywhere else leaves it alone. In every case the listener hears one value between one
        // begin and one end.
        up(c.releaseX, 18);
        EXPECT_EQ(zoom->getValue(), c.to) << c.what;
        EXPECT_EQ(listener.values, std::vector<float>{c.to}) << c.what << ": told once";
        EXPECT_EQ(std::count(listener.calls.begin(), listener.calls.end(), "begin"), 1) << c.what;
        EXPECT_EQ(std::count(listener.calls.begin(), listener.calls.end(), "end"), 1) << c.what;
    }
    // Leaving and coming back does not press again.
    zoom->setValue(3);
    // Leaving the pressed half drops the pressed state, and coming back does not restore it, so
    // this release changes nothing.
    down(710, 18);
    move(800, 18);
    move(710, 18);
    EXPECT_FALSE(zoom->isLeftPressed());
    up(710, 18);
    EXPECT_EQ(zoom->getValue(), 3.f);

    listener.clear();
    EXPECT_EQ(down(710, 18, kRButton), kMouseEventNotHandled);
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(Kicks, ZoomLightsThePressedHalfAndDrawsItsSigns)
{
    makeZoom(CRect(600, 100, 760, 150));
    // Half 80 x 50: the minus from x 8 to 40 at y 25, the plus upright at x 24.8.
    auto bitmap = render();
    // The 160 by 50 rect splits at x 680. Both halves draw a minus, and only the right half adds
    // the upright at 680 + 24.8.
    EXPECT_TRUE(near(at(bitmap, 620, 125), kArrow, 10)) << "minus of the left half";
    EXPECT_TRUE(near(at(bitmap, 700, 125), kArrow, 10)) << "minus of the right half";
    EXPECT_TRUE(near(at(bitmap, 704, 135), kArrow, 40)) << "upright of the plus";
    EXPECT_TRUE(near(at(bitmap, 624, 135), kIdle)) << "no upright on the left";
    EXPECT_TRUE(near(at(bitmap, 660, 125), CColor(68, 68, 72, 255), 15)) << "the faint one at x 60.2";
    EXPECT_TRUE(near(at(bitmap, 610, 140), kIdle));

    // Pressing lights the whole pressed half in the hover colour until release.
    down(610, 140);
    bitmap = render("zoom-pressed.png");
    EXPECT_TRUE(near(at(bitmap, 610, 140), kHover)) << "pressed half";
    EXPECT_TRUE(near(at(bitmap, 690, 140), kIdle));
    up(610, 140);
    EXPECT_TRUE(near(at(render(), 610, 140), kIdle)) << "released";
}

TEST_F(Kicks, ZoomSignWidthFollowsTheHeight)
{
    for (auto [height, width] : {std::pair<double, double>{16, 1.6}, {9, 1.}, {40, 4.}})
    {
        // The line width is a tenth of the height and never below 1: height 16 gives 1.6, 9 gives
        // 1 and 40 gives 4.
        auto zoom = owned(new CKickTwiceZoom(CRect(0, 0, 51, height), nullptr, 1));
        Canvas canvas(100, 100);
        zoom->draw(canvas.get());
        EXPECT_DOUBLE_EQ(canvas.get()->getLineWidth(), width) << height;
    }
}

TEST_F(Kicks, ZoomCopySharesTheFont)
{
    auto* zoom = makeZoom();
    ConfigKick colours{kRedCColor, kBlueCColor, kBlackCColor, kGreenCColor};
    zoom->ColoursAndConfig(colours);
    // While pressed, the left half shows the same record colour that lit the hovered half of the
    // previous-next button.
    down(710, 18);
    EXPECT_TRUE(near(at(render(), 705, 22), kRedCColor));
    up(710, 18);
    const int32_t refs = zoom->getDisplayFont()->getNbReference();
    auto copy = owned(static_cast<CKickTwiceZoom*>(zoom->newCopy()));
    EXPECT_EQ(copy->getDisplayFont(), zoom->getDisplayFont());
    EXPECT_EQ(zoom->getDisplayFont()->getNbReference(), refs + 1);
    // The press and release at 710 stepped the zoom from 3 to 2 before the copy was made, and the
    // copy carries that value.
    EXPECT_EQ(copy->getValue(), 2.f);
    EXPECT_TRUE(copy->isTypeOf("CKickTwiceZoom"));
    // Once the original drops its font, only the copy's reference remains, bringing the count back
    // to refs.
    zoom->setDisplayFont(nullptr);
    EXPECT_EQ(copy->getDisplayFont()->getNbReference(), refs);
}

} // namespace
