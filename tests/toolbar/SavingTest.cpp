// Saving from the toolbar: the save dialog as filled in for each kind of preset, saving a new
// user preset (name checks, numbered file names, failures) and overwriting a user preset (the
// question, refusals for factory and project presets).
#include "ToolBarTestSupport.h"

#include "cMessageDialogue.h"
#include "cTimedResponse.h"

#include <map>

namespace
{

using namespace toolbartest;

// Each test starts from the usual folders; showDialog asserts that the save button made the save
// dialog the frame's modal view.
class Saving : public ToolBarTest
{
  protected:
    void SetUp() override
    {
        ToolBarTest::SetUp();
        usualFolders();
    }
    SaveDialog* dialog() const { return toolbar.getSaveDialog(); }
    void showDialog()
    {
        click(toolbar.getSaveButton()->getViewSize());
        ASSERT_EQ(frame->getModalView(), dialog());
    }
    // Types the name into the dialog's text field, then clicks the button found by its tag.
    void pressSaveNew(const std::string& name)
    {
        dialog()->getTextEdit()->setText(name.c_str());
        click(dialog()->getActionButtons()[SaveDialog::kSaveNewTag]->getViewSize());
    }
    void pressOverwrite() { click(dialog()->getActionButtons()[SaveDialog::kOverwriteTag]->getViewSize()); }
    /** The question or notice the dialog put over itself last. */
    cMessageDialogue* message() const
    {
        // The dialog's last child, when that child is a message dialogue; null otherwise.
        const int32_t n = dialog()->getNbViews();
        CView* last = n > 0 ? dialog()->getView(n - 1) : nullptr;
        return last && last->isTypeOf("cMessageDialogue") ? static_cast<cMessageDialogue*>(last) : nullptr;
    }
    /** The text of the self-closing notice that reports a save; empty without one. */
    std::string response() const
    {
        // After a save or a failure, the timed notice replaces the dialog as the frame's modal
        // view.
        CView* modal = frame->getModalView();
        return modal && modal->isTypeOf("cTimedResponse") ? static_cast<cTimedResponse*>(modal)->getText()
                                                          : "";
    }
    /** The user folder's preset files read back by a fresh library: name -> Volume. */
    std::map<std::string, float> savedUserPresets()
    {
        // A separate logger, factory and manager read the folder, so the test's own library state
        // does not affect the result.
        Platform::Logger readLog;
        ProgramFactory reader(parameters, "TavoLX", "1.0.0", readLog);
        PresetManager fresh(reader);
        fresh.loadPresets();
        std::map<std::string, float> result;
        for (const Program* program : fresh.getProgramsInCategory(PresetManager::kUserCategory))
            result[program->getName()] = program->getParameterValue(0);
        return result;
    }
    // Only regular files count, not folders.
    static size_t filesIn(const std::string& folder)
    {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    }
};

TEST_F(Saving, TheDialogIsFilledInForEachKindOfPreset)
{
    open();
    struct Case
    {
        const char* what;
        unsigned long category;
        bool edited;
        const char* title;
        const char* proposed;
        bool overwriteOffered;
    };
    // The cases run in order on one toolbar; factory presets propose "<name> user edit" and hide
    // Overwrite, user presets propose their own name and offer it.
    const Case cases[] = {
        {"clean factory preset", 0, false, "Save factory preset as user preset named:", "Bandoneon user edit",
         false},
        {"edited factory preset", 0, true,
         "Save edited factory preset as user preset named:", "Bandoneon user edit", false},
        {"clean user preset", 3, false, "Save user preset as preset named:", "Mine", true},
        {"edited user preset", 3, true, "Save edited user preset as preset named:", "Mine", true},
    };
    for (const Case& c : cases)
    {
        // Category 0 selects Bandoneon and category 3 selects Mine, each as its category's first
        // preset.
        choose(toolbar.getBankMenu(), static_cast<int32_t>(c.category));
        if (c.edited)
            library.getCurrentProgram()->changeParameterValue(2, 0.77f);
        showDialog();
        EXPECT_STREQ(dialog()->getTitleLabel()->getString(), c.title) << c.what;
        EXPECT_STREQ(dialog()->getText(), c.proposed) << c.what;
        EXPECT_EQ(dialog()->getActionButtons()[SaveDialog::kOverwriteTag]->isVisible(), c.overwriteOffered)
            << c.what;
        // Cancelling leaves no modal view, so the next case opens the dialog afresh.
        click(dialog()->getCancelButton()->getViewSize());
        EXPECT_EQ(frame->getModalView(), nullptr) << c.what;
    }
    // A program from a host chunk counts as a factory preset and has no file.
    const std::string chunk = PresetTest::presetFile("Song", 0.3f);
    // The chunk's program becomes current; the result is not checked here.
    library.loadYamlChunk(chunk.c_str(), chunk.size());
    toolbar.programChanged(library.getCurrentCategoryIndex(), library.getCurrentProgramIndex());
    showDialog();
    EXPECT_STREQ(dialog()->getText(), "Song user edit");
    EXPECT_FALSE(dialog()->getActionButtons()[SaveDialog::kOverwriteTag]->isVisible());
    snapshot("toolbar_save_dialog");
}

TEST_F(Saving, SavingANewPresetSelectsItAndRevertsTheOriginal)
{
    open();
    // The edit gives Volume 0.95, which the saved file must hold.
    Program* original = library.getCurrentProgram();
    original->changeParameterValue(0, 0.95f);
    toolbar.checkIfPresetBecameDirty();
    showDialog();
    pressSaveNew("Bandoneon user edit");

    EXPECT_EQ(response(), "New preset was saved with the name \"Bandoneon user edit\"");
    // The new file holds the edited 0.95 and Mine keeps its 0.7.
    EXPECT_EQ(savedUserPresets(),
              (std::map<std::string, float>{{"Bandoneon user edit", 0.95f}, {"Mine", 0.7f}}));
    // The current program becomes a new object, the saved copy: clean, not a factory preset and
    // listed among the user presets.
    Program* copy = library.getCurrentProgram();
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->getName(), "Bandoneon user edit");
    EXPECT_FALSE(copy->isDirty());
    EXPECT_FALSE(copy->isFactoryPreset());
    EXPECT_STREQ(shownCategory(), PresetManager::kUserCategory);
    EXPECT_STREQ(shownPreset(), "Bandoneon user edit");
    EXPECT_EQ(titles(toolbar.getPresetMenu()), (Strings{"Bandoneon user edit", "Mine"}));
    // Two user presets give the kick a maximum of 1.
    EXPECT_EQ(toolbar.getPresetKick()->getMax(), 1.f);
    EXPECT_FALSE(toolbar.isDirtyShown());
    EXPECT_GE(core.programChanges, 1);
    // The factory preset shows its stored values again.
    EXPECT_FALSE(original->isDirty());
    EXPECT_FLOAT_EQ(original->getParameterValue(0), 0.2f);
    snapshot("toolbar_saved_notice");
}

