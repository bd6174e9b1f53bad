// The preset library over real folders of an isolated user: categories, ordering, the default
// program, selection, chunks and saving.
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using PlatformTest::readFile;
using PlatformTest::writeFile;
using PresetTest::presetFile;

// Presets are read from real folders under the isolated user's temporary tree. parameters and log
// are declared before factory, and factory before library, so each one is constructed before
// whatever refers to it.
class PresetLibrary : public PlatformTest::IsolatedUser
{
  protected:
    void SetUp() override
    {
        IsolatedUser::SetUp();
        // The bundle's Presets folder exists before the folders are asked for below.
        std::filesystem::create_directories(m_temp / "bundle/Resources/Presets");
        // Resetting comes before both getPresetsDirectory calls, so those calls look up the
        // folders for this test's user.
        Platform::MacTesting::resetFolders();
        m_factoryFolder = Platform::getPresetsDirectory(false);
        m_userFolder = Platform::getPresetsDirectory(true);
    }
    void factoryPreset(const std::string& relative, const std::string& name, float volume = 0.5f)
    {
        // The relative path is appended as is, so it may include sub-folders such as
        // "Deep/Inner/Strings/".
        writeFile(m_factoryFolder + relative, presetFile(name, volume));
    }
    void userPreset(const std::string& relative, const std::string& name, float volume = 0.5f)
    {
        writeFile(m_userFolder + relative, presetFile(name, volume));
    }
    // The names come back in the order the library lists them in that category.
    std::vector<std::string> names(const std::string& category) const
    {
        std::vector<std::string> result;
        for (const Program* program : library.getProgramsInCategory(category.c_str()))
            result.push_back(program->getName());
        return result;
    }

    std::string m_factoryFolder;
    std::string m_userFolder;
    PresetTest::TestParameters parameters;
    Platform::Logger log;
    ProgramFactory factory{parameters, "TavoLX", "1.0.0", log};
    PresetManager library{factory};
};

using Strings = std::vector<std::string>;
// These are copied into strings so they can be compared with the vectors below.
const std::string kFactory = PresetManager::kFactoryCategory;
const std::string kUser = PresetManager::kUserCategory;
const std::string kProject = PresetManager::kProjectCategory;

TEST_F(PresetLibrary, EmptyFoldersGiveTheDirtyInitProgram)
{
    library.loadPresets();
    // With no presets anywhere, the library offers only the Init category.
    EXPECT_EQ(library.getCategories(), Strings{PresetManager::kInitCategory});
    Program* current = library.getCurrentProgram();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->getName(), "Init");
    // The Init program counts as dirty even though it was just made.
    EXPECT_TRUE(current->isDirty());
    EXPECT_EQ(library.getDefaultProgram(), current);
    // Parameter 0 has its default value.
    EXPECT_FLOAT_EQ(current->getParameterValue(0), 0.75f);
    // No file failed to load, because there were no files.
    EXPECT_TRUE(library.allPresetFilesLoaded());
}

TEST_F(PresetLibrary, SubFoldersMergeAndCategoriesSort)
{
    factoryPreset("Strings/Viola.yaml", "viola");
    factoryPreset("beta/B.yaml", "B");
    factoryPreset("Top.yaml", "Top");
    factoryPreset("Deep/Inner/Strings/Cello.yaml", "Cello");
    userPreset("Strings/Bass.yaml", "Bass");
    userPreset("Alpha/A.yaml", "A");
    userPreset("Mine.yaml", "Mine");
    // Only .yaml files are loaded, so notes.txt is ignored.
    userPreset("notes.txt", "Ignored");
    library.loadPresets();

    // Sub-folder categories come first, sorted without regard to case: "Alpha", "beta", "Strings".
    // Factory and user top-level files follow. The user and factory "Strings" folders merge, and
    // "Deep/Inner/Strings" counts as "Strings".
    EXPECT_EQ(library.getCategories(), (Strings{"Alpha", "beta", "Strings", kFactory, kUser}));
    // Programs are sorted without regard to case, so "viola" comes after "Cello".
    EXPECT_EQ(names("Strings"), (Strings{"Bass", "Cello", "viola"}));
    EXPECT_EQ(names(kFactory), Strings{"Top"});
    EXPECT_EQ(names(kUser), Strings{"Mine"});
    // 7 = Viola, B, Top, Cello, Bass, A and Mine.
    EXPECT_EQ(library.numPresets(), 7u);
    for (const Program* program : library.getProgramsInCategory("Strings"))
        EXPECT_EQ(program->isFactoryPreset(), program->getName() != "Bass");
    EXPECT_TRUE(library.getProgramsInCategory("nothing").empty());
    // Both an unknown category and null give an empty list.
    EXPECT_TRUE(library.getProgramsInCategory(nullptr).empty());
    EXPECT_FALSE(factory.buildsFactoryPresets());
}

