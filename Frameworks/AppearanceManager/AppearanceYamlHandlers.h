// The two mapping readers of a theme file: the "Theme" preamble and the "Appearance" colours.
#pragma once

#include "YamlEventHandler.h"

#include <string>

class AppearanceFactory;

/** The "Theme" mapping: product, version, format and name. A theme needs a name and a format;
    when both are there a new theme is started on the factory and takes the name. */
class AppearancePreambleHandler : public YamlKeyValueHandler
{
  public:
    static const char kProductKey[]; // "product"
    static const char kVersionKey[]; // "version"
    static const char kFormatKey[];  // "format"
    static const char kNameKey[];    // "name"

    explicit AppearancePreambleHandler(AppearanceFactory& factory);
    bool validate(const YamlEventParser& parser) override;

  private:
    AppearanceFactory& m_factory;
};

/** The "Appearance" mapping: item name -> [red, green, blue], each 0..255. Sets each known item
    on the theme being built; an unknown item name is a warning and the read goes on. */
class ColourKeyValueHandler : public YamlEventHandler
{
  public:
    explicit ColourKeyValueHandler(AppearanceFactory& factory) : m_factory(factory) {}
    bool validateEvent(const yaml_event_s& event, const YamlEventParser& parser) override;
    bool validate(const YamlEventParser&) override { return true; }

    enum class Component
    {
        kValid,      // component set
        kNotANumber, // the whole text is not a decimal integer
        kOutOfRange, // a decimal integer outside 0..255
    };
    /** One component: taken only when the whole text is a decimal integer of 0..255. */
    static Component parseComponent(const std::string& text, unsigned char& component);

  private:
    void reset();

    AppearanceFactory& m_factory;
    int m_row = 0; // position in the table of expected events, 0..5
    std::string m_itemName;
    unsigned char m_components[3] = {0, 0, 0}; // red, green, blue
    bool m_itemRefused = false;                // a component was not a number: keep the default
};
