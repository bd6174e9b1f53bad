// The colour themes the editor can show: every theme file of the user and factory theme folders,
// in one flat list, or the default theme "Init" when none can be read.
#pragma once

#include "Appearance.h"
#include "Platform.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class AppearanceFactory;

/** Built and owned by the editor; editor's thread only. Owns every listed theme: pointers handed
    out are valid until the next loadThemes or clearThemes. */
class AppearanceManager
{
  public:
    /** Walks a theme folder and hands each ".yaml" file to the manager; sub-folders are searched
        but form no groups. */
    class YamlFileCallback : public Platform::DirTreeCallback
    {
      public:
        explicit YamlFileCallback(AppearanceManager& manager) : m_manager(manager) {}
        void run(const std::string& path) override { m_manager.loadYamlAppearanceFile(path); }
        const char* enterSubdir(const char*) override { return nullptr; }
        void leaveSubdir(const char*) override {}

      private:
        AppearanceManager& m_manager;
    };

    static const char kDefaultAppearanceName[]; // "Init"

    explicit AppearanceManager(AppearanceFactory& factory);
    ~AppearanceManager();
    AppearanceManager(const AppearanceManager&) = delete;
    AppearanceManager& operator=(const AppearanceManager&) = delete;

    /** Reads the user theme folder, then the factory theme folder, in walk order; lists "Init"
        (selected) when no file could be read. Nothing is selected otherwise. */
    void loadThemes();
    /** Deletes every theme; no current or default theme, index 0. */
    void clearThemes();
    /** Lists and selects the default theme "Init" (all default colours), unless it exists. */
    void createDefaultAppearance();
    /** Reads one file and lists it without selecting it; null (and allThemeFilesLoaded() false
        until the next loadThemes) when it cannot be read. */
    Appearance* loadYamlAppearanceFile(const std::string& path);
    /** Takes ownership, appends the theme and enters its file path and name in the lookup (a later
        theme wins a text already there); select makes it current. */
    void addAppearance(Appearance* appearance, bool select);

    /** Selects the theme at index; an index outside the list selects index 0. Null only when the
        list is empty. */
    Appearance* selectAppearance(unsigned long index);
    /** Selects the theme with that file path, else the (last listed) one with that name, else
        index 0. */
    Appearance* selectAppearance(const std::string& filePath, const std::string& name);

    /** The current theme, else the default theme (null when neither exists). */
    Appearance* getCurrentAppearance() const;
    /** The current theme's name, or "Init" when there is none. */
    std::string getCurrentAppearanceName() const;
    /** The index of the current theme in the list (0 when none is selected). */
    unsigned long getCurrentIndex() const { return m_currentIndex; }
    /** Name of the theme at index (below numThemes(); other indices give the empty text). */
    std::string getAppearanceName(unsigned long index) const;
    unsigned long numThemes() const { return static_cast<unsigned long>(m_appearances.size()); }
    /** False when a theme file failed to load since the last loadThemes. */
    bool allThemeFilesLoaded() const { return m_allFilesLoaded; }

  private:
    void walkFolder(const std::string& folder);

    AppearanceFactory& m_factory;
    std::vector<std::unique_ptr<Appearance>> m_appearances; // load order
    Appearance* m_defaultAppearance = nullptr;              // listed too, or null
    Appearance* m_currentAppearance = nullptr;
    unsigned long m_currentIndex = 0;
    std::map<std::string, unsigned long> m_lookup; // file path or name -> list index
    bool m_allFilesLoaded = true;
};
