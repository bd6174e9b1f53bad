// Shared fixture of the control tests: a headless frame with a manual clock, an editor that
// records edit gestures, and a listener that records what the controls tell it.
#pragma once

#include "GuiTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace controlstest
{

using namespace VSTGUI;

using guitest::RecordingListener;

/** The frame's editor: records begin and end edits with their tags. */
class RecordingEditor : public VSTGUIEditorInterface
{
  public:
    void beginEdit(int32_t index) override { calls.push_back("begin " + std::to_string(index)); }
    void endEdit(int32_t index) override { calls.push_back("end " + std::to_string(index)); }
    std::vector<std::string> calls;
};

class ControlTest : public guitest::HeadlessFrameTest
{
  protected:
    void SetUp() override
    {
        HeadlessFrameTest::SetUp();
        frame = owned(new CFrame(CRect(0, 0, 300, 200), &editor));
        ASSERT_TRUE(frame->open(nullptr));
    }

    RecordingEditor editor;
    RecordingListener listener;
};

} // namespace controlstest
