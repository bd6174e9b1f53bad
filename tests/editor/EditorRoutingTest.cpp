// Values both ways: controls reach the core, the host and the engine; the core's news, sent from
// other threads, show at the next idle; program changes, the advanced view, the on-screen keyboard
// and pending messages.
#include "CMultiSwitch.h"
#include "CSimpleLabel.h"
#include "CSliderFlat.h"
#include "EditorTestSupport.h"
#include "PresetManager.h"
#include "Program.h"
#include "ToolBar.h"
#include "cCustomDialogue.h"

#include "headless/headlessframe.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using namespace VSTGUI;
using namespace EditorTest;

namespace
{
// Every routing test starts with an open editor and an empty automation record, so anything the
// opening sent to the host is not counted.
class EditorRouting : public EditorFixture
{
  protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        openEditor();
        gHost.automations.clear();
    }
    /** A host parameter call from a thread of its own, finished before returning. */
    void setFromHostThread(int id, float value)
    {
        // Joining before return means the plugin already holds the value when the test continues.
        // The editor learns of it only through what the other thread left for the next idle.
        std::thread host([&] { effect->setParameter(effect, id, value); });
        host.join();
    }
    std::string knobText(int tag)
    {
        // Each helper casts to the class that tag's control has. A tag of another kind must not be
        // passed.
        return static_cast<CKnobFlatVelmar*>(editor->getControl(tag))->getString();
    }
    std::string labelText(int tag)
    {
        return static_cast<CSimpleLabel*>(editor->getControl(tag))->getString();
    }
    std::string sliderText(int tag)
    {
        return static_cast<CSliderFlat*>(editor->getControl(tag))->getString32();
    }
    bool visible(int tag) { return editor->getControl(tag)->isVisible(); }
    CView* hideableLabel(int tag)
    {
        // Searches the frame's own views for a label with the tag and returns null when none is
        // found, so tests assert before using the result.
        for (int32_t i = 0; i < frame()->getNbViews(); ++i)
            if (auto* label = dynamic_cast<CSimpleLabel*>(frame()->getView(i)))
                if (label->getTag() == tag)
                    return label;
        return nullptr;
    }
    /** Clicks the upper ("show less") or lower ("show more") half of the advanced-view switch. */
    void clickAdvanced(bool more)
    {
        const CRect& r = editor->getControlRect(kAdvancedViewTag);
        // The click lands a quarter of the height in from the chosen edge, well inside that half
        // of the switch.
        click(r.getCenter().x, more ? r.bottom - r.getHeight() / 4 : r.top + r.getHeight() / 4);
    }
};
} // namespace

TEST_F(EditorRouting, SwitchClickReachesHostCoreAndEngineAndMarksThePresetEdited)
{
    EXPECT_FALSE(editor->getToolBar().isDirtyShown());
    const float before = effect->getParameter(effect, 31);
    // A click flips switch 31: from a value of 0.5 or more to 0, otherwise to 1. That one value
    // must reach the host's automation, the plugin's parameter and the core, and must mark the
    // preset as edited.
    clickCentre(31);
    const float after = before >= 0.5f ? 0.f : 1.f;
    ASSERT_EQ(gHost.automations.size(), 1u);
    EXPECT_EQ(gHost.automations[0], std::make_pair(31, after));
    EXPECT_EQ(effect->getParameter(effect, 31), after);
    EXPECT_EQ(plugin->getCore().getParameterValue(31), after);
    EXPECT_TRUE(editor->getToolBar().isDirtyShown()) << "compare shows the edit";
}

TEST_F(EditorRouting, KnobDragSendsValueAndRenewsItsText)
{
    const CPoint c = editor->getControlRect(0).getCenter();
    press(c.x, c.y);
    // Dragging 40 pixels upward turns the knob. The last automation must carry the control's final
    // value, and the knob's text must follow it.
    drag(c.x, c.y - 40);
    release(c.x, c.y - 40);
    ASSERT_FALSE(gHost.automations.empty());
    EXPECT_EQ(gHost.automations.back().first, 0);
    const float value = editor->getControl(0)->getValue();
    EXPECT_EQ(gHost.automations.back().second, value);
    EXPECT_EQ(effect->getParameter(effect, 0), value);
    EXPECT_EQ(knobText(0), formatted(0));
}

