// The schema walk of the YAML layer.
#include "YamlSchema.h"

#include "YamlEventHandler.h"
#include "YamlEventParser.h"

// Tokens are appended in call order and parse consumes them in that same order, so the expect
// calls must follow the document's order; only the handler's address is kept.
void YamlSchema::add(yaml_event_type_e type, yaml_event_type_e endType, YamlEventHandler* handler)
{
    m_tokens.push_back({type, endType, handler});
}

void YamlSchema::startSchema()
{
    add(YAML_STREAM_START_EVENT, YAML_NO_EVENT, nullptr);
}
void YamlSchema::expectDocumentStart()
{
    add(YAML_DOCUMENT_START_EVENT, YAML_NO_EVENT, nullptr);
}
void YamlSchema::expectDocumentEnd()
{
    add(YAML_DOCUMENT_END_EVENT, YAML_NO_EVENT, nullptr);
}
void YamlSchema::expectMappingStart()
{
    add(YAML_MAPPING_START_EVENT, YAML_NO_EVENT, nullptr);
}
void YamlSchema::expectMappingEnd()
{
    add(YAML_MAPPING_END_EVENT, YAML_NO_EVENT, nullptr);
}

void YamlSchema::expectScalarKeyword(ScalarKeywordEventHandler& handler)
{
    add(YAML_SCALAR_EVENT, YAML_NO_EVENT, &handler);
}

void YamlSchema::expectMappingLoop(YamlEventHandler& handler)
{
    add(YAML_MAPPING_START_EVENT, YAML_MAPPING_END_EVENT, &handler);
}

bool YamlSchema::parse(YamlEventParser& parser)
{
    if (!parser.isReady())
        return false;
    for (const ExpectedYamlToken& token : m_tokens)
    {
        // The first event must have the token's type; while the parser reports more events, later
        // calls pass YAML_NO_EVENT so any type is taken until endType, as in a mapping loop.
        int result = parser.parseNextEvent(token.type, token.handler, token.endType);
        while (result == YamlEventParser::kMoreEvents)
            result = parser.parseNextEvent(YAML_NO_EVENT, token.handler, token.endType);
        if (result == YamlEventParser::kFailed)
            return false;
        // A handler is checked only after its whole token has been read.
        if (token.handler != nullptr && !token.handler->validate(parser))
            return false;
    }
    return true;
}
