// The themes that ship in resources/Appearance: each reads cleanly, sets every colour item and
// keeps text and marks readable on what they are drawn on.
//
// Readability is the WCAG 2 contrast ratio (relative luminance of sRGB, (L1 + 0.05) / (L2 + 0.05)).
// Thresholds: 4.5 for text (WCAG AA for normal text; the panel's texts are 11 to 14 points at the
// design size and smaller at the small zoom levels, so none counts as large text); 3.0 for the
// 18-point section titles, for marks that carry state (indicator, handle, position band; WCAG's
// non-text contrast) and for the on-state labels of the small switches, whose label colour is the
// editor's fixed dark grey (32, 32, 32): the theme only chooses the fill, and the fill that gives
// readable labels in the off state (accent on the panel) cannot also reach 4.5 against that grey
// unless the panel is very dark, so the on state is carried by the fill and its label held at 3.0.
// The "high contrast" theme must reach 7.0 for text (WCAG AAA) and 4.5 for everything else.
// The toolbar's colours are fixed, the same in every theme: its texts are held at 4.5.
#include "Appearance.h"
#include "AppearanceFactory.h"
#include "AppearanceTestSupport.h"
#include "ColourItemId.h"
#include "PanelColours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

struct Rgb
{
    double r, g, b;
};

