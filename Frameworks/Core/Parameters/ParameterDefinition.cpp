/*
 * Builds parameter definitions and turns every null C string into an empty std::string, so no
 * getter ever holds null. The two constructors differ only in keeping a fixed label or a
 * dynamic-label flag.
 */
#include "ParameterDefinition.h"

namespace
{
std::string textOrEmpty(const char* text)
{
    return text ? std::string(text) : std::string();
}
} // namespace

ParameterDefinition::ParameterDefinition(size_t id, const char* shortName, float defaultValue,
                                         bool dynamicLabel)
    : m_id(id), m_shortName(textOrEmpty(shortName)), m_defaultValue(defaultValue),
      m_dynamicLabel(dynamicLabel)
{
}

ParameterDefinition::ParameterDefinition(size_t id, const char* shortName, float defaultValue,
                                         const char* label)
    : m_id(id), m_shortName(textOrEmpty(shortName)), m_label(textOrEmpty(label)),
      m_defaultValue(defaultValue), m_dynamicLabel(false)
{
}

void ParameterDefinition::setFullName(const char* fullName)
{
    m_fullName = textOrEmpty(fullName);
}

// Stores the bounds as given; neither their order nor the 0..1 range is checked.
void ParameterDefinition::setValidValueRange(float minimum, float maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}