TEST_F(EditorRouting, ValueLabelFollowsItsControl)
{
    // Each of these sliders is set to 0 through valueChanged, the same path a user edit takes.
    // Their labels, 54 to 57 in the same order, must then show the text formatted() gives.
    for (int tag : {17, 18, 19, 21})
    {
        auto* slider = editor->getControl(tag);
        slider->setValue(0.f);
        slider->valueChanged();
        EXPECT_EQ(effect->getParameter(effect, tag), 0.f) << tag;
    }
    EXPECT_EQ(labelText(54), formatted(17));
    EXPECT_EQ(labelText(55), formatted(18));
    EXPECT_EQ(labelText(56), formatted(19));
    EXPECT_EQ(labelText(57), formatted(21));
}

TEST_F(EditorRouting, ReverbMenuSendsQuartersAndShowsTheNearestEntry)
{
    auto* menu = dynamic_cast<COptionMenu*>(editor->getControl(45));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getNbEntries(), 5);
    // The five entries stand for quarters of the range: entry 4 sends 1.0.
    EXPECT_TRUE(menu->chooseEntry(4)); // "large hall"
    ASSERT_FALSE(gHost.automations.empty());
    EXPECT_EQ(gHost.automations.back(), std::make_pair(45, 1.f));

    // Coming back from the host, 0.5 selects entry 2.
    setFromHostThread(45, 0.5f);
    idle();
    EXPECT_EQ(menu->getCurrentIndex(), 2);
    EXPECT_STREQ(menu->getCurrent()->getTitle(), "large room");
}

TEST_F(EditorRouting, HostValuesFromAnotherThreadShowAtTheNextIdle)
{
    const float old = editor->getControl(0)->getValue();
    // The new value is chosen to differ from the current one, so an update is visible.
    const float value = old == 0.25f ? 0.75f : 0.25f;
    setFromHostThread(0, value);
    // Parameter 3 has no knob of its own; value label 48 shows its text.
    setFromHostThread(3, 0.5f);
    EXPECT_EQ(editor->getControl(0)->getValue(), old) << "views are touched only at idle";
    idle();
    EXPECT_EQ(editor->getControl(0)->getValue(), value);
    EXPECT_EQ(knobText(0), formatted(0));
    EXPECT_EQ(labelText(48), formatted(3));
    EXPECT_TRUE(gHost.automations.empty()) << "a host value does not go back to the host";
}

