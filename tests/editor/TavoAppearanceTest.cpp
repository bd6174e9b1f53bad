// Theme styling over isolated theme folders: the colour records filled from the current theme,
// the remembered theme (file path first, then name, then the first listed) and the panel's shades.
#include "Appearance.h"
#include "AppearanceFactory.h"
#include "AppearanceManager.h"
#include "CToolTip.h"
#include "PreferencesRegistry.h"
#include "TavoAppearance.h"
#include "TestSupport.h"
#include "ZRMBackgroundBitmap.h"

using namespace VSTGUI;

namespace
{
// Builds the text of a theme file: a Theme header naming the product, version, format and the
// given name, then the Appearance section. Callers pass items already indented by two spaces, each
// ending in a newline.
std::string themeFile(const std::string& name, const std::string& items)
{
    return "Theme:\n  product: TavoLX\n  version: 1.0.0\n  format: 1\n  name: " + name + "\nAppearance:\n" +
           items;
}

// Members are built in declaration order, so the logger exists before the factory, and the factory
// and manager exist before the preferences and the look that use them.
class Styling : public PlatformTest::IsolatedUser
{
  protected:
    void SetUp() override
    {
        IsolatedUser::SetUp();
        Platform::init("Tavo LX", "TavoLX");
    }
    // writeTheme joins this folder and a file name directly, so the folder is expected to end with
    // a separator.
    std::string userThemes() { return Platform::getAppearanceDirectory(true); }
    // The factory themes sit in the isolated user's temporary bundle, so each test starts with
    // none of its own.
    std::string factoryThemes() { return m_temp / "bundle/Resources/Appearance/"; }
    void writeTheme(const std::string& folder, const std::string& file, const std::string& name,
                    const std::string& items)
    {
        PlatformTest::writeFile(folder + file, themeFile(name, items));
    }

    Platform::Logger log;
    AppearanceFactory factory{log};
    AppearanceManager manager{factory};
    PreferencesRegistry preferences{"TavoLX"};
    TavoAppearance look{factory, manager, preferences};
};

// Compares only red, green and blue, and also requires full opacity, so a colour parsed with a
// stray alpha fails.
bool same(const CColor& a, int r, int g, int b)
{
    return a.red == r && a.green == g && a.blue == b && a.alpha == 255;
}
} // namespace

// Before any reload, both switch sets hold their built-in colours. The factory defines 21 colour
// items, and the last one, at index 20, is graphClipRGB.
TEST_F(Styling, StartingSwitchColoursUntilAThemeIsApplied)
{
    for (ConfigSwitch* set : {&look.getSwitchConfig(), &look.getSecondSwitchConfig()})
    {
        EXPECT_TRUE(same(set->m_activeColour, 201, 201, 201));
        EXPECT_TRUE(same(set->m_backgroundColour, 122, 122, 122));
        EXPECT_TRUE(same(set->m_frameColour, 122, 122, 122));
        EXPECT_TRUE(same(set->m_inactiveTextColour, 32, 32, 32));
        EXPECT_TRUE(same(set->m_activeTextColour, 254, 254, 254));
    }
    EXPECT_EQ(factory.getColourItemDefinitions().size(), 21u);
    EXPECT_EQ(factory.getColourItemDefinitions()[20].name, "graphClipRGB");
}

// With neither folder holding a theme, reload falls back to a theme named "Init" built from the
// item defaults. The inner disc and the rim divisor are not set from theme items.
TEST_F(Styling, WithoutThemeFilesTheDefaultsFillEveryRecord)
{
    look.reload();
    ASSERT_NE(look.getCurrentAppearance(), nullptr);
    EXPECT_EQ(look.getCurrentAppearance()->getName(), "Init");
    const ConfigKnob& knob = look.getKnobConfig();
    EXPECT_TRUE(same(knob.m_faceColour, 43, 43, 43));
    EXPECT_TRUE(same(knob.m_rimColour, 5, 5, 7));
    EXPECT_TRUE(same(knob.m_arcColour, 16, 214, 97));
    EXPECT_TRUE(same(knob.m_indicatorColour, 250, 250, 250));
    EXPECT_TRUE(same(knob.m_valueTextColour, 192, 192, 192));
    EXPECT_TRUE(same(knob.m_inactiveColour, 104, 104, 104));
    EXPECT_TRUE(same(knob.m_innerDiscColour, 122, 122, 122)) << "not a theme item";
    EXPECT_EQ(knob.m_rimDivisor, 19.0);
    EXPECT_TRUE(same(look.getSwitchConfig().m_frameColour, 132, 132, 132));
    EXPECT_TRUE(same(look.getSecondSwitchConfig().m_frameColour, 32, 32, 32));
    EXPECT_TRUE(same(look.getSecondSwitchConfig().m_activeTextColour, 16, 214, 97));
    const ConfigSlider& slider = look.getSliderConfig();
    EXPECT_TRUE(same(slider.m_handleColour, 16, 214, 97));
    EXPECT_TRUE(same(slider.m_trackColour, 98, 98, 98));
    EXPECT_TRUE(same(slider.m_trackBackColour, 5, 5, 7));
    EXPECT_TRUE(same(look.getGraphViewConfig().m_gridColour, 5, 5, 7));
    EXPECT_TRUE(same(look.getGraphViewConfig().m_textColour, 192, 192, 192));
    EXPECT_TRUE(same(look.getColourById(kGraphClip), 215, 0, 0));
}

