// The preset library.
#include "PresetManager.h"

#include "Platform.h"
#include "Program.h"
#include "ProgramFactory.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

// The library's own categories each begin with the same two bytes as kGuillemetOpen.
// isLibraryCategory tests for that prefix to tell them from categories named after subfolders.
const char* const PresetManager::kFactoryCategory = "\xC2\xAB"
                                                    "Factory presets"
                                                    "\xC2\xBB";
const char* const PresetManager::kUserCategory = "\xC2\xAB"
                                                 "User presets"
                                                 "\xC2\xBB";
const char* const PresetManager::kProjectCategory = "\xC2\xAB"
                                                    "Project presets"
                                                    "\xC2\xBB";
const char* const PresetManager::kConvertedCategory = "\xC2\xAB"
                                                      "Converted old presets"
                                                      "\xC2\xBB";
const char* const PresetManager::kInitCategory = "\xC2\xAB"
                                                 "Init"
                                                 "\xC2\xBB";

namespace
{
const char kGuillemetOpen[] = "\xC2\xAB";

bool isLibraryCategory(const std::string& name)
{
    // The first two bytes of name are compared with the whole of kGuillemetOpen, so a name shorter
    // than two bytes never counts as a library category.
    return name.compare(0, 2, kGuillemetOpen) == 0;
}

/** The order of the programs of a category: by name, case-insensitively. */
bool programComesBefore(const Program* a, const Program* b)
{
    // Both std::sort and std::upper_bound use this order. Names that differ only in case compare
    // equal, so their relative order is not defined.
    return Platform::utf8CaseInsensitiveCompare(a->getName(), b->getName()) < 0;
}
} // namespace

// Each .yaml file found by forEachFileInDir is loaded into the category now in force. Entering a
// subfolder makes that subfolder's name the category, and leaving it restores the earlier one.
// Files in a nested folder therefore take the innermost folder's name, and files at the top take
// the category given to walkFolder.
class PresetManager::YamlFileCallback : public Platform::DirTreeCallback
{
  public:
    YamlFileCallback(PresetManager& manager, const char* category) : m_manager(manager), m_category(category)
    {
    }
    void run(const std::string& path) override { m_manager.loadYamlPresetFile(path, m_category); }
    // Only the pointer is kept, so name must stay valid while that subfolder's files load. The
    // returned category comes back as the token passed to leaveSubdir.
    const char* enterSubdir(const char* name) override
    {
        const char* previous = m_category;
        m_category = name;
        return previous;
    }
    void leaveSubdir(const char* token) override { m_category = token; }

  private:
    PresetManager& m_manager;
    const char* m_category;
};