TEST_F(EditorRouting, OnlyControlsWhoseValueChangedArePaintedAgain)
{
    // Marks painted straight into the editor's image show what an idle paints again: a mark
    // that stays was not painted over.
    auto* buffer = dynamic_cast<HeadlessFrame*>(frame()->getPlatformFrame());
    ASSERT_NE(buffer, nullptr);
    const CColor mark(255, 0, 255, 255);
    auto markCentre = [&](int tag)
    {
        auto context = owned(COffscreenContext::createForBitmap(buffer->getImage()));
        context->beginDraw();
        context->setFillColor(mark);
        const CPoint c = editor->getControlRect(tag).getCenter();
        context->drawRect(CRect(c.x - 1, c.y - 1, c.x + 2, c.y + 2), kDrawFilled);
        context->endDraw();
    };
    auto marked = [&](int tag)
    {
        const CPoint c = editor->getControlRect(tag).getCenter();
        return guitest::pixelAt(buffer->getImage(), static_cast<int>(c.x), static_cast<int>(c.y)) == mark;
    };
    const float volume = editor->getControl(kVolume)->getValue();
    const float brighter = editor->getControl(kBrighter1)->getValue();
    for (int tag : {kVolume, kBrighter1, kBrighter2})
        markCentre(tag);
    // Setting a parameter to the value its control already shows must leave the mark in place, so
    // unchanged values cause no repaint.
    setFromHostThread(kVolume, volume); // what the control shows already
    setFromHostThread(kBrighter1, brighter);
    idle();
    EXPECT_TRUE(marked(kVolume));
    EXPECT_TRUE(marked(kBrighter1));
    EXPECT_EQ(knobText(kVolume), formatted(kVolume));

    // Two knobs far apart change: each is painted again, the knob between them is not.
    setFromHostThread(kVolume, volume == 0.2f ? 0.8f : 0.2f);
    setFromHostThread(kBrighter1, brighter == 0.2f ? 0.8f : 0.2f);
    idle();
    EXPECT_FALSE(marked(kVolume));
    EXPECT_FALSE(marked(kBrighter1));
    EXPECT_TRUE(marked(kBrighter2));
    EXPECT_EQ(knobText(kVolume), formatted(kVolume));
    EXPECT_EQ(knobText(kBrighter1), formatted(kBrighter1));
    // And they look as a fresh painting of the whole panel does.
    auto whole = frame()->renderToBitmap();
    for (int tag : {kVolume, kBrighter1})
    {
        const CRect& r = editor->getControlRect(tag);
        // Compares every third pixel across each changed control. ASSERT stops at the first
        // mismatch rather than reporting every pixel.
        for (int y = static_cast<int>(r.top); y < r.bottom; y += 3)
            for (int x = static_cast<int>(r.left); x < r.right; x += 3)
                ASSERT_EQ(guitest::pixelAt(buffer->getImage(), x, y), guitest::pixelAt(whole.get(), x, y))
                    << tag << " at " << x << "," << y;
    }
}

TEST_F(EditorRouting, ControlsFollowEveryValueOfABusyHostThread)
{
    // The host thread sets values while the editor idles; after it stops, every control shows
    // the last value it was given.
    std::atomic<bool> done{false};
    std::thread host(
        [&]
        {
            // 200 rounds over every parameter. The value (n x 7 + id) mod 100 / 99 stays within 0
            // to 1 and changes every round. In the last round, n = 199 and id 0 gives 93 / 99.
            for (int n = 0; n < 200; ++n)
                for (int id = 0; id < kNumParameters; ++id)
                    effect->setParameter(effect, id, static_cast<float>((n * 7 + id) % 100) / 99.f);
            done.store(true);
        });
    // Idles run over and over while the host thread writes, so updates land between idles.
    while (!done.load())
        idle();
    host.join();
    // After the join, a final idle picks up whatever the last writes left.
    idle();
    for (int id = 0; id < kNumParameters; ++id)
    {
        const float last = static_cast<float>((199 * 7 + id) % 100) / 99.f;
        CControl* control = editor->getControl(id);
        ASSERT_NE(control, nullptr) << id;
        // The reverb control is expected to hold last x 4 + 0.5: a last value of 0.5 shows as 2.5.
        // The core still holds last itself.
        if (id == kReverbMix)
            EXPECT_FLOAT_EQ(control->getValue(), last * 4.f + 0.5f) << id;
        else
            EXPECT_FLOAT_EQ(control->getValue(), last) << id;
        EXPECT_EQ(plugin->getCore().getParameterValue(static_cast<unsigned>(id)), last) << id;
    }
    for (int tag : {kVolume, kBrighter1, kChorus, kMasterP})
    {
        EXPECT_FLOAT_EQ(editor->getControl(tag)->getValue(),
                        static_cast<float>((199 * 7 + tag) % 100) / 99.f);
        EXPECT_EQ(knobText(tag), formatted(tag)) << tag;
    }
}

