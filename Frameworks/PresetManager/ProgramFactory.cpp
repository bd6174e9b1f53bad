// Programs, and the preset YAML that carries them into files and host chunks.
#include "ProgramFactory.h"

#include "ParameterIdMap.h"
#include "Parameters.h"
#include "Platform.h"
#include "PresetYamlHandlers.h"
#include "Program.h"
#include "Utf16.h"
#include "YamlEventParser.h"
#include "YamlSchema.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <yaml.h>

namespace
{
// kReaderTitle heads every error report of the preset reader; kChunkSource is the source name a
// chunk parser reports where a file parser reports its path.
const char* const kReaderTitle = "Preset format error";
const char* const kChunkSource = "host chunk";

/** The text as a stream of emitter events into a memory buffer. */
class PresetEmitter
{
  public:
    // Failure is sticky: once m_failed is set, result() returns empty whatever the later events
    // do; if initialisation failed, every emit returns at once.
    PresetEmitter(const std::string& programName, Platform::Logger& log)
        : m_programName(programName), m_log(log)
    {
        if (!yaml_emitter_initialize(&m_emitter))
        {
            m_failed = true;
            Platform::LogLine(m_log) << "Error creating YAML representation for program " << m_programName
                                     << "; emitter error: ";
            return;
        }
        m_initialised = true;
        // The emitter calls write with this as its data pointer, so the object must stay where it
        // is while emitting; copying is deleted below for that reason.
        yaml_emitter_set_output(&m_emitter, &PresetEmitter::write, this);
        // Unicode output lets names with non-ASCII characters be written as UTF-8 text instead of
        // escape sequences.
        yaml_emitter_set_unicode(&m_emitter, 1);
        yaml_emitter_set_encoding(&m_emitter, YAML_UTF8_ENCODING);
    }
    ~PresetEmitter()
    {
        if (m_initialised)
            yaml_emitter_delete(&m_emitter);
    }
    PresetEmitter(const PresetEmitter&) = delete;
    PresetEmitter& operator=(const PresetEmitter&) = delete;

    /** Emits a prepared event; a preparation that failed (prepared false) counts as a failed emit. */
    void emit(yaml_event_t& event, bool prepared)
    {
        if (!m_initialised)
            return;
        // A failed preparation leaves no event to hand over, so nothing reaches the emitter and
        // the emit counts as failed.
        if (!prepared)
        {
            fail("");
            return;
        }
        if (!yaml_emitter_emit(&m_emitter, &event)) // the emitter releases the event either way
            fail(m_emitter.problem != nullptr ? m_emitter.problem : "");
    }
    void scalar(const std::string& text)
    {
        yaml_event_t event;
        // Both implicit flags and any style let the emitter choose plain or quoted form; libyaml
        // copies the value into the event, so the string need only live through this call.
        const bool prepared = yaml_scalar_event_initialize(
            &event, nullptr, nullptr, reinterpret_cast<yaml_char_t*>(const_cast<char*>(text.data())),
            static_cast<int>(text.size()), 1, 1, YAML_ANY_SCALAR_STYLE);
        emit(event, prepared);
    }
    void mappingStart()
    {
        yaml_event_t event;
        emit(event, yaml_mapping_start_event_initialize(&event, nullptr, nullptr, 1, YAML_ANY_MAPPING_STYLE));
    }
    void mappingEnd()
    {
        yaml_event_t event;
        emit(event, yaml_mapping_end_event_initialize(&event));
    }
    void streamStart()
    {
        yaml_event_t event;
        emit(event, yaml_stream_start_event_initialize(&event, YAML_UTF8_ENCODING));
    }
    void documentStart()
    {
        yaml_event_t event;
        // No version or tag directives; implicit 0 asks for an explicit document start marker,
        // while documentEnd's implicit 1 writes no end marker.
        emit(event, yaml_document_start_event_initialize(&event, nullptr, nullptr, nullptr, 0));
    }
    void documentEnd()
    {
        yaml_event_t event;
        emit(event, yaml_document_end_event_initialize(&event, 1));
    }
    void streamEnd()
    {
        yaml_event_t event;
        emit(event, yaml_stream_end_event_initialize(&event));
    }

    /** The text, or empty when anything failed. */
    std::string result() const { return m_failed ? std::string() : m_text; }

