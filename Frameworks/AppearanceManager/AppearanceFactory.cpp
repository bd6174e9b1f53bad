/*
 * Builds colour themes against a table of item definitions that is registered in id order and also
 * indexed by name. startNewAppearance makes the theme in progress and fills it with the defaults.
 * setColourValue and setName edit that theme. loadYamlRepresentation drives a YAML schema whose
 * handlers call back into the factory, then hands out the finished theme with its path set.
 */
#include "AppearanceFactory.h"
#include "AppearanceYamlHandlers.h"
#include "YamlEventHandler.h"
#include "YamlEventParser.h"
#include "YamlSchema.h"

#include "Platform.h"

#include <cassert>

AppearanceFactory::AppearanceFactory(Platform::Logger& log) : m_log(log) {}

AppearanceFactory::~AppearanceFactory() = default;

void AppearanceFactory::defineColourItem(unsigned long id, const char* name,
                                         const AppearanceColourItem& defaultColour)
{
    // Ids must arrive as 0, 1, 2… because an id is both the vector index and the map value; a
    // repeated name maps to its latest id.
    assert(id == m_colourItemDefinitions.size());
    const std::string itemName = name != nullptr ? name : "";
    m_colourItemDefinitions.push_back({id, itemName, defaultColour});
    m_itemNameToIndex[itemName] = id;
}

Appearance* AppearanceFactory::startNewAppearance()
{
    // Replaces any theme in progress; its item count is the number of definitions at this moment.
    m_currentAppearance.reset(
        new Appearance(static_cast<unsigned long>(m_colourItemDefinitions.size()), m_factoryMode));
    for (std::size_t i = 0; i < m_colourItemDefinitions.size(); ++i)
        m_currentAppearance->setColourItemValue(static_cast<unsigned long>(i),
                                                m_colourItemDefinitions[i].defaultColour);
    return m_currentAppearance.get();
}

bool AppearanceFactory::setColourValue(const std::string& itemName, const AppearanceColourItem& colour)
{
    const auto found = m_itemNameToIndex.find(itemName);
    // An unknown item name or no theme in progress changes nothing and reports failure.
    if (found == m_itemNameToIndex.end() || !m_currentAppearance)
        return false;
    m_currentAppearance->setColourItemValue(found->second, colour);
    return true;
}

void AppearanceFactory::setName(const std::string& name)
{
    if (m_currentAppearance)
        m_currentAppearance->setName(name);
}

void AppearanceFactory::setName(const char* name)
{
    if (m_currentAppearance)
        m_currentAppearance->setName(name);
}

Appearance* AppearanceFactory::loadYamlRepresentation(const std::string& path)
{
    abandonAppearance();
    YamlEventParser parser(path, m_log, "Appearance format error");
    ScalarKeywordEventHandler themeKeyword("Theme");
    AppearancePreambleHandler preamble(*this);
    ScalarKeywordEventHandler appearanceKeyword("Appearance");
    ColourKeyValueHandler colours(*this);

    // The expected layout is a mapping holding a Theme key with its preamble mapping, then an
    // Appearance key with its colour mapping.
    YamlSchema schema;
    schema.startSchema();
    schema.expectDocumentStart();
    schema.expectMappingStart();
    schema.expectScalarKeyword(themeKeyword);
    schema.expectMappingLoop(preamble);
    schema.expectScalarKeyword(appearanceKeyword);
    schema.expectMappingLoop(colours);
    schema.expectMappingEnd();
    schema.expectDocumentEnd();

    // The preamble starts the theme; without it nothing is built and the read has already failed.
    if (!schema.parse(parser) || !m_currentAppearance)
    {
        abandonAppearance();
        return nullptr;
    }
    // The path is set only on success, before the theme leaves the factory.
    m_currentAppearance->setFilePath(path);
    return releaseAppearance();
}
