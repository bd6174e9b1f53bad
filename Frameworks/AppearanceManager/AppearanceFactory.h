// Knows the colour items a theme may set and builds themes, empty or read from theme files.
#pragma once

#include "Appearance.h"
#include "AppearanceColourItem.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform
{
class Logger;
}

/** Built and owned by the editor; editor's thread only. The theme being built belongs to the
    factory until it is handed over (a successful read, or releaseAppearance). */
class AppearanceFactory
{
  public:
    struct ColourItemDefinition
    {
        unsigned long id;
        std::string name; // the key in theme files
        AppearanceColourItem defaultColour;
    };

    /** Reports of theme files go to log, which must outlive the factory. */
    explicit AppearanceFactory(Platform::Logger& log);
    ~AppearanceFactory();
    AppearanceFactory(const AppearanceFactory&) = delete;
    AppearanceFactory& operator=(const AppearanceFactory&) = delete;

    /** Appends an item. Ids are defined in order from 0 (id = position); a name defined twice
        maps to the later id. */
    void defineColourItem(unsigned long id, const char* name, const AppearanceColourItem& defaultColour);
    const std::vector<ColourItemDefinition>& getColourItemDefinitions() const
    {
        return m_colourItemDefinitions;
    }

    /** Themes built from now on carry the factory flag (createFactoryAppearances) or not. */
    void createFactoryAppearances() { m_factoryMode = true; }
    void createUserAppearances() { m_factoryMode = false; }

    /** Drops any theme still being built and starts a new one with every item at its default, in
        the current mode. Returns it; the factory still owns it. */
    Appearance* startNewAppearance();
    /** Sets the named item of the theme being built; false (no change) for an undefined name or
        when no theme is being built. */
    bool setColourValue(const std::string& itemName, const AppearanceColourItem& colour);
    /** The theme being built, or null. */
    Appearance* getAppearance() const { return m_currentAppearance.get(); }
    /** Hands the theme being built to the caller (null when there is none). */
    Appearance* releaseAppearance() { return m_currentAppearance.release(); }
    /** Deletes the theme being built. */
    void abandonAppearance() { m_currentAppearance.reset(); }
    /** Names the theme being built (nothing happens when there is none). */
    void setName(const std::string& name);
    void setName(const char* name);

    /** Reads one theme file. On success the theme, with its file path set, is handed to the
        caller; on failure the reasons are in the log and the result is null. */
    Appearance* loadYamlRepresentation(const std::string& path);

  private:
    std::vector<ColourItemDefinition> m_colourItemDefinitions;
    std::map<std::string, unsigned long> m_itemNameToIndex;
    bool m_factoryMode = false;
    std::unique_ptr<Appearance> m_currentAppearance;
    Platform::Logger& m_log;
};