TEST_F(PresetLibrary, FilesThatFailAreSkippedAndFlagged)
{
    factoryPreset("Good.yaml", "Good");
    writeFile(m_factoryFolder + "Bad.yaml", "---\n- list\n");
    library.loadPresets();
    // One bad file only clears this flag; the rest still load.
    EXPECT_FALSE(library.allPresetFilesLoaded());
    EXPECT_EQ(library.numPresets(), 1u);
    EXPECT_EQ(log.getLines().at(0), "Preset format error in " + m_factoryFolder + "Bad.yaml");
}

TEST_F(PresetLibrary, SelectionByIndices)
{
    factoryPreset("A/One.yaml", "One");
    factoryPreset("B/Three.yaml", "Three");
    factoryPreset("B/Two.yaml", "Two");
    factoryPreset("B/Four.yaml", "Four");
    library.loadPresets();
    library.selectProgram(0, 0);
    EXPECT_EQ(library.getCurrentProgramName(), "One");

    library.selectProgram(1, 99);
    EXPECT_EQ(library.getCurrentCategoryIndex(), 1u);
    EXPECT_EQ(library.getCurrentProgramIndex(), 0u);
    EXPECT_EQ(library.getCurrentProgramName(), "One");

    // An out-of-range category index leaves the selection as it was.
    library.selectProgram(99, 0);
    EXPECT_EQ(library.getCurrentCategoryIndex(), 1u);
    EXPECT_EQ(library.getCurrentProgramName(), "One");

    // B is sorted as Four, Three, Two, so index 2 is Two.
    library.selectProgram(1, 2);
    EXPECT_EQ(library.getCurrentProgramName(), "Two");
    EXPECT_EQ(library.getCurrentProgramIndex(), 2u);
}

TEST_F(PresetLibrary, ChunksAddProjectPresets)
{
    factoryPreset("Top.yaml", "Top");
    library.loadPresets();
    library.selectProgram(0, 0);
    const std::string first = presetFile("Song A", 0.25f);
    const std::string second = presetFile("Song B", 0.5f);
    // Programs loaded from chunks go to the Project category, which follows the factory category
    // at index 1.
    ASSERT_NE(library.loadYamlChunk(first.data(), first.size()), nullptr);
    Program* program = library.loadYamlChunk(second.data(), second.size());
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(names(kProject), (Strings{"Song A", "Song B"}));
    EXPECT_EQ(library.getCurrentProgram(), program);
    EXPECT_EQ(library.getCurrentCategoryIndex(), 1u);
    EXPECT_EQ(library.getCurrentProgramIndex(), 1u);

    // A refused chunk keeps the current program and adds nothing: 3 = Top plus the two songs.
    EXPECT_EQ(library.loadYamlChunk("---\nbad", 7), nullptr);
    EXPECT_EQ(library.getCurrentProgram(), program);
    EXPECT_EQ(library.numPresets(), 3u);
}

