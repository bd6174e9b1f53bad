// Shared fixture of the flat control tests: a headless frame (840 wide, as the panel at
// the design size) with a manual clock, a recording listener, the panel font, and pixel
// probes of rendered frames.
#pragma once

#include "vstgui/vstgui.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace flattest
{

using namespace VSTGUI;

constexpr const char* kTahomaPath = "/usr/share/wine/fonts/tahoma.ttf";
constexpr const char* kPanelFont = "Tahoma_Small";

inline std::string outputPath(const std::string& name)
{
    const char* dir = std::getenv("TAVO_TEST_OUTPUT_DIR");
    return (dir && *dir ? std::string(dir) : std::filesystem::temp_directory_path().string()) + "/" + name;
}

/** Records each call: "changed 0.50", "begin", "end". */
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
    int changes() const { return static_cast<int>(values.size()); }
    void clear()
    {
        values.clear();
        calls.clear();
    }
    std::vector<float> values;
    std::vector<std::string> calls;
};

/** An editor in the linear knob mode, as the instrument's. */
class LinearEditor : public VSTGUIEditorInterface
{
  public:
    int32_t getKnobMode() const override { return kLinearMode; }
};

/** True when every channel is within `tolerance`. */
inline ::testing::AssertionResult near(const CColor& got, const CColor& want, int tolerance = 2)
{
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.red, want.red) <= tolerance && d(got.green, want.green) <= tolerance &&
        d(got.blue, want.blue) <= tolerance && d(got.alpha, want.alpha) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(got.red) << "," << int(got.green) << "," << int(got.blue) << ","
           << int(got.alpha) << ") want (" << int(want.red) << "," << int(want.green) << "," << int(want.blue)
           << "," << int(want.alpha) << ") +-" << tolerance;
}

class FlatTest : public ::testing::Test
{
  protected:
    static constexpr CCoord kFrameWidth = 840;
    static constexpr CColor kBackground{60, 60, 60, 255}; // dark, like the panel

    void SetUp() override
    {
        ASSERT_TRUE(CFontRegistry().registerFont(kTahomaPath, kPanelFont));
        setKitClock(&clock);
        frame = owned(new CFrame(CRect(0, 0, kFrameWidth, 300), &editor));
        frame->setBackgroundColor(kBackground);
        ASSERT_TRUE(frame->open(nullptr));
    }
    void TearDown() override
    {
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
    void move(CCoord x, CCoord y, int32_t buttons = kLButton)
    {
        frame->platformOnMouseMoved(CPoint(x, y), buttons);
    }
    void up(CCoord x, CCoord y, int32_t buttons = kLButton)
    {
        frame->platformOnMouseUp(CPoint(x, y), buttons);
    }
    void click(CCoord x, CCoord y, int32_t buttons = kLButton)
    {
        down(x, y, buttons);
        up(x, y, buttons);
    }
    void doubleClick(CCoord x, CCoord y)
    {
        click(x, y);
        clock.advance(50);
        frame->platformOnMouseDown(CPoint(x, y), kLButton);
        up(x, y);
    }
    void wheel(CCoord x, CCoord y, float distance, int32_t buttons = 0)
    {
        frame->platformOnMouseWheel(CPoint(x, y), kMouseWheelAxisY, distance, buttons);
    }
    int32_t key(unsigned char virt)
    {
        VstKeyCode k{0, virt, 0};
        return frame->platformOnKeyDown(k);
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
        CColor c(0, 0, 0, 0);
        EXPECT_TRUE(
            bitmap->getPlatformBitmap()->getPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), c))
            << "pixel " << x << "," << y;
        return c;
    }

    ManualClock clock{10000};
    LinearEditor editor;
    RecordingListener listener;
    SharedPointer<CFrame> frame;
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
