#pragma once
/*
 * The ordered table of parameter definitions; a parameter's id is its position. Filled once by
 * the engine at start-up (definitions in id order from 0), read-only afterwards: readers on any
 * thread need no lock. Lookups trust the id: callers check it against size() first.
 */
#include "ParameterDefinition.h"

#include <memory>
#include <vector>

class Parameters
{
  public:
    Parameters() = default;
    Parameters(const Parameters&) = delete;
    Parameters& operator=(const Parameters&) = delete;

    /** Appends a definition; `id` must equal the number of definitions already there. */
    ParameterDefinition* define(size_t id, const char* shortName, float defaultValue, bool dynamicLabel);
    ParameterDefinition* define(size_t id, const char* shortName, float defaultValue, const char* label);

    size_t size() const { return m_definitions.size(); }
    const ParameterDefinition& get(size_t id) const { return *m_definitions[id]; }

    const std::string& getShortName(size_t id) const { return get(id).getShortName(); }
    const std::string& getFullName(size_t id) const { return get(id).getFullName(); }
    const std::string& getLabel(size_t id) const { return get(id).getLabel(); }
    /** True when the label is dynamic or the fixed label is not empty. */
    bool hasLabel(size_t id) const { return labelIsDynamic(id) || !getLabel(id).empty(); }
    bool labelIsDynamic(size_t id) const { return get(id).labelIsDynamic(); }
    float getDefaultValue(size_t id) const { return get(id).getDefaultValue(); }
    float getMinimumValue(size_t id) const { return get(id).getMinimumValue(); }
    float getMaximumValue(size_t id) const { return get(id).getMaximumValue(); }

  private:
    ParameterDefinition* append(std::unique_ptr<ParameterDefinition> definition);

    std::vector<std::unique_ptr<ParameterDefinition>> m_definitions;
};

/** A normalised value from outside the plug-in (host, chunk): false for NaN and infinities
 *  (refuse the value), otherwise true with the value clamped into 0..1. */
bool sanitizeNormalisedValue(float& value);
