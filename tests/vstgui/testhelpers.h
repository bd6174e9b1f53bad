// Helpers shared by the GUI kit tests: offscreen canvases and pixel probes.
#pragma once

#include "vstgui/vstgui.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace vstguitest
{

using namespace VSTGUI;

// Uses TAVO_TEST_OUTPUT_DIR when set and non-empty, otherwise the system temporary folder, and
// joins the name with a slash.
inline std::string outputPath(const std::string& name)
{
    const char* dir = std::getenv("TAVO_TEST_OUTPUT_DIR");
    return (dir && *dir ? std::string(dir) : std::filesystem::temp_directory_path().string()) + "/" + name;
}

inline CColor pixel(CBitmap* bitmap, int x, int y)
{
    // Starts as transparent black, which is what a failed read returns after the non-fatal failure
    // is recorded.
    CColor c(0, 0, 0, 0);
    EXPECT_TRUE(bitmap->getPlatformBitmap()->getPixel(x, y, c)) << "pixel " << x << "," << y;
    return c;
}

/** True when every channel is within `tolerance` of the expected colour. */
inline ::testing::AssertionResult near(const CColor& got, const CColor& want, int tolerance = 0)
{
    // Differences are taken on ints, so channels compare without unsigned wrap-around.
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.red, want.red) <= tolerance && d(got.green, want.green) <= tolerance &&
        d(got.blue, want.blue) <= tolerance && d(got.alpha, want.alpha) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(got.red) << "," << int(got.green) << "," << int(got.blue) << ","
           << int(got.alpha) << ") want (" << int(want.red) << "," << int(want.green) << "," << int(want.blue)
           << "," << int(want.alpha) << ") +-" << tolerance;
}

/** An offscreen canvas cleared to opaque white. */
struct Canvas
{
    SharedPointer<COffscreenContext> ctx;

    Canvas(int w, int h) : ctx(owned(COffscreenContext::create(nullptr, w, h, 1.)))
    {
        ctx->beginDraw();
        ctx->setFillColor(kWhiteCColor);
        // Aliased drawing makes the clear exact to the edges.
        ctx->setDrawMode(kAliasing);
        ctx->drawRect(CRect(0, 0, w, h), kDrawFilled);
    }
    CDrawContext* operator->() const { return ctx.get(); }
    CColor at(int x, int y) const
    {
        // Drawing is ended before reading so the bitmap holds what was drawn.
        ctx->endDraw();
        return pixel(ctx->getBitmap(), x, y);
    }
};

// A fixed path into the Wine fonts folder; the font registration tests need this file to exist.
constexpr const char* kTahomaPath = "/usr/share/wine/fonts/tahoma.ttf";

} // namespace vstguitest
