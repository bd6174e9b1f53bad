#pragma once
/*
 * Pulls libyaml events one at a time from a file or from bytes in memory and checks each against
 * what the schema expects. Built, parsed once by one YamlSchema, destroyed. Not thread-safe;
 * never the audio thread.
 */
#include "YamlErrorLogger.h"

#include <cstdio>
#include <string>

#include <yaml.h>

class YamlEventHandler;

class YamlEventParser : public YamlErrorLogger
{
  public:
    /** Files larger than this are no preset or theme: they are refused unread. */
    static constexpr long kMaxFileBytes = 1L << 20;

    /** Reads the file at path; the source name of reports is the path. When the parser cannot be
        initialised, the file cannot be opened (the line gives the system's reason) or it is larger
        than kMaxFileBytes, one log line says so and the reader is not ready. */
    YamlEventParser(const std::string& path, Platform::Logger& log, const char* title);
    /** Reads length bytes at data (no terminating NUL needed; the bytes must outlive the reader).
        source defaults to "chunk", title to "Format error". */
    YamlEventParser(const char* data, unsigned long length, Platform::Logger& log, const char* source,
                    const char* title);
    ~YamlEventParser();
    YamlEventParser(const YamlEventParser&) = delete;
    YamlEventParser& operator=(const YamlEventParser&) = delete;

    /** Results of parseNextEvent. */
    enum
    {
        kFailed = 0,     // reported already
        kMoreEvents = 1, // accepted; more events belong to this token
        kComplete = 2    // this token is complete
    };

    /** Reads one event. expected: the required type (YAML_NO_EVENT = any); end: the type that
        completes the token (YAML_NO_EVENT = none, the token is one event). The handler, when
        given, sees every event but the end event. */
    int parseNextEvent(yaml_event_type_e expected, YamlEventHandler* handler, yaml_event_type_e end);

    bool isReady() const { return m_ready; }

    /** The current event's value when it is a scalar, else null. */
    const char* getScalarEventValue() const;
    /** The current event's anchor (alias, scalar, sequence or mapping start), else null. */
    const char* getAnchor() const;
    bool eventTypeMatches(yaml_event_type_e type) const;

  private:
    /** Initialises the libyaml parser; false (logged) when it cannot be. */
    bool initialiseParser();
    void releaseEvent();

    yaml_parser_t m_parser;
    yaml_event_t m_event;
    bool m_haveEvent = false;
    bool m_parserInitialised = false;
    FILE* m_file = nullptr;
    bool m_ready = false;
};
