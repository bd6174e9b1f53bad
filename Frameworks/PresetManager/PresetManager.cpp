#include "PresetManager.h"

#include "Program.h"
#include "ProgramFactory.h"

#include <algorithm>
#include <iostream>

namespace
{
const char* const kInitCategory = "\xC2\xAB" "Init" "\xC2\xBB";
const char* const kProjectCategory = "\xC2\xAB" "Project presets" "\xC2\xBB";
} // namespace

PresetManager::PresetManager(ProgramFactory& factory) : m_factory(factory) {}

PresetManager::~PresetManager()
{
    const bool defaultListed =
        std::find(m_allPrograms.begin(), m_allPrograms.end(), m_defaultProgram) != m_allPrograms.end();
    for (Program* program : m_allPrograms)
        delete program;
    if (!defaultListed)
        delete m_defaultProgram;
}

void PresetManager::loadPresets()
{
    if (!m_allPrograms.empty())
        return;
    if (Program* program = getDefaultProgram())
        addProgram(program, true);
}

Program* PresetManager::getDefaultProgram()
{
    if (m_defaultProgram)
        return m_defaultProgram;
    Program* program = m_factory.startNewProgram() ? m_factory.takeProgram() : nullptr;
    if (!program)
    {
        std::cerr << "Failed to load any presets or even create a default program. This is likely to be terminal."
                  << std::endl;
        return nullptr;
    }
    program->setName("Init");
    program->setCategory(kInitCategory);
    program->markDirty(true);
    m_defaultProgram = program;
    return program;
}

Program* PresetManager::getCurrentProgram()
{
    return m_currentProgram ? m_currentProgram : getDefaultProgram();
}

std::string PresetManager::getCurrentProgramName() const
{
    return m_currentProgram ? m_currentProgram->getName() : std::string("Init");
}

void PresetManager::selectProgram(unsigned long categoryIndex, unsigned long programIndex)
{
    if (categoryIndex >= m_categories.size())
        return;
    m_currentCategoryIndex = categoryIndex;
    const auto& programs = m_programsByCategory[m_categories[categoryIndex]];
    if (programIndex < programs.size())
    {
        m_currentProgramIndex = programIndex;
        m_currentProgram = programs[programIndex];
    }
}

void PresetManager::addProgram(Program* program, bool select)
{
    if (!program)
        return;
    m_allPrograms.push_back(program);
    auto& programs = m_programsByCategory[program->getCategory()];
    if (programs.empty())
        m_categories.push_back(program->getCategory());
    programs.push_back(program);
    if (!select)
        return;
    m_currentProgram = program;
    const auto category = std::find(m_categories.begin(), m_categories.end(), program->getCategory());
    m_currentCategoryIndex = static_cast<unsigned long>(category - m_categories.begin());
    m_currentProgramIndex = static_cast<unsigned long>(programs.size() - 1);
}

Program* PresetManager::loadYamlChunk(const char* data, unsigned long length)
{
    Program* program = m_factory.loadYamlChunk(data, length);
    if (!program)
        return nullptr;
    program->setCategory(kProjectCategory);
    addProgram(program, true);
    return program;
}

std::vector<Program*> PresetManager::getProgramsInCategory(const char* category) const
{
    const auto found = m_programsByCategory.find(category ? category : "");
    return found == m_programsByCategory.end() ? std::vector<Program*>() : found->second;
}