double linear(double channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const Rgb& c)
{
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(const Rgb& a, const Rgb& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb rgb(const AppearanceColourItem& c)
{
    return {double(c.red), double(c.green), double(c.blue)};
}

/** fg drawn with alpha (0..255) over bg. */
Rgb over(const Rgb& fg, double alpha, const Rgb& bg)
{
    const double a = alpha / 255.0;
    return {fg.r * a + bg.r * (1 - a), fg.g * a + bg.g * (1 - a), fg.b * a + bg.b * (1 - a)};
}

/** The segment switch's background of unselected segments: each channel less 16, wrapping. */
Rgb darkenedBySixteen(const AppearanceColourItem& c)
{
    return {double((c.red + 240) % 256), double((c.green + 240) % 256), double((c.blue + 240) % 256)};
}

enum class Kind
{
    Text,      // 4.5 (7.0 in the high-contrast theme)
    Marker,    // 3.0 (4.5 in the high-contrast theme)
    FixedText, // 4.5 in every theme: colours the theme does not choose
};

struct Pair
{
    const char* what;
    Rgb foreground;
    Rgb background;
    Kind kind;
};

/** The pairs the editor draws one on the other, with the colours the controls really end up with. */
std::vector<Pair> drawnPairs(const Appearance& theme)
{
    auto item = [&theme](ColourItemId id) { return rgb(theme.getColourItemValue(id)); };
    const Rgb black{0, 0, 0};
    const Rgb switchOnLabel{32, 32, 32}; // fixed in the editor's own switch colours
    const Rgb unselected = darkenedBySixteen(theme.getColourItemValue(kControlBackground));
    // A knob stands out from the panel by its face or by the rim ring around it (a twentieth of
    // its width), whichever differs more.
    const Rgb face = item(kControlBackground), rim = item(kKnobRim), panel = item(kMainBackground);
    const Rgb knobEdge = contrast(rim, panel) > contrast(face, panel) ? rim : face;
    // The band under the keyboard is the panel darkened: a middle grey on a light panel.
    const Rgb band = rgb(PanelColours::bottomBand(theme));
    return {
        {"captions and hideable labels on the panel", item(kLabelFont), item(kMainBackground), Kind::Text},
        {"value boxes and selected segment labels", item(kActiveValueFont), item(kControlBackground),
         Kind::Text},
        {"unselected segment labels", item(kInactiveValueFont), unselected, Kind::Text},
        {"unselected labels of the advanced-view switch (background alpha 111)", item(kInactiveValueFont),
         over(unselected, 111, item(kMainBackground)), Kind::Text},
        {"selected label of the advanced-view switch", item(kActiveValueFont), item(kControlBackground),
         Kind::Marker},
        {"knob bodies on the panel", knobEdge, panel, Kind::Marker},
        {"knob value text on its dark strip", item(kDisplayValueFont),
         over(black, 111, item(kControlBackground)), Kind::Text},
        {"help box text (box filled with the frame colour at alpha 128)", item(kTooltipFont),
         over(item(kHighlightFrame), 128, item(kMainBackground)), Kind::Text},
        {"value labels of the bottom row on the band under the keyboard",
         rgb(PanelColours::bottomRowValueText(theme)), band, Kind::Text},
        {"captions and hideable labels on the band under the keyboard", item(kLabelFont), band, Kind::Text},
        {"the toolbar's zoom label", rgb(PanelColours::kZoomLabel), rgb(PanelColours::kToolbarStrip),
         Kind::FixedText},
        {"small switch labels when off and wide value-box texts", item(kControlActive), item(kMainBackground),
         Kind::Text},
        {"small switch labels when on", switchOnLabel, item(kControlActive), Kind::Marker},
        {"section titles, bank lines and group frames", item(kHighlightLine), item(kMainBackground),
         Kind::Marker},
        {"knob indicator on the knob face", item(kKnobIndicator), item(kControlBackground), Kind::Marker},
        {"stepped knob position band on the knob face", item(kControlActive), item(kControlBackground),
         Kind::Marker},
        {"slider handle on the track beyond the value", item(kControlActive), item(kSliderTrackBack),
         Kind::Marker},
        {"slider handle on the track up to the value", item(kControlActive), item(kSliderTrackFront),
         Kind::Marker},
    };
}

class ShippedThemes : public ::testing::Test
{
  protected:
    struct Loaded
    {
        std::string file;
        std::unique_ptr<Appearance> theme;
        std::unique_ptr<Appearance> withOtherDefaults; // the same file read with other defaults
    };

    void SetUp() override
    {
        // Two factories whose defaults differ in every item: an item the file leaves out shows.
        AppearanceTest::defineEditorItems(m_factory);
        for (const ColourItemInfo& item : kColourItems)
        {
            const AppearanceColourItem& d = item.defaultColour;
            m_otherFactory.defineColourItem(item.id, item.key,
                                            {static_cast<unsigned char>(d.red ^ 0xFF),
                                             static_cast<unsigned char>(d.green ^ 0xFF),
                                             static_cast<unsigned char>(d.blue ^ 0xFF)});
        }
        for (const auto& entry : std::filesystem::directory_iterator(TAVO_FACTORY_THEMES_DIR))
        {
            const std::string path = entry.path().string();
            m_themes.push_back({entry.path().filename().string(),
                                std::unique_ptr<Appearance>(m_factory.loadYamlRepresentation(path)),
                                std::unique_ptr<Appearance>(m_otherFactory.loadYamlRepresentation(path))});
        }
    }

    Platform::Logger m_log;
    AppearanceFactory m_factory{m_log};
    AppearanceFactory m_otherFactory{m_log};
    std::vector<Loaded> m_themes;
};

TEST_F(ShippedThemes, EveryFileReadsCleanlyAndSetsAll21Items)
{
    EXPECT_TRUE(m_log.empty()) << m_log.getLines().front();
    for (const Loaded& loaded : m_themes)
    {
        SCOPED_TRACE(loaded.file);
        ASSERT_NE(loaded.theme, nullptr);
        ASSERT_NE(loaded.withOtherDefaults, nullptr);
        EXPECT_EQ(loaded.file.substr(loaded.file.size() - 5), ".yaml");
        for (const ColourItemInfo& item : kColourItems)
            EXPECT_EQ(loaded.theme->getColourItemValue(item.id),
                      loaded.withOtherDefaults->getColourItemValue(item.id))
                << item.key << " is not set";
    }
}

TEST_F(ShippedThemes, TheDefaultAndADarkALightAndAHighContrastThemeAreThereUnderDistinctNames)
{
    std::set<std::string> names;
    bool dark = false, light = false;
    for (const Loaded& loaded : m_themes)
    {
        ASSERT_NE(loaded.theme, nullptr) << loaded.file;
        EXPECT_TRUE(names.insert(loaded.theme->getName()).second) << "duplicate " << loaded.theme->getName();
        const AppearanceColourItem& panel = loaded.theme->getColourItemValue(kMainBackground);
        const double panelLuminance = luminance({double(panel.red), double(panel.green), double(panel.blue)});
        dark = dark || panelLuminance < 0.02;
        light = light || panelLuminance > 0.7;
    }
    EXPECT_GE(names.size(), 6u);
    EXPECT_EQ(names.count("wood red"), 1u); // the theme the preferences name by default
    EXPECT_EQ(names.count("high contrast"), 1u);
    EXPECT_TRUE(dark);
    EXPECT_TRUE(light);
}

TEST_F(ShippedThemes, TextAndMarksAreReadableOnWhatTheyAreDrawnOn)
{
    for (const Loaded& loaded : m_themes)
    {
        ASSERT_NE(loaded.theme, nullptr) << loaded.file;
        const bool highContrast = loaded.theme->getName() == "high contrast";
        for (const Pair& pair : drawnPairs(*loaded.theme))
        {
            double threshold = 4.5;
            if (pair.kind == Kind::Text)
                threshold = highContrast ? 7.0 : 4.5;
            else if (pair.kind == Kind::Marker)
                threshold = highContrast ? 4.5 : 3.0;
            EXPECT_GE(contrast(pair.foreground, pair.background), threshold)
                << loaded.theme->getName() << ": " << pair.what;
        }
    }
}

// The contrast measure itself, at the ends of its scale and at a known grey; the editor's own
// measure (which picks the bottom row's text colour) agrees.
TEST(ContrastRatio, MatchesTheKnownValues)
{
    struct Case
    {
        AppearanceColourItem a, b;
        double ratio, tolerance;
    };
    const Case cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 21.0, 1e-9},
        {{90, 90, 90}, {90, 90, 90}, 1.0, 1e-9},
        {{118, 118, 118}, {255, 255, 255}, 4.54, 0.01}, // the lightest AA grey on white
        {{255, 255, 255}, {118, 118, 118}, 4.54, 0.01}, // either order
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(contrast(rgb(c.a), rgb(c.b)), c.ratio, c.tolerance);
        EXPECT_NEAR(PanelColours::contrastRatio(c.a, c.b), c.ratio, c.tolerance);
    }
}

