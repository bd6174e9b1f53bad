// Handlers and number conversions of the preset format.
#include "PresetYamlHandlers.h"

#include "Platform.h"
#include "ProgramFactory.h"
#include "YamlEventParser.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#ifdef _WIN32
#include <locale.h>
#endif

const char* const PresetPreambleHandler::kProductKey = "product";
const char* const PresetPreambleHandler::kVersionKey = "version";
const char* const PresetPreambleHandler::kFormatKey = "format";
const char* const PresetPreambleHandler::kNameKey = "name";

PresetPreambleHandler::PresetPreambleHandler(ProgramFactory& factory) : m_factory(factory)
{
    for (const char* key : {kProductKey, kVersionKey, kFormatKey, kNameKey})
        defineKey(key, "");
}

bool PresetPreambleHandler::validate(const YamlEventParser& parser)
{
    const std::string& name = getValue(kNameKey);
    if (name.empty())
        parser.logFormatError("Missing name for Program theme");
    if (getValue(kFormatKey).empty())
    {
        parser.logFormatError("Missing format for Program theme");
        return false;
    }
    if (name.empty())
        return false;
    m_factory.startNewProgram();
    m_factory.setName(name);
    return true;
}

bool FloatValueHandler::validateEvent(const yaml_event_s& event, const YamlEventParser& parser)
{
    if (event.type == YAML_MAPPING_START_EVENT && !m_started)
    {
        m_started = true;
        return true;
    }
    if (event.type != YAML_SCALAR_EVENT)
    {
        parser.logFormatError(m_keyPending ? "Expected a scalar value" : "Expected a scalar key");
        return false;
    }
    std::string text = yamlScalarText(event);
    if (!m_keyPending)
    {
        m_pendingKey = std::move(text);
        m_keyPending = true;
        return true;
    }
    m_keyPending = false;
    float value = 0.0f;
    if (!sanitizePresetValue(parseLocaleIndependentNumber(text), value))
    {
        const std::string message =
            "Warning: value of " + m_pendingKey + " is not a finite number; the parameter keeps its default";
        parser.logFormatError(message.c_str());
        return true;
    }
    m_factory.setParameterValue(m_pendingKey.c_str(), value);
    return true;
}

namespace
{
#ifdef _WIN32
_locale_t classicLocale()
{
    static _locale_t locale = _create_locale(LC_NUMERIC, "C");
    return locale;
}
#else
locale_t classicLocale()
{
    static locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
    return locale;
}
#endif
} // namespace

double parseLocaleIndependentNumber(const std::string& text)
{
    // strtod in the "C" locale reads what atof reads (blanks, sign, exponent, hex, inf, nan)
    // but never a locale's decimal comma. The text may hold NUL bytes: it ends at the first.
#ifdef _WIN32
    return _strtod_l(text.c_str(), nullptr, classicLocale());
#else
    return strtod_l(text.c_str(), nullptr, classicLocale());
#endif
}

std::string formatPresetValue(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

bool sanitizePresetValue(double value, float& result)
{
    if (!std::isfinite(value))
        return false;
    result = static_cast<float>(value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value));
    return true;
}