TEST_F(EditorRouting, ThePresetNameFollowsChunksAndTheIdleNeverWaitsForTheLibrary)
{
    PluginCore& core = plugin->getCore();
    PresetManager& presets = core.getPresetManager();
    COptionMenu* presetMenu = editor->getToolBar().getPresetMenu();
    const std::string first = presetMenu->getCurrent()->getTitle();
    // A chunk of the second program of the first category.
    std::string secondName;
    std::vector<char> chunk;
    {
        // The library lock is held across selecting program 1, reading the chunk and selecting
        // program 0 again, so no other thread uses the library in between.
        PluginCore::LibraryLock lock(core);
        const auto programs = presets.getProgramsInCategory(presets.getCategories().at(0).c_str());
        ASSERT_GE(programs.size(), 2u);
        secondName = programs[1]->getName();
        presets.selectProgram(0, 1);
        void* data = nullptr;
        // effGetChunk hands back a pointer to the plugin's data. It is copied at once because
        // program 0 is selected again right after.
        const intptr_t size = dispatch(effGetChunk, 0, 0, &data);
        ASSERT_GT(size, 0);
        chunk.assign(static_cast<char*>(data), static_cast<char*>(data) + size);
        presets.selectProgram(0, 0);
    }
    ASSERT_NE(secondName, first);

    // The chunk arrives from another thread. The preset name and the project bank show at the next
    // idle.
    std::thread host([&] { dispatch(effSetChunk, 0, static_cast<intptr_t>(chunk.size()), chunk.data()); });
    host.join();
    idle();
    EXPECT_EQ(presetMenu->getCurrent()->getTitle(), secondName);
    EXPECT_STREQ(editor->getToolBar().getBankMenu()->getCurrent()->getTitle(),
                 PresetManager::kProjectCategory);

    // Another chunk comes while a host thread holds the library: the idle does not wait for it
    // and shows the news at the first idle after the library is free again.
    ASSERT_EQ(dispatch(effSetChunk, 0, static_cast<intptr_t>(chunk.size()), chunk.data()), 1);
    std::mutex m;
    std::condition_variable cv;
    // The handshake flags are guarded by m. holding is set once the holder owns the library,
    // release is set by the test after its idle, and released is set by the holder when it lets
    // go.
    bool holding = false, release = false, released = false;
    std::thread holder(
        [&]
        {
            PluginCore::LibraryLock lock(core);
            std::unique_lock<std::mutex> guard(m);
            holding = true;
            cv.notify_all();
            // Released when the test says so; the time limit only keeps a faulty editor from
            // hanging the test.
            cv.wait_for(guard, std::chrono::seconds(20), [&] { return release; });
            released = true;
        });
    {
        std::unique_lock<std::mutex> guard(m);
        // Waits until the holder owns the library, so the idle below runs while it is taken.
        cv.wait(guard, [&] { return holding; });
    }
    const int32_t shownBefore = presetMenu->getCurrentIndex();
    setFromHostThread(kVolume, 0.123f);
    idle();
    {
        std::lock_guard<std::mutex> guard(m);
        // If the idle had waited for the library, it could only have returned after the holder's
        // 20-second limit passed and set released. A false released therefore shows the idle did
        // not wait.
        EXPECT_FALSE(released) << "the idle waited for the library";
        release = true;
    }
    cv.notify_all();
    holder.join();
    EXPECT_FLOAT_EQ(editor->getControl(kVolume)->getValue(), 0.123f) << "values do not wait";
    // The preset news is still held back, and the menu keeps its old index until the next idle
    // finds the library free.
    EXPECT_EQ(presetMenu->getCurrentIndex(), shownBefore);
    idle();
    EXPECT_EQ(presetMenu->getCurrentIndex(), static_cast<int32_t>(presets.getCurrentProgramIndex()));
    EXPECT_EQ(presetMenu->getCurrent()->getTitle(), secondName);
    EXPECT_EQ(presetMenu->getNbEntries(), 2);
}

