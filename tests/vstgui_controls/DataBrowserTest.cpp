// CDataBrowser with GenericStringListDataBrowserSource: scroll bars by style, wheel
// scrolling, dragging and paging the scroller, row selection by click and keys, drawing.
#include "ControlsTestSupport.h"

using namespace controlstest;

namespace
{

/** Records selection changes; optionally reports a wide column (for the horizontal bar). */
class Source : public GenericStringListDataBrowserSource
{
  public:
    // The list is held by pointer, so the fixture's lines vector must outlive the browser; a
    // columnWidth of 0 keeps the base class's column width.
    Source(const std::vector<std::string>* list, CCoord columnWidth = 0)
        : GenericStringListDataBrowserSource(list), columnWidth(columnWidth)
    {
        // The blue color shows behind the selected row and (200, 200, 200) behind rows 0 and 2, as
        // RowsAreDrawnWithTheSelection samples; the 10 gives the ten-pixel rows that the scroll
        // arithmetic below relies on.
        setupUI(CColor(0, 0, 255, 255), kBlackCColor, kGreyCColor, CColor(200, 200, 200, 255),
                CColor(180, 180, 180, 255), nullptr, 10, 2);
    }
    CCoord dbGetCurrentColumnWidth(int32_t index, CDataBrowser* browser) override
    {
        return columnWidth > 0 ? columnWidth
                               : GenericStringListDataBrowserSource::dbGetCurrentColumnWidth(index, browser);
    }
    void dbSelectionChanged(CDataBrowser* browser) override
    {
        // Appends the row selected each time the browser reports a change, so tests can check the
        // order of reports.
        selections.push_back(browser->getSelectedRow());
    }
    std::vector<int32_t> selections;
    CCoord columnWidth;
};

class Browser : public ControlTest
{
  protected:
    std::vector<std::string> lines;
    Source* source{nullptr};
    CDataBrowser* browser{nullptr};

