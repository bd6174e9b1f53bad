// Shared fixture of the dialog tests: a headless frame of the editor's design size with a
// manual clock, clicks and keys as a user gives them, and PNG snapshots for looking at.
#pragma once

#include "vstgui/vstgui.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dialogtest
{

using namespace VSTGUI;

/** Records every message it is sent, by pointer. */
class MessageRecorder : public CBaseObject
{
  public:
    CMessageResult notify(CBaseObject*, IdStringPtr message) override
    {
        messages.push_back(message);
        return kMessageNotified;
    }
    std::vector<IdStringPtr> messages;
};

/** Records the values a control tells its listener. */
class ValueRecorder : public IControlListener
{
  public:
    void valueChanged(CControl* control) override { values.push_back(control->getValue()); }
    std::vector<float> values;
};

class DialogTest : public ::testing::Test
{
  protected:
    static constexpr CCoord kWidth = 840;
    static constexpr CCoord kHeight = 568;

    void SetUp() override
    {
        setKitClock(&clock);
        frame = owned(new CFrame(CRect(0, 0, kWidth, kHeight), nullptr));
        ASSERT_TRUE(frame->open(nullptr));
        frame->setBackgroundColor(CColor(90, 60, 40, 255));
    }
    void TearDown() override
    {
        if (frame)
            frame->close();
        frame.release();
        setKitClock(nullptr);
    }
    /** A press and its release a second after the last press (never a double click). */
    void click(CCoord x, CCoord y, int32_t buttons = kLButton)
    {
        clock.advance(1000);
        frame->platformOnMouseDown(CPoint(x, y), buttons);
        frame->platformOnMouseUp(CPoint(x, y), buttons);
    }
    void click(const CRect& r, int32_t buttons = kLButton)
    {
        click(r.getCenter().x, r.getCenter().y, buttons);
    }
    int32_t key(unsigned char virt, int32_t character = 0)
    {
        VstKeyCode k{character, virt, 0};
        return frame->platformOnKeyDown(k);
    }
    void type(const std::string& text)
    {
        for (char c : text)
            key(0, static_cast<unsigned char>(c));
    }
    /** Advances the clock and runs the frame's idle (timers, redraws). */
    void idleAfter(uint64_t ms)
    {
        clock.advance(ms);
        frame->idle();
    }
    /** Renders the whole frame (so views compute what they lay out when drawn) and keeps a
        PNG of it in the test output folder. */
    void snapshot(const std::string& name)
    {
        const char* dir = std::getenv("TAVO_TEST_OUTPUT_DIR");
        const std::string folder = dir && *dir ? dir : std::filesystem::temp_directory_path().string();
        EXPECT_TRUE(frame->renderToPNG((folder + "/" + name + ".png").c_str()));
    }

    ManualClock clock{100000};
    SharedPointer<CFrame> frame;
};

} // namespace dialogtest
