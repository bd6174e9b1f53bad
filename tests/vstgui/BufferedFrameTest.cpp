// The window back ends' shared path, with a stand-in for a system's window: what it is asked
// to copy after changes and lost areas, the window's size in whole pixels, the modifier keys.
#include "KitTestSupport.h"
#include "platform/bufferedframe.h"

#include <gtest/gtest.h>

#include <vector>

using namespace VSTGUI;

namespace
{

/** A system's window that records what the shared path asks of it. */
class RecordingWindow : public BufferedFrame
{
  public:
    RecordingWindow(CFrame* frame, const CRect& size) : BufferedFrame(frame, size) {}
    // There is no event loop or cursor to drive, so these do nothing.
    void pumpEvents() override {}
    void setCursor(CCursorType) override {}
    using BufferedFrame::expose;
    using BufferedFrame::refresh;

    // One entry per present call, holding the areas passed in that call.
    std::vector<std::vector<CRect>> presented;
    // The width and height that each resizeWindow received, in call order.
    std::vector<std::pair<int, int>> sizes;

  protected:
    void present(const std::vector<CRect>& areas) override { presented.push_back(areas); }
    void resizeWindow(PixelSize size) override { sizes.emplace_back(size.width, size.height); }
};

// Each test starts from a 300 x 100 frame whose first full picture has already been presented and
// cleared, so presented holds only what the test itself causes.
class BufferedFramePath : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        frame = owned(new CFrame(CRect(0, 0, 300, 100), nullptr));
        window = std::make_unique<RecordingWindow>(frame.get(), frame->getViewSize());
        window->redraw(); // the first whole picture
        ASSERT_EQ(window->presented, (std::vector<std::vector<CRect>>{{CRect(0, 0, 300, 100)}}));
        window->presented.clear();
    }

    SharedPointer<CFrame> frame;
    std::unique_ptr<RecordingWindow> window;
};

TEST_F(BufferedFramePath, EachChangedAreaIsCopiedOnItsOwnNotTheRectangleSpanningThem)
{
    // The fractional right edge 10.5 is rounded out to 11, so a partly changed pixel is copied
    // whole.
    window->invalidRect(CRect(0, 0, 10.5, 10));
    window->invalidRect(CRect(280, 90, 300, 100));
    window->redraw();
    ASSERT_EQ(window->presented.size(), 1u);
    // The two areas stay separate, whereas one rectangle spanning both would be (0,0,300,100).
    EXPECT_EQ(window->presented[0], (std::vector<CRect>{CRect(0, 0, 11, 10), CRect(280, 90, 300, 100)}));
    window->redraw();
    EXPECT_EQ(window->presented.size(), 1u) << "nothing is copied when nothing changed";
}

TEST_F(BufferedFramePath, ALostAreaIsCopiedWholeWithTheChangesOutsideIt)
{
    window->invalidRect(CRect(10, 10, 20, 20));   // inside the lost area
    window->invalidRect(CRect(200, 70, 210, 80)); // outside it
    // The first change lies inside this lost area and is absorbed into it, while the second lies
    // outside it.
    window->expose(CRect(0, 0, 50, 50));
    window->expose(CRect(40, 40, 400, 60)); // beyond the image: cut to it
    window->redraw();
    ASSERT_EQ(window->presented.size(), 1u);
    // (40,40,400,60) is cut to (40,40,300,60), and merged with (0,0,50,50) the lost areas give
    // (0,0,300,60).
    EXPECT_EQ(window->presented[0], (std::vector<CRect>{CRect(0, 0, 300, 60), CRect(200, 70, 210, 80)}));
}

TEST_F(BufferedFramePath, ASystemAskingForTheCopyAtOnceGetsTheLostAreaAndWhatWasDue)
{
    window->expose(CRect(0, 0, 5, 5));
    // refresh presents at once, without a redraw: first the lost area alone, then the change made
    // after it.
    window->refresh();
    window->invalidRect(CRect(100, 0, 110, 10));
    window->refresh();
    EXPECT_EQ(window->presented,
              (std::vector<std::vector<CRect>>{{CRect(0, 0, 5, 5)}, {CRect(100, 0, 110, 10)}}));
}

TEST_F(BufferedFramePath, ResizingGivesTheWindowWholePixelsAndCopiesTheNewPictureWhole)
{
    // 400.7 x 150.2 is truncated to 400 x 150, and a size under one pixel is raised to 1 x 1.
    window->setSize(CRect(0, 0, 400.7, 150.2));
    window->setSize(CRect(0, 0, 0.4, 0));
    window->setSize(CRect(0, 0, 120, 80));
    EXPECT_EQ(window->sizes, (std::vector<std::pair<int, int>>{{400, 150}, {1, 1}, {120, 80}}));
    window->redraw();
    // Only the last size is drawn, copied as one whole rectangle.
    EXPECT_EQ(window->presented, (std::vector<std::vector<CRect>>{{CRect(0, 0, 120, 80)}}));
}

TEST(ModifierKeys, MapToButtonStateBitsAndKeyModifiers)
{
    const struct
    {
        ModifierKeys keys;
        int32_t buttons;
        unsigned char modifiers;
    } cases[] = {
        {{false, false, false}, 0, 0},
        {{true, false, false}, kShift, MODIFIER_SHIFT},
        {{false, true, false}, kControl, MODIFIER_COMMAND},
        {{false, false, true}, kAlt, MODIFIER_ALTERNATE},
        {{true, true, true},
         kShift | kControl | kAlt,
         MODIFIER_SHIFT | MODIFIER_COMMAND | MODIFIER_ALTERNATE},
    };
    for (const auto& c : cases)
    {
        // Each key sets one button-state bit and one key modifier, with control mapping to
        // MODIFIER_COMMAND.
        EXPECT_EQ(c.keys.buttons(), c.buttons);
        EXPECT_EQ(c.keys.keyModifiers(), c.modifiers);
    }
}

} // namespace