bool has_suffix(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

PresetManager::PresetManager(ProgramFactory& factory) : m_factory(factory) {}

// The default program is in m_allPrograms only when createDefaultProgram found the list empty. The
// membership test runs before any deletion, so the default is deleted exactly once.
PresetManager::~PresetManager()
{
    const bool defaultListed =
        std::find(m_allPrograms.begin(), m_allPrograms.end(), m_defaultProgram) != m_allPrograms.end();
    for (Program* program : m_allPrograms)
        delete program;
    if (!defaultListed)
        delete m_defaultProgram;
}

// --- loading ---

void PresetManager::walkFolder(const std::string& folder, const char* category)
{
    // getPresetsDirectory gives an empty folder when the library's folder is unknown. Walking it
    // would search a path relative to the host's working folder.
    if (folder.empty())
        return;
    YamlFileCallback callback(*this, category);
    Platform::forEachFileInDir(folder, callback, ".yaml", 0);
}

void PresetManager::loadPresets()
{
    // Starts as true, and any file that fails to load during the walks sets it back to false.
    m_allFilesLoaded = true;
    m_factory.createFactoryPresets();
    walkFolder(Platform::getPresetsDirectory(false), kFactoryCategory);
    m_factory.createUserPrograms();
    const std::string userFolder = Platform::getPresetsDirectory(true);
    // What a crash or a killed host left while saving; younger files may be another instance's.
    Platform::removeStaleTemporaryFiles(userFolder, kStaleTemporaryFileSeconds);
    walkFolder(userFolder, kUserCategory);
    // When nothing was loaded, the default program becomes the only, selected program. There is
    // nothing to sort in that case.
    if (m_allPrograms.empty())
    {
        createDefaultProgram();
        return;
    }
    sortCategories();
    for (auto& entry : m_programsByCategory)
        sortPrograms(entry.second);
    // Every list was sorted just above, so no category is still waiting for a sort.
    m_unsortedCategories.clear();
}

bool PresetManager::loadYamlPresetFile(const std::string& path, const std::string& category)
{
    Program* program = m_factory.loadYamlPreset(path);
    if (!program)
    {
        m_allFilesLoaded = false;
        ++m_revision; // the menus say that files are missing
        return false;
    }
    program->setCategory(category);
    // The program is not selected, so it is only appended, and its category is marked unsorted if
    // it lands out of order.
    addProgram(program, false);
    return true;
}

void PresetManager::sortCategories()
{
    ++m_revision;
    std::sort(m_categories.begin(), m_categories.end(),
              [](const std::string& a, const std::string& b)
              {
                  const bool aLibrary = isLibraryCategory(a);
                  const bool bLibrary = isLibraryCategory(b);
                  // Folder categories sort before library ones. For example, with a = "Bass" and b
                  // = kUserCategory, aLibrary is false and bLibrary is true, so the comparator
                  // returns true and "Bass" comes first. Within each group, categories sort by
                  // name.
                  if (aLibrary != bLibrary)
                      return bLibrary;
                  return Platform::utf8CaseInsensitiveCompare(a, b) < 0;
              });
}

void PresetManager::sortPrograms(std::vector<Program*>& programs)
{
    ++m_revision;
    std::sort(programs.begin(), programs.end(), programComesBefore);
}

// --- the default program ---

void PresetManager::createDefaultProgram()
{
    if (m_defaultProgram)
        return;
    // takeProgram is called only after startNewProgram has succeeded.
    Program* program = m_factory.startNewProgram() ? m_factory.takeProgram() : nullptr;
    if (!program)
    {
        std::cerr
            << "Failed to load any presets or even create a default program. This is likely to be terminal."
            << std::endl;
        return;
    }
    program->setName("Init");
    program->setCategory(kInitCategory);
    program->markDirty(true);
    m_defaultProgram = program;
    // The default program joins the lists only when they are empty. Otherwise it stays outside
    // m_allPrograms, and the destructor deletes it separately.
    if (m_allPrograms.empty())
        addProgram(program, true);
}

Program* PresetManager::getDefaultProgram()
{
    createDefaultProgram();
    return m_defaultProgram;
}

Program* PresetManager::getCurrentProgram()
{
    // With no current program, this may create the default program on demand, which can add it to
    // the lists and raise m_revision.
    return m_currentProgram ? m_currentProgram : getDefaultProgram();
}

std::string PresetManager::getCurrentProgramName() const
{
    // This method is const and cannot create the default program, so it reports "Init", the name
    // createDefaultProgram gives.
    return m_currentProgram ? m_currentProgram->getName() : std::string("Init");
}

void PresetManager::setCurrentProgramName(const char* name)
{
    if (!m_currentProgram)
        return;
    m_currentProgram->setName(name);
    m_currentProgram->markDirty(true);
    // The menus show the new name; its category is sorted again when a program is next selected
    // into it (the indices of the current selection stay as they are until then).
    ++m_revision;
    const std::string& category = m_currentProgram->getCategory();
    if (m_programsByCategory.count(category) != 0)
        m_unsortedCategories.insert(category);
}

// --- selection and listing ---

void PresetManager::selectProgram(unsigned long categoryIndex, unsigned long programIndex)
{
    // Out-of-range indices leave the selection alone. A valid category with a bad program index
    // still updates m_currentCategoryIndex but keeps the current program.
    if (categoryIndex >= m_categories.size())
        return;
    m_currentCategoryIndex = categoryIndex;
    const auto found = m_programsByCategory.find(m_categories[categoryIndex]);
    if (found == m_programsByCategory.end() || programIndex >= found->second.size())
        return;
    m_currentProgramIndex = programIndex;
    m_currentProgram = found->second[programIndex];
}

void PresetManager::addProgram(Program* program, bool select)
{
    if (!program)
        return;
    ++m_revision;
    m_allPrograms.push_back(program);
    const std::string& category = program->getCategory();
    std::vector<Program*>& programs = m_programsByCategory[category];
    // A category joins m_categories when its list gets its first program. It is appended at the
    // end and moves only when sortCategories runs.
    if (programs.empty())
        m_categories.push_back(category);
    if (!select)
    {
        // Appended in the order given; the list is sorted again when a program is selected
        // into it (or at the end of loadPresets).
        if (!programs.empty() && programComesBefore(program, programs.back()))
            m_unsortedCategories.insert(category);
        programs.push_back(program);
        return;
    }
    m_currentProgram = program;
    const auto unsorted = m_unsortedCategories.find(category);
    if (unsorted == m_unsortedCategories.end())
    {
        // The list is in order: the new program goes after those that sort before it or equal
        // to it. The library lock is held meanwhile, so each host chunk costs a search, not a
        // sort of a list that grows with every chunk.
        const auto at = std::upper_bound(programs.begin(), programs.end(), program, programComesBefore);
        // upper_bound relies on the list being sorted, which holds because the category is not in
        // m_unsortedCategories. For example, Beta goes into [Alpha, Delta] at index 1.
        programs.insert(at, program);
    }
    else
    {
        programs.push_back(program);
        sortPrograms(programs);
        m_unsortedCategories.erase(unsorted);
    }
    // The category is always in m_categories here, either from an earlier program or from the push
    // just above. Its index is the position in the current, possibly unsorted, order.
    const auto listed = std::find(m_categories.begin(), m_categories.end(), category);
    m_currentCategoryIndex = static_cast<unsigned long>(listed - m_categories.begin());
    // The index is searched after the insertion or sort, since either may have moved the program.
    m_currentProgramIndex =
        static_cast<unsigned long>(std::find(programs.begin(), programs.end(), program) - programs.begin());
}

void PresetManager::addProgram(Program* program, const std::string& category, bool select)
{
    if (!program)
        return;
    program->setCategory(category);
    addProgram(program, select);
}

Program* PresetManager::loadYamlChunk(const char* data, unsigned long length)
{
    Program* program = m_factory.loadYamlChunk(data, length);
    if (!program)
        return nullptr;
    program->setCategory(kProjectCategory);
    addProgram(program, true);
    return program;
}

void PresetManager::addConvertedProgram(Program* program, bool saved)
{
    if (!program)
        return;
    program->setCategory(saved ? kUserCategory : kConvertedCategory);
    addProgram(program, false);
}

Program* PresetManager::copyCurrentProgram(const char* name)
{
    const Program* current = getCurrentProgram();
    if (!current)
        return nullptr;
    // The copy is not added to the lists here. The caller owns it until it passes it to
    // addProgram.
    auto* copy = new Program(*current);
    copy->setName(name);
    copy->convertToUserPreset();
    copy->setCategory(kUserCategory);
    copy->markDirty(true);
    return copy;
}

std::vector<Program*> PresetManager::getProgramsInCategory(const char* category) const
{
    // A null category looks up the empty name. The result is a copy of the list, so later
    // additions do not change it.
    const auto found = m_programsByCategory.find(category ? category : "");
    return found == m_programsByCategory.end() ? std::vector<Program*>() : found->second;
}

bool PresetManager::userPresetNameExists(const char* name) const
{
    if (!name)
        return false;
    const auto found = m_programsByCategory.find(kUserCategory);
    if (found == m_programsByCategory.end())
        return false;
    // Only the user category is searched, and names match byte for byte, with case counting,
    // unlike the case-insensitive sort order.
    return std::any_of(found->second.begin(), found->second.end(),
                       [name](const Program* program) { return program->getName() == name; });
}

// --- saving ---

bool PresetManager::savePresetFile(Program* program, const std::string& path)
{
    if (!program)
        return false;
    // The current value set is selected before writing and stays selected afterwards.
    program->selectValueSet(Program::VALUE_CURRENT);
    if (!m_factory.saveProgramToYamlFile(program, path))
        return false;
    // The dirty flag is cleared only when the file was written.
    program->markDirty(false);
    return true;
}

bool PresetManager::saveNew(Program* program, const std::string& folder)
{
    if (!program)
        return false;
    const std::string target = folder.empty() ? Platform::getPresetsDirectory(true) : folder;
    program->selectValueSet(Program::VALUE_CURRENT);
    std::string path;
    if (!m_factory.saveProgramToNewYamlFile(program, target, path))
        return false;
    program->markDirty(false);
    // The path chosen by the factory is kept, so a later overwrite writes to the same file.
    program->setFilePath(path);
    return true;
}

bool PresetManager::overwrite(Program* program)
{
    if (!program)
        return false;
    return savePresetFile(program, program->getFilePath());
}
