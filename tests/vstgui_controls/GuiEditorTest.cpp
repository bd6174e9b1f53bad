// AEffGUIEditor: rectangle, knob mode, ticks, edit gestures to the host for parameter indexes
// only, the host's size-window call (which may refuse), closing, and the editor reached
// through the VST 2.4 dispatcher.
#include "ControlsTestSupport.h"

#include "AudioEffectX.h"

using namespace controlstest;

namespace
{

/** What the host callback saw; `acceptSize` is its answer to audioMasterSizeWindow. */
struct HostLog
{
    std::vector<std::string> calls;
    bool acceptSize = true;
};
// Shared by the fixture and the callback: SetUp points it at the fixture's log and TearDown clears
// it.
HostLog* hostLog = nullptr;

intptr_t VSTCALLBACK hostCallback(AEffect*, int32_t opcode, int32_t index, intptr_t value, void*, float)
{
    // effect is a fixture member built before SetUp runs, so any host call made then finds no log
    // and gets 0.
    if (!hostLog)
        return 0;
    switch (opcode)
    {
    case audioMasterBeginEdit:
        hostLog->calls.push_back("begin " + std::to_string(index));
        return 1;
    case audioMasterEndEdit:
        hostLog->calls.push_back("end " + std::to_string(index));
        return 1;
    case audioMasterSizeWindow:
        // Logged as width x height, for example "size 200x150", and answered with acceptSize.
        hostLog->calls.push_back("size " + std::to_string(index) + "x" + std::to_string(value));
        return hostLog->acceptSize ? 1 : 0;
    default:
        return 0;
    }
}

class Effect : public AudioEffectX
{
  public:
    // One program and ten parameters, so parameter indexes run from 0 to 9, the range the
    // edit-gesture test checks.
    Effect() : AudioEffectX(&hostCallback, 1, 10) {}
};

/** An editor that builds a 100 x 80 frame with one slider tagged `sliderTag`. */
class Editor : public AEffGUIEditor
{
  public:
    Editor(AudioEffect* e, int32_t sliderTag) : AEffGUIEditor(e), sliderTag(sliderTag)
    {
        // Set before open, so getRect reports 100 x 80 even on an editor that was never opened.
        rect.right = 100;
        rect.bottom = 80;
    }
    bool open(void* parent) override
    {
        frame = new CFrame(CRect(0, 0, 100, 80), this);
        frame->open(nullptr); // headless in these tests
        slider = new CSlider(CRect(0, 0, 100, 20), nullptr, sliderTag, 0, 99, nullptr, nullptr);
        frame->addView(slider);
        return AEffGUIEditor::open(parent);
    }
    CSlider* slider{nullptr};
    int32_t sliderTag;
};

class GuiEditor : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        hostLog = &log;
        // getTicks reads this clock, which starts at 5000, so tick values in the tests are exact.
        setKitClock(&clock);
    }
    void TearDown() override
    {
        hostLog = nullptr;
        setKitClock(nullptr);
    }
    HostLog log;
    ManualClock clock{5000};
    Effect effect;
};

TEST_F(GuiEditor, RectKnobModeAndTicks)
{
    Editor editor(&effect, 3);
    ERect* r = nullptr;
    ASSERT_TRUE(editor.getRect(&r));
    EXPECT_EQ(r->right, 100);
    EXPECT_EQ(r->bottom, 80);
    EXPECT_FALSE(editor.getRect(nullptr));
    EXPECT_EQ(editor.getKnobMode(), kCircularMode);
    EXPECT_TRUE(editor.setKnobMode(kLinearMode));
    // 7 is no known knob mode, so it is refused and kLinearMode stays.
    EXPECT_FALSE(editor.setKnobMode(7));
    EXPECT_EQ(editor.getKnobMode(), kLinearMode);
    EXPECT_EQ(editor.getTicks(), 5000u);
    clock.advance(250);
    EXPECT_EQ(editor.getTicks(), 5250u);
}

