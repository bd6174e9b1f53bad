/*
 * Keeps the editor's list of colour themes. loadThemes empties it, puts the factory in user mode
 * and reads every .yaml file of the user folder, then switches to factory mode and reads the
 * factory folder; each file is built by the factory and appended through addAppearance. A map from
 * file path and from name to list index serves selection by text. The default theme is built only
 * when nothing could be listed, and it is the only theme that loading selects.
 */
#include "AppearanceManager.h"
#include "AppearanceFactory.h"

#include <cstdio>

const char AppearanceManager::kDefaultAppearanceName[] = "Init";

AppearanceManager::AppearanceManager(AppearanceFactory& factory) : m_factory(factory) {}

AppearanceManager::~AppearanceManager()
{
    clearThemes();
}

void AppearanceManager::loadThemes()
{
    // Set before the walks, because any file that fails during them clears it.
    m_allFilesLoaded = true;
    clearThemes();
    // The mode must be set before each walk: the factory gives the flag to every theme it builds
    // from then on.
    m_factory.createUserAppearances();
    walkFolder(Platform::getAppearanceDirectory(true));
    m_factory.createFactoryAppearances();
    walkFolder(Platform::getAppearanceDirectory(false));
    if (m_appearances.empty())
        createDefaultAppearance();
}

void AppearanceManager::walkFolder(const std::string& folder)
{
    if (folder.empty())
        return; // the folder is unknown (no home folder, no resource folder)
    YamlFileCallback callback(*this);
    Platform::forEachFileInDir(folder, callback, ".yaml", 0);
}

void AppearanceManager::clearThemes()
{
    m_currentIndex = 0;
    // The pointers into the list are dropped before the list that owns their themes is cleared.
    m_currentAppearance = nullptr;
    m_defaultAppearance = nullptr;
    m_lookup.clear();
    m_appearances.clear();
}

void AppearanceManager::createDefaultAppearance()
{
    // An existing default is kept, so a second call lists no second "Init".
    if (m_defaultAppearance != nullptr)
        return;
    if (m_factory.startNewAppearance() == nullptr)
    {
        std::fputs("Failed to load any appearance themes or even create a default one. This is likely to be "
                   "terminal.\n",
                   stderr);
        return;
    }
    m_factory.setName(kDefaultAppearanceName);
    Appearance* appearance = m_factory.releaseAppearance();
    m_defaultAppearance = appearance;
    addAppearance(appearance, true);
}

Appearance* AppearanceManager::loadYamlAppearanceFile(const std::string& path)
{
    Appearance* appearance = m_factory.loadYamlRepresentation(path);
    if (appearance == nullptr)
    {
        m_allFilesLoaded = false;
        return nullptr;
    }
    addAppearance(appearance, false);
    return appearance;
}

void AppearanceManager::addAppearance(Appearance* appearance, bool select)
{
    if (appearance == nullptr)
        return;
    // The new theme's index is the list size before the append, e.g. 3 for the fourth theme.
    const unsigned long index = numThemes();
    m_appearances.emplace_back(appearance);
    // Assignment overwrites, so a later theme with the same path or name takes over that key; in
    // loadThemes a factory theme takes the name of a user theme read before it.
    m_lookup[appearance->getFilePath()] = index;
    m_lookup[appearance->getName()] = index;
    if (select)
    {
        m_currentAppearance = appearance;
        m_currentIndex = index;
    }
}

Appearance* AppearanceManager::selectAppearance(unsigned long index)
{
    // Out-of-range becomes 0 before the empty check, so an empty list returns null and leaves the
    // selection as it was.
    if (index >= m_appearances.size())
        index = 0;
    if (m_appearances.empty())
        return nullptr;
    m_currentIndex = index;
    m_currentAppearance = m_appearances[index].get();
    return m_currentAppearance;
}

Appearance* AppearanceManager::selectAppearance(const std::string& filePath, const std::string& name)
{
    auto found = m_lookup.find(filePath);
    if (found == m_lookup.end())
        found = m_lookup.find(name);
    // With no match by path or name this selects index 0, the first listed theme.
    return selectAppearance(found != m_lookup.end() ? found->second : 0);
}

Appearance* AppearanceManager::getCurrentAppearance() const
{
    return m_currentAppearance != nullptr ? m_currentAppearance : m_defaultAppearance;
}

std::string AppearanceManager::getCurrentAppearanceName() const
{
    return m_currentAppearance != nullptr ? m_currentAppearance->getName()
                                          : std::string(kDefaultAppearanceName);
}

std::string AppearanceManager::getAppearanceName(unsigned long index) const
{
    return index < m_appearances.size() ? m_appearances[index]->getName() : std::string();
}
