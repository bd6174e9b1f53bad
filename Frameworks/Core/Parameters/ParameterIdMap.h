#pragma once
/*
 * Maps the parameter ids of the previous product generation to current ids, for converting old
 * banks and programs. Filled once at start-up in old-id order from 0; read-only afterwards.
 */
#include <vector>

class ParameterIdMap
{
  public:
    /** The entry of an old parameter that has no current counterpart. */
    static constexpr unsigned long kDropped = static_cast<unsigned long>(-1);

    /** Appends the entry of the next old id; `oldId` must equal size(). */
    void define(unsigned long oldId, unsigned long newId);
    /** Appends kDropped for the next old id. */
    void ignore(unsigned long oldId);

    /** The current id for an old id below size(), or kDropped. */
    unsigned long getNewIdForOldParameter(unsigned long oldId) const { return m_newParameterIds[oldId]; }
    unsigned long size() const { return static_cast<unsigned long>(m_newParameterIds.size()); }

  private:
    std::vector<unsigned long> m_newParameterIds;
};
