/*
 * Builds the old-to-new id table by appending, so each vector index is the old id.
 */
#include "ParameterIdMap.h"

#include <cassert>

void ParameterIdMap::define(unsigned long oldId, unsigned long newId)
{
    m_newParameterIds.push_back(newId);
    assert(m_newParameterIds.size() - 1 == oldId);
    (void)oldId;
}

void ParameterIdMap::ignore(unsigned long oldId)
{
    m_newParameterIds.push_back(kDropped);
    assert(m_newParameterIds.size() - 1 == oldId);
    (void)oldId;
}
