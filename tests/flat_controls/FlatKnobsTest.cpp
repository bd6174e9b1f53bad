// CKnobFlatSwitch and CKnobFlatVelmar: geometry and colours by pixel probes, linear, fine
// and circular drags, moves with a button held that no press of the knob began, default value,
// stepped clicks, value text visibility, zoom.
#include "CKnobFlatVelmar.h"
#include "GuiTestSupport.h"

#include <cmath>

using namespace guitest;

namespace
{

// Exercises the flat knob through its rendered pixels and through mouse events sent by the
// FlatTest helpers. Each test builds knobs on the shared frame with make(), which passes the one
// ConfigKnob record and turns the curve off. It then changes the value, the record or the mouse
// and reads pixels from a fresh render. strokePixel turns a value and a radius into the pixel on
// the knob's 270-degree sweep, from lower left at 0 to lower right at 1, so the probes follow the
// indicator at any value and size.
constexpr double kPi = 3.14159265358979;
const CRect kKnobRect(100, 50, 153, 103); // 53 pixels, as on the panel at the design size

class Knob : public FlatTest
{
  protected:
    void SetUp() override
    {
        FlatTest::SetUp();
        config.m_rimDivisor = 19.0; // as the theme styling sets it
    }
    CKnobFlatVelmar* make(int positions = 1, const CRect& r = kKnobRect)
    {
        // The knob reads the colours of the record it was given, so colour changes made to
        // `config` after make() show at the next draw, as the colour test relies on.
        auto* knob = add(new CKnobFlatVelmar(r, &listener, 7, config, positions));
        knob->DoCurve(false);
        return knob;
    }
    /** The pixel on the stroke at `value`, `radius` pixels from the knob's centre. */
    static CPoint strokePixel(const CRect& r, double value, double radius)
    {
        // For value 0 the angle is 5π/4 (225 degrees), for 0.5 it is π/2 (straight up) and for 1
        // it is -π/4. The sine is subtracted because screen y grows downward.
        const double angle = 5 * kPi / 4 - value * 3 * kPi / 2;
        const double c = r.getWidth() / 2;
        // With a 53-pixel rect c is 26.5, so the centre pixel is left + 26 = 126, and floor picks
        // the pixel that holds the point.
        return CPoint(std::floor(r.left + c - 0.5 + radius * std::cos(angle)),
                      std::floor(r.top + c - 0.5 - radius * std::sin(angle)));
    }
    CColor probe(const CPoint& p) { return at(render(), p.x, p.y); }