TEST_F(PresetLibrary, EachChunkFindsItsPlaceInTheSortedProjectList)
{
    factoryPreset("Top.yaml", "Top");
    library.loadPresets();
    // The revision changes whenever a category list changes.
    const unsigned long loaded = library.getRevision();
    struct Step
    {
        const char* name;
        Strings listed; // «Project presets» afterwards
        unsigned long index;
    };
    // Each chunk is inserted by case-insensitive order. "musette" goes after the equal "Musette"
    // that is already there.
    const Step steps[] = {
        {"Musette", {"Musette"}, 0},
        {"bandoneon", {"bandoneon", "Musette"}, 0},
        {"Zydeco", {"bandoneon", "Musette", "Zydeco"}, 2},
        {"Concertina", {"bandoneon", "Concertina", "Musette", "Zydeco"}, 1},
        {"musette", {"bandoneon", "Concertina", "Musette", "musette", "Zydeco"}, 3}, // after its equal
        {"Accordion", {"Accordion", "bandoneon", "Concertina", "Musette", "musette", "Zydeco"}, 0},
    };
    unsigned long revision = loaded;
    for (const Step& step : steps)
    {
        const std::string chunk = presetFile(step.name, 0.5f);
        Program* program = library.loadYamlChunk(chunk.data(), chunk.size());
        ASSERT_NE(program, nullptr) << step.name;
        EXPECT_EQ(names(kProject), step.listed) << step.name;
        EXPECT_EQ(library.getCurrentProgram(), program) << step.name;
        EXPECT_EQ(library.getCurrentProgramIndex(), step.index) << step.name;
        EXPECT_NE(library.getRevision(), revision) << step.name << ": the list changed";
        revision = library.getRevision();
    }
    // Choosing another program changes no list.
    library.selectProgram(0, 0);
    // Neither selection nor a refused chunk changes the revision.
    EXPECT_EQ(library.getRevision(), revision);
    EXPECT_EQ(library.loadYamlChunk("---\nbad", 7), nullptr);
    EXPECT_EQ(library.getRevision(), revision);
}

TEST_F(PresetLibrary, ProgramsAddedOutOfOrderAreSortedWhenOneIsSelected)
{
    library.loadPresets();
    auto program = [&](const char* name)
    {
        // Copies the default program, so each test program starts from the defaults.
        auto* made = new Program(*library.getDefaultProgram());
        made->setName(name);
        return made;
    };
    // Listed as they come (converted programs are), then sorted with the next selected one.
    library.addProgram(program("Organ"), "Mixed", false);
    library.addProgram(program("Celeste"), "Mixed", false);
    EXPECT_EQ(names("Mixed"), (Strings{"Organ", "Celeste"}));
    library.addProgram(program("Musette"), "Mixed", true);
    EXPECT_EQ(names("Mixed"), (Strings{"Celeste", "Musette", "Organ"}));
    EXPECT_EQ(library.getCurrentProgramName(), "Musette");
    EXPECT_EQ(library.getCurrentProgramIndex(), 1u);
    // In order again: the next one is inserted.
    library.addProgram(program("Zither"), "Mixed", false);
    // The list is in order again, so the selected "Bass" is placed at index 0.
    library.addProgram(program("Bass"), "Mixed", true);
    EXPECT_EQ(names("Mixed"), (Strings{"Bass", "Celeste", "Musette", "Organ", "Zither"}));
    EXPECT_EQ(library.getCurrentProgramIndex(), 0u);
}

TEST_F(PresetLibrary, RenamingTheCurrentProgramMarksItDirtyAndItsListIsSortedAgain)
{
    // With no presets loaded, the name reads "Init" and is not changed.
    library.setCurrentProgramName("Nothing"); // no current program yet: nothing happens
    EXPECT_EQ(library.getCurrentProgramName(), "Init");
    userPreset("Bass.yaml", "Bass");
    userPreset("Celeste.yaml", "Celeste");
    library.loadPresets();
    // User presets is the only category; index 1 is Celeste.
    library.selectProgram(0, 1);
    Program* celeste = library.getCurrentProgram();
    ASSERT_EQ(celeste->getName(), "Celeste");
    EXPECT_FALSE(celeste->isDirty());
    const unsigned long revision = library.getRevision();

    library.setCurrentProgramName("Accordion");
    EXPECT_EQ(library.getCurrentProgramName(), "Accordion");
    EXPECT_TRUE(celeste->isDirty());
    EXPECT_NE(library.getRevision(), revision); // the menus show the new name
    // The renamed program is out of order now; the next program selected into the list sorts it.
    auto* musette = new Program(*celeste);
    musette->setName("Musette");
    // This two-argument form files the program under User presets, as the check on the next line
    // shows. The sort moves "Accordion" to the front.
    library.addProgram(musette, true);
    EXPECT_EQ(names(kUser), (Strings{"Accordion", "Bass", "Musette"}));
    EXPECT_EQ(library.getCurrentProgramIndex(), 2u);
}