// The theme sets knobRimRGB only. The knob face and the main background keep their default values.
TEST_F(Styling, AThemeChangesOnlyTheItemsItSets)
{
    writeTheme(userThemes(), "rim.yaml", "rim only", "  knobRimRGB: [200, 100, 50]\n");
    preferences.saveAppearanceName("rim only");
    look.reload();
    EXPECT_TRUE(same(look.getKnobConfig().m_rimColour, 200, 100, 50));
    EXPECT_TRUE(same(look.getKnobConfig().m_faceColour, 43, 43, 43));
    EXPECT_TRUE(same(look.getColourById(kMainBackground), 24, 26, 29));

    // The tooltip is reference counted, so it is created with new and released with forget rather
    // than deleted.
    auto* tip = new CToolTip(CRect(0, 0, 146, 84), true, kLeftText);
    look.styleToolTip(tip);
    EXPECT_TRUE(same(tip->getFrameColour(), 132, 132, 132));
    EXPECT_TRUE(same(tip->getTextColour(), 197, 197, 197));
    tip->forget();
}

TEST_F(Styling, TheRememberedFileWinsOverALaterThemeOfTheSameName)
{
    writeTheme(factoryThemes(), "a.yaml", "dusk", "  mainBackgroundRGB: [1, 2, 3]\n");
    writeTheme(factoryThemes(), "b.yaml", "dawn", "  mainBackgroundRGB: [4, 5, 6]\n");
    look.reload();
    unsigned long dusk = 0;
    // Finds the index of "dusk" in the list that reload built. The list order is not assumed.
    while (manager.getAppearanceName(dusk) != "dusk")
        ++dusk;
    // Selecting a theme stores both its name and the full path of its file.
    look.selectAppearance(dusk);
    EXPECT_EQ(preferences.loadAppearanceName(), "dusk");
    EXPECT_EQ(preferences.loadAppearanceFileName(), factoryThemes() + "a.yaml");

    // Another "dusk" appears in the user folder: the remembered file is still chosen.
    writeTheme(userThemes(), "c.yaml", "dusk", "  mainBackgroundRGB: [7, 8, 9]\n");
    look.reload();
    EXPECT_TRUE(same(look.getColourById(kMainBackground), 1, 2, 3));

    // The remembered file is gone: the theme of that name.
    std::remove((factoryThemes() + "a.yaml").c_str());
    look.reload();
    EXPECT_TRUE(same(look.getColourById(kMainBackground), 7, 8, 9));

    // Neither file nor name: the first listed theme.
    std::remove((userThemes() + "c.yaml").c_str());
    look.reload();
    // Once both "dusk" files are removed, "dawn" is the only theme left, so index 0 is "dawn".
    EXPECT_EQ(look.getCurrentAppearance(), manager.selectAppearance(0ul));
    EXPECT_EQ(look.getCurrentAppearance()->getName(), "dawn");
}

TEST_F(Styling, SelectingTheDefaultThemeRemembersAnEmptyPath)
{
    // A path saved beforehand that no theme matches. Selecting the default must clear it to empty
    // rather than keep it.
    preferences.saveAppearanceFileName("/somewhere/else.yaml");
    look.reload();
    look.selectAppearance(99); // out of range: the first, here "Init"
    EXPECT_EQ(preferences.loadAppearanceName(), "Init");
    EXPECT_EQ(preferences.loadAppearanceFileName(), "");
}

TEST_F(Styling, PanelShadesAreHeldAt255)
{
    // Each panel shade multiplies a theme colour channel by a factor, caps the result at 255 and
    // truncates it. For example, the left border uses 1.2: 220 gives 264, shown as 255; 100 gives
    // 120; 214 gives 256.8, shown as 255.
    writeTheme(userThemes(), "pale.yaml", "pale",
               "  mainBackgroundRGB: [220, 100, 214]\n  highlightLineRGB: [10, 20, 30]\n");
    preferences.saveAppearanceName("pale");
    look.reload();
    // owned() takes over the fresh reference, so the context and the panel are released at the end
    // of the test.
    auto context = owned(COffscreenContext::create(nullptr, 840, 568));
    ASSERT_TRUE(context);
    auto panel = owned(new ZRMBackgroundBitmap(840, 568, look, "Tahoma_Small"));
    context->beginDraw();
    panel->draw(context.get(), CRect(0, 0, 840, 568));
    context->endDraw();
    CColor c;
    ASSERT_TRUE(context->getBitmap()->getPlatformBitmap()->getPixel(10, 300, c)); // left border: x 1.2
    EXPECT_TRUE(same(c, 255, 120, 255)) << int(c.red) << " " << int(c.green) << " " << int(c.blue);
    // At 0.53f, 100 gives 52.99..., truncated to 52, and 214 gives 113.4, truncated to 113.
    ASSERT_TRUE(context->getBitmap()->getPlatformBitmap()->getPixel(255, 540, c)); // bottom band: x 0.53
    EXPECT_TRUE(same(c, 116, 52, 113)) << "0.53f is just below 0.53";
    // The highlight line at 0.54 gives 5.4, 10.8 and 16.2, which become 5, 10 and 16. This shows
    // the values are truncated, not rounded.
    ASSERT_TRUE(context->getBitmap()->getPlatformBitmap()->getPixel(30, 450, c)); // left cheek: line x 0.54
    EXPECT_TRUE(same(c, 5, 10, 16));
}
