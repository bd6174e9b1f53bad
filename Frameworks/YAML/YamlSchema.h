#pragma once
/*
 * The document a reader expects, as an ordered list of expected events; some hand a whole mapping
 * to a handler. Built on the reader's stack, parsed once; it does not own the handlers.
 */
#include <vector>

#include <yaml.h>

class YamlEventHandler;
class ScalarKeywordEventHandler;
class YamlEventParser;

class YamlSchema
{
  public:
    struct ExpectedYamlToken
    {
        yaml_event_type_e type;    // YAML_NO_EVENT = any type
        yaml_event_type_e endType; // YAML_NO_EVENT = the token is one event
        YamlEventHandler* handler; // may be null
    };

    void startSchema();
    void expectDocumentStart();
    void expectDocumentEnd();
    void expectMappingStart();
    void expectMappingEnd();
    /** One scalar that must equal the handler's keyword. */
    void expectScalarKeyword(ScalarKeywordEventHandler& handler);
    /** A mapping start and every event up to the next mapping end, all given to the handler. The
        first mapping end met completes the token, so a nested mapping ends the loop early. */
    void expectMappingLoop(YamlEventHandler& handler);

    /** True when every token was satisfied and every handler validated. The stream end is never
        read, so text after the expected document does not matter. */
    bool parse(YamlEventParser& parser);

  private:
    void add(yaml_event_type_e type, yaml_event_type_e endType, YamlEventHandler* handler);

    std::vector<ExpectedYamlToken> m_tokens;
};