// The bottom row's value labels keep the accent where it reads on the band and take the caption
// colour where it does not; the band is the panel colour times 0.53, truncated.
TEST(BottomBand, ValueLabelsKeepTheAccentWhereItReadsAndTakeTheCaptionColourElsewhere)
{
    struct Case
    {
        const char* what;
        AppearanceColourItem panel, accent, band, valueText;
    };
    const AppearanceColourItem caption{1, 2, 3};
    const Case cases[] = {
        {"dark panel: the band is darker still", {46, 29, 21}, {236, 98, 74}, {24, 15, 11}, {236, 98, 74}},
        {"light panel: a middle-grey band", {245, 242, 233}, {170, 82, 36}, {129, 128, 123}, caption},
        {"white panel, black accent", {255, 255, 255}, {0, 0, 0}, {135, 135, 135}, {0, 0, 0}},
    };
    Platform::Logger log;
    AppearanceFactory factory(log);
    AppearanceTest::defineEditorItems(factory);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        factory.startNewAppearance();
        factory.setColourValue("mainBackgroundRGB", c.panel);
        factory.setColourValue("controlActiveRGB", c.accent);
        factory.setColourValue("labelFontRGB", caption);
        const std::unique_ptr<Appearance> theme(factory.releaseAppearance());
        EXPECT_EQ(PanelColours::bottomBand(*theme), c.band);
        EXPECT_EQ(PanelColours::bottomRowValueText(*theme), c.valueText);
    }
}

} // namespace
