// What only the Windows editor does, in the Windows build under wine: the message box when the
// logo cannot be loaded, at every rendering of the panel (opening, zooming, a theme change).
// The plug-in runs through its entry point on a headless frame, with its library in a temporary
// folder (the isolated user), so the resources beside it are the test's own.
#include "TestSupport.h"
#include "Vst2Plugin.h"
#include "myEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster);

namespace
{

intptr_t VSTCALLBACK quietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : (opcode == audioMasterSizeWindow ? 1 : 0);
}

class WindowsEditor : public PlatformTest::IsolatedUser
{
  protected:
    void SetUp() override
    {
        IsolatedUser::SetUp();
        forgetPreferences();
        // Text and caption of every message box.
        Platform::WinTesting::setMessageBoxPresenter(
            [this](const char* text, const char* caption, unsigned type)
            {
                m_boxes.push_back({std::string(text ? text : "") + " | " + (caption ? caption : ""), type});
                return IDOK;
            });
        m_effect = VSTPluginMain(quietHost);
        ASSERT_NE(m_effect, nullptr);
        auto* plugin = static_cast<Vst2Plugin*>(static_cast<AudioEffect*>(m_effect->object));
        m_editor = dynamic_cast<myEditor*>(plugin->getEditor());
        ASSERT_NE(m_editor, nullptr);
    }
    void TearDown() override
    {
        if (m_effect)
            dispatch(effClose);
        forgetPreferences(); // the next suites' editors open with the defaults
        IsolatedUser::TearDown();
    }

    /** The editor keeps its zoom and theme in the user's registry: removed before and after. */
    static void forgetPreferences() { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Ombrelune\\TavoLX"); }
    intptr_t dispatch(int32_t opcode) { return m_effect->dispatcher(m_effect, opcode, 0, 0, nullptr, 0.f); }
    /** The message boxes that told of the logo so far. */
    size_t logoBoxes() const
    {
        return static_cast<size_t>(
            std::count_if(m_boxes.begin(), m_boxes.end(),
                          [](const std::pair<std::string, unsigned>& box)
                          { return box.first == "tavo_logo.png is missing! | Warning"; }));
    }
    std::filesystem::path resources() const { return m_temp / "bundle\\Resources"; }

    AEffect* m_effect = nullptr;
    myEditor* m_editor = nullptr;
    std::vector<std::pair<std::string, unsigned>> m_boxes; // "text | caption", type
};

TEST_F(WindowsEditor, AMissingLogoIsToldAtEveryRendering)
{
    ASSERT_FALSE(std::filesystem::exists(resources() / "tavo_logo.png"));
    dispatch(effEditOpen); // headless
    ASSERT_NE(m_editor->getFrame(), nullptr);
    // The opening renders the panel, and again when the toolbar selects the current theme.
    const size_t atOpening = logoBoxes();
    EXPECT_GE(atOpening, 1u);
    m_editor->handleZoom(2.f);
    EXPECT_EQ(logoBoxes(), atOpening + 1);
    m_editor->setColours(0);
    EXPECT_EQ(logoBoxes(), atOpening + 2);
    dispatch(effEditClose);
    for (const auto& box : m_boxes)
    {
        if (box.first.rfind("tavo_logo.png", 0) == 0)
        {
            EXPECT_EQ(box.second, 0u) << "one acknowledging button";
        }
    }
}

TEST_F(WindowsEditor, ALogoThatLoadsIsNotTold)
{
    std::filesystem::copy_file(TAVO_LOGO, resources() / "tavo_logo.png");
    dispatch(effEditOpen);
    ASSERT_NE(m_editor->getFrame(), nullptr);
    m_editor->handleZoom(0.f);
    dispatch(effEditClose);
    EXPECT_EQ(logoBoxes(), 0u);
}

TEST_F(WindowsEditor, AnUnreadableLogoIsTold)
{
    std::ofstream(resources() / "tavo_logo.png") << "not an image";
    dispatch(effEditOpen);
    dispatch(effEditClose);
    EXPECT_GE(logoBoxes(), 1u);
}

} // namespace