    ConfigKnob config;
};

TEST_F(Knob, GeometryAtTheDesignSize)
{
    auto* knob = make();
    EXPECT_EQ(knob->getInset(), 3);
    // At 53 pixels the indicator length is 13.25, a quarter of the width, and the inset is 3; the
    // zoom test checks both again at 105 pixels.
    EXPECT_DOUBLE_EQ(knob->getIndicatorLength(), 13.25);
    EXPECT_TRUE(knob->isTypeOf("CKnobFlatVelmar"));
    EXPECT_TRUE(knob->isTypeOf("CKnobFlatSwitch"));
    EXPECT_TRUE(knob->isTypeOf("CControl"));
    EXPECT_FALSE(knob->isTypeOf("CSlider"));
}

TEST_F(Knob, IndicatorPointsAtTheValue)
{
    auto* knob = make();
    struct Case
    {
        float value;
        const char* where;
    } cases[] = {{0.f, "225 degrees, lower left"}, {0.5f, "straight up"}, {1.f, "-45 degrees, lower right"}};
    for (const auto& c : cases)
    {
        knob->setValue(c.value);
        auto bitmap = render();
        // The indicator runs from radius 20.5 to about 10.5.
        for (double radius : {13., 16., 19.})
        {
            const CPoint p = strokePixel(kKnobRect, c.value, radius);
            EXPECT_TRUE(near(at(bitmap, p.x, p.y), config.m_indicatorColour, 30))
                << c.where << " r " << radius;
        }
        const CPoint beyond = strokePixel(kKnobRect, c.value, 8.);
        EXPECT_TRUE(near(at(bitmap, beyond.x, beyond.y), config.m_faceColour)) << c.where << ": face inside";
        // Probes the mirrored value. At the middle it is shifted by 0.3, because 1 - 0.5 would
        // land back on the indicator itself.
        const CPoint other = strokePixel(kKnobRect, 1.f - c.value + (c.value == 0.5f ? 0.3f : 0.f), 16.);
        EXPECT_TRUE(near(at(bitmap, other.x, other.y), config.m_faceColour))
            << c.where << ": nothing elsewhere";
    }
}

TEST_F(Knob, ColoursAreReadAtEveryDrawButDiscSettingsOnlyAtConstruction)
{
    auto* knob = make();
    knob->setValue(0.5f);
    const CPoint indicator = strokePixel(kKnobRect, 0.5, 16.);
    // A quarter turn away from the indicator at radius 12, where only the face shows.
    const CPoint face = strokePixel(kKnobRect, 0.25, 12.);
    config.m_indicatorColour = kRedCColor;
    config.m_faceColour = kBlueCColor;
    auto bitmap = render();
    EXPECT_TRUE(near(at(bitmap, indicator.x, indicator.y), kRedCColor, 30));
    EXPECT_TRUE(near(at(bitmap, face.x, face.y), kBlueCColor));

    config.m_inactiveColour = kGreenCColor;
    // An inactive knob draws its indicator in m_inactiveColour and stops taking the mouse.
    knob->setActive(false);
    EXPECT_TRUE(near(probe(indicator), kGreenCColor, 30)) << "inactive colour";
    EXPECT_FALSE(knob->getMouseEnabled());

    // The plain knob shows its inner disc; a later change of the record's flag does not.
    config.m_innerDiscColour = kYellowCColor;
    const CRect plainRect(300, 50, 353, 103);
    auto* plain = add(new CKnobFlatSwitch(plainRect, nullptr, 1, config, 1));
    const CPoint centre(326, 76);
    EXPECT_TRUE(near(probe(centre), kBlueCColor)) << "no inner disc by default";
    // The existing knob copied m_drawInnerDisc when it was built, so setting the flag now changes
    // nothing on it; only a knob built afterwards picks it up.
    config.m_drawInnerDisc = true;
    plain->invalid();
    EXPECT_TRUE(near(probe(centre), kBlueCColor)) << "the flag was copied at construction";
    add(new CKnobFlatSwitch(CRect(400, 50, 453, 103), nullptr, 1, config, 1));
    EXPECT_TRUE(near(probe(CPoint(426, 76)), kYellowCColor)) << "a knob built now draws it";
}

TEST_F(Knob, LinearDragCoversTheRangeIn200PixelsOr520WithShift)
{
    auto* knob = make();
    knob->setValue(0.f);
    // The drag starts at the centre. 100 pixels to the right give 0.5, so the full range takes 200
    // pixels, and anything past 1 is clamped.
    down(126, 76);
    move(226, 76);
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-5);
    move(326, 76);
    EXPECT_NEAR(knob->getValue(), 1.f, 1e-5);
    move(400, 76);
    EXPECT_EQ(knob->getValue(), 1.f) << "clamped";
    up(400, 76);
    // The listener sees begin first and end last around the value changes.
    EXPECT_EQ(listener.calls.front(), "begin");
    EXPECT_EQ(listener.calls.back(), "end");

    knob->setValue(0.f);
    // With Shift the range takes 520 pixels, and upward movement counts like rightward movement:
    // 260 up gives 0.5, then 260 right gives 1.
    down(126, 76, kLButton | kShift);
    move(126, 76 - 260, kLButton | kShift); // upwards raises too
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-5);
    move(126 + 260, 76 - 260, kLButton | kShift);
    EXPECT_NEAR(knob->getValue(), 1.f, 1e-5);
    up(386, -184, kLButton | kShift);
}

