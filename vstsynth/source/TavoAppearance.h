// The instrument's glue between colour themes and the editor: defines the 21 colour items on the
// theme factory, fills the controls' shared colour records from the current theme, hands single
// theme colours to the panel and remembers the chosen theme in the editor preferences.
// Editor's thread only.
#pragma once

#include "ColourItemId.h"
#include "ControlConfig.h"

#include "vstgui/vstgui.h"

class Appearance;
class AppearanceFactory;
class AppearanceManager;
class CToolTip;
class PreferencesRegistry;

class TavoAppearance
{
  public:
    /** Knob rim width = knob width / this, for every knob built after a theme was applied. */
    static constexpr double kKnobRimDivisor = 19.0;

    /** Defines the colour items on the factory; loads no theme (reload does). */
    TavoAppearance(AppearanceFactory& factory, AppearanceManager& manager, PreferencesRegistry& preferences);
    TavoAppearance(const TavoAppearance&) = delete;
    TavoAppearance& operator=(const TavoAppearance&) = delete;

    /** Reads every theme file again and selects the remembered theme (file path first, then name,
     *  then the first listed); the preferences are not written. */
    void reload();
    /** Selects the theme at `index` of the library (out of range: the first) and remembers it. */
    void selectAppearance(unsigned long index);
    /** Rewrites the shared records from the current theme. */
    void updateTheme();

    /** The current theme's colour of `id`, opaque; the item's default before any theme. */
    VSTGUI::CColor getColourById(ColourItemId id) const;
    void styleToolTip(CToolTip* toolTip) const;
    void styleOptionMenu(VSTGUI::COptionMenu* menu) const;
    const Appearance* getCurrentAppearance() const { return m_current; }

    // --- records lent to the controls (they live as long as this object) ---
    ConfigSlider& getSliderConfig() { return m_sliderConfig; }
    ConfigSwitch& getSwitchConfig() { return m_switchConfig; }
    ConfigSwitch& getSecondSwitchConfig() { return m_secondSwitchConfig; }
    ConfigKnob& getKnobConfig() { return m_knobConfig; }
    ConfigGraphView& getGraphViewConfig() { return m_graphViewConfig; }

  private:
    AppearanceManager& m_manager;
    Appearance* m_current = nullptr; // owned by the library; valid until its next loadThemes
    PreferencesRegistry& m_preferences;
    ConfigSlider m_sliderConfig;
    ConfigSwitch m_switchConfig;
    ConfigSwitch m_secondSwitchConfig;
    ConfigKnob m_knobConfig;
    ConfigGraphView m_graphViewConfig;
};
