/*
 * Fills the definition table, where a definition's position is its id, and clamps values that come
 * from outside.
 */
#include "Parameters.h"

#include <cassert>
#include <cmath>

ParameterDefinition* Parameters::define(size_t id, const char* shortName, float defaultValue,
                                        bool dynamicLabel)
{
    ParameterDefinition* definition =
        append(std::make_unique<ParameterDefinition>(id, shortName, defaultValue, dynamicLabel));
    // Debug builds check that the id matches the slot just appended; release builds keep whatever
    // order the calls came in.
    assert(m_definitions.size() - 1 == id);
    return definition;
}

ParameterDefinition* Parameters::define(size_t id, const char* shortName, float defaultValue,
                                        const char* label)
{
    ParameterDefinition* definition =
        append(std::make_unique<ParameterDefinition>(id, shortName, defaultValue, label));
    assert(m_definitions.size() - 1 == id);
    return definition;
}

ParameterDefinition* Parameters::append(std::unique_ptr<ParameterDefinition> definition)
{
    m_definitions.push_back(std::move(definition));
    return m_definitions.back().get();
}

bool sanitizeNormalisedValue(float& value)
{
    if (!std::isfinite(value))
        return false;
    // Example: -0.2 becomes 0, 1.5 becomes 1 and 0.4 stays; NaN is rejected above because both
    // comparisons here are false for it, so it would pass through unchanged.
    value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return true;
}