TEST_F(Knob, ShiftPressedMidDragSlowsWithoutAJump)
{
    auto* knob = make();
    knob->setValue(0.f);
    down(126, 76);
    move(226, 76);
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-5);
    // The move that brings Shift in is still measured at 200 pixels per range (10 pixels give
    // +0.05), and the slower rate starts from there. Likewise, the move that drops Shift is
    // measured at 520 (20 pixels give +20/520).
    move(236, 76, kLButton | kShift);
    EXPECT_NEAR(knob->getValue(), 0.55f, 1e-5) << "no jump where Shift came in";
    move(288, 76, kLButton | kShift);
    EXPECT_NEAR(knob->getValue(), 0.65f, 1e-5) << "52 pixels at 520 per range";
    move(308, 76);
    EXPECT_NEAR(knob->getValue(), 0.65f + 20.f / 520.f, 1e-5) << "Shift released: no jump either";
    move(328, 76);
    EXPECT_NEAR(knob->getValue(), 0.75f + 20.f / 520.f, 1e-5) << "back to 200 per range";
    up(328, 76);
}

TEST_F(Knob, CircularDragStopsAtTheEndItCameFrom)
{
    auto* knob = make();
    knob->setValue(0.5f);
    // Gives the point at `degrees`, counter-clockwise from the right, and `radius` around the
    // knob's centre (126.5, 76.5) in frame coordinates.
    auto polar = [](double degrees, double radius)
    {
        return CPoint(126.5 + radius * std::cos(degrees * kPi / 180),
                      76.5 - radius * std::sin(degrees * kPi / 180));
    };
    CPoint p = polar(90, 20);
    // Alt switches to circular dragging, where the press itself sets the value from its angle.
    down(p.x, p.y, kLButton | kAlt);
    EXPECT_NEAR(knob->getValue(), 0.5f, 0.01f) << "a press at the top: the middle";
    p = polar(0, 20);
    move(p.x, p.y, kLButton | kAlt);
    // 0 degrees lies 225 degrees of sweep past the start at 225 degrees, so the value is 225/270,
    // about 0.833.
    EXPECT_NEAR(knob->getValue(), 225. / 270., 0.01f);
    p = polar(-60, 20);
    move(p.x, p.y, kLButton | kAlt);
    // The gap is the 90 degrees below the centre, between -45 and -135; -60 lies nearer the
    // maximum end.
    EXPECT_EQ(knob->getValue(), 1.f) << "right half of the gap";
    p = polar(-120, 20);
    move(p.x, p.y, kLButton | kAlt);
    EXPECT_EQ(knob->getValue(), 1.f) << "across the gap: stays at the maximum";
    // 200 degrees would map to about 0.09, yet the value stays pinned at 1 because the pointer
    // left the sweep at the maximum end.
    p = polar(200, 20);
    move(p.x, p.y, kLButton | kAlt);
    EXPECT_EQ(knob->getValue(), 1.f) << "still far from where it came from";
    up(p.x, p.y, kAlt);

    // Without Alt in the linear mode the same press drags linearly: no jump at the press.
    knob->setValue(0.2f);
    p = polar(90, 20);
    down(p.x, p.y);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.2f);
    up(p.x, p.y);
}

TEST_F(Knob, OnlyItsOwnPressLetsTheHeldButtonTurnIt)
{
    auto* knob = make();
    knob->setValue(0.3f);
    // Clears the listener's record so the final count covers only these three attempts.
    listener.clear();

    // A window manager that takes the first press to focus the window gives it back after an
    // enter that already carries the held button; the press itself follows at the same place.
    move(126, 56); // the knob's top: a circular turn would give the middle
    // Moves given no button argument carry the held button, so the enter above looks like a drag.
    // Neither that enter nor the press and release that follow may move the value.
    down(126, 56);
    up(126, 56);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.3f) << "the enter before the press";

    // A press on the background dragged across the knob.
    knob->setValue(0.3f);
    down(10, 10);
    move(126, 56);
    move(150, 76);
    up(150, 76);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.3f) << "a drag from elsewhere";

    // A drag the frame cancelled while the button stays down.
    knob->setValue(0.3f);
    down(126, 76);
    // The frame drops the capture while the button stays down, so the knob must ignore the moves
    // that follow over it.
    frame->cancelMouseCapture();
    move(150, 76); // still over the knob
    up(150, 76);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.3f) << "moves after a cancel";
    EXPECT_EQ(listener.changes(), 0) << "nothing told to the listener";
}

