#include "Program.h"

Program::Program(unsigned long numValues, bool isFactoryPreset)
    : m_numValues(numValues), m_initialValues(new std::atomic<float>[numValues]),
      m_currentValues(new std::atomic<float>[numValues]), m_factoryPreset(isFactoryPreset)
{
    for (unsigned long i = 0; i < numValues; ++i)
    {
        m_initialValues[i].store(0.0f, std::memory_order_relaxed);
        m_currentValues[i].store(0.0f, std::memory_order_relaxed);
    }
}

void Program::setInitialParameterValue(unsigned long id, float value)
{
    m_initialValues[id].store(value, std::memory_order_relaxed);
    m_currentValues[id].store(value, std::memory_order_relaxed);
}

void Program::changeParameterValue(unsigned long id, float value)
{
    m_currentValues[id].store(value, std::memory_order_relaxed);
    // A NaN compares unequal, so it counts as a change.
    if (!(value == m_initialValues[id].load(std::memory_order_relaxed)))
        m_dirty.store(true, std::memory_order_relaxed);
}

float Program::getParameterValue(unsigned long id) const
{
    const auto& values = getGetValueSetType() == VALUE_INITIAL ? m_initialValues : m_currentValues;
    return values[id].load(std::memory_order_relaxed);
}

void Program::selectValueSet(ValueType type)
{
    if (type == VALUE_INITIAL || type == VALUE_CURRENT)
        m_activeSet.store(type, std::memory_order_relaxed);
}

void Program::markDirty(bool dirty)
{
    if (!dirty)
        for (unsigned long i = 0; i < m_numValues; ++i)
            m_initialValues[i].store(m_currentValues[i].load(std::memory_order_relaxed), std::memory_order_relaxed);
    m_dirty.store(dirty, std::memory_order_relaxed);
}
