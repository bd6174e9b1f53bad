/*
 * Reads the two parts of a theme file for the factory. The preamble handler collects its four keys
 * and, once its mapping is complete, starts a new theme on the factory and names it. The colour
 * handler then receives each event of the colour mapping and walks a fixed table of the events
 * expected for one item, setting that item's colour on the theme at the closing bracket. A
 * component that is not a number is warned about and its item skipped, while an out-of-range
 * component or an unexpected event fails the read.
 */
#include "AppearanceYamlHandlers.h"
#include "AppearanceFactory.h"
#include "DecimalText.h"
#include "YamlEventParser.h"

const char AppearancePreambleHandler::kProductKey[] = "product";
const char AppearancePreambleHandler::kVersionKey[] = "version";
const char AppearancePreambleHandler::kFormatKey[] = "format";
const char AppearancePreambleHandler::kNameKey[] = "name";

AppearancePreambleHandler::AppearancePreambleHandler(AppearanceFactory& factory) : m_factory(factory)
{
    // Each key defaults to the empty text, which validate takes as missing.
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
    // This drops any theme the factory was still building, so the colours that follow land on a
    // fresh theme with every item at its default.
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

} // namespace

ColourKeyValueHandler::Component ColourKeyValueHandler::parseComponent(const std::string& text,
                                                                       unsigned char& component)
{
    long value = 0;
    // The component is written only on success, e.g. "128" gives 128 and kValid, while "300" gives
    // kOutOfRange and leaves the component as it was.
    if (!Platform::parseDecimalInteger(text, value))
        return Component::kNotANumber;
    if (value < 0 || value > 255)
        return Component::kOutOfRange;
    component = static_cast<unsigned char>(value);
    return Component::kValid;
}

void ColourKeyValueHandler::reset()
{
    m_row = 0;
    m_itemName.clear();
    m_components[0] = m_components[1] = m_components[2] = 0;
    m_itemRefused = false;
}

bool ColourKeyValueHandler::validateEvent(const yaml_event_s& event, const YamlEventParser& parser)
{
    if (event.type == YAML_MAPPING_START_EVENT)
        return true; // the loop's own opening event
    // Any event other than the one the table expects at this row fails the whole read, e.g. a list
    // of only two components meets its ']' at row 4, where a scalar is due.
    if (m_row >= kNumItemRows || event.type != kItemRows[m_row])
    {
        parser.logFormatError("Invalid colour item");
        return false;
    }
    // Advanced before the row is handled, so row 1, the '[', needs nothing more than this.
    const int row = m_row++;
    if (row == kNameRow)
    {
        m_itemName = yamlScalarText(event);
    }
    else if (row >= kFirstComponentRow && row < kLastRow)
    {
        const std::string text = yamlScalarText(event);
        // Rows 2, 3 and 4 fill red, green and blue.
        switch (parseComponent(text, m_components[row - kFirstComponentRow]))
        {
        case Component::kValid:
            break;
        case Component::kNotANumber:
        {
            if (m_itemRefused)
                break; // one report per item
            const std::string message = "Warning: colour component of " + m_itemName +
                                        " is not a number: \"" + quotedForReport(text) +
                                        "\"; the item keeps its default colour";
            parser.logFormatError(message.c_str());
            m_itemRefused = true;
            break;
        }
        case Component::kOutOfRange:
            // Unlike a non-number, this fails the whole read.
            parser.logFormatError("Invalid colour component value");
            return false;
        }
    }
    else if (row == kLastRow)
    {
        const AppearanceColourItem colour{m_components[0], m_components[1], m_components[2]};
        // An item with a refused component was reported with it and keeps its default colour.
        if (!m_itemRefused && !m_factory.setColourValue(m_itemName, colour))
            parser.logFormatError("Warning: unrecognised colour item name");
        // Back to row 0 for the next item's name, with the refusal flag cleared.
        reset();
    }
    return true;
}
