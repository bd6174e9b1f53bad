// Shared fixture of the flat control tests: a headless frame with a manual clock, a listener
// that records what the controls tell it, pixel probes and PNG snapshots.
#pragma once

#include "vstgui/vstgui.h"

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

/** The panel font, registered once per process; false when the font file is missing. */
inline bool registerPanelFont()
{
    static const bool ok = CFontRegistry().registerFont("/usr/share/wine/fonts/tahoma.ttf", "Tahoma_Small");
    return ok;
}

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

class FrameTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        setKitClock(&clock);
        frame = owned(new CFrame(CRect(0, 0, frameWidth, frameHeight), nullptr));
        ASSERT_TRUE(frame->open(nullptr));
        frame->setBackgroundColor(background);
    }
    void TearDown() override
    {
        bitmap = nullptr;
        frame = nullptr;
        setKitClock(nullptr);
    }
    template <class T> T* add(T* view)
    {
        frame->addView(view);
        return view;
    }
    /** A press a second after the last one (never a double click). */
    CMouseEventResult down(CCoord x, CCoord y, int32_t buttons = kLButton)
    {
        clock.advance(1000);
        return frame->platformOnMouseDown(CPoint(x, y), buttons);
    }
    CMouseEventResult move(CCoord x, CCoord y, int32_t buttons = kLButton)
    {
        return frame->platformOnMouseMoved(CPoint(x, y), buttons);
    }
    CMouseEventResult up(CCoord x, CCoord y, int32_t buttons = kLButton)
    {
        return frame->platformOnMouseUp(CPoint(x, y), buttons);
    }
    /** Renders the frame; later pixel() calls read this image. */
    void render()
    {
        bitmap = frame->renderToBitmap();
        ASSERT_TRUE(bitmap && bitmap->getPlatformBitmap());
    }
    CColor pixel(CCoord x, CCoord y) const
    {
        CColor c(0, 0, 0, 0);
        EXPECT_TRUE(
            bitmap->getPlatformBitmap()->getPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), c))
            << x << ", " << y;
        return c;
    }
    /** Pixels of the last render in `area` within `tolerance` of `colour`. */
    int countColour(const CRect& area, const CColor& colour, int tolerance = 3)
    {
        int n = 0;
        for (int y = static_cast<int>(area.top); y < static_cast<int>(area.bottom); ++y)
            for (int x = static_cast<int>(area.left); x < static_cast<int>(area.right); ++x)
                n += sameColour(pixel(x, y), colour, tolerance) ? 1 : 0;
        return n;
    }
    /** Writes the frame to <test output dir>/<name>.png for a look by eye. */
    void snapshot(const std::string& name)
    {
        const char* dir = std::getenv("TAVO_TEST_OUTPUT_DIR");
        const std::string path = std::string(dir ? dir : ".") + "/" + name + ".png";
        EXPECT_TRUE(frame->renderToPNG(path.c_str())) << path;
    }

    CCoord frameWidth{800};
    CCoord frameHeight{300};
    CColor background{0, 0, 96, 255};
    ManualClock clock{10000};
    RecordingListener listener;
    SharedPointer<CFrame> frame;
    SharedPointer<CBitmap> bitmap;
};

} // namespace flattest
