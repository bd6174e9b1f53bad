// Styling records and the scaled panel fonts.
#include "ControlConfig.h"
#include "ScaledFontFactory.h"

#include <gtest/gtest.h>

using namespace VSTGUI;

namespace
{

// Checks the default colours and flags of the knob, slider and graph styling records, and how
// ScaledFontFactory sizes its three fonts. The small, medium and big fonts start at 11, 14 and 16.
// They are multiplied by the vertical scale factor only when a getter is next called, and the same
// objects are reused, so any pointer handed out earlier follows the new size. A font kept through
// a SharedPointer stays valid after the factory has gone out of scope. expectColour compares one
// colour against its four channels and tags any failure with the field's name.
void expectColour(const CColor& got, int r, int g, int b, int a, const char* what)
{
    EXPECT_EQ(got, CColor(r, g, b, a)) << what;
}

} // namespace

TEST(ControlConfig, RecordsStartWithTheirDefaultColours)
{
    // A default-constructed record, so every field checked here holds its initialiser before any
    // styling is written into it.
    const ConfigKnob knob;
    expectColour(knob.m_faceColour, 122, 122, 122, 255, "knob face");
    expectColour(knob.m_innerDiscColour, 122, 122, 122, 255, "knob inner disc");
    expectColour(knob.m_rimColour, 32, 32, 32, 255, "knob rim");
    expectColour(knob.m_arcColour, 186, 186, 186, 255, "knob arc");
    expectColour(knob.m_indicatorColour, 215, 215, 255, 255, "knob indicator");
    expectColour(knob.m_valueTextColour, 215, 215, 255, 255, "knob text");
    expectColour(knob.m_inactiveColour, 115, 115, 115, 255, "knob inactive");
    EXPECT_FALSE(knob.m_drawInnerDisc);
    // An exact comparison is sound here because 10.0 is exactly representable as a double.
    EXPECT_EQ(knob.m_rimDivisor, 10.0);

    const ConfigSlider slider;
    expectColour(slider.m_backgroundColour, 122, 122, 122, 255, "slider background");
    expectColour(slider.m_frameColour, 32, 32, 32, 255, "slider frame");
    expectColour(slider.m_handleColour, 0, 0, 0, 255, "slider handle");
    expectColour(slider.m_trackColour, 201, 201, 201, 255, "slider track");
    expectColour(slider.m_activeTextColour, 215, 215, 255, 255, "slider active text");
    expectColour(slider.m_inactiveTextColour, 128, 128, 128, 255, "slider inactive text");
    expectColour(slider.m_trackBackColour, 5, 5, 5, 255, "slider track back");
    expectColour(slider.m_trackFrontColour, 115, 115, 115, 255, "slider track front");

    const ConfigGraphView graph;
    expectColour(graph.m_backgroundColour, 46, 46, 46, 255, "graph background");
    expectColour(graph.m_gridColour, 98, 98, 98, 255, "graph grid");
    expectColour(graph.m_frameColour, 32, 32, 32, 255, "graph frame");
    expectColour(graph.m_signalColour, 200, 200, 200, 255, "graph signal");
    expectColour(graph.m_peakColour, 215, 215, 215, 255, "graph peak");
    expectColour(graph.m_clipColour, 215, 0, 0, 255, "graph clip");
    expectColour(graph.m_textColour, 221, 221, 255, 255, "graph text");
    expectColour(graph.m_curveColour, 98, 255, 98, 255, "graph curve");
}

TEST(ScaledFontFactory, FontsFollowTheFactorAndStayTheSameObjects)
{
    ScaledFontFactory fonts("Tahoma_Small", kNormalFace);
    CFontDesc* small = fonts.getScaledSmallFont();
    EXPECT_EQ(small->getSize(), 11.);
    EXPECT_EQ(fonts.getScaledMediumFont()->getSize(), 14.);
    EXPECT_EQ(fonts.getScaledBigFont()->getSize(), 16.);
    EXPECT_STREQ(small->getName(), "Tahoma_Small");
    EXPECT_EQ(small->getStyle(), kNormalFace);

    // The factor is only stored at this point; the expected sizes below are 11, 14 and 16 times
    // 1.98.
    fonts.setVerticalScaleFactor(1.98f);
    EXPECT_EQ(small->getSize(), 11.) << "nothing is resized until a font is asked for";
    EXPECT_NEAR(fonts.getScaledSmallFont()->getSize(), 21.78, 1e-5);
    EXPECT_NEAR(fonts.getScaledMediumFont()->getSize(), 27.72, 1e-5);
    EXPECT_NEAR(fonts.getScaledBigFont()->getSize(), 31.68, 1e-5);

    // 0.89 times 11 gives 9.79, and the getter hands back the same pointer, so the first caller's
    // font is resized in place.
    fonts.setVerticalScaleFactor(0.89f);
    EXPECT_EQ(fonts.getScaledSmallFont(), small);
    EXPECT_NEAR(small->getSize(), 9.79, 1e-5) << "the earlier caller's font changed with it";
}

TEST(ScaledFontFactory, AFontRememberedByAViewOutlivesTheFactory)
{
    // The SharedPointer holds its own reference, so the font survives the factory's scope ending
    // at the closing brace.
    SharedPointer<CFontDesc> kept;
    {
        ScaledFontFactory fonts("Tahoma_Small", kBoldFace);
        kept = fonts.getScaledBigFont();
    }
    EXPECT_EQ(kept->getSize(), 16.);
    EXPECT_EQ(kept->getStyle(), kBoldFace);
}
