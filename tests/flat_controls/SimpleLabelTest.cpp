// CSimpleLabel: font size from the height, shrinking to the width with a stable fit,
// hover frame, clicks passed on.
#include "CSimpleLabel.h"
#include "GuiTestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace guitest;

namespace
{

// Tests CSimpleLabel's text sizing, hover frame, clicks, copying and colour record. make() gives
// each label the panel font. drawnSize draws a label on its own canvas and reads back the size and
// style left there. widthAt measures a string with the platform painter, so tests can pick widths
// at which a text fits at one size but not the next. The label draws at three quarters of its
// height less two, or at 0.75 × (fitted size − 1) once shrunk. It keeps its fit while the text
// length changes by only one character.
CCoord widthAt(const char* text, CCoord size, int32_t style)
{
    CFontDesc font(kPanelFont, size, style);
    return font.getPlatformFont()->getPainter()->getStringWidth(nullptr, text, true);
}

class Label : public FlatTest
{
  protected:
    /** A label of the panel font, as the owners build them. */
    CSimpleLabel* make(const CRect& r, bool framed = false)
    {
        auto* label = new CSimpleLabel(r, framed, kCenterText);
        label->setDisplayFont(nullptr, kPanelFont);
        return label;
    }
    /** Draws `label` on its own and answers the font size it drew the text at. */
    static CCoord drawnSize(CSimpleLabel* label)
    {
        Canvas canvas(400, 100);
        label->draw(canvas.get());
        // Every draw is expected to leave the bold face on the canvas.
        EXPECT_EQ(canvas.get()->getFont()->getStyle(), kBoldFace);
        return canvas.get()->getFont()->getSize();
    }
};

TEST_F(Label, ShortTextIsDrawnAtThreeQuartersOfTheHeightLessTwo)
{
    auto label = owned(make(CRect(0, 0, 200, 16)));
    label->setString128("Keys");
    // Height 16 gives (16 − 2) × 0.75 = 10.5, and an empty string keeps that size.
    EXPECT_DOUBLE_EQ(drawnSize(label.get()), 0.75 * 14);
    label->setString128("");
    EXPECT_DOUBLE_EQ(drawnSize(label.get()), 0.75 * 14) << "an empty text is never shrunk";
}

TEST_F(Label, TooWideTextIsShrunkUntilItFitsAtTheLabelFontsOwnSize)
{
    const char* text = "Attack 12.5 ms";
    // The narrowest width at which the text fits at 11 points but not at 12.
    const CCoord w = std::ceil(widthAt(text, 11, kNormalFace)) + 2;
    ASSERT_GT(widthAt(text, 12, kNormalFace), w - 2);
    ASSERT_GT(widthAt(text, 12, kBoldFace), w - 2);
    auto label = owned(make(CRect(0, 0, w, 16)));
    label->setString128(text);
    // The label's font settles at 11, the first size that fits, and the text is drawn at 0.75 ×
    // (11 − 1) = 7.5.
    EXPECT_DOUBLE_EQ(drawnSize(label.get()), 7.5) << "0.75 x (11 - 1)";
    EXPECT_EQ(label->getDisplayFont()->getSize(), 11.) << "the size that fitted";
    EXPECT_DOUBLE_EQ(drawnSize(label.get()), 7.5) << "drawing again keeps the fit";
}

TEST_F(Label, FitIsKeptWhileTheLengthMovesByOneCharacter)
{
    // Wide enough for "88" at the full size, too narrow for "888" and more.
    const CCoord w = std::floor(widthAt("88", 12, kBoldFace)) + 3;
    ASSERT_GT(widthAt("888", 12, kBoldFace), w - 2);
    auto label = owned(make(CRect(0, 0, w, 16)));
    label->setString128("888");
    const CCoord fitted = drawnSize(label.get());
    EXPECT_LT(fitted, 10.5);
    label->setString128("8888");
    // A length change of one character reuses the previous fit; a larger change, such as four
    // characters to one or one to five, fits again.
    EXPECT_EQ(drawnSize(label.get()), fitted) << "three to four characters: no new fit";
    label->setString128("8");
    EXPECT_DOUBLE_EQ(drawnSize(label.get()), 10.5) << "four to one: fitted again";
    label->setString128("88888");
    EXPECT_LT(drawnSize(label.get()), fitted) << "one to five: fitted again";
    // setFontSize clears the fit, so the next text is sized from scratch.
    label->setFontSize();
    label->setString128("8");
    EXPECT_DOUBLE_EQ(drawnSize(label.get()), 10.5) << "after setFontSize any text fits anew";
}

TEST_F(Label, TextThatNeverFitsStopsAtTheSmallestSize)
{
    auto label = owned(make(CRect(0, 0, 20, 16)));
    label->setString128(std::string(127, 'W').c_str());
    // 127 W characters in 20 pixels never fit, so shrinking stops at kSmallestFitSize.
    EXPECT_DOUBLE_EQ(drawnSize(label.get()), 0.75 * (CSimpleLabel::kSmallestFitSize - 1));
    auto tiny = owned(make(CRect(0, 0, 20, 2)));
    tiny->setString128("W");
    drawnSize(tiny.get()); // a height below the smallest size draws no text and does not fail
}

TEST_F(Label, TextIsCutAt127Bytes)
{
    auto label = owned(make(CRect(0, 0, 100, 16)));
    label->setString128(std::string(300, 'x').c_str());
    // 300 bytes are cut to the first 127, and null clears the text.
    EXPECT_EQ(std::string(label->getString()), std::string(127, 'x'));
    label->setString128(nullptr);
    EXPECT_STREQ(label->getString(), "");
}

TEST_F(Label, FramedLabelLightsItsFrameWhileHovered)
{
    auto* label = add(make(CRect(100, 100, 300, 120), true));
    label->setString128("Compare");
    const CColor text(215, 215, 255, 255);
    const CColor frameColour(32, 32, 32, 255);
    move(10, 10, 0);
    // The top edge at y 100 shows the frame colour when idle and the text colour while hovered.
    EXPECT_TRUE(near(at(render(), 200, 100), frameColour));
    move(150, 110, 0);
    EXPECT_TRUE(near(at(render("label-hover.png"), 200, 100), text));
    EXPECT_TRUE(near(at(render(), 100, 110), text));
    move(10, 10, 0);
    EXPECT_TRUE(near(at(render(), 200, 100), frameColour));

    // setFontColourOnly changes the text colour, and the hovered frame follows it.
    label->setFontColourOnly(kRedCColor);
    move(150, 110, 0);
    EXPECT_TRUE(near(at(render(), 200, 100), kRedCColor)) << "the owner's text colour lights the frame";
}

TEST_F(Label, UnframedLabelDrawsOnlyItsText)
{
    auto* label = add(make(CRect(100, 100, 300, 120), false));
    label->setString128("I");
    move(150, 110, 0);
    auto bitmap = render("label-plain.png");
    EXPECT_TRUE(near(at(bitmap, 200, 100), kBackground));
    EXPECT_TRUE(near(at(bitmap, 101, 110), kBackground));
    int brightest = 0; // the stem of the I, wherever anti-aliasing puts it
    // Takes the maximum blue across the stem region, because anti-aliasing spreads the stem over
    // several pixels.
    for (int x = 195; x <= 205; ++x)
        brightest = std::max(brightest, int(at(bitmap, x, 110).blue));
    EXPECT_GE(brightest, 240);
}

TEST_F(Label, LeftAndRightClicksReachTheListener)
{
    auto* label = add(make(CRect(10, 10, 110, 30)));
    label->setListener(&listener);
    struct Case
    {
        int32_t buttons;
        CMouseEventResult result;
        int told;
    } cases[] = {
        {kLButton, kMouseDownEventHandledButDontNeedMovedOrUpEvents, 1},
        {kRButton, kMouseDownEventHandledButDontNeedMovedOrUpEvents, 1},
        {kMButton, kMouseEventNotHandled, 0},
        {kLButton | kShift, kMouseDownEventHandledButDontNeedMovedOrUpEvents, 1},
    };
    for (const auto& c : cases)
    {
        listener.clear();
        CPoint p(50, 20);
        // Left and right presses, with or without Shift, tell the listener once and ask for no
        // further events; the middle button is not handled.
        EXPECT_EQ(label->onMouseDown(p, c.buttons), c.result) << c.buttons;
        EXPECT_EQ(listener.changes(), c.told) << c.buttons;
    }
    CPoint outside(110, 20);
    // The rect spans x 10 to 110, so x 110 lies outside it.
    EXPECT_EQ(label->onMouseDown(outside, kLButton), kMouseEventNotHandled) << "right edge is outside";

    label->setListener(nullptr);
    CPoint p(50, 20);
    // Without a listener the press is still consumed.
    EXPECT_EQ(label->onMouseDown(p, kRButton), kMouseDownEventHandledButDontNeedMovedOrUpEvents)
        << "swallowed without a listener";
}

TEST_F(Label, CopySharesTheFontAndKeepsTheText)
{
    auto label = owned(make(CRect(0, 0, 100, 16), true));
    label->setString128("copy me");
    // A label built this way has tag -1.
    EXPECT_EQ(label->getTag(), -1);
    const int32_t refs = label->getDisplayFont()->getNbReference();
    // The copy keeps the text and shares the font, holding one extra reference until it is
    // destroyed.
    auto copy = owned(static_cast<CSimpleLabel*>(label->newCopy()));
    EXPECT_STREQ(copy->getString(), "copy me");
    EXPECT_EQ(copy->getDisplayFont(), label->getDisplayFont());
    EXPECT_EQ(label->getDisplayFont()->getNbReference(), refs + 1);
    EXPECT_TRUE(copy->isTypeOf("CSimpleLabel"));
    EXPECT_TRUE(copy->isTypeOf("CParamDisplay"));
    EXPECT_FALSE(copy->isTypeOf("CKnobFlatSwitch"));
    copy = nullptr;
    EXPECT_EQ(label->getDisplayFont()->getNbReference(), refs);
}

TEST_F(Label, ColoursComeFromALabelRecord)
{
    auto* label = add(make(CRect(100, 100, 300, 120), true));
    ConfigLabel colours{kBlackCColor, kBlueCColor, kGreenCColor};
    label->ColoursAndConfig(colours);
    // The record's second colour frames the idle label and its third colour frames the hovered
    // one.
    EXPECT_TRUE(near(at(render(), 200, 100), kBlueCColor));
    move(150, 110, 0);
    EXPECT_TRUE(near(at(render(), 200, 100), kGreenCColor));
}

} // namespace
