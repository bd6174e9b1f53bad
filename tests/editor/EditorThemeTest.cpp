// Theme changes through the toolbar's theme menu: the panel is painted again, the controls' shared
// records and the editor's own sets change in place, the help box is restyled, and the choice
// survives closing and a new plug-in instance. Help-box folding is remembered too.
#include "AppearanceManager.h"
#include "CSimpleOnOff.h"
#include "CToolTip.h"
#include "CSimpleLabel.h"
#include "EditorTestSupport.h"
#include "PanelColours.h"
#include "TavoAppearance.h"
#include "ToolBar.h"

using namespace VSTGUI;
using namespace EditorTest;

namespace
{
unsigned long rgb(const CColor& c)
{
    return (static_cast<unsigned long>(c.red) << 16) | (static_cast<unsigned long>(c.green) << 8) | c.blue;
}

class EditorThemes : public EditorFixture
{
  protected:
    /** Index of a shipped theme other than the current one. */
    int otherTheme()
    {
        AppearanceManager& themes = editor->getAppearanceManager();
        EXPECT_GE(themes.numThemes(), 2ul);
        return themes.getCurrentIndex() == 0 ? 1 : 0;
    }
};
} // namespace

TEST_F(EditorThemes, DefaultThemeIsWoodRed)
{
    openEditor();
    EXPECT_EQ(editor->getAppearanceManager().getCurrentAppearanceName(), "wood red");
}

TEST_F(EditorThemes, ChoosingAThemeRecoloursPanelControlsAndHelpBox)
{
    openEditor();
    const int index = otherTheme();
    COptionMenu* themeMenu = editor->getToolBar().getThemeMenu();
    ASSERT_NE(themeMenu, nullptr);
    ASSERT_TRUE(themeMenu->chooseEntry(index));

    AppearanceManager& themes = editor->getAppearanceManager();
    EXPECT_EQ(themes.getCurrentIndex(), static_cast<unsigned long>(index));
    TavoAppearance& look = editor->getAppearance();
    EXPECT_EQ(pixel(420, 70), rgb(look.getColourById(kMainBackground))) << "panel painted again";
    EXPECT_EQ(rgb(look.getKnobConfig().m_faceColour), rgb(look.getColourById(kControlBackground)));
    EXPECT_EQ(rgb(editor->getSwitchColours().m_activeColour), rgb(look.getColourById(kControlActive)));
    EXPECT_EQ(rgb(editor->getSwitchColours().m_frameColour), rgb(look.getColourById(kKnobRim)));
    EXPECT_EQ(rgb(editor->getSliderColours().m_handleColour), rgb(look.getColourById(kLabelFont)));
    EXPECT_EQ(rgb(editor->getToolTip()->getFrameColour()), rgb(look.getColourById(kHighlightFrame)));
    auto* reverb = dynamic_cast<COptionMenu*>(editor->getControl(45));
    EXPECT_EQ(rgb(reverb->getFontColor()), rgb(look.getColourById(kControlActive)));

    // A switch drawn after the change shows the new colours without being rebuilt.
    const CControl* sw = editor->getControl(23);
    const CPoint inside(sw->getViewSize().left + 2, sw->getViewSize().top + 2);
    const unsigned long fill = sw->getValue() >= 0.5f ? rgb(look.getColourById(kControlActive))
                                                      : rgb(look.getColourById(kMainBackground));
    EXPECT_EQ(pixel(static_cast<int>(inside.x), static_cast<int>(inside.y)), fill);

    const std::string name = themes.getAppearanceName(static_cast<unsigned long>(index));
    EXPECT_EQ(editor->getPreferences().loadAppearanceName(), name);
    closeEditor();
    openEditor();
    EXPECT_EQ(editor->getAppearanceManager().getCurrentAppearanceName(), name) << "kept across openings";
}

TEST_F(EditorThemes, PreferencesSurviveANewPluginInstance)
{
    openEditor();
    const int index = otherTheme();
    editor->setColours(index);
    const std::string name =
        editor->getAppearanceManager().getAppearanceName(static_cast<unsigned long>(index));
    editor->handleZoom(2.f);
    editor->getToolTip()->setExpanded(true);
    const CRect tip = editor->getToolTip()->getViewSize();
    click(tip.left + 2, tip.bottom - 2); // the fold square
    EXPECT_FALSE(editor->getToolTip()->isExpanded());
    closeEditor();
    dispatch(effClose);

    effect = VSTPluginMain(fakeHost);
    ASSERT_NE(effect, nullptr);
    plugin = static_cast<Vst2Plugin*>(static_cast<AudioEffect*>(effect->object));
    editor = dynamic_cast<myEditor*>(plugin->getEditor());
    openEditor();
    EXPECT_EQ(editor->getAppearanceManager().getCurrentAppearanceName(), name);
    EXPECT_NEAR(frame()->getWidth(), 1024.80002, 1e-4);
    EXPECT_FALSE(editor->getToolTip()->isExpanded());
}

// The colours that the themes' contrast test checks on the band under the keyboard and on the
// toolbar are the ones the editor really draws, in every shipped theme.
TEST_F(EditorThemes, TheBottomRowAndTheZoomLabelDrawTheColoursTheContrastTestChecks)
{
    const auto item = [](const AppearanceColourItem& c) {
        return (static_cast<unsigned long>(c.red) << 16) | (static_cast<unsigned long>(c.green) << 8) |
               c.blue;
    };
    openEditor();
    const unsigned long themes = editor->getAppearanceManager().numThemes();
    ASSERT_GE(themes, 6ul);
    for (unsigned long index = 0; index < themes; ++index)
    {
        editor->setColours(static_cast<int>(index));
        closeEditor(); // the value labels take their colours when the editor opens
        openEditor();
        const Appearance* theme = editor->getAppearance().getCurrentAppearance();
        ASSERT_NE(theme, nullptr);
        SCOPED_TRACE(theme->getName());

        EXPECT_EQ(pixel(1, 540), item(PanelColours::bottomBand(*theme))) << "the band under the keyboard";
        for (int tag = 54; tag <= 57; ++tag)
        {
            auto* label = dynamic_cast<CSimpleLabel*>(editor->getControl(tag));
            ASSERT_NE(label, nullptr) << tag;
            EXPECT_EQ(rgb(label->getFontColour()), item(PanelColours::bottomRowValueText(*theme))) << tag;
        }
        auto* above = dynamic_cast<CSimpleLabel*>(editor->getControl(48)); // a value label on the panel
        ASSERT_NE(above, nullptr);
        EXPECT_EQ(rgb(above->getFontColour()), rgb(editor->getAppearance().getColourById(kControlActive)));

        const CSimpleLabel* zoom = nullptr;
        for (int32_t i = 0; i < frame()->getNbViews(); ++i)
        {
            auto* label = dynamic_cast<CSimpleLabel*>(frame()->getView(i));
            if (label && std::string(label->getString()) == "zoom")
                zoom = label;
        }
        ASSERT_NE(zoom, nullptr);
        EXPECT_EQ(rgb(zoom->getFontColour()), item(PanelColours::kZoomLabel));
        const CRect place = zoom->getViewSize();
        EXPECT_EQ(pixel(static_cast<int>(place.left) + 1, static_cast<int>(place.top) + 1),
                  item(PanelColours::kToolbarStrip))
            << "the toolbar strip behind the zoom label";
    }
}