  private:
    /** The emitter's output function (yamlWriteHandler): appends to the text. */
    static int write(void* data, unsigned char* buffer, size_t size)
    {
        // Returning 1 tells libyaml the write succeeded; appending to a string has no partial
        // writes to report.
        static_cast<PresetEmitter*>(data)->m_text.append(reinterpret_cast<const char*>(buffer), size);
        return 1;
    }
    void fail(const char* problem)
    {
        m_failed = true;
        Platform::LogLine(m_log) << "Error creating YAML representation for program " << m_programName
                                 << "; emitter error: " << problem;
    }

    yaml_emitter_t m_emitter;
    bool m_initialised = false;
    bool m_failed = false;
    std::string m_text;
    const std::string& m_programName;
    Platform::Logger& m_log;
};

// The same blank characters as the preamble handler's check, so a name the writer refuses is
// exactly a name the reader would replace.
bool isBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

// Windows-1252 0x80..0x9F as Unicode code points; 0 marks the five unassigned bytes.
const unsigned short kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

ProgramFactory::ProgramFactory(const Parameters& parameters, const char* product, const char* version,
                               Platform::Logger& log)
    : m_parameters(parameters), m_product(product ? product : ""), m_version(version ? version : ""),
      m_log(log)
{
    // Full parameter name to index, used by setParameterValue; a duplicate full name would keep
    // the last index.
    for (size_t id = 0; id < parameters.size(); ++id)
        m_paramNameToIndex[parameters.getFullName(id)] = static_cast<unsigned long>(id);
}

ProgramFactory::~ProgramFactory()
{
    // Frees only a program still being built; programs already taken belong to their callers.
    abandonProgram();
}

// --- the program being built ---

Program* ProgramFactory::startNewProgram()
{
    // A program still owned from an earlier unfinished build is deleted first, so the factory
    // never holds more than one owned program.
    abandonProgram();
    auto* program = new Program(static_cast<unsigned long>(m_parameters.size()), m_buildFactoryPresets);
    for (size_t id = 0; id < m_parameters.size(); ++id)
        program->setInitialParameterValue(static_cast<unsigned long>(id), m_parameters.getDefaultValue(id));
    m_currentProgram = program;
    m_currentProgramOwned = true;
    return program;
}

Program* ProgramFactory::takeProgram()
{
    // After this the factory still points at the program, so setName and setParameterValue still
    // reach it, but abandonProgram no longer deletes it.
    m_currentProgramOwned = false;
    return m_currentProgram;
}

void ProgramFactory::abandonProgram()
{
    // A program already handed over belongs to its caller (perhaps listed): never deleted here.
    if (m_currentProgramOwned)
        delete m_currentProgram;
    m_currentProgram = nullptr;
    m_currentProgramOwned = false;
}

void ProgramFactory::setName(const std::string& name)
{
    if (m_currentProgram)
        m_currentProgram->setName(name);
}

void ProgramFactory::setName(const char* name)
{
    if (m_currentProgram)
        m_currentProgram->setName(name);
}

// A name that matches no parameter returns false, which the value handler ignores, so parameters
// unknown to this build are skipped.
bool ProgramFactory::setParameterValue(const char* fullName, float value)
{
    if (!m_currentProgram || !fullName)
        return false;
    const auto found = m_paramNameToIndex.find(fullName);
    if (found == m_paramNameToIndex.end())
        return false;
    // The value goes into both sets, so a freshly read program starts clean.
    m_currentProgram->setInitialParameterValue(found->second, value);
    return true;
}

// --- reading ---

bool ProgramFactory::loadYamlPreset(YamlEventParser& parser)
{
    // Only a program that this read starts may be deleted on failure.
    abandonProgram();
    ScalarKeywordEventHandler presetKeyword("Preset");
    PresetPreambleHandler preamble(*this);
    ScalarKeywordEventHandler paramsKeyword("Params");
    FloatValueHandler values(*this);

    YamlSchema schema;
    schema.startSchema();
    schema.expectDocumentStart();
    schema.expectMappingStart();
    schema.expectScalarKeyword(presetKeyword);
    schema.expectMappingLoop(preamble);
    schema.expectScalarKeyword(paramsKeyword);
    schema.expectMappingLoop(values);
    schema.expectMappingEnd();
    schema.expectDocumentEnd();
    // The schema fixes the layout: one document holding one mapping with the Preset mapping, then
    // the Params mapping. A parse that succeeds without the preamble having started a program also
    // fails, so a preset with no program is never reported as read.
    if (!schema.parse(parser) || !m_currentProgramOwned)
    {
        abandonProgram();
        return false;
    }
    return true;
}

Program* ProgramFactory::loadYamlPreset(const std::string& path)
{
    YamlEventParser parser(path, m_log, kReaderTitle);
    if (!loadYamlPreset(parser))
        return nullptr;
    // The path is set only on success; takeProgram passes ownership to the caller.
    Program* program = takeProgram();
    program->setFilePath(path);
    return program;
}

Program* ProgramFactory::loadYamlChunk(const char* data, unsigned long length)
{
    // Programs read from a chunk are built with the factory flag set; the previous mode is
    // restored afterwards, so file loading keeps its own setting.
    const bool previousMode = m_buildFactoryPresets;
    m_buildFactoryPresets = true;
    bool ok;
    {
        // A null data pointer is read as zero length; the block ends the parser's life before the
        // mode is restored and the program taken.
        YamlEventParser parser(data, data != nullptr ? length : 0, m_log, kChunkSource, kReaderTitle);
        ok = loadYamlPreset(parser);
    }
    m_buildFactoryPresets = previousMode;
    return ok ? takeProgram() : nullptr;
}

// --- writing ---

std::string ProgramFactory::getYamlForProgram(const Program* program, bool /*forChunk*/) const
{
    if (!program)
        return std::string();
    // The name is made valid UTF-8 once and used both in the emitter's log lines and as the
    // emitted name.
    const std::string name = toValidUtf8(program->getName());
    PresetEmitter emitter(name, m_log);
    emitter.streamStart();
    emitter.documentStart();
    emitter.mappingStart();
    emitter.scalar("Preset");
    emitter.mappingStart();
    // Keys come from the reader's own constants, so writer and reader share one spelling; format
    // is always written as "1".
    emitter.scalar(PresetPreambleHandler::kProductKey);
    emitter.scalar(m_product);
    emitter.scalar(PresetPreambleHandler::kVersionKey);
    emitter.scalar(m_version);
    emitter.scalar(PresetPreambleHandler::kFormatKey);
    emitter.scalar("1");
    emitter.scalar(PresetPreambleHandler::kNameKey);
    emitter.scalar(name);
    emitter.mappingEnd();
    emitter.scalar("Params");
    emitter.mappingStart();
    // The edited values, whichever set the editor's compare shows: a project saved while
    // comparing keeps its edits, and a save writes what it then commits.
    for (size_t id = 0; id < m_parameters.size() && id < program->getNumValues(); ++id)
    {
        // The loop stops at the shorter of the parameter list and the program's values, so a
        // program with fewer values writes only those it has.
        emitter.scalar(m_parameters.getFullName(id));
        // Six significant digits: 0.3333333 is written as 0.333333 and reads back as a slightly
        // different float.
        emitter.scalar(formatPresetValue(program->getCurrentParameterValue(static_cast<unsigned long>(id))));
    }
    emitter.mappingEnd();
    emitter.mappingEnd();
    emitter.documentEnd();
    emitter.streamEnd();
    // One failed event anywhere empties the whole text; every caller treats empty text as failure.
    return emitter.result();
}

std::string ProgramFactory::getYamlForFile(const Program* program, const std::string& where) const
{
    if (!program)
        return std::string();
    if (isBlank(program->getName()))
    {
        // Reading requires a name: a file without one would never load back.
        Platform::LogLine(m_log) << "Failed to save preset file " << where << ": the program has no name";
        return std::string();
    }
    // Text files written on Windows end their lines with CR LF; both builds read either form.
    return Platform::withSystemLineEnds(getYamlForProgram(program, false));
}

bool ProgramFactory::saveProgramToYamlFile(const Program* program, const std::string& path) const
{
    // Empty text means a blank name or an emitter failure, both already logged.
    const std::string text = getYamlForFile(program, path);
    if (text.empty())
        return false;
    // This reason covers the empty-path case, where replaceFileContents is never called.
    std::string reason = "the program has no file";
    if (path.empty() || !Platform::replaceFileContents(path, text, reason))
    {
        Platform::LogLine(m_log) << "Failed to create preset file " << path << " for program "
                                 << program->getName() << ": " << reason;
        return false;
    }
    return true;
}

bool ProgramFactory::saveProgramToNewYamlFile(const Program* program, const std::string& folder,
                                              std::string& path) const
{
    // path is cleared first so a failure never leaves the caller holding an earlier path.
    path.clear();
    // getYamlForFile gets "in" plus the folder as the place its log line names.
    const std::string text = getYamlForFile(program, "in " + folder);
    if (text.empty())
        return false;
    std::string reason;
    // writeNewFile builds the file from the program's name with the "yaml" extension and fills
    // path with the file it wrote.
    if (!Platform::writeNewFile(folder, program->getName(), "yaml", text, path, reason))
    {
        Platform::LogLine(m_log) << "Failed to create preset file in " << folder << " for program "
                                 << program->getName() << ": " << reason;
        return false;
    }
    return true;
}

// --- previous generation ---

unsigned long ProgramFactory::oldStyleRecordSize(const ParameterIdMap& map)
{
    // Each old record is a 24-byte name field followed by one 4-byte value per old parameter: 10
    // old parameters give 24 + 40 = 64 bytes.
    return 24 + 4 * map.size();
}

unsigned long ProgramFactory::loadOldStyleProgramChunk(const char* record, unsigned long length,
                                                       const ParameterIdMap& map,
                                                       std::vector<unsigned long>* refusedIds)
{
    const unsigned long size = oldStyleRecordSize(map);
    // A null record, a record shorter than one full size, or no program being built consumes
    // nothing: 0 tells the caller no record was read.
    if (!m_currentProgram || !record || length < size)
        return 0;
    // strnlen stops at the first zero byte or at 24, so a name that fills the whole field needs no
    // terminator.
    m_currentProgram->setName(toValidUtf8(std::string(record, strnlen(record, 24))));
    for (unsigned long oldId = 0; oldId < map.size(); ++oldId)
    {
        const unsigned long id = map.getNewIdForOldParameter(oldId);
        // Old parameters with no new counterpart, or mapped past this program's values, are
        // skipped and keep the default from startNewProgram.
        if (id == ParameterIdMap::kDropped || id >= m_currentProgram->getNumValues())
            continue;
        // The old files were written on little-endian machines, whatever this one is.
        const auto* bytes = reinterpret_cast<const unsigned char*>(record + 24 + 4 * oldId);
        // Bytes 00 00 80 3F give bits 0x3F800000, which memcpy turns into 1.0f; building the word
        // by shifts gives the same on either byte order.
        const uint32_t bits = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                              uint32_t(bytes[3]) << 24;
        float raw;
        std::memcpy(&raw, &bits, sizeof raw);
        float value;
        // A finite value is clamped into 0..1; a NaN or infinity keeps the default and is reported
        // through refusedIds when the caller passed that list, else logged here.
        if (sanitizePresetValue(raw, value))
            m_currentProgram->setInitialParameterValue(id, value);
        else if (refusedIds)
            refusedIds->push_back(id);
        else
            Platform::LogLine(m_log) << "Old program " << m_currentProgram->getName() << ": value of "
                                     << m_parameters.getFullName(id)
                                     << " is not a finite number; the default is kept";
    }
    // The full record size is returned even when values were skipped, so the caller can step on to
    // the next record.
    return size;
}

std::string ProgramFactory::toValidUtf8(const std::string& text)
{
    // Text that is already valid UTF-8 comes back unchanged; otherwise each byte is read as one
    // Windows-1252 character.
    if (Utf16::isValidUtf8(text))
        return text;
    std::string out;
    // Each byte becomes one to three UTF-8 bytes; twice the size is only a first reservation.
    out.reserve(text.size() * 2);
    for (char c : text)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Bytes 0x80..0x9F go through the table, where a zero entry becomes U+FFFD; every other
        // byte is its own code point, so 0xE9 becomes U+00E9, written as C3 A9.
        if (byte >= 0x80 && byte <= 0x9F)
            Utf16::appendUtf8(out, kCp1252High[byte - 0x80] != 0 ? kCp1252High[byte - 0x80] : 0xFFFD);
        else
            Utf16::appendUtf8(out, byte); // ASCII and Latin-1 equal their code points
    }
    return out;
}
