#pragma once
/*
 * Writes the reports of the YAML reading layer into the diagnostic log.
 *
 * Every report is a group of log lines: a head line (title or "Parser error #<code>", " in ",
 * the source), a position line and the message, continuation lines indented by four blanks. The
 * position is the libyaml parser's current reading position: offset counted from 0, line and
 * column from 1. Same thread as the reader that owns it; never the audio thread.
 */
#include <string>

#include <yaml.h>

namespace Platform
{
class Logger;
}

class YamlErrorLogger
{
  public:
    /** title: head of format-error reports ("Format error" when null); parser: whose error fields
        and position are reported (kept by reference); source: the file path or a name such as
        "host chunk" (copied). */
    YamlErrorLogger(const char* title, yaml_parser_s& parser, const std::string& source,
                    Platform::Logger& log);

    /** Reports the libyaml parser's own error (code, problem, context). */
    void logParserError() const;
    /** "Parser error #<code> in <source>", the position, the problem (a blank line of four spaces
        when there is none) and, when given, the context. */
    void logErrorWithCode(int code, const char* problem, const char* context) const;
    /** "<title> in <source>", the position and the message. */
    void logFormatError(const char* message) const;

    const std::string& getSourceName() const { return m_sourceName; }
    Platform::Logger& getLog() const { return m_log; }

  private:
    void logPosition() const;

    std::string m_title;
    yaml_parser_s& m_yamlParser;
    std::string m_sourceName;
    Platform::Logger& m_log;
};
