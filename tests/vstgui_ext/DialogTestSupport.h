// Shared fixture of the dialog tests: a headless frame of the editor's design size with a
// manual clock, clicks and keys as a user gives them, and PNG snapshots for looking at.
#pragma once

#include "GuiTestSupport.h"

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

class DialogTest : public guitest::HeadlessFrameTest
{
  protected:
    static constexpr CCoord kWidth = 840;
    static constexpr CCoord kHeight = 568;

    DialogTest() : HeadlessFrameTest(100000) {}

    void SetUp() override
    {
        HeadlessFrameTest::SetUp();
        frame = owned(new CFrame(CRect(0, 0, kWidth, kHeight), nullptr));
        ASSERT_TRUE(frame->open(nullptr));
        frame->setBackgroundColor(CColor(90, 60, 40, 255));
    }
    void TearDown() override
    {
        if (frame)
            frame->close(); // releases the frame's own reference
        frame.release();
        HeadlessFrameTest::TearDown();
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
};

} // namespace dialogtest
