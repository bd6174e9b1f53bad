// Shared fixture of the control tests: a headless frame with a manual clock, an editor that
// records edit gestures, and a listener that records what the controls tell it.
#pragma once

#include "vstgui/vstgui.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace controlstest
{

using namespace VSTGUI;

/** Records every call as text, e.g. "changed 0.50", "begin", "end". */
class RecordingListener : public IControlListener
{
  public:
    void valueChanged(CControl* c) override
    {
        char text[64];
        std::snprintf(text, sizeof(text), "changed %.2f", static_cast<double>(c->getValue()));
        calls.push_back(text);
        values.push_back(c->getValue());
    }
    void controlBeginEdit(CControl*) override { calls.push_back("begin"); }
    void controlEndEdit(CControl*) override { calls.push_back("end"); }
    /** Only the values told, in order. */
    std::vector<float> values;
    std::vector<std::string> calls;
};

/** The frame's editor: records begin and end edits with their tags. */
class RecordingEditor : public VSTGUIEditorInterface
{
  public:
    void beginEdit(int32_t index) override { calls.push_back("begin " + std::to_string(index)); }
    void endEdit(int32_t index) override { calls.push_back("end " + std::to_string(index)); }
    std::vector<std::string> calls;
};

class ControlTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        setKitClock(&clock);
        frame = owned(new CFrame(CRect(0, 0, 300, 200), &editor));
        ASSERT_TRUE(frame->open(nullptr));
    }
    void TearDown() override
    {
        frame = nullptr;
        setKitClock(nullptr);
    }
    /** Adds `view` to the frame (the frame takes the reference) and answers it. */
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
    void move(CCoord x, CCoord y, int32_t buttons = kLButton)
    {
        frame->platformOnMouseMoved(CPoint(x, y), buttons);
    }
    void up(CCoord x, CCoord y, int32_t buttons = kLButton)
    {
        frame->platformOnMouseUp(CPoint(x, y), buttons);
    }
    void click(CCoord x, CCoord y)
    {
        down(x, y);
        up(x, y);
    }
    void wheel(CCoord x, CCoord y, float distance, int32_t buttons = 0)
    {
        frame->platformOnMouseWheel(CPoint(x, y), kMouseWheelAxisY, distance, buttons);
    }
    int32_t key(unsigned char virt, int32_t character = 0, unsigned char modifier = 0)
    {
        VstKeyCode k{character, virt, modifier};
        return frame->platformOnKeyDown(k);
    }

    ManualClock clock{10000};
    RecordingEditor editor;
    RecordingListener listener;
    SharedPointer<CFrame> frame;
};

} // namespace controlstest
