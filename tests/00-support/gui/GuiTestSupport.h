// Pieces every GUI test folder uses alike: where PNG snapshots go, the panel font, pixel probes
// of rendered bitmaps, a listener that records what controls tell it, a headless frame driven by
// a hand-advanced kit clock, and the two frame fixtures of the flat control tests.
#pragma once

#include "vstgui/vstgui.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace guitest
{

using namespace VSTGUI;

constexpr const char* kTahomaPath = "/usr/share/wine/fonts/tahoma.ttf";
constexpr const char* kPanelFont = "Tahoma_Small";

/** `name` inside the test output folder ($TAVO_TEST_OUTPUT_DIR, else the system temp folder). */
inline std::string outputPath(const std::string& name)
{
    const char* dir = std::getenv("TAVO_TEST_OUTPUT_DIR");
    return (dir && *dir ? std::string(dir) : std::filesystem::temp_directory_path().string()) + "/" + name;
}

/** Registers the panel font under its panel name; registering the same file again is harmless.
    False when the font file is missing. */
inline bool registerPanelFont()
{
    return CFontRegistry().registerFont(kTahomaPath, kPanelFont);
}

/** One pixel of a rendered bitmap; a failed read fails the test and answers transparent black. */
inline CColor pixelAt(CBitmap* bitmap, CCoord x, CCoord y)
{
    CColor c(0, 0, 0, 0);
    EXPECT_TRUE(bitmap && bitmap->getPlatformBitmap() &&
                bitmap->getPlatformBitmap()->getPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), c))
        << "pixel " << x << "," << y;
    return c;
}

/** True when every channel, alpha included, is within `tolerance` of the expected colour. */
inline ::testing::AssertionResult nearColour(const CColor& got, const CColor& want, int tolerance)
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

/** As nearColour, on the colour channels only (alpha is not compared). */
inline ::testing::AssertionResult sameColour(const CColor& got, const CColor& want, int tolerance = 2)
{
    CColor opaqueGot = got;
    CColor opaqueWant = want;
    opaqueGot.alpha = opaqueWant.alpha = 255;
    return nearColour(opaqueGot, opaqueWant, tolerance);
}

/** nearColour with the flat control tests' usual tolerance. */
inline ::testing::AssertionResult near(const CColor& got, const CColor& want, int tolerance = 2)
{
    return nearColour(got, want, tolerance);
}

/** Renders the whole frame to <test output folder>/<name>.png, for a look by eye. */
inline void snapshot(CFrame* frame, const std::string& name)
{
    const std::string path = outputPath(name + ".png");
    EXPECT_TRUE(frame->renderToPNG(path.c_str())) << path;
}

/** Records every call as text ("changed 0.50", "begin", "end") and the values told, in order, and
    counts the edit gestures. */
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
    void controlBeginEdit(CControl*) override
    {
        calls.push_back("begin");
        ++begins;
    }
    void controlEndEdit(CControl*) override
    {
        calls.push_back("end");
        ++ends;
    }
    int changes() const { return static_cast<int>(values.size()); }
    void clear()
    {
        values.clear();
        calls.clear();
        begins = ends = 0;
    }
    std::vector<float> values;
    std::vector<std::string> calls;
    int begins{0};
    int ends{0};
};

/** A headless frame test: installs `clock` as the kit clock for the test's length and drives
    `frame` (which the derived fixture creates in its SetUp) with mouse and key input. */
class HeadlessFrameTest : public ::testing::Test
{
  protected:
    /** `clockStart`: the kit clock's reading at the start, in ms. */
    explicit HeadlessFrameTest(uint64_t clockStart = 10000) : clock(clockStart) {}

    void SetUp() override { setKitClock(&clock); }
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
    CMouseEventResult move(CCoord x, CCoord y, int32_t buttons = kLButton)
    {
        return frame->platformOnMouseMoved(CPoint(x, y), buttons);
    }
    CMouseEventResult up(CCoord x, CCoord y, int32_t buttons = kLButton)
    {
        return frame->platformOnMouseUp(CPoint(x, y), buttons);
    }
    void click(CCoord x, CCoord y, int32_t buttons = kLButton)
    {
        down(x, y, buttons);
        up(x, y, buttons);
    }
    void click(const CRect& r, int32_t buttons = kLButton)
    {
        click(r.getCenter().x, r.getCenter().y, buttons);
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
    void snapshot(const std::string& name) { guitest::snapshot(frame.get(), name); }

    ManualClock clock;
    SharedPointer<CFrame> frame;
};

/** An editor in the linear knob mode, as the instrument's. */
class LinearEditor : public VSTGUIEditorInterface
{
  public:
    int32_t getKnobMode() const override { return kLinearMode; }
};

/** The knob, switch, label and kick tests: a frame 840 wide (the panel at the design size) on a
    dark background, in the linear knob mode, with the panel font registered. */
class FlatTest : public HeadlessFrameTest
{
  protected:
    static constexpr CCoord kFrameWidth = 840;
    static constexpr CColor kBackground{60, 60, 60, 255}; // dark, like the panel

    void SetUp() override
    {
        ASSERT_TRUE(registerPanelFont());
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
        return pixelAt(bitmap.get(), x, y);
    }

    LinearEditor editor;
    RecordingListener listener;
};

/** The keyboard, slider and graph view tests: a frame of a size the fixture may change before
    SetUp, without an editor, and the pixels of its last render. */
class FrameTest : public HeadlessFrameTest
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
    CColor pixel(CCoord x, CCoord y) const { return pixelAt(bitmap.get(), x, y); }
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

/** An offscreen canvas for drawing one view directly and inspecting the context after. */
struct Canvas
{
    SharedPointer<COffscreenContext> ctx;
    Canvas(int w, int h) : ctx(owned(COffscreenContext::create(nullptr, w, h, 1.))) { ctx->beginDraw(); }
    ~Canvas() { ctx->endDraw(); }
    CDrawContext* get() const { return ctx.get(); }
};

} // namespace guitest