TEST_F(EditorRouting, BellowsModeRenewsItsLabelAndTheRateText)
{
    // Mode 14 set to 1 and then to 0. Each time, label 53 and knob 13's text must both follow at
    // the idle.
    setFromHostThread(14, 1.f);
    idle();
    const std::string fastMode = knobText(13);
    EXPECT_EQ(labelText(53), formatted(14));
    EXPECT_EQ(fastMode, formatted(13));
    setFromHostThread(14, 0.f);
    idle();
    EXPECT_EQ(labelText(53), formatted(14));
    EXPECT_EQ(knobText(13), formatted(13));
}

TEST_F(EditorRouting, AdvancedViewHidesAndShowsItsControlsAndIsRemembered)
{
    // Label 20003 must exist before any test of its visibility.
    ASSERT_NE(hideableLabel(20003), nullptr);
    EXPECT_TRUE(visible(30));
    EXPECT_TRUE(hideableLabel(20000)->isVisible());

    // Clicking the upper half sets the switch to 0. That hides these tags and labels, leaves the
    // others shown and stores 0.
    clickAdvanced(false);
    EXPECT_EQ(editor->getAdvancedViewSwitch()->getValue(), 0.f);
    for (int tag : {20, 24, 28, 29, 30, 31, 37, 43, 44, 46})
        EXPECT_FALSE(visible(tag)) << tag;
    for (int tag : {20000, 20001, 20002, 20003})
        EXPECT_FALSE(hideableLabel(tag)->isVisible()) << tag;
    for (int tag : {0, 17, 21, 23, 25, 27, 45, 48, 53})
        EXPECT_TRUE(visible(tag)) << tag;
    EXPECT_EQ(editor->getPreferences().loadMultiControlsViewState(), 0);
    EXPECT_TRUE(gHost.automations.empty()) << "the switch is not a parameter";

    // A hidden control still follows the host.
    setFromHostThread(30, 0.5f);
    idle();
    EXPECT_EQ(editor->getControl(30)->getValue(), 0.5f);
    EXPECT_EQ(sliderText(30), formatted(30));

    // Reopening reads the stored state, so the advanced controls open hidden.
    closeEditor();
    openEditor();
    EXPECT_EQ(editor->getAdvancedViewSwitch()->getValue(), 0.f);
    EXPECT_FALSE(visible(30));
    clickAdvanced(true);
    EXPECT_TRUE(visible(30));
    EXPECT_TRUE(hideableLabel(20002)->isVisible());
    EXPECT_EQ(editor->getPreferences().loadMultiControlsViewState(), 1);
}

TEST_F(EditorRouting, MessagesAreComparedByPointerNotText)
{
    // The stored state starts at 1, and the switch holds 0.
    editor->getPreferences().saveMultiControlsViewState(1.f);
    editor->getAdvancedViewSwitch()->setValue(0.f);
    // A copy of the same text at another address.
    const std::string sameText = CMultiSwitch::kStateViewAdvanced;
    // The copy leaves the stored state at 1. Only the constant's own pointer triggers storing the
    // switch's value, 0.
    editor->notify(editor->getAdvancedViewSwitch(), sameText.c_str());
    EXPECT_EQ(editor->getPreferences().loadMultiControlsViewState(), 1);
    editor->notify(editor->getAdvancedViewSwitch(), CMultiSwitch::kStateViewAdvanced);
    EXPECT_EQ(editor->getPreferences().loadMultiControlsViewState(), 0);
}

