// The event reader of the YAML layer.
#include "YamlEventParser.h"

#include "Platform.h"
#include "YamlEventHandler.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

// Both structs are zeroed first so the destructor works from a known state. m_parserInitialised
// alone decides whether yaml_parser_delete runs.
bool YamlEventParser::initialiseParser()
{
    std::memset(&m_parser, 0, sizeof m_parser);
    std::memset(&m_event, 0, sizeof m_event);
    m_parserInitialised = yaml_parser_initialize(&m_parser) != 0;
    if (!m_parserInitialised)
        Platform::LogLine(getLog()) << "Failed to initialize YAML parser";
    return m_parserInitialised;
}

YamlEventParser::YamlEventParser(const std::string& path, Platform::Logger& log, const char* title)
    : YamlErrorLogger(title, m_parser, path, log)
{
    // On any early return, m_ready stays false and every parseNextEvent returns kFailed.
    if (!initialiseParser())
        return;
    // Binary mode hands libyaml the bytes unchanged.
    m_file = Platform::openFile(path, "rb");
    if (m_file == nullptr)
    {
        Platform::LogLine(log) << "Failed to open file " << path << ": " << std::strerror(errno);
        return;
    }
    // The size, without reading: a stray huge file must not stall the plug-in.
    long size = -1;
    if (std::fseek(m_file, 0, SEEK_END) == 0)
        size = std::ftell(m_file);
    // The rewind is required because libyaml reads from the current file position.
    if (size < 0 || std::fseek(m_file, 0, SEEK_SET) != 0)
    {
        Platform::LogLine(log) << "Failed to read file " << path << ": " << std::strerror(errno);
        return;
    }
    // The limit is 1 MiB, 1048576 bytes; a file one byte larger is refused.
    if (size > kMaxFileBytes)
    {
        Platform::LogLine(log) << "Refused to read file " << path << ": it holds " << size
                               << " bytes, more than any preset or theme (" << kMaxFileBytes << ")";
        return;
    }
    // libyaml reads through the FILE, which stays open until the destructor closes it.
    yaml_parser_set_input_file(&m_parser, m_file);
    m_ready = true;
}

YamlEventParser::YamlEventParser(const char* data, unsigned long length, Platform::Logger& log,
                                 const char* source, const char* title)
    : YamlErrorLogger(title, m_parser, source != nullptr ? source : "chunk", log)
{
    if (!initialiseParser())
        return;
    // Null data becomes this static empty buffer with length 0, so the parser sees empty input
    // rather than a null pointer.
    static const char kEmpty[1] = {0};
    yaml_parser_set_input_string(&m_parser,
                                 reinterpret_cast<const unsigned char*>(data != nullptr ? data : kEmpty),
                                 data != nullptr ? length : 0);
    m_ready = true;
}

YamlEventParser::~YamlEventParser()
{
    // The file is closed and the event freed before the parser is deleted.
    if (m_file != nullptr)
        std::fclose(m_file);
    releaseEvent();
    if (m_parserInitialised)
        yaml_parser_delete(&m_parser);
}

void YamlEventParser::releaseEvent()
{
    // The flag prevents deleting the same event twice.
    if (m_haveEvent)
    {
        yaml_event_delete(&m_event);
        m_haveEvent = false;
    }
}

int YamlEventParser::parseNextEvent(yaml_event_type_e expected, YamlEventHandler* handler,
                                    yaml_event_type_e end)
{
    // The previous event is freed first, so the reader owns at most one event at a time; values
    // from getters become invalid here.
    releaseEvent();
    if (!m_ready)
        return kFailed;
    if (!yaml_parser_parse(&m_parser, &m_event))
    {
        logParserError();
        return kFailed;
    }
    m_haveEvent = true;
    // The end event completes the token without a type check and without going to the handler.
    if (end != YAML_NO_EVENT && m_event.type == end)
        return kComplete;
    if (expected != YAML_NO_EVENT && m_event.type != expected)
    {
        logFormatError("Incorrect structure of the configuration data in the file");
        return kFailed;
    }
    if (handler != nullptr && !handler->validateEvent(m_event, *this))
        return kFailed;
    // With an end type, a token such as a mapping returns kMoreEvents for each inner event until
    // its end event returns kComplete. Without one, the single event completes the token.
    return end == YAML_NO_EVENT ? kComplete : kMoreEvents;
}

const char* YamlEventParser::getScalarEventValue() const
{
    if (!m_haveEvent || m_event.type != YAML_SCALAR_EVENT)
        return nullptr;
    // The pointer refers into the current event and is only valid until the next parseNextEvent or
    // destruction.
    return reinterpret_cast<const char*>(m_event.data.scalar.value);
}

const char* YamlEventParser::getAnchor() const
{
    if (!m_haveEvent)
        return nullptr;
    const yaml_char_t* anchor = nullptr;
    switch (m_event.type)
    {
    case YAML_ALIAS_EVENT:
        anchor = m_event.data.alias.anchor;
        break;
    case YAML_SCALAR_EVENT:
        anchor = m_event.data.scalar.anchor;
        break;
    case YAML_SEQUENCE_START_EVENT:
        anchor = m_event.data.sequence_start.anchor;
        break;
    case YAML_MAPPING_START_EVENT:
        anchor = m_event.data.mapping_start.anchor;
        break;
    // Document, stream and end events carry no anchor, so they give null.
    default:
        break;
    }
    return reinterpret_cast<const char*>(anchor);
}

bool YamlEventParser::eventTypeMatches(yaml_event_type_e type) const
{
    // Always false before the first event, after a failed parse, and after the destructor frees
    // the event.
    return m_haveEvent && m_event.type == type;
}
