// The on-screen keyboard: key hit-testing, glissando, notifications, MIDI marks from another
// thread, drawing at two sizes.
#include "Keyboard.h"
#include "GuiTestSupport.h"

#include <atomic>
#include <thread>

using namespace guitest;

namespace
{

// The editor's keyboard at 100 %: 738 x 119 at (10, 20) of the frame, 25 white keys from C.
constexpr double kLeft = 10., kTop = 20., kWidth = 738., kHeight = 119.;
constexpr double kWhite = (kWidth - 2.) / 25.;         // 29.44
constexpr double kBlackWidth = kWhite / 1.52;          // 19.37
constexpr double kBlackHeight = (kHeight - 2.) / 1.52; // 76.97
constexpr double kUpper = kTop + 40.;                  // across the black keys
constexpr double kLower = kTop + 100.;                 // below their feet

/** x of white key `i` at fraction `f` of its width. */
double whiteX(int i, double f)
{
    return kLeft + 1. + (i + f) * kWhite;
}
/** x of the middle of the black key right of white key `i`. */
double blackMiddle(int i)
{
    return kLeft + 1. + (i + 1) * kWhite;
}

/** Plays notes the way the editor does: note = 48 + key, a key change sends the old key's
 *  release before the new key's press. */
class NoteListener : public IControlListener
{
  public:
    void valueChanged(CControl* c) override
    {
        const int key = static_cast<Keyboard*>(c)->getKeyPressed();
        if (key == last)
            return;
        if (last != -1)
            notes.push_back("up " + std::to_string(last + 48));
        if (key != -1)
            notes.push_back("down " + std::to_string(key + 48));
        last = key;
    }
    int last{-1};
    std::vector<std::string> notes;
};

class KeyboardTest : public FrameTest
{
  protected:
    Keyboard* keyboard{nullptr};
    void make(IControlListener* l = nullptr, int whiteKeys = 25, double width = kWidth)
    {
        keyboard = add(new Keyboard(CRect(kLeft, kTop, kLeft + width, kTop + kHeight), l ? l : &listener, -1,
                                    whiteKeys, 0));
        render(); // the first draw records the click areas
    }
    /** The key a fresh press at (x, y) holds, -1 for none; the press is released again. */
    int keyAt(double x, double y)
    {
        EXPECT_EQ(down(x, y), kMouseEventHandled);
        const int key = keyboard->getKeyPressed();
        up(x, y);
        return key;
    }
};

TEST_F(KeyboardTest, StartsWithNothingHeldOrLit)
{
    make();
    EXPECT_EQ(keyboard->getValue(), -1.f);
    EXPECT_EQ(keyboard->getKeyPressed(), -1);
    for (int k = 0; k < 128; ++k)
        EXPECT_FALSE(keyboard->isKeyLit(k)) << k;
    EXPECT_TRUE(keyboard->isTypeOf("Keyboard"));
    EXPECT_TRUE(keyboard->isTypeOf("CControl"));
    EXPECT_FALSE(keyboard->isTypeOf("CSlider"));
}

TEST_F(KeyboardTest, ZonesFollowTheKeyMetrics)
{
    make();
    EXPECT_EQ(keyboard->getZoneLimit(), 41);
    EXPECT_EQ(keyboard->getZoneCount(), 42);
    const CRect c = keyboard->getZone(0);
    EXPECT_NEAR(c.left, 1., 1e-9);
    EXPECT_NEAR(c.top, 1., 1e-9);
    EXPECT_NEAR(c.getWidth(), 29.44, 1e-9);
    EXPECT_NEAR(c.getHeight(), 117., 1e-9);
    const CRect cSharp = keyboard->getZone(1);
    EXPECT_NEAR(cSharp.left, 1. + 29.44 - kBlackWidth / 2., 1e-9);
    EXPECT_NEAR(cSharp.top, 0., 1e-9);
    EXPECT_NEAR(cSharp.getWidth(), 19.368, 1e-3);
    EXPECT_NEAR(cSharp.getHeight(), 76.974, 1e-3);
    const CRect lastF = keyboard->getZone(41);
    EXPECT_NEAR(lastF.right, 1. + 25 * 29.44, 1e-9);
}

TEST_F(KeyboardTest, HitTestingPrefersBlackKeysOverTheWhiteOnesBeneath)
{
    make();
    struct Case
    {
        const char* what;
        double x, y;
        int key;
    };
    const Case cases[] = {
        {"C, upper left (no black key before the first)", whiteX(0, 0.2), kUpper, 0},
        {"C sharp over the right of C", whiteX(0, 0.95), kUpper, 1},
        {"C below the black key's foot", whiteX(0, 0.95), kLower, 0},
        {"just below the foot of C sharp", whiteX(0, 0.95), kTop + kBlackHeight + 1., 0},
        {"C sharp over the left of D", whiteX(1, 0.05), kUpper, 1},
        {"middle of D", whiteX(1, 0.5), kUpper, 2},
        {"D sharp, middle", blackMiddle(1), kUpper, 3},
        {"E has no black key on its right", whiteX(2, 0.97), kUpper, 4},
        {"F has none on its left", whiteX(3, 0.03), kUpper, 5},
        {"B of the first octave", whiteX(6, 0.8), kLower, 11},
        {"C of the second octave", whiteX(7, 0.3), kLower, 12},
        {"A sharp of the third octave", blackMiddle(19), kUpper, 34},
        {"D sharp of the last octave", blackMiddle(22), kUpper, 39},
        {"the last key, F", whiteX(24, 0.9), kUpper, 41},
        {"a black key reaches the top edge", blackMiddle(0), kTop + 0.5, 1},
        {"the top border above a white key", whiteX(0, 0.5), kTop + 0.5, -1},
        {"the left border", kLeft + 0.5, kLower, -1},
        {"the right border", kLeft + kWidth - 0.5, kLower, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyAt(c.x, c.y), c.key) << c.what;
}

TEST_F(KeyboardTest, OnlyTheLeftButtonAlonePlaysAndEveryPressIsHandled)
{
    make();
    struct Case
    {
        int32_t buttons;
        bool plays;
    };
    const Case cases[] = {
        {kLButton, true},
        {kLButton | kShift, true},
        {kLButton | kControl, true},
        {kLButton | kAlt | kApple, true},
        {kRButton, false},
        {kMButton, false},
        {kLButton | kRButton, false},
    };
    for (const Case& c : cases)
    {
        listener.values.clear();
        EXPECT_EQ(down(whiteX(1, 0.5), kLower, c.buttons), kMouseEventHandled) << c.buttons;
        EXPECT_EQ(keyboard->getKeyPressed(), c.plays ? 2 : -1) << c.buttons;
        EXPECT_EQ(up(whiteX(1, 0.5), kLower, c.buttons), kMouseEventHandled);
        // The release is told even when nothing was held.
        const std::vector<float> expected =
            c.plays ? std::vector<float>{2.f / 128.f, -1.f} : std::vector<float>{-1.f};
        EXPECT_EQ(listener.values, expected) << c.buttons;
    }
}

TEST_F(KeyboardTest, PressOutsideTheKeyboardPlaysNothing)
{
    make();
    EXPECT_EQ(down(5, kLower), kMouseEventNotHandled); // no view there: the frame answers
    EXPECT_EQ(keyboard->getKeyPressed(), -1);
    // A press that starts on a key and drags outside keeps the key.
    down(whiteX(0, 0.5), kLower);
    move(whiteX(0, 0.5), kTop + kHeight + 20.);
    move(-50, kLower);
    EXPECT_EQ(keyboard->getKeyPressed(), 0);
    up(-50, kLower);
    EXPECT_EQ(keyboard->getKeyPressed(), -1);
    EXPECT_EQ(keyboard->getValue(), -1.f);
}

TEST_F(KeyboardTest, GlissandoAcrossTheUpperPartTakesInTheBlackKeys)
{
    NoteListener notes;
    make(&notes);
    down(whiteX(0, 0.3), kUpper);
    move(whiteX(0, 0.4), kUpper); // within C: nothing
    move(whiteX(0, 0.95), kUpper);
    move(whiteX(1, 0.5), kUpper);
    EXPECT_FLOAT_EQ(keyboard->getValue(), 2.f / 128.f);
    move(whiteX(1, 0.5), 190.); // off the keyboard: D stays
    up(whiteX(1, 0.5), 190.);
    EXPECT_EQ(notes.notes,
              (std::vector<std::string>{"down 48", "up 48", "down 49", "up 49", "down 50", "up 50"}));
}

TEST_F(KeyboardTest, GlissandoAcrossTheLowerPartPlaysWhiteKeysOnly)
{
    make();
    down(whiteX(0, 0.3), kLower);
    move(whiteX(0, 0.95), kLower);
    move(whiteX(1, 0.5), kLower);
    up(whiteX(1, 0.5), kLower);
    EXPECT_EQ(listener.values, (std::vector<float>{0.f, 2.f / 128.f, -1.f}));
}

TEST_F(KeyboardTest, MidiMarksAndTheMouseWriteTheSameKeys)
{
    make();
    // A note-off for the key under the mouse darkens it while the mouse holds it.
    down(whiteX(3, 0.5), kLower);
    EXPECT_TRUE(keyboard->isKeyLit(5));
    keyboard->noteOff(5);
    EXPECT_FALSE(keyboard->isKeyLit(5));
    EXPECT_EQ(keyboard->getKeyPressed(), 5);
    up(whiteX(3, 0.5), kLower);
    // Releasing the mouse darkens a key that MIDI still holds.
    keyboard->noteOn(7);
    down(whiteX(4, 0.5), kLower);
    up(whiteX(4, 0.5), kLower);
    EXPECT_FALSE(keyboard->isKeyLit(7));
    // Marks wrap by their low seven bits and tell nobody.
    keyboard->noteOn(-1);
    keyboard->noteOn(128 + 3);
    EXPECT_TRUE(keyboard->isKeyLit(127));
    EXPECT_TRUE(keyboard->isKeyLit(3));
    EXPECT_EQ(keyboard->getKeyPressed(), -1);
    EXPECT_EQ(listener.values.size(), 4u);
}

TEST_F(KeyboardTest, MarksOfUndrawnKeysShowNothing)
{
    make();
    render();
    SharedPointer<CBitmap> before = bitmap;
    keyboard->noteOn(42);  // one past the last key
    keyboard->noteOn(-12); // a MIDI note 36, below the keyboard
    render();
    int differing = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 800; ++x)
        {
            CColor a, b;
            before->getPlatformBitmap()->getPixel(x, y, a);
            bitmap->getPlatformBitmap()->getPixel(x, y, b);
            differing += a != b;
        }
    EXPECT_EQ(differing, 0);
}

TEST_F(KeyboardTest, SevenWhiteKeysLeaveTheLastKeyWithoutAZone)
{
    make(nullptr, 7, 212.); // white keys 30 pixels wide
    EXPECT_EQ(keyboard->getZoneLimit(), 10);
    EXPECT_EQ(keyboard->getZoneCount(), 11);
    EXPECT_EQ(keyAt(kLeft + 1. + 5.5 * 30., kLower), 9);  // A
    EXPECT_EQ(keyAt(kLeft + 1. + 6.5 * 30., kLower), -1); // B: no zone
}

TEST_F(KeyboardTest, ASizeChangeDiscardsTheZonesUntilTheNextDraw)
{
    make();
    keyboard->setViewSize(CRect(kLeft, kTop, kLeft + 369., kTop + 60.));
    EXPECT_EQ(keyboard->getZoneCount(), 0);
    const double white = 367. / 25.;
    EXPECT_EQ(keyAt(kLeft + 1. + 1.5 * white, kTop + 50.), -1);
    render();
    EXPECT_EQ(keyboard->getZoneCount(), 42);
    EXPECT_EQ(keyAt(kLeft + 1. + 1.5 * white, kTop + 50.), 2);
    EXPECT_EQ(keyboard->getMouseableArea(), keyboard->getViewSize());
}

TEST_F(KeyboardTest, DrawsKeysAtRestAndLit)
{
    make();
    const CColor whiteRest(203, 203, 203, 255), whiteLit(168, 168, 168, 255), shadow(42, 42, 42, 255);
    const CColor blackTop(111, 111, 111, 255), blackTopLit(83, 83, 83, 255), blackBody(59, 59, 59, 255);
    const CColor blackFront(23, 23, 23, 255), outline(16, 16, 16, 255);
    const double shadowY = kTop + 1. + 117. - 2.5;
    const double footY = kTop + kBlackHeight - 2.5;
    render();
    EXPECT_TRUE(sameColour(pixel(whiteX(0, 0.3), kLower), whiteRest));
    EXPECT_TRUE(sameColour(pixel(whiteX(0, 0.5), shadowY), shadow));
    EXPECT_TRUE(sameColour(pixel(whiteX(24, 0.5), shadowY), shadow)); // the last key has one too
    EXPECT_TRUE(sameColour(pixel(blackMiddle(0), kUpper), blackTop));
    EXPECT_TRUE(sameColour(pixel(blackMiddle(0), footY), blackFront));
    EXPECT_TRUE(sameColour(pixel(blackMiddle(0) - kBlackWidth / 2. + 1.5, kUpper), blackBody));
    EXPECT_TRUE(sameColour(pixel(whiteX(1, 0.5) - 0.5, kLower), whiteRest));
    EXPECT_TRUE(sameColour(pixel(whiteX(1, 0.0), kLower), outline, 40)); // the line between C and D

    keyboard->noteOn(0);  // C: notched key, lit
    keyboard->noteOn(1);  // C sharp
    keyboard->noteOn(41); // the last F: key without notch, lit
    render();
    EXPECT_TRUE(sameColour(pixel(whiteX(0, 0.3), kLower), whiteLit));
    EXPECT_TRUE(sameColour(pixel(whiteX(0, 0.5), shadowY), whiteLit));      // no shadow strip
    EXPECT_TRUE(sameColour(pixel(whiteX(0, 0.3), kTop + 1.5), background)); // pressed down by 2.25
    EXPECT_TRUE(sameColour(pixel(blackMiddle(0), kUpper), blackTopLit));
    EXPECT_TRUE(sameColour(pixel(blackMiddle(0), footY), blackTopLit));  // the front face is gone
    EXPECT_TRUE(sameColour(pixel(whiteX(24, 0.5), kTop + 2.5), shadow)); // its top band
    EXPECT_TRUE(sameColour(pixel(whiteX(24, 0.5), kLower), whiteLit));
    EXPECT_TRUE(sameColour(pixel(whiteX(2, 0.5), kLower), whiteRest)); // E untouched
}

TEST_F(KeyboardTest, SnapshotsAtTwoSizes)
{
    make();
    keyboard->noteOn(4);
    keyboard->noteOn(6);
    keyboard->noteOn(41);
    snapshot("keyboard_738x119");
    keyboard->setViewSize(CRect(kLeft, kTop, kLeft + 369., kTop + 60.));
    snapshot("keyboard_369x60");
}

TEST_F(KeyboardTest, CopyKeepsMarksZonesAndTheHeldKey)
{
    make();
    keyboard->noteOn(9);
    down(whiteX(1, 0.5), kLower);
    SharedPointer<Keyboard> copy = owned(static_cast<Keyboard*>(keyboard->newCopy()));
    up(whiteX(1, 0.5), kLower);
    EXPECT_TRUE(copy->isKeyLit(9));
    EXPECT_TRUE(copy->isKeyLit(2));
    EXPECT_EQ(copy->getKeyPressed(), 2);
    EXPECT_EQ(copy->getZoneCount(), 42);
    EXPECT_EQ(copy->getZone(41), keyboard->getZone(41));
}

TEST_F(KeyboardTest, MarksFromAnotherThreadReachTheNextDraw)
{
    make();
    EXPECT_FALSE(keyboard->isDirty());
    std::thread([&] { keyboard->noteOn(30); }).join();
    EXPECT_TRUE(keyboard->isDirty()); // the UI thread's next idle redraws
    render();
    EXPECT_FALSE(keyboard->isDirty());

    std::atomic<bool> go{true};
    std::thread audio(
        [&]
        {
            // The audio thread's note marks: never blocked by the drawing below.
            for (int round = 0; round < 20000; ++round)
            {
                keyboard->noteOn(round % 42);
                keyboard->noteOff((round + 21) % 42);
            }
            for (int k = 0; k < 42; ++k)
            {
                if (k % 2 == 0)
                    keyboard->noteOn(k);
                else
                    keyboard->noteOff(k);
            }
            go = false;
        });
    while (go)
    {
        frame->idle();
        render();
    }
    audio.join();
    frame->idle();
    render();
    EXPECT_TRUE(sameColour(pixel(whiteX(0, 0.3), kLower), CColor(168, 168, 168, 255))); // key 0 lit
    EXPECT_TRUE(sameColour(pixel(whiteX(2, 0.3), kLower), CColor(168, 168, 168, 255))); // key 4 lit
    EXPECT_TRUE(sameColour(pixel(whiteX(3, 0.5), kLower), CColor(203, 203, 203, 255))); // key 5 dark
}

TEST(KeyboardConstruction, OddCountsStaySafe)
{
    // No white keys at all, or more than the 128 marks and zones hold, and first-key
    // positions outside the octave: drawing and pressing stay inside the tables.
    ManualClock clock;
    setKitClock(&clock);
    SharedPointer<CFrame> frame = owned(new CFrame(CRect(0, 0, 800, 100), nullptr));
    ASSERT_TRUE(frame->open(nullptr));
    auto* none = new Keyboard(CRect(0, 0, 100, 50), nullptr, -1, 0, 0);
    auto* many = new Keyboard(CRect(0, 50, 800, 100), nullptr, -1, 200, 9);
    frame->addView(none);
    frame->addView(many);
    frame->renderToBitmap();
    EXPECT_EQ(none->getZoneCount(), 1);
    EXPECT_EQ(many->getZoneCount(), 128);
    frame->platformOnMouseDown(CPoint(799, 99), kLButton);
    frame->platformOnMouseUp(CPoint(799, 99), kLButton);
    frame = nullptr;
    setKitClock(nullptr);
}

} // namespace