TEST_F(Saving, ANewCategoryAppearsWhenTheFirstUserPresetIsSaved)
{
    // Without Mine.yaml there is no user category, so the bank menu holds 3 entries.
    std::filesystem::remove(userFolder + "Mine.yaml");
    open();
    ASSERT_EQ(toolbar.getBankMenu()->getNbEntries(), 3);
    showDialog();
    pressSaveNew("First");
    EXPECT_EQ(titles(toolbar.getBankMenu()).back(), PresetManager::kUserCategory);
    EXPECT_STREQ(shownCategory(), PresetManager::kUserCategory);
    EXPECT_STREQ(shownPreset(), "First");
    // The new user category makes 4 entries, so the maximum becomes 3.
    EXPECT_EQ(toolbar.getBankKick()->getMax(), 3.f);
}

TEST_F(Saving, ANameOfAnotherUserPresetIsRefused)
{
    open();
    showDialog();
    // The current preset is the factory Bandoneon, so taking the name of the user preset Mine is
    // refused with a message; only Mine.yaml remains and the core hears nothing.
    pressSaveNew("Mine");
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(frame->getModalView(), dialog()); // the dialog stays open
    EXPECT_EQ(filesIn(userFolder), 1u);
    EXPECT_EQ(core.programChanges, 0);
}

TEST_F(Saving, ANewPresetNeverReplacesAFileOfTheSameName)
{
    // Taken.yaml holds a preset named "Something else", so a preset named "Taken" needs another
    // file name.
    userPreset("Taken.yaml", "Something else", 0.3f); // file name and preset name differ
    open();
    showDialog();
    pressSaveNew("Taken");
    EXPECT_EQ(response(), "New preset was saved with the name \"Taken\"");
    // Mine.yaml, Taken.yaml and the new file; Taken.yaml keeps its earlier contents.
    EXPECT_EQ(filesIn(userFolder), 3u);
    EXPECT_EQ(PlatformTest::readFile(userFolder + "Taken.yaml"),
              PresetTest::presetFile("Something else", 0.3f));
    const std::string path = library.getCurrentProgram()->getFilePath();
    EXPECT_NE(path, userFolder + "Taken.yaml");
    // The new file lies inside the user folder: the path starts with it.
    EXPECT_EQ(path.rfind(userFolder, 0), 0u);
}

