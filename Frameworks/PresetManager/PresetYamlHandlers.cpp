// Handlers and number conversions of the preset format.
#include "PresetYamlHandlers.h"

#include "Platform.h"
#include "ProgramFactory.h"
#include "YamlEventParser.h"

#include "DecimalText.h"

#include <charconv>
#include <cmath>

const char* const PresetPreambleHandler::kProductKey = "product";
const char* const PresetPreambleHandler::kVersionKey = "version";
const char* const PresetPreambleHandler::kFormatKey = "format";
const char* const PresetPreambleHandler::kNameKey = "name";
const char* const PresetPreambleHandler::kBlankNameReplacement = "Unnamed";

PresetPreambleHandler::PresetPreambleHandler(ProgramFactory& factory) : m_factory(factory)
{
    // Every preamble key is defined with an empty default, so a key missing from the file reads
    // back as "" and the checks in validate treat it as absent.
    for (const char* key : {kProductKey, kVersionKey, kFormatKey, kNameKey})
        defineKey(key, "");
}

bool PresetPreambleHandler::validate(const YamlEventParser& parser)
{
    const std::string& name = getValue(kNameKey);
    if (name.empty())
        parser.logFormatError("Missing name for Program theme");
    // The missing name is logged before the format check returns, so a header that lacks both
    // reports both problems in one read.
    if (getValue(kFormatKey).empty())
    {
        parser.logFormatError("Missing format for Program theme");
        return false;
    }
    if (name.empty())
        return false;
    // Only a header with both a name and a format starts a program; a failing header leaves the
    // factory with none, and the factory then reports the whole load as failed.
    m_factory.startNewProgram();
    if (name.find_first_not_of(" \t\r\n\f\v") == std::string::npos)
    {
        // A name of blanks shows as nothing and could not be saved again: it gets a visible one.
        parser.logFormatError("Warning: blank name; the preset is named Unnamed");
        m_factory.setName(kBlankNameReplacement);
    }
    else
        m_factory.setName(name);
    return true;
}

bool FloatValueHandler::validateEvent(const yaml_event_s& event, const YamlEventParser& parser)
{
    // The first event is the opening of the Params mapping, accepted once; after it, events
    // alternate between a key scalar and a value scalar, tracked by m_keyPending.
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
    double number = 0.0;
    float value = 0.0f;
    if (!Platform::parseDecimalNumber(text, number))
    {
        const std::string message = "Warning: value of " + m_pendingKey + " is not a number: \"" +
                                    quotedForReport(text) + "\"; the parameter keeps its default";
        parser.logFormatError(message.c_str());
        // Returning true keeps the parse going: a bad value costs one parameter its stored value,
        // not the whole preset.
        return true;
    }
    if (!sanitizePresetValue(number, value))
    {
        const std::string message =
            "Warning: value of " + m_pendingKey + " is not a finite number; the parameter keeps its default";
        parser.logFormatError(message.c_str());
        return true;
    }
    m_factory.setParameterValue(m_pendingKey.c_str(), value);
    return true;
}

std::string formatPresetValue(double value)
{
    char buffer[32];
    // With general format and precision 6, 0.123456789 gives "0.123457" and 1e-7 gives "1e-07".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

bool sanitizePresetValue(double value, float& result)
{
    if (!std::isfinite(value))
        return false;
    // 1.7 becomes 1.0f and -0.2 becomes 0.0f; NaN is refused above because every comparison with
    // it is false, so it would pass straight through the clamp.
    result = static_cast<float>(value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value));
    return true;
}
