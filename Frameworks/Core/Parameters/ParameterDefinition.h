#pragma once
/*
 * One automatable parameter: names, unit label, default and range. Every value is normalised
 * (0..1). Built once at start-up, read-only afterwards, so any thread may read it.
 */
#include <cstddef>
#include <string>
#include <vector>

class ParameterDefinition
{
  public:
    /** Without a fixed label; a null name counts as empty. */
    ParameterDefinition(size_t id, const char* shortName, float defaultValue, bool dynamicLabel);
    /** With a fixed unit label (null counts as empty); the label is not dynamic. */
    ParameterDefinition(size_t id, const char* shortName, float defaultValue, const char* label);

    void setFullName(const char* fullName);
    void setValidValueRange(float minimum, float maximum);
    void addDisplayDependent(size_t id) { m_displayDependents.push_back(id); }

    size_t getId() const { return m_id; }
    const std::string& getShortName() const { return m_shortName; }
    /** The full name, or the short name when no full name was set. */
    const std::string& getFullName() const { return m_fullName.empty() ? m_shortName : m_fullName; }
    const std::string& getLabel() const { return m_label; }
    float getDefaultValue() const { return m_defaultValue; }
    float getMinimumValue() const { return m_minimum; }
    float getMaximumValue() const { return m_maximum; }
    bool labelIsDynamic() const { return m_dynamicLabel; }
    const std::vector<size_t>& getDisplayDependents() const { return m_displayDependents; }

  private:
    size_t m_id;
    std::string m_shortName;
    std::string m_fullName;
    std::string m_label;
    float m_defaultValue;
    float m_minimum = 0.0f;
    float m_maximum = 1.0f;
    bool m_dynamicLabel;
    std::vector<size_t> m_displayDependents;
};
