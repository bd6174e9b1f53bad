/*
 * Routes sources to targets. Each source gets a map of the targets it may reach, and createMatrix
 * gives each source a row with one cell per target, indexed by target id. Selecting a source's
 * exclusive target zeroes the rest of its row, and inputFromSource writes into the selected cell.
 * Rows take the target count at the moment createMatrix runs, so every target has to be defined
 * before it.
 */
#include "Modulations.h"

// --- ModulationMap ---

void ModulationMap::addAllowedTarget(const ModulationDefinition* target)
{
    if (target)
        m_allowed.push_back(target);
}

bool ModulationMap::selectTarget(unsigned long allowedIndex)
{
    // An out-of-range index returns false and keeps the previous selection.
    if (allowedIndex >= m_allowed.size())
        return false;
    m_selectedIndex = allowedIndex;
    m_selectedTargetId = m_allowed[allowedIndex]->getId();
    return true;
}

const char* ModulationMap::getTargetName(unsigned long index) const
{
    return index < m_allowed.size() ? m_allowed[index]->getName() : "";
}

// --- Modulations ---

ModulationDefinition* Modulations::defineSource(unsigned long id, const char* name)
{
    // Each definition lives on the heap under a unique_ptr, so the returned pointer stays valid as
    // the vectors grow.
    m_sources.push_back(std::make_unique<ModulationDefinition>(id, name));
    m_maps.push_back(std::make_unique<ModulationMap>(id));
    return m_sources.back().get();
}

ModulationDefinition* Modulations::defineTarget(unsigned long id, const char* name)
{
    m_targets.push_back(std::make_unique<ModulationDefinition>(id, name));
    return m_targets.back().get();
}

void Modulations::createMatrix()
{
    // Each call appends one zeroed row per source and does not clear the rows already there.
    for (size_t i = 0; i < m_sources.size(); ++i)
        m_matrix.emplace_back(m_targets.size(), 0.0f);
}

const char* Modulations::getSourceName(unsigned long index) const
{
    return index < m_sources.size() ? m_sources[index]->getName() : "";
}

const char* Modulations::getTargetName(unsigned long index) const
{
    return index < m_targets.size() ? m_targets[index]->getName() : "";
}

const ModulationMap* Modulations::getMap(unsigned long sourceIndex) const
{
    return sourceIndex < m_maps.size() ? m_maps[sourceIndex].get() : nullptr;
}

void Modulations::addTargetForSource(unsigned long sourceIndex, unsigned long targetIndex)
{
    if (sourceIndex < m_maps.size() && targetIndex < m_targets.size())
        m_maps[sourceIndex]->addAllowedTarget(m_targets[targetIndex].get());
}

std::vector<const char*> Modulations::getTargetNamesForSource(unsigned long sourceIndex) const
{
    std::vector<const char*> names;
    if (const ModulationMap* map = getMap(sourceIndex))
        for (size_t i = 0; i < map->getAllowedCount(); ++i)
            names.push_back(map->getTargetName(i));
    return names;
}

float* Modulations::cell(unsigned long sourceIndex, unsigned long targetId)
{
    // The column is the target id, not the target's position in the definition list. An id at or
    // past the row length has no cell.
    if (sourceIndex >= m_matrix.size() || targetId >= m_matrix[sourceIndex].size())
        return nullptr;
    return &m_matrix[sourceIndex][targetId];
}

void Modulations::selectExclusiveTargetForSource(unsigned long sourceIndex, unsigned long allowedIndex)
{
    if (sourceIndex >= m_maps.size() || !m_maps[sourceIndex]->selectTarget(allowedIndex))
        return;
    if (sourceIndex >= m_matrix.size())
        return;
    const unsigned long keep = m_maps[sourceIndex]->getSelectedTargetId();
    std::vector<float>& row = m_matrix[sourceIndex];
    // The selected cell keeps its value: a row [0.3, 0.5, 0.2] with id 1 selected becomes [0, 0.5,
    // 0].
    for (size_t id = 0; id < row.size(); ++id)
        if (id != keep)
            row[id] = 0.0f;
}

unsigned long Modulations::getExclusiveTargetForSource(unsigned long sourceIndex) const
{
    const ModulationMap* map = getMap(sourceIndex);
    return map ? map->getSelectedTargetId() : 0;
}

void Modulations::inputFromSource(unsigned long sourceIndex, float value)
{
    if (float* c = cell(sourceIndex, getExclusiveTargetForSource(sourceIndex)))
        *c = value;
}

float Modulations::outputForTarget(unsigned long sourceIndex, unsigned long targetId) const
{
    if (sourceIndex >= m_matrix.size() || targetId >= m_matrix[sourceIndex].size())
        return 0.0f;
    return m_matrix[sourceIndex][targetId];
}
