#pragma once
/*
 * The handlers of the preset reader: the "Preset" mapping (product, version, format, name) and
 * the "Params" mapping of full parameter names to numbers. They live on the reader's stack.
 */
#include "YamlEventHandler.h"

#include <string>

class ProgramFactory;

class PresetPreambleHandler : public YamlKeyValueHandler
{
  public:
    static const char* const kProductKey;
    static const char* const kVersionKey;
    static const char* const kFormatKey;
    static const char* const kNameKey;
    /** The name a preset whose name is all blanks is read with. */
    static const char* const kBlankNameReplacement;

    explicit PresetPreambleHandler(ProgramFactory& factory);
    /** Needs a name and a format; starts the program and names it. */
    bool validate(const YamlEventParser& parser) override;

  private:
    ProgramFactory& m_factory;
};

class FloatValueHandler : public YamlEventHandler
{
  public:
    explicit FloatValueHandler(ProgramFactory& factory) : m_factory(factory) {}
    /** Scalar keys and scalar values. A value is taken only when the whole scalar is a decimal
        number (read in the "C" conventions) and finite, then clamped to 0..1; any other text keeps
        the parameter's default with a warning that names the key and the text. Names that match
        no parameter are skipped silently. */
    bool validateEvent(const yaml_event_s& event, const YamlEventParser& parser) override;
    bool validate(const YamlEventParser&) override { return true; }

  private:
    ProgramFactory& m_factory;
    std::string m_pendingKey;
    bool m_keyPending = false;
    bool m_started = false;
};

/** value with at most six significant digits, as printf's "%g" in the "C" locale. */
std::string formatPresetValue(double value);
/** False for NaN and infinities (refuse); otherwise true with the value clamped to 0..1. */
bool sanitizePresetValue(double value, float& result);
