#pragma once
/*
 * Handlers that the schema walk gives events to: a keyword check, a scalar capture and the
 * abstract key/value mapping reader that preset and theme readers derive from. They live on the
 * reader's stack for one read.
 */
#include <map>
#include <string>

#include <yaml.h>

class YamlEventParser;

class YamlEventHandler
{
  public:
    virtual ~YamlEventHandler() = default;
    /** One event of the handler's token; false stops the read (the handler has reported why). */
    virtual bool validateEvent(const yaml_event_s& event, const YamlEventParser& parser) = 0;
    /** Once, when the token is complete; false stops the read. */
    virtual bool validate(const YamlEventParser& parser) = 0;
};

/** Accepts exactly one scalar equal, byte for byte, to the keyword; otherwise "Invalid keyword". */
class ScalarKeywordEventHandler : public YamlEventHandler
{
  public:
    explicit ScalarKeywordEventHandler(const std::string& keyword) : m_keyword(keyword) {}
    bool validateEvent(const yaml_event_s& event, const YamlEventParser& parser) override;
    bool validate(const YamlEventParser&) override { return true; }

  private:
    std::string m_keyword;
};

/** Keeps the value of a scalar (empty for any other event). */
class CaptureScalarEventHandler : public YamlEventHandler
{
  public:
    bool validateEvent(const yaml_event_s& event, const YamlEventParser& parser) override;
    bool validate(const YamlEventParser&) override { return true; }
    const std::string& getValue() const { return m_value; }

  private:
    std::string m_value;
};

/** A mapping of scalar keys to scalar values. Keys must be defined first, each with a default; an
    unknown key is reported as a warning and its (scalar) value skipped. Derived readers check the
    captured values in validate. */
class YamlKeyValueHandler : public YamlEventHandler
{
  public:
    /** Declares a key with the value it keeps when the mapping does not set it; defining a key
        again replaces its default. */
    void defineKey(const std::string& key, const std::string& defaultValue);
    bool validateEvent(const yaml_event_s& event, const YamlEventParser& parser) override;

    /** The captured value (or default) of a defined key; empty for an undefined key. */
    const std::string& getValue(const std::string& key) const;

  private:
    std::map<std::string, std::string> m_values;
    std::string m_awaitedKey;
    bool m_valueAwaited = false; // a key was read, its value comes next
    bool m_skip = false;         // the next event is the value of an unknown key
};

/** The text of a scalar event (it may hold NUL bytes); empty for other events. */
std::string yamlScalarText(const yaml_event_s& event);

/** A scalar's text as a report line shows it: control characters as "^", cut after 64 bytes (at a
    character boundary) with "..." added. */
std::string quotedForReport(const std::string& text);
