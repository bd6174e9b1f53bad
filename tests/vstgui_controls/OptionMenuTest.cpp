// COptionMenu: entries, values out of range, the popup list with the pointer and the keys,
// entries that cannot be chosen, and the list drawn in the frame.
#include "ControlsTestSupport.h"

#include <limits>

using namespace controlstest;

namespace
{

class Menu : public ControlTest
{
  protected:
    COptionMenu* menu{nullptr};
    void SetUp() override
    {
        ControlTest::SetUp();
        // Tag 45 is what the editor sees in its begin and end calls; the entries take indexes 0 to
        // 4, with the separator at 2 and the disabled entry at 3.
        menu = add(new COptionMenu(CRect(10, 10, 110, 30), &listener, 45));
        menu->addEntry("space off");
        menu->addEntry("small room");
        menu->addSeparator();
        menu->addEntry("large room", -1, CMenuItem::kDisabled);
        menu->addEntry("large hall");
    }
    // Centre of a list row in frame coordinates, where move and click aim.
    CPoint rowCentre(int32_t index) const { return menu->getPopupEntryRect(index).getCenter(); }
};

TEST_F(Menu, EntriesAndValues)
{
    EXPECT_EQ(menu->getNbEntries(), 5);
    EXPECT_TRUE(menu->getEntry(2)->isSeparator());
    EXPECT_FALSE(menu->getEntry(3)->isChoosable());
    EXPECT_EQ(menu->getCurrentIndex(), 0);
    EXPECT_STREQ(menu->getCurrent()->getTitle(), "space off");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float value;
        int32_t index;
    } cases[] = {{2.5f, 2}, {4.f, 4}, {5.f, 4}, {-1.f, 4}, {nan, 4}, {1.99f, 1}, {1e9f, 1}};
    for (const auto& c : cases)
    {
        menu->setValue(c.value);
        EXPECT_EQ(menu->getCurrentIndex(), c.index) << c.value;
    }
    EXPECT_EQ(menu->getDisplayText(), "small room");
    EXPECT_TRUE(listener.calls.empty()); // setValue tells nobody

    // An index of 0 inserts before the old first entry; the title "-" alone makes a separator.
    CMenuItem* item = menu->addEntry("first", 0);
    item->setTag(99);
    EXPECT_EQ(menu->getEntry(0)->getTag(), 99);
    EXPECT_TRUE(menu->addEntry("-")->isSeparator());
    menu->removeAllEntry();
    EXPECT_EQ(menu->getNbEntries(), 0);
    // With no entries left there is no current entry, so getCurrent gives null.
    EXPECT_EQ(menu->getCurrent(), nullptr);
}

TEST_F(Menu, ClickOpensTheListAndAClickOnAnEntryChoosesIt)
{
    click(20, 20);
    ASSERT_TRUE(menu->isPopupOpen());
    EXPECT_NE(frame->getModalView(), nullptr);
    const CRect row = menu->getPopupEntryRect(4);
    EXPECT_GE(row.top, 30.); // below the menu
    const CPoint p = rowCentre(4);
    // Hovering moves the highlight onto row 4 before the click chooses it.
    move(p.x, p.y, 0);
    EXPECT_EQ(menu->getPopupHighlight(), 4);
    click(p.x, p.y);
    EXPECT_FALSE(menu->isPopupOpen());
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_EQ(menu->getCurrentIndex(), 4);
    // The listener sees one gesture around the change to 4, and the frame's editor the same
    // gesture under tag 45.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"begin", "changed 4.00", "end"}));
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"begin 45", "end 45"}));
}

TEST_F(Menu, DisabledEntriesAndSeparatorsCannotBeChosen)
{
    click(20, 20);
    for (int32_t index : {2, 3})
    {
        const CPoint p = rowCentre(index);
        move(p.x, p.y, 0);
        // Hovering a separator or a disabled row does not highlight it, and clicking it leaves the
        // list open.
        EXPECT_NE(menu->getPopupHighlight(), index);
        click(p.x, p.y);
        EXPECT_TRUE(menu->isPopupOpen()) << index;
    }
    // chooseEntry refuses them too, along with 5 and -1, which lie past either end; none of these
    // closes the list or tells the listener.
    for (int32_t index : {2, 3, 5, -1})
        EXPECT_FALSE(menu->chooseEntry(index)) << index;
    EXPECT_TRUE(menu->isPopupOpen());
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(menu->getCurrentIndex(), 0);
}

