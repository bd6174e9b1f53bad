// CSimpleOnOff and CMultiSwitch: toggling, segment picking, the pending-redraw case,
// colours and fonts by segment, vertical labels.
#include "CMultiSwitch.h"
#include "CSimpleOnOff.h"
#include "GuiTestSupport.h"

using namespace guitest;

namespace
{

class Switches : public FlatTest
{
  protected:
    // Each role gets its own colour, so a pixel probe can tell which role painted a pixel.
    void SetUp() override
    {
        FlatTest::SetUp();
        config.m_activeColour = CColor(200, 40, 40, 255);
        config.m_backgroundColour = CColor(100, 100, 100, 255);
        config.m_frameColour = CColor(20, 20, 20, 255);
        config.m_inactiveTextColour = CColor(0, 0, 200, 255);
        config.m_activeTextColour = CColor(230, 230, 0, 255);
    }
    /** Draws `view` alone; answers the context after the draw. */
    static void drawAlone(CView* view, Canvas& canvas) { view->draw(canvas.get()); }

    ConfigSwitch config;
    // One test changes this factory's vertical scale after the switch is built, and the label size
    // follows it at the next draw.
    ScaledFontFactory fonts{kPanelFont, kNormalFace};
};

TEST_F(Switches, OnOffTogglesOnLeftClicksOnly)
{
    auto* button = add(new CSimpleOnOff(CRect(100, 100, 130, 116), &listener, 3, config));
    button->setString32("CC");
    // One press toggles the button, and the answer asks for no move or up events; a right press is
    // not handled and leaves the value alone.
    EXPECT_EQ(down(110, 108), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(button->getValue(), 1.f);
    click(110, 108);
    EXPECT_EQ(button->getValue(), 0.f);
    EXPECT_EQ(down(110, 108, kRButton), kMouseEventNotHandled);
    EXPECT_EQ(button->getValue(), 0.f);
    // The listener sees one value per left click and nothing from the right press.
    EXPECT_EQ(listener.values, (std::vector<float>{1.f, 0.f}));
    EXPECT_EQ(listener.calls.front(), "begin");
}

TEST_F(Switches, OnOffFillsAndLabelsByState)
{
    auto* button = add(new CSimpleOnOff(CRect(100, 100, 160, 120), nullptr, 3, config));
    const CPoint inside(104, 110); // left of the label
    EXPECT_TRUE(near(at(render(), inside.x, inside.y), config.m_backgroundColour));
    // (130, 100) lies on the top edge of the button, where the outline is drawn.
    EXPECT_TRUE(near(at(render(), 130, 100), config.m_frameColour)) << "outline";
    button->setValue(1.f);
    button->setString32("CC");
    auto bitmap = render("onoff.png");
    EXPECT_TRUE(near(at(bitmap, inside.x, inside.y), config.m_activeColour));
    bool blueText = false; // the label takes the "inactive" text colour while on
    // The whole label area is scanned with a tolerance of 20, so antialiased text still counts as
    // a match.
    for (int x = 105; x < 155 && !blueText; ++x)
        for (int y = 104; y < 118 && !blueText; ++y)
            blueText = near(at(bitmap, x, y), config.m_inactiveTextColour, 20);
    EXPECT_TRUE(blueText);

    Canvas canvas(200, 200);
    drawAlone(button, canvas);
    // The draw leaves its font set on the context, which is why the canvas can be queried after
    // drawAlone.
    EXPECT_EQ(canvas.get()->getFont()->getSize(), 15.) << "the label box's height";
    EXPECT_EQ(canvas.get()->getFont()->getStyle(), kBoldFace);
    EXPECT_EQ(kNormalFontSmaller->getSize(), 10.) << "the kit's shared font is left alone";

    button->setActive(false);
    // Even with the value still 1, an inactive button draws the off fill.
    EXPECT_TRUE(near(at(render(), inside.x, inside.y), config.m_backgroundColour)) << "inactive draws as off";
    down(110, 110);
    EXPECT_EQ(button->getValue(), 1.f) << "inactive ignores the mouse";
}

TEST_F(Switches, ClickActsOnTheShownValueEvenWithARedrawPending)
{
    auto* button = add(new CSimpleOnOff(CRect(100, 100, 130, 116), &listener, 3, config));
    render();
    // The last render showed 0, and the value is now 1 without a redraw.
    button->setValue(1.f); // set by the owner, not drawn yet
    click(110, 108);
    EXPECT_EQ(button->getValue(), 1.f) << "shown off: the click turns it on";
    render();

    button->setValue(0.f);
    // The value 0 was drawn by the render above, then marked dirty again.
    button->setDirty(true); // a redraw is pending: the old value is only a marker
    click(110, 108);
    // The click reads 0 and toggles it to 1.
    EXPECT_EQ(button->getValue(), 1.f) << "toggles the value, never the marker";
    // Each click told the listener 1: first from the shown 0 with the value left at 1, then from 0
    // to 1.
    EXPECT_EQ(listener.values, (std::vector<float>{1.f, 1.f}));
}

TEST_F(Switches, SegmentUnderThePointerIsSelected)
{
    auto* two = add(new CMultiSwitch(CRect(100, 100, 127, 116), &listener, 5, 2, fonts, config));
    const char* labels[] = {"L", "H"};
    two->setLabels(labels);
    render();
    // 27 pixels split into two 13.5-pixel segments, so 113.4 picks segment 0 and 113.5 picks
    // segment 1. The listener is only told when the value changes, and a click at the right edge,
    // 127, leaves the value at 0.
    struct Case
    {
        CCoord x;
        float value;
        int told;
    } cases[] = {{113.4, 0.f, 0}, {113.5, 1.f, 1}, {126.9, 1.f, 0}, {100, 0.f, 1}, {127, 0.f, 0}};
    for (const auto& c : cases)
    {
        listener.clear();
        click(c.x, 108);
        EXPECT_EQ(two->getValue(), c.value) << c.x;
        EXPECT_EQ(listener.changes(), c.told) << c.x;
    }

    auto* three = add(new CMultiSwitch(CRect(100, 150, 190, 166), &listener, 6, 3, fonts, config));
    // Three segments of 30 pixels give values index / (count - 1): x = 189 gives 1, 145 gives 0.5,
    // and 101 gives 0.
    for (auto [x, value] : {std::pair<CCoord, float>{189, 1.f}, {145, 0.5f}, {101, 0.f}})
    {
        click(x, 158);
        EXPECT_EQ(three->getValue(), value) << x;
    }
}

TEST_F(Switches, SinglePositionTogglesAndGrowsItsLabel)
{
    auto* one = add(new CMultiSwitch(CRect(100, 100, 140, 120), &listener, 5, 1, fonts, config));
    const char* labels[] = {"KT"};
    one->setLabels(labels);
    fonts.setVerticalScaleFactor(1.5f);
    render();
    // Each click toggles the single position, and the font is the factory's size times 1.5: 21
    // while on and 16.5 while off.
    for (auto [value, size] : {std::pair<float, double>{1.f, 21.}, {0.f, 16.5}})
    {
        click(120, 110);
        EXPECT_EQ(one->getValue(), value);
        Canvas canvas(200, 200);
        one->draw(canvas.get());
        EXPECT_DOUBLE_EQ(canvas.get()->getFont()->getSize(), size)
            << "scaled medium while on, small while off";
        // Unlike CSimpleOnOff, the on state here uses the active text colour.
        EXPECT_EQ(canvas.get()->getFontColor(),
                  value ? config.m_activeTextColour : config.m_inactiveTextColour);
        render();
    }
}

TEST_F(Switches, HorizontalSegmentsDrawTheirBackgrounds)
{
    auto* row = add(new CMultiSwitch(CRect(100, 100, 190, 120), nullptr, 5, 3, fonts, config));
    const char* labels[] = {"a", "b", "c"};
    row->setLabels(labels);
    // 0.5 selects the middle of three segments, the one spanning x 130 to 160.
    row->setValue(0.5f);
    auto bitmap = render();
    EXPECT_TRUE(near(at(bitmap, 104, 102), config.m_backgroundColour)) << "without the option: plain";
    EXPECT_TRUE(near(at(bitmap, 131, 110), config.m_frameColour)) << "separator of segment 1";
    EXPECT_TRUE(near(at(bitmap, 189, 110), config.m_frameColour)) << "closing line";

    row->setSwitchBkground(true);
    // At alpha 255 the darkening is fully opaque, so an unselected segment's 100 grey becomes 84.
    row->setBkgdAlpha(static_cast<char>(255));
    row->invalid();
    bitmap = render("multiswitch.png");
    EXPECT_TRUE(near(at(bitmap, 104, 102), CColor(84, 84, 84, 255))) << "unselected: darkened";
    EXPECT_TRUE(near(at(bitmap, 134, 102), config.m_backgroundColour)) << "selected: plain";

    row->setActive(false);
    Canvas canvas(200, 200);
    row->draw(canvas.get());
    // The context's font colour after the draw shows the colour used for the labels.
    EXPECT_EQ(canvas.get()->getFontColor(), CColor(128, 128, 128, 255)) << "inactive labels are grey";
}

TEST_F(Switches, VerticalSwitchPicksTopToBottomAndReadsUpwards)
{
    // The rectangle is 16 wide and 140 tall, so the switch is vertical with two 70-pixel segments:
    // y 50 to 120 and 120 to 190.
    auto* column = add(new CMultiSwitch(CRect(100, 50, 116, 190), &listener, 58, 2, fonts, config));
    EXPECT_FALSE(column->isHorizontal());
    const char* labels[] = {"show less", "show more"};
    column->setLabels(labels);
    column->setSwitchBkground(true);
    column->setBkgdAlpha(111);
    click(108, 60);
    EXPECT_EQ(column->getValue(), 0.f);
    click(108, 180);
    EXPECT_EQ(column->getValue(), 1.f);
    // Clicking back on the top segment leaves segment 0 selected for the render.
    click(108, 60);

    auto bitmap = render("multiswitch-vertical.png");
    // The unselected (bottom) segment: (84, 84, 84) at alpha 111 over the dark panel.
    EXPECT_TRUE(near(at(bitmap, 102, 125), CColor(70, 70, 70, 255), 2));
    EXPECT_TRUE(near(at(bitmap, 102, 55), config.m_backgroundColour));
    // The labels' ink, in the segments' text colours as a horizontal switch uses them (selected:
    // the active colour, unselected: the inactive one), lies inside the switch, in a band taller
    // than wide: text running upwards.
    const CColor inks[] = {config.m_activeTextColour, config.m_inactiveTextColour};
    // Rows 51 + 70s onward cover segment s. The columns reach beyond the switch on both sides, so
    // ink that spilled outside it would be caught; the tolerance is 40 for antialiasing.
    for (int s = 0; s < 2; ++s)
    {
        int top = 1000, bottom = -1, leftmost = 1000, rightmost = -1;
        for (int y = 51 + s * 70; y < 51 + (s + 1) * 70; ++y)
            for (int x = 90; x < 126; ++x)
                if (near(at(bitmap, x, y), inks[s], 40))
                {
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    leftmost = std::min(leftmost, x), rightmost = std::max(rightmost, x);
                }
        ASSERT_GE(bottom, 0) << "segment " << s << " has its label";
        EXPECT_GE(leftmost, 100);
        EXPECT_LT(rightmost, 116);
        // Ink more than three times taller than wide means the label is turned to run vertically.
        EXPECT_GT(bottom - top, 3 * (rightmost - leftmost)) << "segment " << s;
    }
}

TEST_F(Switches, CountIsLimitedAndLabelsAreCopiedWithTheSwitch)
{
    auto many = owned(new CMultiSwitch(CRect(0, 0, 260, 20), nullptr, 1, 20, fonts, config));
    // A request for 20 positions is held to 12.
    EXPECT_EQ(many->getCount(), 12);
    const char* labels[] = {
        "0123456789012345678901234567890123456789", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    many->setLabels(labels);
    // A longer label keeps only its first 31 characters.
    EXPECT_STREQ(many->getLabel(0), "0123456789012345678901234567890");
    auto copy = owned(static_cast<CMultiSwitch*>(many->newCopy()));
    const char* other[] = {"x", "y", "z", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    many->setLabels(other);
    // Relabelling the original leaves the copy's text unchanged.
    EXPECT_STREQ(copy->getLabel(0), "0123456789012345678901234567890") << "own buffers";
    EXPECT_TRUE(copy->isTypeOf("CMultiSwitch"));
    EXPECT_FALSE(copy->isTypeOf("CSimpleOnOff"));
    EXPECT_STREQ(CMultiSwitch::kStateViewAdvanced, "kStateViewAdvanced");

    auto onoff = owned(new CSimpleOnOff(CRect(0, 0, 20, 20), nullptr, 1, config));
    onoff->setString32("AT");
    auto onoffCopy = owned(static_cast<CSimpleOnOff*>(onoff->newCopy()));
    EXPECT_STREQ(onoffCopy->getLabel(), "AT");
    onoff->setString32("");
    EXPECT_STREQ(onoff->getLabel(), "");
    EXPECT_TRUE(onoffCopy->isTypeOf("CSimpleOnOff"));
}

} // namespace