    void SetUp() override
    {
        ControlTest::SetUp();
        for (int i = 0; i < 100; ++i)
            lines.push_back("line " + std::to_string(i));
    }
    /** A 200 x 100 list at (10, 10) with ten-pixel rows and ten-pixel bars. */
    void make(int32_t style, CCoord columnWidth = 0)
    {
        source = new Source(&lines, columnWidth);
        browser = add(new CDataBrowser(CRect(10, 10, 210, 110), source, style, 10));
        // From here source is a non-owning pointer, valid only while the browser holds it.
        source->forget(); // the browser keeps it
    }
};

TEST_F(Browser, ScrollBarsFollowTheStyle)
{
    struct Case
    {
        int32_t style;
        bool vertical;
        bool horizontal;
    } cases[] = {{0x6, true, false}, {0x7, true, true}, {0x2, false, false}, {0x1, false, true}};
    for (const auto& c : cases)
    {
        make(c.style);
        EXPECT_EQ(browser->getVerticalScrollbar() != nullptr, c.vertical) << c.style;
        EXPECT_EQ(browser->getHorizontalScrollbar() != nullptr, c.horizontal) << c.style;
        // Removing each browser keeps the frame to one browser per case.
        frame->removeView(browser);
    }
}

TEST_F(Browser, HoldsItsDelegate)
{
    make(0x6);
    // One reference, the browser's, because make gave up the one from new.
    EXPECT_EQ(source->getNbReference(), 1);
    source->remember();
    frame->removeView(browser);
    // The extra reference taken above is the only one left, so removing the browser released its
    // own; the forget below frees the source.
    EXPECT_EQ(source->getNbReference(), 1);
    source->forget();
}

TEST_F(Browser, WheelScrollsAndTheScrollerFollows)
{
    make(0x6);
    CScrollbar* bar = browser->getVerticalScrollbar();
    // A hundred ten-pixel rows make 1000 pixels of content; the list ends at x 200 because the
    // ten-pixel vertical bar takes 200 to 210.
    EXPECT_EQ(browser->getListRect(), CRect(10, 10, 200, 110));
    EXPECT_NEAR(bar->getVisibleFraction(), 100. / 1000., 1e-6);
    wheel(50, 50, -1.f);
    EXPECT_EQ(browser->getScrollOffset().y, 30.);
    // One notch down moves three rows (30 pixels); the bar's value is the offset over the
    // 900-pixel range, 1000 minus 100.
    EXPECT_NEAR(bar->getValue(), 30. / 900., 1e-6);
    wheel(50, 50, 5.f); // back past the top: clamped
    EXPECT_EQ(browser->getScrollOffset().y, 0.);
    wheel(50, 50, -1000.f);
    EXPECT_EQ(browser->getScrollOffset().y, 900.);
}

TEST_F(Browser, ClickSelectsTheRowUnderThePointer)
{
    make(0x6);
    wheel(50, 50, -1.f); // row 3 at the top
    // y 15 is 5 pixels into the list, plus the 30-pixel offset gives 35, row 3; y 109 gives 99 +
    // 30 = 129, row 12.
    click(50, 15);
    EXPECT_EQ(browser->getSelectedRow(), 3);
    click(50, 109);
    EXPECT_EQ(browser->getSelectedRow(), 12);
    EXPECT_EQ(source->selections, (std::vector<int32_t>{3, 12}));
}

TEST_F(Browser, ArrowKeysMoveTheSelectionIntoView)
{
    make(0x6);
    frame->setFocusView(browser);
    EXPECT_EQ(key(VKEY_DOWN), 1);
    EXPECT_EQ(browser->getSelectedRow(), 0);
    browser->setSelectedRow(15, false);
    // Row 16 spans 160 to 170, so the smallest scroll that shows it is 170 - 100 = 70.
    EXPECT_EQ(key(VKEY_DOWN), 1);
    EXPECT_EQ(browser->getSelectedRow(), 16);
    EXPECT_EQ(browser->getScrollOffset().y, 70.); // row 16 ends at the list's bottom
    EXPECT_EQ(key(VKEY_UP), 1);
    EXPECT_EQ(browser->getSelectedRow(), 15);
}

TEST_F(Browser, DraggingAndPagingTheScroller)
{
    make(0x6);
    CScrollbar* bar = browser->getVerticalScrollbar();
    CPoint grip = bar->getScrollerRect().getCenter();
    grip.offset(10, 10); // the bar's rectangle is relative to the browser
    // free is the scroller's travel inside the 100-pixel bar; moving the grip half of it sets the
    // value to 0.5, which is 450 of the 900-pixel range.
    const CCoord free = 100. - bar->getScrollerRect().getHeight();
    down(grip.x, grip.y);
    move(grip.x, grip.y + free / 2.);
    up(grip.x, grip.y + free / 2.);
    EXPECT_NEAR(browser->getScrollOffset().y, 450., 0.5);

    // Below the scroller: one page down.
    click(205, 108);
    // x 205 lies in the bar (200 to 210) and y 108 below the scroller, so one page of 100 pixels
    // is added: 450 + 100 = 550.
    EXPECT_NEAR(browser->getScrollOffset().y, 550., 0.5);
}

TEST_F(Browser, AWideColumnGetsAHorizontalBar)
{
    make(0x7, 500);
    CScrollbar* bar = browser->getHorizontalScrollbar();
    ASSERT_NE(bar, nullptr);
    // The vertical bar narrows the list to 190 pixels, so 190 of the 500-pixel column is visible.
    EXPECT_NEAR(bar->getVisibleFraction(), 190. / 500., 1e-6);
    frame->platformOnMouseWheel(CPoint(50, 50), kMouseWheelAxisX, -2.f, 0);
    EXPECT_EQ(browser->getScrollOffset().x, 60.);
    browser->setScrollOffset(CPoint(1e9, -5));
    // Each axis is clamped to its range: x to 500 - 190 = 310, y up to 0.
    EXPECT_EQ(browser->getScrollOffset(), CPoint(310, 0));
}

TEST_F(Browser, RowsAreDrawnWithTheSelection)
{
    make(0x6);
    browser->setSelectedRow(1);
    auto bitmap = frame->renderToBitmap();
    ASSERT_TRUE(bitmap);
    CColor c;
    IPlatformBitmap* image = bitmap->getPlatformBitmap();
    // Frame y 12, 25 and 32 fall 2, 15 and 22 pixels into the list, in rows 0, 1 and 2.
    ASSERT_TRUE(image->getPixel(150, 12, c));
    EXPECT_EQ(c, CColor(200, 200, 200, 255)); // row 0
    ASSERT_TRUE(image->getPixel(150, 25, c));
    EXPECT_EQ(c, CColor(0, 0, 255, 255)); // row 1, selected
    ASSERT_TRUE(image->getPixel(150, 32, c));
    EXPECT_EQ(c, CColor(200, 200, 200, 255)); // row 2
}

TEST_F(Browser, AnEmptyListHasNothingToSelect)
{
    lines.clear();
    make(0x6);
    click(50, 20);
    EXPECT_EQ(browser->getSelectedRow(), -1);
    // With no rows nothing lies under the click, and the bar reports all content visible.
    EXPECT_EQ(browser->getVerticalScrollbar()->getVisibleFraction(), 1.f);
}

} // namespace
