// Shared fixture of the flat control tests: a headless frame (840 wide, as the panel at
// the design size) with a manual clock, a recording listener, the panel font, and pixel
// probes of rendered frames.
#pragma once

#include "GuiTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace flattest
{

using namespace VSTGUI;

using guitest::kPanelFont;
using guitest::kTahomaPath;
using guitest::outputPath;
using guitest::RecordingListener;

/** An editor in the linear knob mode, as the instrument's. */
class LinearEditor : public VSTGUIEditorInterface
{
  public:
    int32_t getKnobMode() const override { return kLinearMode; }
};

/** True when every channel is within `tolerance`. */
inline ::testing::AssertionResult near(const CColor& got, const CColor& want, int tolerance = 2)
{
    return guitest::nearColour(got, want, tolerance);
}

class FlatTest : public guitest::HeadlessFrameTest
{
  protected:
    static constexpr CCoord kFrameWidth = 840;
    static constexpr CColor kBackground{60, 60, 60, 255}; // dark, like the panel

    void SetUp() override
    {
        ASSERT_TRUE(guitest::registerPanelFont());
        HeadlessFrameTest::SetUp();
        frame = owned(new CFrame(CRect(0, 0, kFrameWidth, 300), &editor));
        frame->setBackgroundColor(kBackground);
        ASSERT_TRUE(frame->open(nullptr));
    }
    void doubleClick(CCoord x, CCoord y)
    {
        click(x, y);
        clock.advance(50);
        frame->platformOnMouseDown(CPoint(x, y), kLButton);
        up(x, y);
    }
    /** Renders the whole frame; optionally also to a PNG in the test output folder. */
    SharedPointer<CBitmap> render(const char* pngName = nullptr)
    {
        if (pngName)
            frame->renderToPNG(outputPath(pngName).c_str());
        return frame->renderToBitmap();
    }
    static CColor at(const SharedPointer<CBitmap>& bitmap, CCoord x, CCoord y)
    {
        return guitest::pixelAt(bitmap.get(), x, y);
    }

    LinearEditor editor;
    RecordingListener listener;
};

/** An offscreen canvas for drawing one view directly and inspecting the context after. */
struct Canvas
{
    SharedPointer<COffscreenContext> ctx;
    Canvas(int w, int h) : ctx(owned(COffscreenContext::create(nullptr, w, h, 1.))) { ctx->beginDraw(); }
    ~Canvas() { ctx->endDraw(); }
    CDrawContext* get() const { return ctx.get(); }
};

} // namespace flattest
