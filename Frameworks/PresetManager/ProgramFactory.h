#pragma once
/*
 * Builds programs and turns them into preset YAML text and back.
 *
 * Minimal form until the YAML preset layer lands: it writes the preset YAML layout ("---",
 * "Preset" with product, version, format and name, then "Params" with one "name: value" line per
 * parameter) by hand and reads back exactly that layout line by line. Host threads and the
 * editor's thread; never the audio thread.
 */
#include <map>
#include <string>

class Parameters;
class Program;

namespace Platform
{
class Logger;
}

class ProgramFactory
{
public:
    ProgramFactory(const Parameters& parameters, const char* product, const char* version, Platform::Logger& log);
    ProgramFactory(const ProgramFactory&) = delete;
    ProgramFactory& operator=(const ProgramFactory&) = delete;
    ~ProgramFactory();

    /** Build mode of the programs built from now on (their factory flag). */
    void createFactoryPresets() { m_buildFactoryPresets = true; }
    void createUserPrograms() { m_buildFactoryPresets = false; }

    /** A new program holding every parameter's default; it becomes the program being built. */
    Program* startNewProgram();
    Program* getProgram() const { return m_currentProgram; }
    /** Deletes the program being built, if it was not handed over. */
    void abandonProgram();
    /** Hands the program being built over to the caller, who owns it from now on. */
    Program* takeProgram();
    /** Sets a value of the program being built by full parameter name; false for an unknown name. */
    bool setParameterValue(const char* fullName, float value);

    /** Reads a host chunk; the program (factory flag set, no file path) or null. */
    Program* loadYamlChunk(const char* data, unsigned long length);
    /** The preset YAML text of a program; empty for null. `forChunk` does not change the text. */
    std::string getYamlForProgram(const Program* program, bool forChunk) const;

private:
    bool readPresetText(const std::string& text);

    const Parameters& m_parameters;
    const char* m_product;
    const char* m_version;
    Platform::Logger& m_log;
    std::map<std::string, unsigned long> m_paramNameToIndex;
    bool m_buildFactoryPresets = false;
    Program* m_currentProgram = nullptr;
    bool m_currentProgramOwned = false;
};
