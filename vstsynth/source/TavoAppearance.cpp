/*
 * Builds the colour state the editor draws with. The constructor registers every colour item on
 * the factory and gives both switch records fixed grey colours. reload and selectAppearance each
 * change m_current through the manager and then call updateTheme, which rewrites the shared
 * control records in place. Anyone holding the references returned by the getters therefore sees
 * the new values. getColourById is the single colour lookup used by updateTheme and by the tooltip
 * and menu helpers.
 */
#include "TavoAppearance.h"

#include "Appearance.h"
#include "AppearanceFactory.h"
#include "AppearanceManager.h"
#include "CToolTip.h"
#include "PreferencesRegistry.h"

using namespace VSTGUI;

namespace
{
/** Starting colours of both switch sets, slot 0 to 4, until a theme fills them. */
void setStartingSwitchColours(ConfigSwitch& colours)
{
    // The background and frame share one grey, so the frame does not stand out until a theme sets
    // it.
    colours.m_activeColour = CColor(201, 201, 201, 255);
    colours.m_backgroundColour = CColor(122, 122, 122, 255);
    colours.m_frameColour = CColor(122, 122, 122, 255);
    colours.m_inactiveTextColour = CColor(32, 32, 32, 255);
    colours.m_activeTextColour = CColor(254, 254, 254, 255);
}
} // namespace

TavoAppearance::TavoAppearance(AppearanceFactory& factory, AppearanceManager& manager,
                               PreferencesRegistry& preferences)
    : m_manager(manager), m_preferences(preferences)
{
    // Both records start the same; updateTheme later gives them different frames.
    setStartingSwitchColours(m_switchConfig);
    setStartingSwitchColours(m_secondSwitchConfig);
    for (const ColourItemInfo& item : kColourItems)
        factory.defineColourItem(item.id, item.key, item.defaultColour);
}

void TavoAppearance::reload()
{
    m_manager.loadThemes();
    const std::string fileName = m_preferences.loadAppearanceFileName();
    const std::string name = m_preferences.loadAppearanceName();
    m_current = m_manager.selectAppearance(fileName, name);
    // This also runs when no theme is found (m_current is null), so the records fall back to the
    // items' defaults.
    updateTheme();
}

void TavoAppearance::selectAppearance(unsigned long index)
{
    m_current = m_manager.selectAppearance(index);
    updateTheme();
    // With no theme selected, the preferences keep their earlier values.
    if (!m_current)
        return;
    // Both the path and the name are stored, so reload can find the theme again even if one of
    // them has changed.
    m_preferences.saveAppearanceFileName(m_current->getFilePath());
    m_preferences.saveAppearanceName(m_current->getName());
}

CColor TavoAppearance::getColourById(ColourItemId id) const
{
    const unsigned long index = static_cast<unsigned long>(id);
    // Without a theme, an id beyond kNumColourItems keeps this default-constructed item.
    AppearanceColourItem item;
    if (m_current)
        item = m_current->getColourItemValue(index);
    else if (index < kNumColourItems)
        item = kColourItems[index].defaultColour; // before the first reload: the item's default
    // Alpha is forced to 255, so a theme's colour is always drawn opaque.
    return CColor(item.red, item.green, item.blue, 255);
}

void TavoAppearance::updateTheme()
{
    const auto c = [this](ColourItemId id) { return getColourById(id); };

    m_knobConfig.m_faceColour = c(kControlBackground);
    m_knobConfig.m_rimColour = c(kKnobRim);
    m_knobConfig.m_arcColour = c(kControlActive);
    m_knobConfig.m_indicatorColour = c(kKnobIndicator);
    m_knobConfig.m_valueTextColour = c(kDisplayValueFont);
    m_knobConfig.m_inactiveColour = c(kControlInactive);
    // A fixed constant, not taken from the theme.
    m_knobConfig.m_rimDivisor = kKnobRimDivisor;

    // The two switch records share these four colours; only their frames differ.
    for (ConfigSwitch* colours : {&m_switchConfig, &m_secondSwitchConfig})
    {
        colours->m_activeColour = c(kControlActive);
        colours->m_backgroundColour = c(kControlBackground);
        colours->m_inactiveTextColour = c(kInactiveValueFont);
        colours->m_activeTextColour = c(kActiveValueFont);
    }
    m_switchConfig.m_frameColour = c(kHighlightFrame);
    m_secondSwitchConfig.m_frameColour = c(kPlainFrame);

    m_sliderConfig.m_backgroundColour = c(kControlBackground);
    m_sliderConfig.m_frameColour = c(kHighlightFrame);
    m_sliderConfig.m_handleColour = c(kControlActive);
    m_sliderConfig.m_trackColour = c(kSliderTrackFront);
    m_sliderConfig.m_activeTextColour = c(kActiveValueFont);
    m_sliderConfig.m_inactiveTextColour = c(kInactiveValueFont);
    m_sliderConfig.m_trackBackColour = c(kSliderTrackBack);
    m_sliderConfig.m_trackFrontColour = c(kSliderTrackFront);

    m_graphViewConfig.m_backgroundColour = c(kGraphBackground);
    // The grid reuses the slider's back-track colour and the curve reuses the active colour, so
    // these need no items of their own.
    m_graphViewConfig.m_gridColour = c(kSliderTrackBack);
    m_graphViewConfig.m_frameColour = c(kHighlightFrame);
    m_graphViewConfig.m_signalColour = c(kGraphSignal);
    m_graphViewConfig.m_peakColour = c(kGraphPeak);
    m_graphViewConfig.m_clipColour = c(kGraphClip);
    m_graphViewConfig.m_textColour = c(kLabelFont);
    m_graphViewConfig.m_curveColour = c(kControlActive);
}

void TavoAppearance::styleToolTip(CToolTip* toolTip) const
{
    // A null tooltip is ignored.
    if (!toolTip)
        return;
    toolTip->setFrameColour(getColourById(kHighlightFrame));
    toolTip->setTextColour(getColourById(kTooltipFont));
    // Marks the tooltip for redraw so the new colours show.
    toolTip->setDirty(true);
}

void TavoAppearance::styleOptionMenu(COptionMenu* menu) const
{
    if (!menu)
        return;
    menu->setBackColor(getColourById(kControlBackground));
    menu->setFrameColor(getColourById(kHighlightFrame));
    menu->setFontColor(getColourById(kActiveValueFont));
}
