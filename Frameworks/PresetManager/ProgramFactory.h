#pragma once
/*
 * Builds programs and owns the preset YAML format, which is both a preset file and the host chunk:
 *
 *   ---
 *   Preset:
 *     product: TavoLX
 *     version: 1.0.0
 *     format: 1
 *     name: <program name>
 *   Params:
 *     <full parameter name>: <value>      (every parameter, in id order)
 *
 * Values are written with at most six significant digits in the classic "C" conventions and read
 * back independently of the locale. Values read from outside are clamped to 0..1; NaN and
 * infinities are refused (the parameter keeps its default, with a log line).
 *
 * Threads: host threads and the editor's thread, under the preset library's lock; never the audio
 * thread.
 */
#include <map>
#include <string>
#include <vector>

class Parameters;
class ParameterIdMap;
class Program;
class YamlEventParser;

namespace Platform
{
class Logger;
}

class ProgramFactory
{
  public:
    /** product and version are kept as pointers and must outlive the factory. */
    ProgramFactory(const Parameters& parameters, const char* product, const char* version,
                   Platform::Logger& log);
    ~ProgramFactory();
    ProgramFactory(const ProgramFactory&) = delete;
    ProgramFactory& operator=(const ProgramFactory&) = delete;

    /** Build mode of the programs built from now on (their factory flag). */
    void createFactoryPresets() { m_buildFactoryPresets = true; }
    void createUserPrograms() { m_buildFactoryPresets = false; }
    bool buildsFactoryPresets() const { return m_buildFactoryPresets; }

    // --- the program being built ---
    /** A new program holding every parameter's default; it becomes the program being built (an
        earlier one that was not handed over is deleted). */
    Program* startNewProgram();
    /** The program being built, or the one last handed over. */
    Program* getProgram() const { return m_currentProgram; }
    /** Deletes the program being built when it was not handed over, and forgets it. */
    void abandonProgram();
    /** Hands the program being built over to the caller, who owns it from now on. */
    Program* takeProgram();
    void setName(const std::string& name);
    void setName(const char* name);
    /** Sets both value sets of the program being built by full parameter name; false (nothing
        changed) for an unknown name or without a program. The value is taken as given. */
    bool setParameterValue(const char* fullName, float value);

    // --- reading ---
    /** Reads a preset file; the program (handed over, its path set) or null. */
    Program* loadYamlPreset(const std::string& path);
    /** Reads a host chunk (factory mode for the read; the mode is restored); the program (handed
        over, no path) or null. */
    Program* loadYamlChunk(const char* data, unsigned long length);
    /** The reading step shared by both: true with the program being built filled; false with
        nothing left behind (reported through the parser). */
    bool loadYamlPreset(YamlEventParser& parser);

    // --- writing ---
    /** The preset YAML of a program's edited values (whichever set is active), or empty for a
        null program or an emitter failure (logged). forChunk does not change the text. A name that
        is not valid UTF-8 is taken as Windows-1252 and written converted. */
    std::string getYamlForProgram(const Program* program, bool forChunk) const;
    /** Writes the program's text to a temporary file in the target's folder and renames it over
        the target. False, with a log line and the target untouched, for a null program, a blank
        name, no text, or any failure to open, write, flush, close or rename. */
    bool saveProgramToYamlFile(const Program* program, const std::string& path) const;
    /** Writes the program's text into a new file of the folder named after the program (the safe
        file name, numbered when taken): the file appears under its name only complete and no file
        is ever replaced. True with path set to the new file; false, with a log line naming the
        folder and the reason and no file left, for a null program, a blank name, no text or any
        failure to write. */
    bool saveProgramToNewYamlFile(const Program* program, const std::string& folder, std::string& path) const;

    // --- previous generation ---
    /** Fills the program being built from one old program record: a 24-byte name (up to the first
        zero byte; Windows-1252) then one little-endian 32-bit float per old parameter id, mapped
        through the id map. Values are clamped to 0..1; a value that is not a finite number keeps
        the default and is logged, or, when refusedIds is given, its current id is appended there
        instead (the caller reports it). Returns the bytes used (24 + 4 * map size), or 0 (nothing
        changed) when length is shorter or no program is being built. */
    unsigned long loadOldStyleProgramChunk(const char* record, unsigned long length,
                                           const ParameterIdMap& map,
                                           std::vector<unsigned long>* refusedIds = nullptr);

    /** Length of an old program record for this id map. */
    static unsigned long oldStyleRecordSize(const ParameterIdMap& map);
    /** The text itself when it is valid UTF-8, else the bytes taken as Windows-1252 and converted. */
    static std::string toValidUtf8(const std::string& text);

    Platform::Logger& getLog() const { return m_log; }
    const Parameters& getParameters() const { return m_parameters; }

  private:
    /** The program's text for a file, or empty (with a log line naming where for a blank name). */
    std::string getYamlForFile(const Program* program, const std::string& where) const;

    const Parameters& m_parameters;
    const char* m_product;
    const char* m_version;
    Platform::Logger& m_log;
    std::map<std::string, unsigned long> m_paramNameToIndex;
    bool m_buildFactoryPresets = false;
    Program* m_currentProgram = nullptr;
    bool m_currentProgramOwned = false;
};
