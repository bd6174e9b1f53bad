// Helpers shared by the GUI kit tests: offscreen canvases and pixel probes.
#pragma once

#include "GuiTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace vstguitest
{

using namespace VSTGUI;

using guitest::kTahomaPath;
using guitest::outputPath;

inline CColor pixel(CBitmap* bitmap, int x, int y)
{
    return guitest::pixelAt(bitmap, x, y);
}

/** True when every channel is within `tolerance` of the expected colour. */
inline ::testing::AssertionResult near(const CColor& got, const CColor& want, int tolerance = 0)
{
    return guitest::nearColour(got, want, tolerance);
}

/** An offscreen canvas cleared to opaque white. */
struct Canvas
{
    SharedPointer<COffscreenContext> ctx;

    Canvas(int w, int h) : ctx(owned(COffscreenContext::create(nullptr, w, h, 1.)))
    {
        ctx->beginDraw();
        ctx->setFillColor(kWhiteCColor);
        ctx->setDrawMode(kAliasing);
        ctx->drawRect(CRect(0, 0, w, h), kDrawFilled);
    }
    CDrawContext* operator->() const { return ctx.get(); }
    CColor at(int x, int y) const
    {
        ctx->endDraw();
        return pixel(ctx->getBitmap(), x, y);
    }
};

} // namespace vstguitest
