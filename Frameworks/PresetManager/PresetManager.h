#pragma once
/*
 * The preset library: every preset of the factory and user folders (one category per sub-folder),
 * the programs that came in host chunks or were saved or converted since, and the current program.
 * It owns every program it lists and the default program "Init".
 *
 * Threads: not thread-safe by itself. The plug-in core serialises every use through its library
 * lock (PluginCore::LibraryLock). The audio thread only try-locks it, and then calls nothing but
 * selectProgram and the read accessors, which neither allocate nor free.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

class Program;
class ProgramFactory;

class PresetManager
{
  public:
    /** Category names the library makes itself (UTF-8, framed by « and »). */
    static const char* const kFactoryCategory;
    static const char* const kUserCategory;
    static const char* const kProjectCategory;
    static const char* const kConvertedCategory;
    static const char* const kInitCategory;
    /** Age after which a temporary file of ours in the user preset folder is a crash's leftover
        (removed at start-up); a younger one may belong to another instance saving right now. */
    static constexpr long kStaleTemporaryFileSeconds = 600;

    explicit PresetManager(ProgramFactory& factory);
    ~PresetManager();
    PresetManager(const PresetManager&) = delete;
    PresetManager& operator=(const PresetManager&) = delete;

    /** Loads every ".yaml" file of the factory folder, then of the user folder, and sorts the
        categories and their programs; lists and selects "Init" when nothing was loaded. */
    void loadPresets();
    /** The current program, else the default program. */
    Program* getCurrentProgram();
    /** The default program "Init", created (not listed) when first needed; null if that failed. */
    Program* getDefaultProgram();
    /** The current program's name, or "Init" without a current program. */
    std::string getCurrentProgramName() const;
    /** Renames the current program (null = "") and marks it dirty; nothing without one. */
    void setCurrentProgramName(const char* name);
    /** A category index out of range changes nothing; a program index out of range only changes
        the category index. Never allocates (safe under a try-lock on the audio thread). */
    void selectProgram(unsigned long categoryIndex, unsigned long programIndex);
    /** Takes ownership and lists the program under its own category; select makes it current. */
    void addProgram(Program* program, bool select);
    void addProgram(Program* program, const std::string& category, bool select);
    /** Reads one preset file into the category; on failure the all-files-loaded flag is cleared
        and nothing is listed. */
    bool loadYamlPresetFile(const std::string& path, const std::string& category);
    /** A host chunk as a new program in "«Project presets»", listed and selected; null when the
        text is not a readable preset (nothing changes then). */
    Program* loadYamlChunk(const char* data, unsigned long length);
    /** Lists a converted program (not selected): in "«User presets»" when the conversion saved it,
        else in "«Converted old presets»". */
    void addConvertedProgram(Program* program, bool saved);
    /** A dirty user-preset copy of the current program under a new name; not listed (the caller
        owns it until addProgram). Null without a current program. */
    Program* copyCurrentProgram(const char* name);
    /** Saves the program as a new file in folder (the user preset folder when empty), never
        replacing an existing file; on success the program's path is set. */
    bool saveNew(Program* program, const std::string& folder);
    /** Saves the program into its own file. */
    bool overwrite(Program* program);
    /** Writes the edited values to path (temporary file and rename) and commits them on success;
        on failure the program stays dirty and the file as it was. */
    bool savePresetFile(Program* program, const std::string& path);
    /** True when a program in "«User presets»" has exactly this name (byte for byte). */
    bool userPresetNameExists(const char* name) const;

    unsigned long getCurrentCategoryIndex() const { return m_currentCategoryIndex; }
    unsigned long getCurrentProgramIndex() const { return m_currentProgramIndex; }
    bool allPresetFilesLoaded() const { return m_allFilesLoaded; }
    unsigned long numCategories() const { return static_cast<unsigned long>(m_categories.size()); }
    std::vector<std::string> getCategories() const { return m_categories; }
    /** A copy of the category's programs in list order; empty for an unknown name (null = ""). */
    std::vector<Program*> getProgramsInCategory(const char* category) const;
    unsigned long numPresets() const { return static_cast<unsigned long>(m_allPrograms.size()); }
    /** Changes whenever the categories, the programs listed in a category or their order change
        (not when only the current program does): what shows the lists can keep what it built
        while the revision stays the same. */
    unsigned long getRevision() const { return m_revision; }

    /** Visits the preset folders: a file becomes a program of the current category, a sub-folder
        becomes the category of the files in it. */
    class YamlFileCallback;

  private:
    void createDefaultProgram();
    void sortCategories();
    void sortPrograms(std::vector<Program*>& programs);
    void walkFolder(const std::string& folder, const char* category);

    ProgramFactory& m_factory;
    std::vector<Program*> m_allPrograms;
    std::vector<std::string> m_categories;
    std::map<std::string, std::vector<Program*>> m_programsByCategory;
    unsigned long m_currentCategoryIndex = 0;
    unsigned long m_currentProgramIndex = 0;
    Program* m_currentProgram = nullptr;
    Program* m_defaultProgram = nullptr;
    bool m_allFilesLoaded = true;
    unsigned long m_revision = 0;
    // Categories whose programs were appended out of order since their last sort.
    std::set<std::string> m_unsortedCategories;
};

/** Whether text ends with suffix. */
bool has_suffix(const std::string& text, const std::string& suffix);