TEST_F(PresetLibrary, UserPresetNamesAreExactAndOnlyInUserPresets)
{
    userPreset("Mine.yaml", "Mine");
    userPreset("Sub/Other.yaml", "Other");
    library.loadPresets();
    // Name matches are exact and case-sensitive. They cover only the top-level User category,
    // since "Sub/Other" is filed under "Sub".
    EXPECT_TRUE(library.userPresetNameExists("Mine"));
    EXPECT_FALSE(library.userPresetNameExists("mine"));
    EXPECT_FALSE(library.userPresetNameExists("Other"));
    EXPECT_FALSE(library.userPresetNameExists(nullptr));
}

TEST_F(PresetLibrary, SaveNewNeverReplacesAFile)
{
    userPreset("Reed.yaml", "Reed", 0.125f);
    library.loadPresets();
    library.selectProgram(0, 0);
    // The copy is a dirty, unsaved user program, even though the source came from a file.
    Program* copy = library.copyCurrentProgram("Reed");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isDirty());
    EXPECT_FALSE(copy->isFactoryPreset());
    EXPECT_TRUE(copy->isUnsavedChunk());
    EXPECT_EQ(copy->getCategory(), kUser);
    copy->changeParameterValue(2, 0.5f);

    // saveNew chooses a new file next to Reed.yaml and never replaces that file.
    ASSERT_TRUE(library.saveNew(copy, ""));
    library.addProgram(copy, true);
    EXPECT_NE(copy->getFilePath(), m_userFolder + "Reed.yaml");
    EXPECT_EQ(std::filesystem::path(copy->getFilePath()).parent_path(),
              std::filesystem::path(m_userFolder + "Reed.yaml").parent_path());
    // The original file keeps its earlier content.
    EXPECT_EQ(readFile(m_userFolder + "Reed.yaml"), presetFile("Reed", 0.125f));
    EXPECT_FALSE(copy->isDirty());

    // What was saved loads back.
    Program* back = factory.loadYamlPreset(copy->getFilePath());
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getParameterValue(2), 0.5f);
    EXPECT_FLOAT_EQ(back->getParameterValue(0), 0.125f);
    delete back;
}

TEST_F(PresetLibrary, OverwriteCommitsAndFailuresStayDirty)
{
    userPreset("Reed.yaml", "Reed");
    library.loadPresets();
    library.selectProgram(0, 0);
    Program* program = library.getCurrentProgram();
    program->changeParameterValue(1, 0.9f);
    program->selectValueSet(Program::VALUE_INITIAL);
    // Overwriting while the initial set is shown commits the edits. It switches back to the
    // current set, and the initial values become the saved 0.9.
    ASSERT_TRUE(library.overwrite(program));
    EXPECT_FALSE(program->isDirty());
    EXPECT_EQ(program->getGetValueSetType(), Program::VALUE_CURRENT);
    EXPECT_FLOAT_EQ(program->getParameterValue(1), 0.9f);
    program->selectValueSet(Program::VALUE_INITIAL);
    EXPECT_FLOAT_EQ(program->getParameterValue(1), 0.9f);

    program->changeParameterValue(1, 0.1f);
    const std::string before = readFile(program->getFilePath());
    // An empty name makes the overwrite fail. The program stays dirty and the file keeps its
    // bytes.
    program->setName("");
    EXPECT_FALSE(library.overwrite(program));
    EXPECT_TRUE(program->isDirty());
    EXPECT_EQ(readFile(program->getFilePath()), before);
    EXPECT_FALSE(library.overwrite(nullptr));

    // A save-new that fails leaves no reserved empty file behind.
    const auto count = std::distance(std::filesystem::directory_iterator(m_userFolder), {});
    EXPECT_FALSE(library.saveNew(program, ""));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_userFolder), {}), count);
    // A second argument naming a missing location also fails.
    EXPECT_FALSE(library.saveNew(program, m_userFolder + "missing"));
}

} // namespace