TEST_F(Menu, ArrowKeysSkipWhatCannotBeChosenAndReturnChooses)
{
    click(20, 20);
    EXPECT_EQ(menu->getPopupHighlight(), 0); // the current entry
    struct Step
    {
        unsigned char virt;
        int32_t highlight;
    } steps[] = {{VKEY_DOWN, 1}, {VKEY_DOWN, 4}, {VKEY_DOWN, 4}, {VKEY_UP, 1}, {VKEY_DOWN, 4}};
    for (const auto& s : steps)
    {
        EXPECT_EQ(key(s.virt), 1);
        EXPECT_EQ(menu->getPopupHighlight(), s.highlight);
    }
    EXPECT_EQ(key(VKEY_RETURN), 1);
    EXPECT_FALSE(menu->isPopupOpen());
    EXPECT_EQ(listener.values, (std::vector<float>{4.f}));
}

TEST_F(Menu, EscapeAndAClickOutsideCloseWithoutAChoice)
{
    click(20, 20);
    EXPECT_EQ(key(VKEY_ESCAPE), 1);
    EXPECT_FALSE(menu->isPopupOpen());
    click(20, 20);
    // (290, 190) lies away from the menu, so the click only closes the list.
    click(290, 190);
    EXPECT_FALSE(menu->isPopupOpen());
    EXPECT_TRUE(listener.calls.empty());
    click(20, 20); // opens again
    EXPECT_TRUE(menu->isPopupOpen());
}

TEST_F(Menu, NoListWhileAnotherModalViewIsShown)
{
    auto* other = new CView(CRect(200, 150, 250, 190));
    ASSERT_TRUE(frame->setModalView(other));
    // popup refuses while the frame holds another modal view, and that view stays in place.
    EXPECT_FALSE(menu->popup());
    EXPECT_EQ(frame->getModalView(), other);
}

TEST_F(Menu, ChoosingDirectlyClosesAnOpenList)
{
    ASSERT_TRUE(menu->popup());
    // Choosing while the list is shown closes it and reports the value just as a pointer choice
    // does.
    EXPECT_TRUE(menu->chooseEntry(1));
    EXPECT_FALSE(menu->isPopupOpen());
    EXPECT_EQ(menu->getCurrentIndex(), 1);
    EXPECT_EQ(listener.values, (std::vector<float>{1.f}));
}

TEST_F(Menu, ClosingTheFrameWithTheListOpenLeavesNothingBehind)
{
    ASSERT_TRUE(menu->popup());
    // keep holds a reference of its own, so the menu survives being detached and its count can
    // still be read after close.
    SharedPointer<COptionMenu> keep(menu);
    frame->remember();
    frame->close(); // releases the reference just taken
    EXPECT_FALSE(menu->isAttached());
    EXPECT_FALSE(menu->isPopupOpen());
    // Only keep's reference remains: the frame and the open list both released theirs.
    EXPECT_EQ(menu->getNbReference(), 1); // the list let go of it
}

TEST_F(Menu, TheListIsDrawnOverTheFrameWithTheHighlight)
{
    menu->setBackColor(kBlackCColor);
    ASSERT_TRUE(menu->popup());
    key(VKEY_DOWN);
    auto bitmap = frame->renderToBitmap();
    ASSERT_TRUE(bitmap);
    const CRect row = menu->getPopupEntryRect(1);
    CColor c;
    // Sampled 3 pixels in from the row's right edge and 2 below its top.
    ASSERT_TRUE(bitmap->getPlatformBitmap()->getPixel(static_cast<int32_t>(row.right - 3),
                                                      static_cast<int32_t>(row.top + 2), c));
    EXPECT_EQ(c, CColor(51, 120, 220, 255)); // highlight behind the chosen row
    ASSERT_TRUE(bitmap->getPlatformBitmap()->getPixel(
        static_cast<int32_t>(row.right - 3), static_cast<int32_t>(menu->getPopupEntryRect(0).top + 2), c));
    EXPECT_EQ(c, CColor(244, 244, 244, 255)); // plain list behind the others
}

TEST_F(Menu, ALongListFitsTheFrameAndScrollsToTheHighlight)
{
    menu->removeAllEntry();
    for (int i = 0; i < 60; ++i)
        menu->addEntry(("entry " + std::to_string(i)).c_str());
    // Entry 50 is current, so the list opens with it highlighted.
    menu->setValue(50);
    ASSERT_TRUE(menu->popup());
    const CRect shown = menu->getPopupEntryRect(50);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_GE(shown.top, 0.);
    EXPECT_LE(shown.bottom, 200.);
    // Sixty rows do not fit the 200-pixel frame, so the list is scrolled to show row 50 and row 0
    // has an empty rectangle.
    EXPECT_TRUE(menu->getPopupEntryRect(0).isEmpty()); // scrolled out of sight
    click(shown.getCenter().x, shown.getCenter().y);
    EXPECT_EQ(listener.values, (std::vector<float>{50.f}));
}

} // namespace
