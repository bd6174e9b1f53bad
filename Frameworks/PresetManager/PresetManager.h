#pragma once
/*
 * The preset library: categories of programs and the current program.
 *
 * Minimal form until the preset library lands: no preset folders are read; the library holds
 * the default program "Init" (every parameter default) and the programs that came in host
 * chunks ("«Project presets»").
 *
 * Threads: not thread-safe by itself. The plug-in core serialises every use through its preset
 * library lock (PluginCore::LibraryLock); the audio thread only ever try-locks it.
 */
#include <map>
#include <string>
#include <vector>

class Program;
class ProgramFactory;

class PresetManager
{
public:
    explicit PresetManager(ProgramFactory& factory);
    ~PresetManager();
    PresetManager(const PresetManager&) = delete;
    PresetManager& operator=(const PresetManager&) = delete;

    /** Lists and selects the default program when nothing is listed. */
    void loadPresets();
    /** The current program, else the default program. */
    Program* getCurrentProgram();
    /** The default program "Init", created (not listed) when first needed; null if that failed. */
    Program* getDefaultProgram();
    /** The current program's name, or "Init" without a current program. */
    std::string getCurrentProgramName() const;
    /** Ignored for a category index out of range; a program index out of range only changes the
     *  category index. */
    void selectProgram(unsigned long categoryIndex, unsigned long programIndex);
    /** Takes ownership and lists the program under its own category; `select` makes it current. */
    void addProgram(Program* program, bool select);
    /** A host chunk as a new program in "«Project presets»", listed and selected; null when the
     *  text is not a readable preset (nothing changes then). */
    Program* loadYamlChunk(const char* data, unsigned long length);

    unsigned long getCurrentCategoryIndex() const { return m_currentCategoryIndex; }
    unsigned long getCurrentProgramIndex() const { return m_currentProgramIndex; }
    unsigned long numCategories() const { return static_cast<unsigned long>(m_categories.size()); }
    std::vector<std::string> getCategories() const { return m_categories; }
    std::vector<Program*> getProgramsInCategory(const char* category) const;
    unsigned long numPresets() const { return static_cast<unsigned long>(m_allPrograms.size()); }

private:
    ProgramFactory& m_factory;
    std::vector<Program*> m_allPrograms;
    std::vector<std::string> m_categories;
    std::map<std::string, std::vector<Program*>> m_programsByCategory;
    unsigned long m_currentCategoryIndex = 0;
    unsigned long m_currentProgramIndex = 0;
    Program* m_currentProgram = nullptr;
    Program* m_defaultProgram = nullptr;
};
