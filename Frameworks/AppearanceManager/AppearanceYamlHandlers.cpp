#include "AppearanceYamlHandlers.h"
#include "AppearanceFactory.h"
#include "YamlEventParser.h"

const char AppearancePreambleHandler::kProductKey[] = "product";
const char AppearancePreambleHandler::kVersionKey[] = "version";
const char AppearancePreambleHandler::kFormatKey[] = "format";
const char AppearancePreambleHandler::kNameKey[] = "name";

AppearancePreambleHandler::AppearancePreambleHandler(AppearanceFactory& factory) : m_factory(factory)
{
    defineKey(kProductKey, "");
    defineKey(kVersionKey, "");
    defineKey(kFormatKey, "");
    defineKey(kNameKey, "");
}

bool AppearancePreambleHandler::validate(const YamlEventParser& parser)
{
    // Both problems are reported before the read fails, so one look at the log shows them all.
    const std::string& name = getValue(kNameKey);
    if (name.empty())
        parser.logFormatError("Missing name for appearance theme");
    if (getValue(kFormatKey).empty())
    {
        parser.logFormatError("Missing format for appearance theme");
        return false;
    }
    if (name.empty())
        return false;
    m_factory.startNewAppearance();
    m_factory.setName(name);
    return true;
}

namespace
{

// The events of one item, in order: name, '[', red, green, blue, ']'.
const yaml_event_type_e kItemRows[] = {YAML_SCALAR_EVENT, YAML_SEQUENCE_START_EVENT, YAML_SCALAR_EVENT,
                                       YAML_SCALAR_EVENT, YAML_SCALAR_EVENT,         YAML_SEQUENCE_END_EVENT};
const int kNumItemRows = 6;
const int kNameRow = 0;
const int kFirstComponentRow = 2;
const int kLastRow = 5;

bool isCBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

bool ColourKeyValueHandler::parseComponent(const std::string& text, unsigned char& component)
{
    std::size_t pos = 0;
    while (pos < text.size() && isCBlank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    // Digits beyond 255 stop counting at once, so no length of number can overflow.
    unsigned value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
    {
        value = value * 10 + static_cast<unsigned>(text[pos] - '0');
        if (value > 255)
            return false;
    }
    if (negative && value != 0)
        return false;
    component = static_cast<unsigned char>(value);
    return true;
}

void ColourKeyValueHandler::reset()
{
    m_row = 0;
    m_itemName.clear();
    m_components[0] = m_components[1] = m_components[2] = 0;
}

bool ColourKeyValueHandler::validateEvent(const yaml_event_s& event, const YamlEventParser& parser)
{
    if (event.type == YAML_MAPPING_START_EVENT)
        return true; // the loop's own opening event
    if (m_row >= kNumItemRows || event.type != kItemRows[m_row])
    {
        parser.logFormatError("Invalid colour item");
        return false;
    }
    const int row = m_row++;
    if (row == kNameRow)
    {
        m_itemName = yamlScalarText(event);
    }
    else if (row >= kFirstComponentRow && row < kLastRow)
    {
        if (!parseComponent(yamlScalarText(event), m_components[row - kFirstComponentRow]))
        {
            parser.logFormatError("Invalid colour component value");
            return false;
        }
    }
    else if (row == kLastRow)
    {
        const AppearanceColourItem colour{m_components[0], m_components[1], m_components[2]};
        if (!m_factory.setColourValue(m_itemName, colour))
            parser.logFormatError("Warning: unrecognised colour item name");
        reset();
    }
    return true;
}
