#pragma once
#include <memory>
#include <string>
#include <vector>

/** One modulation source or target: an id and a name (a null name gives ""). */
class ModulationDefinition
{
  public:
    ModulationDefinition(unsigned long id, const char* name) : m_id(id), m_name(name ? name : "") {}

    unsigned long getId() const { return m_id; }
    const char* getName() const { return m_name.c_str(); }

  private:
    unsigned long m_id;
    std::string m_name;
};

/** The allowed targets of one source and the one selected among them. */
class ModulationMap
{
  public:
    explicit ModulationMap(unsigned long sourceId) : m_sourceId(sourceId) {}

    unsigned long getSourceId() const { return m_sourceId; }
    /** Appends a target (ignored when null). */
    void addAllowedTarget(const ModulationDefinition* target);
    /** Selects the allowed target at allowedIndex; an index outside the list changes
     * nothing and gives false. */
    bool selectTarget(unsigned long allowedIndex);
    /** Name of the allowed target at index; "" outside the list. */
    const char* getTargetName(unsigned long index) const;

    size_t getAllowedCount() const { return m_allowed.size(); }
    unsigned long getSelectedIndex() const { return m_selectedIndex; }
    unsigned long getSelectedTargetId() const { return m_selectedTargetId; }

  private:
    unsigned long m_sourceId;
    std::vector<const ModulationDefinition*> m_allowed;
    unsigned long m_selectedIndex = 0;
    unsigned long m_selectedTargetId = 0;
};

/**
 * Routing table between named modulation sources and targets: each source has its
 * allowed targets and one selected target; the matrix holds one value per source (row)
 * and target id (column). Sources and targets are addressed by their position in the
 * order defined. Positions and ids outside the lists are refused safely: lookups give
 * "" or 0, changes do nothing. Owns its definitions and maps.
 */
class Modulations
{
  public:
    Modulations() = default;
    Modulations(const Modulations&) = delete;
    Modulations& operator=(const Modulations&) = delete;

    ModulationDefinition* defineSource(unsigned long id, const char* name);
    ModulationDefinition* defineTarget(unsigned long id, const char* name);
    /** Appends a row of zeros, one per defined target, for every defined source. */
    void createMatrix();

    const char* getSourceName(unsigned long index) const;
    const char* getTargetName(unsigned long index) const;
    void addTargetForSource(unsigned long sourceIndex, unsigned long targetIndex);
    /** A new list of the allowed targets' names, in the allowed order. */
    std::vector<const char*> getTargetNamesForSource(unsigned long sourceIndex) const;

    /** Selects the allowed target and zeroes the rest of the source's row. */
    void selectExclusiveTargetForSource(unsigned long sourceIndex, unsigned long allowedIndex);
    unsigned long getExclusiveTargetForSource(unsigned long sourceIndex) const;
    /** Stores value in the source's row at its selected target id. */
    void inputFromSource(unsigned long sourceIndex, float value);
    float outputForTarget(unsigned long sourceIndex, unsigned long targetId) const;

    size_t getSourceCount() const { return m_sources.size(); }
    size_t getTargetCount() const { return m_targets.size(); }
    const std::vector<std::vector<float>>& getMatrix() const { return m_matrix; }
    const ModulationMap* getMap(unsigned long sourceIndex) const;

  private:
    float* cell(unsigned long sourceIndex, unsigned long targetId);

    std::vector<std::unique_ptr<ModulationDefinition>> m_sources;
    std::vector<std::unique_ptr<ModulationDefinition>> m_targets;
    std::vector<std::unique_ptr<ModulationMap>> m_maps;
    std::vector<std::vector<float>> m_matrix;
};
