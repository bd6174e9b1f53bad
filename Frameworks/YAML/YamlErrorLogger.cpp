// Reports of the YAML reading layer.
#include "YamlErrorLogger.h"

#include "Platform.h"

// A null title falls back to "Format error". The source name is copied, while the parser and the
// log are only referenced and must outlive this object.
YamlErrorLogger::YamlErrorLogger(const char* title, yaml_parser_s& parser, const std::string& source,
                                 Platform::Logger& log)
    : m_title(title != nullptr ? title : "Format error"), m_yamlParser(parser), m_sourceName(source),
      m_log(log)
{
}

// The libyaml error enum is reported as a plain number next to its problem and context texts.
void YamlErrorLogger::logParserError() const
{
    logErrorWithCode(static_cast<int>(m_yamlParser.error), m_yamlParser.problem, m_yamlParser.context);
}

void YamlErrorLogger::logErrorWithCode(int code, const char* problem, const char* context) const
{
    Platform::LogLine(m_log) << "Parser error #" << code << " in " << m_sourceName;
    logPosition();
    // A null problem still writes a line of four spaces, so every report has the same shape.
    Platform::LogLine(m_log) << "    " << (problem != nullptr ? problem : "");
    if (context != nullptr)
        Platform::LogLine(m_log) << "    " << context;
}

void YamlErrorLogger::logFormatError(const char* message) const
{
    Platform::LogLine(m_log) << m_title << " in " << m_sourceName;
    logPosition();
    Platform::LogLine(m_log) << "    " << (message != nullptr ? message : "");
}

void YamlErrorLogger::logPosition() const
{
    // libyaml counts everything from 0; people count lines and columns from 1.
    const yaml_mark_t& mark = m_yamlParser.mark;
    Platform::LogLine(m_log) << "    near file offset " << static_cast<unsigned long>(mark.index) << ", line "
                             << static_cast<unsigned long>(mark.line) + 1 << ", col "
                             << static_cast<unsigned long>(mark.column) + 1;
}