TEST_F(Saving, AFailedSaveIsReportedAndListsNothing)
{
    open();
    const unsigned long presets = library.numPresets();
    // The user preset folder has gone and a file of that name took its place.
    std::filesystem::remove_all(userFolder);
    // The path without its trailing separator becomes a plain file, so nothing can be written
    // under the user folder.
    PlatformTest::writeFile(userFolder.substr(0, userFolder.size() - 1), "not a folder");
    showDialog();
    pressSaveNew("Nowhere");
    EXPECT_EQ(response(), "Failed to copy preset Nowhere");
    // Nothing is added to the library, and Bandoneon stays current.
    EXPECT_EQ(library.numPresets(), presets);
    EXPECT_EQ(currentName(), "Bandoneon");
}

TEST_F(Saving, OverwritingAUserPresetWritesItsFile)
{
    open();
    // Category 3 holds only Mine, stored at 0.7.
    choose(toolbar.getBankMenu(), 3);
    library.getCurrentProgram()->changeParameterValue(0, 0.25f);
    toolbar.checkIfPresetBecameDirty();
    ASSERT_TRUE(toolbar.isDirtyShown());
    showDialog();
    pressOverwrite();
    EXPECT_EQ(response(), "Preset \"Mine\" has been overwritten");
    EXPECT_EQ(savedUserPresets(), (std::map<std::string, float>{{"Mine", 0.25f}}));
    EXPECT_FALSE(library.getCurrentProgram()->isDirty());
    EXPECT_FALSE(toolbar.isDirtyShown());
}

TEST_F(Saving, TheUnchangedNameOfAUserPresetAsksBeforeOverwriting)
{
    open();
    choose(toolbar.getBankMenu(), 3);
    library.getCurrentProgram()->changeParameterValue(0, 0.4f);
    // The first pass answers No and the second Yes.
    for (const bool yes : {false, true})
    {
        showDialog();
        // Saving the current user preset under its own name asks before overwriting rather than
        // refusing.
        pressSaveNew("Mine");
        frame->renderToBitmap(); // the question lays out its answers when drawn
        ASSERT_NE(message(), nullptr);
        click(yes ? message()->getYesRect() : message()->getNoRect());
        if (!yes)
        {
            EXPECT_EQ(frame->getModalView(), dialog()) << "NO returns to the dialog";
            // After No the file still holds the stored 0.7.
            EXPECT_EQ(savedUserPresets().at("Mine"), 0.7f);
            // Cancelling closes the dialog so the next pass opens it again.
            click(dialog()->getCancelButton()->getViewSize());
        }
    }
    EXPECT_EQ(response(), "Preset \"Mine\" has been overwritten");
    EXPECT_EQ(savedUserPresets().at("Mine"), 0.4f);
}

TEST_F(Saving, AnOverwriteNeverReachesAFactoryPresetThatBecameCurrentMeanwhile)
{
    open();
    choose(toolbar.getBankMenu(), 3);
    showDialog();
    pressSaveNew("Mine");
    frame->renderToBitmap();
    ASSERT_NE(message(), nullptr);
    library.selectProgram(2, 0); // a MIDI program change while the question is open
    // Read before the answer so the test can show afterwards that the factory file is unchanged.
    const std::string topFile = PlatformTest::readFile(factoryFolder + "Top.yaml");

    // Captures standard error to check the line logged when the overwrite is refused.
    testing::internal::CaptureStderr();
    click(message()->getYesRect());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "Expecting a user preset here, not factory / project preset Top\n");
    EXPECT_EQ(response(), "Failed to save preset Top");
    EXPECT_EQ(PlatformTest::readFile(factoryFolder + "Top.yaml"), topFile);
}

TEST_F(Saving, OverwritingWhileComparingSendsTheSavedValues)
{
    open();
    choose(toolbar.getBankMenu(), 3);
    Program* program = library.getCurrentProgram();
    program->changeParameterValue(0, 0.33f);
    // Compare switches to the stored 0.7 while the edited 0.33 is kept aside.
    click(toolbar.getCompareLabel()->getViewSize());
    ASSERT_STREQ(toolbar.getValueSetLabel()->getString(), "original");
    const int told = core.valueSetChanges;
    showDialog();
    pressOverwrite();
    EXPECT_EQ(response(), "Preset \"Mine\" has been overwritten");
    // Overwriting returns to the current values and tells the core once more; the file receives
    // the edited 0.33.
    EXPECT_EQ(core.valueSetChanges, told + 1);
    EXPECT_STREQ(toolbar.getValueSetLabel()->getString(), "current");
    EXPECT_FLOAT_EQ(program->getParameterValue(0), 0.33f);
}

} // namespace
