// The help box folding and unfolding by clicks, its dependents, resizing while folded, and
// the alternative-text menu.
#include "DialogTestSupport.h"

#include "AltTextPopup.h"
#include "CToolTip.h"

#include <cstring>

namespace
{

using namespace dialogtest;

class HelpBox : public DialogTest
{
  protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The second argument lets clicks fold the box; PlainBoxIgnoresClicksAndLinesAreCut passes
        // false and the box then stays expanded.
        tip = new CToolTip(kBox, true, kLeftText);
        // The recorder collects the messages the box sends to its dependents.
        tip->addDependency(&recorder);
        frame->addView(tip);
        const char lines[5][128] = {"Bellows", "Attack speed of the bellows.", "Turn right for a", "faster",
                                    "attack."};
        tip->setString128(lines);
    }
    const CRect kBox{600, 450, 840, 534};
    CToolTip* tip{nullptr};
    MessageRecorder recorder;
};

TEST_F(HelpBox, FoldsToTheBottomLeftSquareAndUnfolds)
{
    snapshot("tooltip_expanded");
    // The folded box is the square at its bottom-left corner, 20 wide for this 84-high box. After
    // the 1.5 zoom in FoldedSquareFollowsAZoom, the box is 126 high and the square 30 wide.
    EXPECT_EQ(tip->getCollapsedRect(), CRect(600, 534 - 20, 620, 534));
    // A click inside the expanded box folds it, shrinks the clickable area to the square and sends
    // kStateViewChanged once.
    click(700, 480);
    EXPECT_FALSE(tip->isExpanded());
    EXPECT_EQ(tip->getMouseableArea(), tip->getCollapsedRect());
    EXPECT_EQ(recorder.messages, std::vector<IdStringPtr>{CToolTip::kStateViewChanged});
    snapshot("tooltip_folded");

    // The same point is now outside the clickable square, so nothing changes. A right click inside
    // the square does not unfold either.
    click(700, 480); // outside the square: not the box any more
    EXPECT_FALSE(tip->isExpanded());
    click(605, 530, kRButton);
    EXPECT_FALSE(tip->isExpanded());
    // A left click unfolds even with Shift held, giving back the whole box and a second state
    // message.
    click(605, 530, kLButton | kShift); // modifier keys do not matter
    EXPECT_TRUE(tip->isExpanded());
    EXPECT_EQ(tip->getMouseableArea(), kBox);
    EXPECT_EQ(recorder.messages.size(), 2u);
}

TEST_F(HelpBox, FoldedSquareFollowsAZoom)
{
    click(700, 480);
    const CRect zoomed(900, 675, 1260, 801); // x 1.5
    tip->setViewSize(zoomed);
    // While folded, a full mouseable area set after the zoom is narrowed back to the scaled
    // square.
    tip->setMouseableArea(zoomed); // as the editor does after a zoom change
    EXPECT_EQ(tip->getCollapsedRect(), CRect(900, 801 - 30, 930, 801));
    EXPECT_EQ(tip->getMouseableArea(), tip->getCollapsedRect());
    // The frame grows so that the click on the zoomed square lands inside it.
    ASSERT_TRUE(frame->setSize(1260, 852));
    click(905, 798);
    EXPECT_TRUE(tip->isExpanded());
    EXPECT_EQ(tip->getMouseableArea(), zoomed);
}

TEST_F(HelpBox, PlainBoxIgnoresClicksAndLinesAreCut)
{
    auto* plain = new CToolTip(CRect(10, 10, 200, 94), false, kCenterText);
    frame->addView(plain);
    click(100, 50);
    EXPECT_TRUE(plain->isExpanded());
    char lines[5][128];
    // With no terminator in any line, each stored line is cut to 127 characters plus its end, and
    // no state message is sent.
    std::memset(lines, 'a', sizeof lines); // no terminators at all
    plain->setString128(lines);
    EXPECT_EQ(std::strlen(plain->getLine(4)), 127u);
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(HelpBox, StoredPreferenceFoldsWithoutTellingTheDependents)
{
    // Folding through setExpanded sends no state message. A copy keeps both the folded state and
    // the lines.
    tip->setExpanded(false);
    EXPECT_EQ(tip->getMouseableArea(), tip->getCollapsedRect());
    EXPECT_TRUE(recorder.messages.empty());
    auto copy = owned(static_cast<CToolTip*>(tip->newCopy()));
    EXPECT_FALSE(copy->isExpanded());
    EXPECT_STREQ(copy->getLine(1), "Attack speed of the bellows.");
}

TEST_F(HelpBox, IsPaintedAgainOnlyWhenItsTextChanges)
{
    // A transparent view over the box counts how often the box's area is painted.
    struct PaintCounter : CView
    {
        PaintCounter(const CRect& r, int& count) : CView(r), count(count) {}
        void draw(CDrawContext*) override { ++count; }
        int& count;
    };
    int paints = 0;
    frame->addView(new PaintCounter(kBox, paints));
    frame->idle();
    const int first = paints;
    EXPECT_GE(first, 1);
    const char same[5][128] = {"Bellows", "Attack speed of the bellows.", "Turn right for a", "faster",
                               "attack."};
    // Setting identical lines must not repaint, since the same help is set again and again.
    tip->setString128(same); // the editor asks for the help under the pointer ten times a second
    frame->idle();
    EXPECT_EQ(paints, first);
    const char other[5][128] = {"Volume", "", "", "", ""};
    tip->setString128(other);
    frame->idle();
    // Changed lines repaint once, and empty lines are stored as empty strings.
    EXPECT_EQ(paints, first + 1);
    EXPECT_STREQ(tip->getLine(0), "Volume");
    EXPECT_STREQ(tip->getLine(1), "");
}

TEST(AltTextMenu, ShowsTheAlternativeTextOfTheCurrentEntry)
{
    auto menu = owned(new AltTextPopup(CRect(0, 0, 80, 16), nullptr, 3, nullptr, nullptr, 0));
    // With no entries, the displayed text matches the base menu's.
    EXPECT_EQ(menu->getDisplayText(), menu->COptionMenu::getDisplayText());
    menu->addEntry("Large hall reverb", "L.hall", 0);
    menu->addEntry("Off");
    menu->setValue(0);
    EXPECT_STREQ(menu->getEntry(0)->getTitle(), "Large hall reverb");
    // An entry given alternative text shows that text when selected; an entry without one shows
    // its title.
    EXPECT_EQ(menu->getDisplayText(), "L.hall");
    menu->setValue(1);
    EXPECT_STREQ(menu->getEntry(1)->getTitle(), "Off");
    EXPECT_EQ(menu->getDisplayText(), "Off");
}

} // namespace