TEST_F(EditorRouting, MidiProgramChangeFromTheAudioThreadShowsAtIdle)
{
    PresetManager& presets = plugin->getCore().getPresetManager();
    const auto programs = presets.getProgramsInCategory(presets.getCategories().at(0).c_str());
    ASSERT_GE(programs.size(), 2u);
    COptionMenu* presetMenu = editor->getToolBar().getPresetMenu();
    ASSERT_NE(presetMenu, nullptr);
    EXPECT_EQ(presetMenu->getCurrentIndex(), 0);

    std::thread audio(
        [&]
        {
            // 0xC0 with data 1 is a MIDI program change to program 1, channel 1. It is sent from a
            // thread acting as the audio thread, and render lets the engine process it.
            sendMidi({{0xC0, 1, 0}});
            render();
        });
    audio.join();
    EXPECT_EQ(presetMenu->getCurrentIndex(), 0) << "not before idle";
    idle();
    EXPECT_EQ(presetMenu->getCurrentIndex(), 1);
    // After the idle, a sample of controls shows the values of the first category's second
    // program, the one the change selected.
    for (int id : {0, 1, 5, 10, 25})
        EXPECT_EQ(editor->getControl(id)->getValue(),
                  programs[1]->getParameterValue(static_cast<unsigned long>(id)))
            << id;
}

TEST_F(EditorRouting, OnScreenKeyboardPlaysNotesInTheEngine)
{
    Keyboard* keys = editor->getKeyboard();
    ASSERT_NE(keys, nullptr);
    const CPoint origin = keys->getViewSize().getTopLeft();
    const auto zoneCentre = [&](int key)
    {
        // Zone rectangles are relative to the keyboard's top-left corner, so the origin is added
        // to get frame coordinates.
        CPoint c = keys->getZone(key).getCenter();
        return CPoint(origin.x + c.x, origin.y + c.y);
    };
    const CPoint first = zoneCentre(0);
    const CPoint second = zoneCentre(2);
    press(first.x, first.y);
    render();
    // Key zone 0 plays note 48 and zone 2 plays note 50. The drag must move the held note from one
    // to the other, and the release must free it.
    EXPECT_TRUE(synth().isKeyHeld(48));
    drag(second.x, second.y); // glissando from C to D
    render();
    EXPECT_FALSE(synth().isKeyHeld(48));
    EXPECT_TRUE(synth().isKeyHeld(50));
    release(second.x, second.y);
    render();
    EXPECT_FALSE(synth().isKeyHeld(50));
    EXPECT_TRUE(gHost.automations.empty()) << "keys are not parameters";
}

TEST_F(EditorRouting, MidiKeysFromTheAudioThreadLightTheKeyboardAtIdle)
{
    Keyboard* keys = editor->getKeyboard();
    std::thread audio(
        [&]
        {
            // 0x90 is a MIDI note-on. Note 60 lights key 12, matching key 0 being note 48.
            sendMidi({{0x90, 60, 100}, {0x90, 40, 100}}); // 40: below the keyboard, a key it does not draw
            render();
        });
    audio.join();
    EXPECT_FALSE(keys->isKeyLit(12));
    idle();
    EXPECT_TRUE(keys->isKeyLit(12));
    EXPECT_TRUE(keys->isKeyLit(120));
    std::thread release(
        [&]
        {
            // 0x80 is a MIDI note-off for note 60. At the next idle it unlights key 12.
            sendMidi({{0x80, 60, 0}});
            render();
        });
    release.join();
    idle();
    EXPECT_FALSE(keys->isKeyLit(12));
}

TEST_F(EditorRouting, PendingMessageShowsAtTheFirstIdleWithAFrame)
{
    closeEditor();
    static const char kText[] = "The reeds need tuning.";
    // The message is given while no editor is open. Opening alone does not show it; the first idle
    // that finds a frame opens the notice.
    editor->displayStaticMessage(kText);
    dispatch(effEditOpen);
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(frame()->getModalView(), nullptr);
    idle();
    auto* notice = dynamic_cast<cCustomDialogue*>(frame()->getModalView());
    ASSERT_NE(notice, nullptr);
    EXPECT_STREQ(notice->getTitle(), "Warning!");
    ASSERT_EQ(notice->getNumLines(), 1);
    EXPECT_EQ(notice->getLines()[0], kText);

    // A second message waits while the first notice is open.
    static const char kSecond[] = "Second.";
    // A second message waits while the first notice is open. Clicking at 5, 5 closes the first,
    // and the next idle shows the second.
    editor->displayStaticMessage(kSecond);
    idle();
    EXPECT_EQ(frame()->getModalView(), notice);
    click(5, 5); // closes the notice
    idle();
    auto* next = dynamic_cast<cCustomDialogue*>(frame()->getModalView());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getLines()[0], kSecond);
}

