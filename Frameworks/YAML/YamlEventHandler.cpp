// Handlers of the YAML layer.
#include "YamlEventHandler.h"

#include "SafeName.h"
#include "YamlEventParser.h"

// The text is built from the stored length, so embedded NUL bytes are kept. A null value gives an
// empty string, as for a non-scalar event.
std::string yamlScalarText(const yaml_event_s& event)
{
    if (event.type != YAML_SCALAR_EVENT || event.data.scalar.value == nullptr)
        return std::string();
    return std::string(reinterpret_cast<const char*>(event.data.scalar.value), event.data.scalar.length);
}

std::string quotedForReport(const std::string& text)
{
    constexpr std::size_t kShown = 64;
    // Replacing bytes after shortening keeps the size unchanged, so the comparison below still
    // detects a cut. A 100-byte ASCII text becomes 64 bytes plus "...", 67 in all.
    std::string shown = Platform::shortenUtf8(text, kShown);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '^';
    if (shown.size() < text.size())
        shown += "...";
    return shown;
}

bool ScalarKeywordEventHandler::validateEvent(const yaml_event_s& event, const YamlEventParser& parser)
{
    // Both the event type and the exact bytes must match; the report uses the parser's current
    // position.
    if (event.type == YAML_SCALAR_EVENT && yamlScalarText(event) == m_keyword)
        return true;
    parser.logFormatError("Invalid keyword");
    return false;
}

bool CaptureScalarEventHandler::validateEvent(const yaml_event_s& event, const YamlEventParser&)
{
    // Never fails: a non-scalar event just leaves the value empty.
    m_value = yamlScalarText(event);
    return true;
}

void YamlKeyValueHandler::defineKey(const std::string& key, const std::string& defaultValue)
{
    // Assigning through the map makes a repeated definition replace the earlier default.
    m_values[key] = defaultValue;
}

const std::string& YamlKeyValueHandler::getValue(const std::string& key) const
{
    // Static, so the reference returned for an unknown key stays valid.
    static const std::string kNone;
    auto found = m_values.find(key);
    return found != m_values.end() ? found->second : kNone;
}

bool YamlKeyValueHandler::validateEvent(const yaml_event_s& event, const YamlEventParser& parser)
{
    // This event is the value that follows an unknown key; it is passed over without a check.
    if (m_skip)
    {
        m_skip = false;
        return true;
    }
    // The mapping's own start event is accepted without changing any state.
    if (event.type == YAML_MAPPING_START_EVENT)
        return true;
    const bool isScalar = event.type == YAML_SCALAR_EVENT && event.data.scalar.value != nullptr;
    if (!m_valueAwaited)
    {
        if (!isScalar)
        {
            parser.logFormatError("Expected a key name for a key / value pair");
            return false;
        }
        std::string key = yamlScalarText(event);
        // Only keys given to defineKey are captured. An unknown one logs a warning and does not
        // stop the read.
        if (m_values.find(key) == m_values.end())
        {
            parser.logFormatError("Warning: unrecognised key");
            m_skip = true;
            return true;
        }
        m_awaitedKey = std::move(key);
        m_valueAwaited = true;
        return true;
    }
    if (!isScalar)
    {
        parser.logFormatError("Expected a value for a key / value pair");
        return false;
    }
    // The scalar replaces the default. With colour defined as "red", input "colour: blue" leaves
    // "blue".
    m_values[m_awaitedKey] = yamlScalarText(event);
    m_valueAwaited = false;
    return true;
}
