#include "ParameterIdMap.h"

#include <cassert>

void ParameterIdMap::define(unsigned long oldId, unsigned long newId)
{
    assert(oldId == m_newParameterIds.size());
    (void)oldId;
    m_newParameterIds.push_back(newId);
}

void ParameterIdMap::ignore(unsigned long oldId)
{
    assert(oldId == m_newParameterIds.size());
    (void)oldId;
    m_newParameterIds.push_back(kDropped);
}
