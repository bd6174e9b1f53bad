// Every control of this library side by side at the design size and at zoom 1.98, as PNG
// files in the test output folder for a visual check; a few probes keep them honest.
#include "CKickPreviousNext.h"
#include "CKickTwiceZoom.h"
#include "CMultiSwitch.h"
#include "CSimpleLabel.h"
#include "CSimpleOnOff.h"
#include "CSliderNano.h"
#include "GuiTestSupport.h"

using namespace guitest;

namespace
{

TEST_F(FlatTest, SnapshotsAtTwoSizes)
{
    ConfigSwitch switchColours{CColor(200, 90, 40, 255), CColor(90, 90, 96, 255), CColor(20, 20, 20, 255),
                               CColor(30, 30, 30, 255), CColor(235, 235, 255, 255)};
    ConfigSlider sliderColours;
    ScaledFontFactory fonts(kPanelFont, kNormalFace);
    // Each pass empties the frame and rebuilds every control in rectangles scaled by s, so both
    // PNG files show the same layout; the font factory's vertical scale follows s.
    for (double s : {1., 1.98})
    {
        frame->removeAll();
        fonts.setVerticalScaleFactor(static_cast<float>(s));
        // r maps a design rectangle to the current size; for example, r(10, 10, 24, 14) at 1.98
        // gives (19.8, 19.8, 67.32, 47.52).
        auto r = [s](double l, double t, double w, double h)
        { return CRect(l * s, t * s, (l + w) * s, (t + h) * s); };
        auto* cc = add(new CSimpleOnOff(r(10, 10, 24, 14), nullptr, 1, switchColours));
        cc->setString32("CC");
        cc->setValue(1);
        add(new CSimpleOnOff(r(40, 10, 24, 14), nullptr, 2, switchColours))->setString32("AT");
        auto* lh = add(new CMultiSwitch(r(70, 10, 27, 16), nullptr, 3, 2, fonts, switchColours));
        const char* lhLabels[] = {"L", "H"};
        lh->setLabels(lhLabels);
        lh->setValue(1);
        auto* more = add(new CMultiSwitch(r(110, 10, 16, 140), nullptr, 58, 2, fonts, switchColours));
        const char* moreLabels[] = {"show less", "show more"};
        more->setLabels(moreLabels);
        more->setSwitchBkground(true);
        more->setBkgdAlpha(111);
        // The slider's travel argument scales 153 - 19 = 134 by s and is truncated to long: 134 at
        // 1, and 265 at 1.98.
        auto* nano = add(new CSliderNano(r(140, 10, 153, 19), nullptr, 17, 0,
                                         static_cast<long>((153 - 19) * s), sliderColours, 0x4001));
        nano->setValue(0.6f);
        add(new CKickPreviousNext(r(140, 40, 220, 12), nullptr, -1));
        add(new CKickTwiceZoom(r(140, 60, 51, 16), nullptr, 19001));
        auto* label = add(new CSimpleLabel(r(140, 90, 80, 16), true, kCenterText));
        label->setDisplayFont(nullptr, kPanelFont);
        label->setString128("Tremolo 0.42");
        auto bitmap = render(s == 1. ? "controls-1.png" : "controls-198.png");
        // (12, 12) scaled falls inside CC, which is on, and (42, 12) falls inside AT, which is
        // off, so the probes tell the active fill from the background fill at both sizes.
        EXPECT_TRUE(near(at(bitmap, 12 * s, 12 * s), switchColours.m_activeColour)) << s;
        EXPECT_TRUE(near(at(bitmap, 42 * s, 12 * s), switchColours.m_backgroundColour)) << s;
    }
}

} // namespace