TEST_F(GuiEditor, EditGesturesReachTheHostForParameterIndexesOnly)
{
    struct Case
    {
        int32_t tag;
        bool toHost;
    } cases[] = {{0, true}, {9, true}, {10, false}, {-1, false}, {19001, false}};
    for (const auto& c : cases)
    {
        log.calls.clear();
        Editor editor(&effect, c.tag);
        // Any non-null parent passes; the frame itself is opened headless inside Editor::open.
        ASSERT_TRUE(editor.open(reinterpret_cast<void*>(1)));
        EXPECT_TRUE(editor.isOpen());
        // Pressing and releasing on the slider makes one edit gesture, a begin and an end for its
        // tag.
        editor.getFrame()->platformOnMouseDown(CPoint(50, 10), kLButton);
        editor.getFrame()->platformOnMouseUp(CPoint(50, 10), kLButton);
        const std::vector<std::string> told{"begin " + std::to_string(c.tag), "end " + std::to_string(c.tag)};
        EXPECT_EQ(log.calls, c.toHost ? told : std::vector<std::string>{}) << c.tag;
        editor.close();
        EXPECT_FALSE(editor.isOpen());
        EXPECT_EQ(editor.getFrame(), nullptr);
    }
}

TEST_F(GuiEditor, ResizingAsksTheHostWhichMayRefuse)
{
    Editor editor(&effect, 0);
    editor.open(reinterpret_cast<void*>(1));
    CFrame* frame = editor.getFrame();
    // The frame keeps the fractional width 200.7, while the host's rectangle and the logged
    // request get the whole number 200.
    EXPECT_TRUE(frame->setSize(200.7, 150));
    EXPECT_EQ(frame->getWidth(), 200.7);
    ERect* r = nullptr;
    editor.getRect(&r);
    EXPECT_EQ(r->right, 200);
    EXPECT_EQ(r->bottom, 150);

    log.acceptSize = false;
    // The refusal leaves both the frame and the rectangle at their old size, yet the request is
    // still logged.
    EXPECT_FALSE(frame->setSize(300, 300));
    EXPECT_EQ(frame->getWidth(), 200.7);
    EXPECT_EQ(r->right, 200);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"size 200x150", "size 300x300"}));

    EXPECT_FALSE(frame->setSize(40000, 10)); // beyond the host's 16-bit rectangle
    editor.close();
}

TEST_F(GuiEditor, IdleRedrawsAndFiresTimers)
{
    Editor editor(&effect, 0);
    int ticks = 0;
    auto timer = makeOwned<CVSTGUITimer>([&](CVSTGUITimer*) { ++ticks; }, 100, true);
    // Timers fire from idle whether the editor is open or not; each 100-unit advance gives one
    // tick.
    editor.idle(); // closed: timers still run
    clock.advance(100);
    editor.idle();
    EXPECT_EQ(ticks, 1);
    editor.open(reinterpret_cast<void*>(1));
    clock.advance(100);
    editor.idle();
    EXPECT_EQ(ticks, 2);
    timer->stop();
    editor.close();
}

TEST_F(GuiEditor, TheDispatcherDrivesTheEditor)
{
    auto* editor = new Editor(&effect, 2);
    // The raw editor pointer stays usable after this because effect, a fixture member, outlives
    // the test body.
    effect.setEditor(editor); // the effect owns it now
    AEffect* e = effect.getAeffect();
    ERect* r = nullptr;
    // The dispatcher returns 1 for the rect and open requests and writes the editor's rectangle
    // through r.
    EXPECT_EQ(e->dispatcher(e, effEditGetRect, 0, 0, &r, 0), 1);
    EXPECT_EQ(r->right, 100);
    EXPECT_EQ(e->dispatcher(e, effEditOpen, 0, 0, reinterpret_cast<void*>(1), 0), 1);
    EXPECT_NE(editor->getFrame(), nullptr);
    e->dispatcher(e, effEditIdle, 0, 0, nullptr, 0);
    e->dispatcher(e, effEditClose, 0, 0, nullptr, 0);
    // effEditClose closes the editor, which drops its frame.
    EXPECT_EQ(editor->getFrame(), nullptr);
}

TEST_F(GuiEditor, DestroyingAnOpenEditorClosesItsFrame)
{
    // The editor is destroyed while its frame is still open, with no close call first.
    auto editor = std::make_unique<Editor>(&effect, 0);
    editor->open(reinterpret_cast<void*>(1));
    editor.reset(); // under AddressSanitizer: nothing leaks, nothing is used after release
}

} // namespace