TEST_F(EditorRouting, MessageWithoutAFrameIsDropped)
{
    closeEditor();
    // With no frame, the idle drops the message, so nothing shows after reopening.
    editor->displayStaticMessage("lost");
    editor->idle();
    openEditor();
    idle();
    EXPECT_EQ(frame()->getModalView(), nullptr);
}

// What fails for want of a desktop program, and the platform's message boxes, show in the open
// editor as notices, one at a time and after any dialog that is open; with the editor closed the
// message box goes to the desktop's dialog program.
TEST_F(EditorRouting, NoticesAndMessageBoxesShowInTheOpenEditor)
{
    PlatformTest::StandInPrograms programs; // no xdg-open
    programs.install("zenity");
    ::setenv("DISPLAY", ":7", 1);
    MacKit::setOpener(nullptr);
    MacKit::setAlertPresenter(nullptr);
    const auto shown = [this]() -> cCustomDialogue*
    { return dynamic_cast<cCustomDialogue*>(frame()->getModalView()); };

    COptionMenu* menu = editor->getToolBar().getMainMenu();
    ASSERT_TRUE(menu->chooseEntry(0)); // the maker's web page
    idle();
    ASSERT_NE(shown(), nullptr);
    EXPECT_STREQ(shown()->getTitle(), "Warning!");
    EXPECT_EQ(shown()->getLines(),
              (std::vector<std::string>{"The web page could not be opened:", "https://www.ombrelune.com",
                                        "xdg-open was not found: please install xdg-utils."}));
    EXPECT_TRUE(frame()->renderToPNG(outputPath("editor-notice-no-xdg-open.png").c_str()));

    // A message box while the notice is open waits for it, then shows with its own caption.
    EXPECT_EQ(Platform::messageBox("Cannot create IPlatformFont", "Failure", 0), 1);
    idle();
    EXPECT_EQ(shown()->getLines()[0], "The web page could not be opened:");
    click(5, 5); // closes the notice
    idle();
    ASSERT_NE(shown(), nullptr);
    EXPECT_STREQ(shown()->getTitle(), "Failure");
    EXPECT_EQ(shown()->getLines(), std::vector<std::string>{"Cannot create IPlatformFont"});
    click(5, 5);
    idle();
    EXPECT_EQ(frame()->getModalView(), nullptr);
    // While the editor was open, the desktop dialog program was never started.
    EXPECT_FALSE(programs.started("zenity"));

    // Notices still waiting when the editor closes are dropped; once closed, the editor is no
    // longer where message boxes go.
    editor->showNotice("Left", {"behind"});
    closeEditor();
    EXPECT_EQ(Platform::messageBox("Cannot create IPlatformFont", "Failure", 0), 1);
    EXPECT_EQ(programs.arguments("zenity"),
              (std::vector<std::string>{"--info", "--no-markup", "--title=Failure",
                                        "--text=Cannot create IPlatformFont"}));
    openEditor();
    idle();
    EXPECT_EQ(frame()->getModalView(), nullptr);
}

TEST_F(EditorFixture, AWindowThatCannotBeMadeLeavesTheEditorClosed)
{
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    ::setenv("DISPLAY", ":9999", 1); // nothing listens there
    // Opening with a host window given must fail at this display and return 0. The environment is
    // restored right after the call, so the headless opening below and any later tests see the
    // earlier value.
    EXPECT_EQ(dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(intptr_t{0x1234})), 0);
    if (saved.empty())
        ::unsetenv("DISPLAY");
    else
        ::setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(frame(), nullptr);
    EXPECT_FALSE(editor->isOpen());
    openEditor(); // headless still works afterwards
    EXPECT_TRUE(editor->isOpen());
}
