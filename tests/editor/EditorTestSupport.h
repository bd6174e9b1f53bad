// Shared fixture of the editor tests: the real plug-in through its entry point, an isolated user
// (home, preferences, user folders), the shipped resources, a fake host that records automation
// and answers window-size requests, and a hand-driven kit clock.
#pragma once

#include "CKnobFlatVelmar.h"
#include "GuiTestSupport.h"
#include "HostEvents.h"
#include "Keyboard.h"
#include "MacKit.h"
#include "PluginCore.h"
#include "PlatformMacTesting.h"
#include "TestSupport.h"
#include "Vst2Plugin.h"
#include "VstSynth.h"
#include "createEffectInstance.h"
#include "myEditor.h"
#include "vstgui/cclock.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace EditorTest
{

/** What the fake host saw; one plug-in at a time. */
struct HostLog
{
    std::vector<std::pair<int32_t, float>> automations;
    std::vector<std::pair<int32_t, int32_t>> windowSizes;
    std::vector<std::string> gestures; // "begin 3", "end 3", in order
    bool acceptSize = true;
};
inline HostLog gHost;

inline intptr_t VSTCALLBACK fakeHost(AEffect*, int32_t opcode, int32_t index, intptr_t value, void*,
                                     float opt)
{
    switch (opcode)
    {
    case audioMasterVersion:
        return kVstVersion;
    case audioMasterAutomate:
        gHost.automations.emplace_back(index, opt);
        return 0;
    case audioMasterBeginEdit:
        gHost.gestures.push_back("begin " + std::to_string(index));
        return 1;
    case audioMasterEndEdit:
        gHost.gestures.push_back("end " + std::to_string(index));
        return 1;
    case audioMasterSizeWindow:
        gHost.windowSizes.emplace_back(index, static_cast<int32_t>(value));
        return gHost.acceptSize ? 1 : 0;
    default:
        return 0;
    }
}

using guitest::outputPath;

class EditorFixture : public PlatformTest::IsolatedUser
{
  protected:
    void SetUp() override
    {
        IsolatedUser::SetUp();
        MacKit::setBundleResourcePathOverride(TAVO_RESOURCES_DIR);
        Platform::MacTesting::resetFolders();
        VSTGUI::setKitClock(&clock);
        gHost = HostLog();
        effect = VSTPluginMain(fakeHost);
        ASSERT_NE(effect, nullptr);
        plugin = static_cast<Vst2Plugin*>(static_cast<AudioEffect*>(effect->object));
        editor = dynamic_cast<myEditor*>(plugin->getEditor());
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override
    {
        if (effect)
            dispatch(effClose);
        VSTGUI::setKitClock(nullptr);
        IsolatedUser::TearDown();
    }

    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }
    /** Opens the editor on a headless frame and lets it draw once, as a host would. */
    void openEditor()
    {
        dispatch(effEditOpen);
        ASSERT_NE(frame(), nullptr);
        idle();
    }
    void closeEditor() { dispatch(effEditClose); }
    void idle() { dispatch(effEditIdle); }
    VSTGUI::CFrame* frame() const { return editor->getFrame(); }
    VstSynth& synth() { return static_cast<VstSynth&>(plugin->getEngine()); }
    void render(int frames = 64)
    {
        std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
        float* outputs[2] = {left.data(), right.data()};
        effect->processReplacing(effect, nullptr, outputs, frames);
    }
    /** Hands the engine the next block's MIDI messages (status, data 1, data 2); like a host, the
     *  fixture keeps them until the next call. */
    void sendMidi(std::initializer_list<std::array<uint8_t, 3>> messages)
    {
        std::vector<VstMidiEvent> midi;
        for (const auto& m : messages)
            midi.push_back(testmidi::midiEvent(0, m[0], m[1], m[2]));
        m_midi = std::make_unique<testmidi::HostEventList>(std::move(midi));
        dispatch(effProcessEvents, 0, 0, m_midi->list);
    }

    // --- mouse, in frame pixels ---
    void move(double x, double y)
    {
        frame()->platformOnMouseMoved(VSTGUI::CPoint(x, y), VSTGUI::CButtonState());
    }
    void press(double x, double y) { frame()->platformOnMouseDown(VSTGUI::CPoint(x, y), VSTGUI::kLButton); }
    void drag(double x, double y) { frame()->platformOnMouseMoved(VSTGUI::CPoint(x, y), VSTGUI::kLButton); }
    void release(double x, double y) { frame()->platformOnMouseUp(VSTGUI::CPoint(x, y), VSTGUI::kLButton); }
    void click(double x, double y)
    {
        press(x, y);
        release(x, y);
    }
    void clickCentre(int tag)
    {
        const VSTGUI::CPoint c = editor->getControlRect(tag).getCenter();
        click(c.x, c.y);
    }

    /** The whole frame rendered, one pixel as 0xRRGGBB. */
    unsigned long pixel(int x, int y)
    {
        auto bitmap = frame()->renderToBitmap();
        VSTGUI::CColor c;
        if (!bitmap || !bitmap->getPlatformBitmap() || !bitmap->getPlatformBitmap()->getPixel(x, y, c))
            return ~0ul;
        return (static_cast<unsigned long>(c.red) << 16) | (static_cast<unsigned long>(c.green) << 8) |
               c.blue;
    }
    std::string formatted(int id)
    {
        char text[128] = {};
        plugin->getCore().requestForFormattedParameterString(id, text, sizeof text);
        return text;
    }

    VSTGUI::ManualClock clock{1000};
    std::unique_ptr<testmidi::HostEventList> m_midi;
    AEffect* effect = nullptr;
    Vst2Plugin* plugin = nullptr;
    myEditor* editor = nullptr;
};

} // namespace EditorTest
