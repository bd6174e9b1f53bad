// Shared fixture of the flat control tests: a headless frame with a manual clock, a listener
// that records what the controls tell it, pixel probes and PNG snapshots.
#pragma once

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace flattest
{

using namespace VSTGUI;

/** Records the value at every notification and the edit gestures. */
class RecordingListener : public IControlListener
{
  public:
    void valueChanged(CControl* c) override { values.push_back(c->getValue()); }
    void controlBeginEdit(CControl*) override { ++begins; }
    void controlEndEdit(CControl*) override { ++ends; }
    std::vector<float> values;
    int begins{0};
    int ends{0};
};

using guitest::registerPanelFont;

inline ::testing::AssertionResult sameColour(const CColor& actual, const CColor& expected, int tolerance = 2)
{
    auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.red, expected.red) && near(actual.green, expected.green) &&
        near(actual.blue, expected.blue))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(actual.red) << ", " << int(actual.green) << ", "
                                         << int(actual.blue) << ") expected (" << int(expected.red) << ", "
                                         << int(expected.green) << ", " << int(expected.blue) << ")";
}

class FrameTest : public guitest::HeadlessFrameTest
{
  protected:
    void SetUp() override
    {
        HeadlessFrameTest::SetUp();
        frame = owned(new CFrame(CRect(0, 0, frameWidth, frameHeight), nullptr));
        ASSERT_TRUE(frame->open(nullptr));
        frame->setBackgroundColor(background);
    }
    void TearDown() override
    {
        bitmap = nullptr;
        HeadlessFrameTest::TearDown();
    }
    /** Renders the frame; later pixel() calls read this image. */
    void render()
    {
        bitmap = frame->renderToBitmap();
        ASSERT_TRUE(bitmap && bitmap->getPlatformBitmap());
    }
    CColor pixel(CCoord x, CCoord y) const { return guitest::pixelAt(bitmap.get(), x, y); }
    /** Pixels of the last render in `area` within `tolerance` of `colour`. */
    int countColour(const CRect& area, const CColor& colour, int tolerance = 3)
    {
        int n = 0;
        for (int y = static_cast<int>(area.top); y < static_cast<int>(area.bottom); ++y)
            for (int x = static_cast<int>(area.left); x < static_cast<int>(area.right); ++x)
                n += sameColour(pixel(x, y), colour, tolerance) ? 1 : 0;
        return n;
    }

    CCoord frameWidth{800};
    CCoord frameHeight{300};
    CColor background{0, 0, 96, 255};
    RecordingListener listener;
    SharedPointer<CBitmap> bitmap;
};

} // namespace flattest