TEST_F(Knob, ControlClickOrDoubleClickRestoresTheDefault)
{
    auto* knob = make();
    knob->setDefaultValue(0.3f);
    knob->setValue(0.9f);
    // A Control-click resets the knob to its default at once and declines the rest of the press,
    // so the move below changes nothing.
    EXPECT_EQ(down(126, 76, kLButton | kControl), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.3f);
    move(226, 76, kLButton | kControl);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.3f) << "the rest of that press is ignored";
    up(226, 76, kControl);

    knob->setValue(0.9f);
    doubleClick(126, 76);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.3f);
}

TEST_F(Knob, SteppedKnobStepsAndWrapsOnClicks)
{
    // Three positions give the steps 0, 0.5 and 1. A left click goes up and wraps from 1 to 0, a
    // right click goes down and wraps from 0 to 1, and each click tells the listener once.
    auto* knob = make(3);
    struct Case
    {
        float from;
        int32_t buttons;
        float to;
    } cases[] = {
        {1.f, kLButton, 0.f},  {0.f, kRButton, 1.f},  {0.f, kLButton, 0.5f},
        {0.5f, kRButton, 0.f}, {0.5f, kLButton, 1.f},
    };
    for (const auto& c : cases)
    {
        knob->setValue(c.from);
        listener.clear();
        EXPECT_EQ(down(126, 76, c.buttons), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        EXPECT_FLOAT_EQ(knob->getValue(), c.to) << c.from << " buttons " << c.buttons;
        EXPECT_EQ(listener.changes(), 1);
    }

    // Four positions: three left clicks reach exactly 1, the fourth wraps to 0.
    auto* four = make(4, CRect(300, 50, 353, 103));
    four->setValue(0.f);
    // With four positions the step is 1/3, so three clicks land on 1 exactly and the fourth wraps
    // to 0.
    for (float want : {1.f / 3, 2.f / 3, 1.f, 0.f})
    {
        down(326, 76);
        EXPECT_FLOAT_EQ(four->getValue(), want);
    }
}

TEST_F(Knob, ValueTextShowsWhileHoveredOrPressed)
{
    const CPoint inStrip(110, 76); // left part of the dark strip, away from the text
    const CColor face = config.m_faceColour;
    // 122 × (1 − 111/255) ≈ 68.9, which rounds to 69.
    const CColor darkened(69, 69, 69, 255); // face under black at alpha 111

    auto* knob = make();
    knob->setValue(0.5f);
    knob->setString32("42");
    move(10, 10, 0);
    EXPECT_TRUE(near(probe(inStrip), face));
    move(120, 60, 0);
    // Hovering engages the knob, which then draws the dark strip behind its value text.
    EXPECT_TRUE(knob->isEngaged());
    EXPECT_TRUE(near(probe(inStrip), darkened, 3));
    move(10, 10, 0);
    EXPECT_TRUE(near(probe(inStrip), face)) << "gone on exit";
    down(126, 76);
    EXPECT_TRUE(near(probe(inStrip), darkened, 3)) << "shown while pressed";
    up(500, 200);
    EXPECT_TRUE(near(probe(inStrip), face)) << "gone on release";

    // A single blank hides both the text and the strip, while the empty string below still draws
    // the strip.
    knob->setString32(" ");
    move(120, 60, 0);
    EXPECT_TRUE(near(probe(inStrip), face)) << "one blank: no text and no strip";
    knob->setString32("");
    knob->invalid();
    EXPECT_TRUE(near(probe(inStrip), darkened, 3)) << "empty text: the strip still shows";

    // SeeValue(false) keeps the text off even while hovered; the move away afterwards leaves no
    // hover behind for the next knob.
    knob->SeeValue(false);
    knob->invalid();
    EXPECT_TRUE(near(probe(inStrip), face)) << "SeeValue(false) never shows it";
    move(10, 10, 0);

    auto* stepped = make(3, CRect(300, 50, 353, 103));
    stepped->setString32("ON");
    EXPECT_FALSE(stepped->isEngaged());
    auto bitmap = render();
    int brightest = 0;
    // Scans the blue channel across the text row, because anti-aliasing spreads the glyphs; the
    // stepped knob shows its text without any hover.
    for (int x = 315; x < 338; ++x)
        brightest = std::max(brightest, int(at(bitmap, x, 78).blue));
    EXPECT_GT(brightest, 200) << "a stepped knob always shows its text";
}

TEST_F(Knob, StringIsCutTo31Bytes)
{
    auto* knob = make();
    knob->setString32("0123456789012345678901234567890123456789");
    // A 40-character string keeps only its first 31 characters, and null gives an empty string.
    EXPECT_STREQ(knob->getString(), "0123456789012345678901234567890");
    knob->setString32(nullptr);
    EXPECT_STREQ(knob->getString(), "");
}

TEST_F(Knob, GeometryFollowsAZoomAtTheNextDraw)
{
    auto* knob = make();
    knob->setValue(0.5f);
    const CRect zoomed(100, 50, 205, 155); // 1.98 times
    // setViewSize alone keeps the old geometry. The knob recomputes it while drawing, giving 26.25
    // (a quarter of 105) and an inset of 7.
    knob->setViewSize(zoomed);
    EXPECT_DOUBLE_EQ(knob->getIndicatorLength(), 13.25) << "not before the draw";
    auto bitmap = render();
    EXPECT_DOUBLE_EQ(knob->getIndicatorLength(), 26.25);
    EXPECT_EQ(knob->getInset(), 7);
    for (double radius : {25., 32., 38.})
    {
        const CPoint p = strokePixel(zoomed, 0.5, radius);
        EXPECT_TRUE(near(at(bitmap, p.x, p.y), config.m_indicatorColour, 30)) << radius;
    }
}

TEST_F(Knob, CopyHoldsItsOwnFontReference)
{
    auto* knob = make();
    knob->setString32("copy");
    // A copy adds one reference to the shared display font, and destroying the copy gives that
    // reference back.
    const int32_t refs = knob->getDisplayFont()->getNbReference();
    auto copy = owned(static_cast<CKnobFlatVelmar*>(knob->newCopy()));
    EXPECT_EQ(copy->getDisplayFont(), knob->getDisplayFont());
    EXPECT_EQ(knob->getDisplayFont()->getNbReference(), refs + 1);
    EXPECT_STREQ(copy->getString(), "copy");
    copy = nullptr;
    EXPECT_EQ(knob->getDisplayFont()->getNbReference(), refs);
}

TEST_F(Knob, Snapshots)
{
    // Plain, bipolar with arc, stepped 2, 3 and 4, inactive; at the design size and zoomed.
    for (double scale : {1., 1.98})
    {
        frame->removeAll();
        const double w = 53 * scale;
        int i = 0;
        // Position counts per knob: 1 for plain, -1 for bipolar, 2, 3 and 4 for stepped, and 1
        // again for the sixth knob, which is made inactive.
        for (int positions : {1, -1, 2, 3, 4, 1})
        {
            // The knobs sit in one row, each w wide with 10-pixel gaps; at scale 1.98, w is
            // 104.94.
            const CRect r(10 + i * (w + 10), 10, 10 + i * (w + 10) + w, 10 + w);
            auto* knob = add(new CKnobFlatVelmar(r, nullptr, i, config, positions));
            knob->setValue(positions == -1 ? 0.3f : 0.7f);
            knob->setString32(positions >= 2 ? "B" : "0.70");
            if (i == 5)
                knob->setActive(false);
            ++i;
        }
        move(10 + w / 2, 10 + w / 2, 0); // hover the first: its value text shows
        render(scale == 1. ? "knobs-1.png" : "knobs-198.png");
        // Moves off the knobs so that no hover carries over into the next scale's frame.
        move(800, 290, 0);
    }
}

} // namespace
