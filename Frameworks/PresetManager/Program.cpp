// One preset and its two value sets.
#include "Program.h"

#include <utility>

namespace
{
constexpr auto kRelaxed = std::memory_order_relaxed;
}

Program::Program(unsigned long numValues, bool isFactoryPreset)
    : m_numValues(numValues), m_initialValues(new std::atomic<float>[numValues]),
      m_currentValues(new std::atomic<float>[numValues]), m_factoryPreset(isFactoryPreset)
{
    // Both sets get an explicit zero so each value starts defined, whatever default construction
    // of the array elements leaves.
    for (unsigned long i = 0; i < numValues; ++i)
    {
        m_initialValues[i].store(0.0f, kRelaxed);
        m_currentValues[i].store(0.0f, kRelaxed);
    }
}

// std::atomic cannot be copied, so the copy allocates fresh arrays and fills them value by value
// through copySet; m_filePath is not copied and stays empty.
Program::Program(const Program& other)
    : m_name(other.m_name), m_category(other.m_category), m_numValues(other.m_numValues),
      m_initialValues(new std::atomic<float>[other.m_numValues]),
      m_currentValues(new std::atomic<float>[other.m_numValues]), m_activeSet(other.getGetValueSetType()),
      m_dirty(other.isDirty()), m_factoryPreset(other.m_factoryPreset)
{
    copySet(m_initialValues, other.m_initialValues, m_numValues);
    copySet(m_currentValues, other.m_currentValues, m_numValues);
}

// other is a by-value copy, so moving its arrays in leaves this program's old arrays to be freed
// when other is destroyed; m_filePath is never assigned and so is kept.
Program& Program::operator=(Program other)
{
    m_name = std::move(other.m_name);
    m_category = std::move(other.m_category);
    m_numValues = other.m_numValues;
    m_initialValues = std::move(other.m_initialValues);
    m_currentValues = std::move(other.m_currentValues);
    m_activeSet.store(other.getGetValueSetType(), kRelaxed);
    m_dirty.store(other.isDirty(), kRelaxed);
    m_factoryPreset = other.m_factoryPreset;
    return *this;
}

void Program::copySet(ValueSet& to, const ValueSet& from, unsigned long count)
{
    for (unsigned long i = 0; i < count; ++i)
        to[i].store(from[i].load(kRelaxed), kRelaxed);
}

void Program::setInitialParameterValue(unsigned long id, float value)
{
    m_initialValues[id].store(value, kRelaxed);
    m_currentValues[id].store(value, kRelaxed);
}

void Program::changeParameterValue(unsigned long id, float value)
{
    m_currentValues[id].store(value, kRelaxed);
    // Written as !(==) so a NaN, equal to nothing, always marks the program dirty; storing 0.5
    // over a stored 0.5 leaves the flag as it was.
    if (!(value == m_initialValues[id].load(kRelaxed)))
        m_dirty.store(true, kRelaxed);
}

float Program::getParameterValue(unsigned long id) const
{
    // With VALUE_INITIAL active (compare), reads see the stored set while changeParameterValue
    // still writes the edited set.
    const ValueSet& values = getGetValueSetType() == VALUE_INITIAL ? m_initialValues : m_currentValues;
    return values[id].load(kRelaxed);
}

float Program::getCurrentParameterValue(unsigned long id) const
{
    return m_currentValues[id].load(kRelaxed);
}

void Program::selectValueSet(ValueType type)
{
    // Any other value, such as a cast integer 2, is ignored, so the active set is always one of
    // the two.
    if (type == VALUE_INITIAL || type == VALUE_CURRENT)
        m_activeSet.store(type, kRelaxed);
}

void Program::markDirty(bool dirty)
{
    // Committing copies edited into stored before the flag clears; markDirty(true) only sets the
    // flag and copies nothing.
    if (!dirty)
        copySet(m_initialValues, m_currentValues, m_numValues);
    m_dirty.store(dirty, kRelaxed);
}

void Program::revert()
{
    // The active set is left alone, so a compare in progress stays on after a revert.
    copySet(m_currentValues, m_initialValues, m_numValues);
    m_dirty.store(false, kRelaxed);
}
