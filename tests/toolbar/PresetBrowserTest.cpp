// The preset browser of the toolbar: category and preset menus, previous / next within their
// bounds, compare and the edited mark, programs changed from outside, and the library lock.
#include "ToolBarTestSupport.h"

namespace
{

using namespace toolbartest;

// The factory and user category names as the toolbar shows them; kMissing is the text of the
// disabled note that the menus get when a preset file cannot be read.
const std::string kFactory = PresetManager::kFactoryCategory;
const std::string kUser = PresetManager::kUserCategory;
const std::string kMissing = "Some preset files are missing";

// Each test starts from the usual folders but loads the libraries and opens the frame itself,
// mostly through open().
class PresetBrowser : public ToolBarTest
{
  protected:
    void SetUp() override
    {
        ToolBarTest::SetUp();
        // Must follow the base SetUp, which resolves factoryFolder and userFolder for the isolated
        // user before any preset is written.
        usualFolders();
    }
};

TEST_F(PresetBrowser, MenusListTheLibraryAndShowTheCurrentPreset)
{
    open();
    // Folder categories come first, then the category for the presets at the factory root, then
    // the user presets; Bandoneon leads the preset menu although Musette.yaml was written first.
    EXPECT_EQ(titles(toolbar.getBankMenu()), (Strings{"Accordion", "Harmonium", kFactory, kUser}));
    EXPECT_EQ(titles(toolbar.getPresetMenu()), (Strings{"Bandoneon", "Concertina", "Musette"}));
    EXPECT_STREQ(shownCategory(), "Accordion");
    EXPECT_STREQ(shownPreset(), "Bandoneon");
    // A kick's maximum is the entry count minus one: 4 categories give 3, 3 presets give 2.
    EXPECT_EQ(toolbar.getBankKick()->getMax(), 3.f);
    EXPECT_EQ(toolbar.getPresetKick()->getMax(), 2.f);
    // A freshly opened toolbar shows the current values and no edited mark.
    EXPECT_STREQ(toolbar.getValueSetLabel()->getString(), "current");
    EXPECT_STREQ(toolbar.getCompareLabel()->getString(), "compare");
    EXPECT_FALSE(toolbar.isDirtyShown());
}

TEST_F(PresetBrowser, OpeningShowsThePresetSelectedBefore)
{
    // Prepared by hand rather than through open() so that program (0, 1) is selected before the
    // frame opens; the toolbar must take its selection from the library.
    library.loadPresets();
    library.selectProgram(0, 1);
    themes.loadThemes();
    openFrame();
    EXPECT_STREQ(shownPreset(), "Concertina");
    // The first "next" steps from the shown preset.
    clickHalf(toolbar.getPresetKick(), true);
    EXPECT_EQ(currentName(), "Musette");
    EXPECT_STREQ(shownPreset(), "Musette");
}

TEST_F(PresetBrowser, ChoosingACategorySelectsItsFirstPreset)
{
    open();
    // Entry 2 of Accordion is Musette, and the core hears of the change once.
    choose(toolbar.getPresetMenu(), 2);
    EXPECT_EQ(currentName(), "Musette");
    EXPECT_EQ(core.programChanges, 1);

    // Choosing Harmonium rebuilds the preset menu and selects its first program; both kicks move
    // to the menus' new indices.
    choose(toolbar.getBankMenu(), 1);
    EXPECT_EQ(titles(toolbar.getPresetMenu()), Strings{"Organ"});
    EXPECT_EQ(currentName(), "Organ");
    EXPECT_EQ(library.getCurrentCategoryIndex(), 1u);
    EXPECT_EQ(toolbar.getBankKick()->getValue(), 1.f);
    EXPECT_EQ(toolbar.getPresetKick()->getValue(), 0.f);
    EXPECT_EQ(core.programChanges, 2);

    // Returning to Accordion selects its first preset, Bandoneon, not the Musette chosen earlier.
    choose(toolbar.getBankMenu(), 0);
    EXPECT_EQ(currentName(), "Bandoneon");
}

TEST_F(PresetBrowser, PreviousAndNextStayWithinTheirMenus)
{
    open();
    struct Step
    {
        const char* what;
        bool bank;
        bool next;
        const char* category;
        const char* preset;
    };
    // The steps run in order, each starting where the last ended; at either end a kick stays put
    // rather than wrapping around.
    const Step steps[] = {
        {"previous preset on the first stays", false, false, "Accordion", "Bandoneon"},
        {"next preset", false, true, "Accordion", "Concertina"},
        {"next preset", false, true, "Accordion", "Musette"},
        {"next preset on the last stays", false, true, "Accordion", "Musette"},
        {"previous category on the first selects its first preset", true, false, "Accordion", "Bandoneon"},
        {"next category", true, true, "Harmonium", "Organ"},
        {"next category", true, true, kFactory.c_str(), "Top"},
        {"next category", true, true, kUser.c_str(), "Mine"},
        {"next category on the last stays", true, true, kUser.c_str(), "Mine"},
        {"previous category", true, false, kFactory.c_str(), "Top"},
    };
    // Expected program changes: every click adds one, even a click at an end that changes nothing.
    int told = 0;
    for (const Step& step : steps)
    {
        clickHalf(step.bank ? static_cast<CControl*>(toolbar.getBankKick()) : toolbar.getPresetKick(),
                  step.next);
        EXPECT_EQ(core.programChanges, ++told) << step.what; // the core is told even at an end
        EXPECT_STREQ(shownCategory(), step.category) << step.what;
        EXPECT_STREQ(shownPreset(), step.preset) << step.what;
        EXPECT_EQ(currentName(), step.preset) << step.what;
        // After each click the kick and its menu agree on the index.
        EXPECT_EQ(toolbar.getPresetKick()->getValue(), toolbar.getPresetMenu()->getValue()) << step.what;
        EXPECT_EQ(toolbar.getBankKick()->getValue(), toolbar.getBankMenu()->getValue()) << step.what;
    }
}

TEST_F(PresetBrowser, AFailedPresetFileAddsADisabledNoteThatNextNeverReaches)
{
    // The unclosed bracket makes this file fail to parse, so both menus end with a separator and a
    // disabled note.
    PlatformTest::writeFile(factoryFolder + "Accordion/Broken.yaml", "---\nPreset: [\n");
    open();
    EXPECT_EQ(titles(toolbar.getBankMenu()),
              (Strings{"Accordion", "Harmonium", kFactory, kUser, "", kMissing}));
    EXPECT_EQ(titles(toolbar.getPresetMenu()), (Strings{"Bandoneon", "Concertina", "Musette", "", kMissing}));
    for (COptionMenu* menu : {toolbar.getBankMenu(), toolbar.getPresetMenu()})
    {
        // The note is the last entry and the separator the one before it.
        const int32_t last = menu->getNbEntries() - 1;
        EXPECT_TRUE(menu->getEntry(last - 1)->isSeparator());
        EXPECT_FALSE(menu->getEntry(last)->isChoosable());
        EXPECT_FALSE(menu->chooseEntry(last));
    }
    // Four "next" clicks from Bandoneon: two reach Musette and two more stay there, so the
    // separator and the note are never selected.
    for (int i = 0; i < 4; ++i)
        clickHalf(toolbar.getPresetKick(), true);
    EXPECT_STREQ(shownPreset(), "Musette");
    EXPECT_EQ(currentName(), "Musette");
}

TEST_F(PresetBrowser, APresetNamedLikeASeparatorCanStillBeChosen)
{
    // The quoted name makes the preset's name the one-character string "-", which sorts before
    // Mine.
    userPreset("dash.yaml", "'-'"); // quoted in the file
    open();
    choose(toolbar.getBankMenu(), 3);
    ASSERT_EQ(titles(toolbar.getPresetMenu()), (Strings{"-", "Mine"}));
    EXPECT_FALSE(toolbar.getPresetMenu()->getEntry(0)->isSeparator());
    // Choosing Mine first makes the choice of entry 0 a real change of program.
    choose(toolbar.getPresetMenu(), 1);
    choose(toolbar.getPresetMenu(), 0);
    EXPECT_EQ(currentName(), "-");
}

TEST_F(PresetBrowser, CompareSwitchesBetweenTheStoredAndTheEditedValues)
{
    open();
    // Parameter 0 is the Volume that Bandoneon stores as 0.2; the edit to 0.9 makes the program
    // differ from its stored values.
    Program* program = library.getCurrentProgram();
    program->changeParameterValue(0, 0.9f);
    const CRect compare = toolbar.getCompareLabel()->getViewSize();

    // The first click shows the stored values, the second the edited ones, and the core is told of
    // each switch.
    click(compare);
    EXPECT_STREQ(toolbar.getValueSetLabel()->getString(), "original");
    EXPECT_EQ(program->getGetValueSetType(), Program::VALUE_INITIAL);
    EXPECT_FLOAT_EQ(program->getParameterValue(0), 0.2f);
    EXPECT_EQ(core.valueSetChanges, 1);

    click(compare);
    EXPECT_STREQ(toolbar.getValueSetLabel()->getString(), "current");
    EXPECT_EQ(program->getGetValueSetType(), Program::VALUE_CURRENT);
    EXPECT_FLOAT_EQ(program->getParameterValue(0), 0.9f);
    EXPECT_EQ(core.valueSetChanges, 2);
    // Comparing never discards the edit: the program is still dirty after returning to the current
    // values.
    EXPECT_TRUE(program->isDirty());
}

TEST_F(PresetBrowser, CompareTurnsRedWhenTheProgramIsEditedAndGreyOnACleanPreset)
{
    open();
    // Whether the drawn "compare" shows red text (the edited mark) rather than grey.
    auto red = [&]
    {
        // Renders the whole frame and scans the compare label inset by 2 pixels; a pixel counts as
        // red when its red is above 180 and its green and blue are below 90.
        const SharedPointer<CBitmap> image = frame->renderToBitmap();
        const CRect r = toolbar.getCompareLabel()->getViewSize();
        int redPixels = 0;
        for (int32_t y = static_cast<int32_t>(r.top) + 2; y < r.bottom - 2; ++y)
            for (int32_t x = static_cast<int32_t>(r.left) + 2; x < r.right - 2; ++x)
            {
                CColor c;
                if (image->getPlatformBitmap()->getPixel(x, y, c) && c.red > 180 && c.green < 90 &&
                    c.blue < 90)
                    ++redPixels;
            }
        // The toolbar's own flag must agree with what was drawn on every call.
        EXPECT_EQ(toolbar.isDirtyShown(), redPixels > 0);
        return redPixels > 0;
    };
    EXPECT_FALSE(red());
    // Editing the program alone does not change the mark; checkIfPresetBecameDirty is what makes
    // the toolbar notice.
    library.getCurrentProgram()->changeParameterValue(1, 0.01f);
    toolbar.checkIfPresetBecameDirty();
    EXPECT_TRUE(red());

    clickHalf(toolbar.getPresetKick(), true); // another, clean preset
    EXPECT_FALSE(red());
}

TEST_F(PresetBrowser, AProgramChangedFromOutsideIsShown)
{
    open();
    // As a host would: the library selects the program and the toolbar is told afterwards; it
    // shows the user category, its one preset and bank kick value 3.
    library.selectProgram(3, 0);
    toolbar.programChanged(3, 0);
    EXPECT_STREQ(shownCategory(), kUser.c_str());
    EXPECT_EQ(titles(toolbar.getPresetMenu()), Strings{"Mine"});
    EXPECT_EQ(toolbar.getBankKick()->getValue(), 3.f);

    // A host chunk adds a category at the end of the list.
    const std::string chunk = PresetTest::presetFile("FromHost", 0.3f);
    // A non-null result means the chunk loaded; the chunk's program becomes current, so the
    // indices are read back from the library.
    ASSERT_NE(library.loadYamlChunk(chunk.c_str(), chunk.size()), nullptr);
    toolbar.programChanged(library.getCurrentCategoryIndex(), library.getCurrentProgramIndex());
    EXPECT_STREQ(shownCategory(), PresetManager::kProjectCategory);
    EXPECT_STREQ(shownPreset(), "FromHost");
}

TEST_F(PresetBrowser, TheMenusFollowTheLibraryAsItsListsChange)
{
    open();
    const std::string project = PresetManager::kProjectCategory;
    // The ASSERT inside the lambda ends only the lambda, not the test.
    auto loadChunk = [&](const char* name)
    {
        const std::string chunk = PresetTest::presetFile(name, 0.3f);
        ASSERT_NE(library.loadYamlChunk(chunk.c_str(), chunk.size()), nullptr) << name;
        toolbar.programChanged(library.getCurrentCategoryIndex(), library.getCurrentProgramIndex());
    };
    auto select = [&](unsigned long category, unsigned long program)
    {
        library.selectProgram(category, program);
        toolbar.programChanged(category, program);
    };
    struct Step
    {
        const char* what;
        std::function<void()> change;
        Strings banks;
        const char* category;
        Strings presets;
        const char* preset;
    };
    // The project category joins at the end after the first chunk and then stays in place.
    const Strings withProject{"Accordion", "Harmonium", kFactory, kUser, project};
    // The steps run in order; each loaded chunk becomes the shown preset, and the list stays
    // alphabetical whatever order the chunks arrive in.
    const Step steps[] = {
        {"a chunk adds a category",
         [&] { loadChunk("Song M"); },
         withProject,
         project.c_str(),
         {"Song M"},
         "Song M"},
        {"a chunk after the shown one",
         [&] { loadChunk("Song Z"); },
         withProject,
         project.c_str(),
         {"Song M", "Song Z"},
         "Song Z"},
        {"a chunk before the shown ones",
         [&] { loadChunk("Song A"); },
         withProject,
         project.c_str(),
         {"Song A", "Song M", "Song Z"},
         "Song A"},
        {"a chunk between them",
         [&] { loadChunk("Song P"); },
         withProject,
         project.c_str(),
         {"Song A", "Song M", "Song P", "Song Z"},
         "Song P"},
        {"another program of the list",
         [&] { select(4, 1); },
         withProject,
         project.c_str(),
         {"Song A", "Song M", "Song P", "Song Z"},
         "Song M"},
        {"a program of another category",
         [&] { select(1, 0); },
         withProject,
         "Harmonium",
         {"Organ"},
         "Organ"},
        {"a program added elsewhere, then shown",
         [&]
         {
             // Copies the current program, Organ after the previous step, under a new name; adding
             // it appends the converted category, which the bank menu lists even while Accordion
             // is shown.
             auto* copy = new Program(*library.getCurrentProgram());
             copy->setName("Accordina");
             library.addConvertedProgram(copy, false);
             select(0, 0);
         },
         {"Accordion", "Harmonium", kFactory, kUser, project, PresetManager::kConvertedCategory},
         "Accordion",
         {"Bandoneon", "Concertina", "Musette"},
         "Bandoneon"},
    };
    for (const Step& step : steps)
    {
        step.change();
        EXPECT_EQ(titles(toolbar.getBankMenu()), step.banks) << step.what;
        EXPECT_STREQ(shownCategory(), step.category) << step.what;
        EXPECT_EQ(titles(toolbar.getPresetMenu()), step.presets) << step.what;
        EXPECT_STREQ(shownPreset(), step.preset) << step.what;
        // The preset kick's maximum follows the list size: 4 songs give 3, Organ alone gives 0.
        EXPECT_EQ(toolbar.getPresetKick()->getMax(), static_cast<float>(step.presets.size() - 1))
            << step.what;
        EXPECT_EQ(toolbar.getPresetKick()->getValue(), toolbar.getPresetMenu()->getValue()) << step.what;
    }
    // The kick and the menu choose what they show.
    clickHalf(toolbar.getPresetKick(), true);
    EXPECT_EQ(currentName(), "Concertina");
    loadChunk("Song B");
    choose(toolbar.getPresetMenu(), 1);
    EXPECT_EQ(currentName(), "Song B");
}

TEST_F(PresetBrowser, AProgramChangeOverUnchangedListsKeepsTheirEntries)
{
    open();
    // Pointers to the first entries, used to check that a change within the same lists keeps the
    // menu items rather than rebuilding them.
    const CMenuItem* bandoneon = toolbar.getPresetMenu()->getEntry(0);
    const CMenuItem* accordion = toolbar.getBankMenu()->getEntry(0);
    library.selectProgram(0, 2);
    toolbar.programChanged(0, 2);
    EXPECT_STREQ(shownPreset(), "Musette");
    EXPECT_EQ(toolbar.getPresetMenu()->getEntry(0), bandoneon);
    EXPECT_EQ(toolbar.getBankMenu()->getEntry(0), accordion);
    EXPECT_EQ(toolbar.getPresetKick()->getValue(), 2.f);

    // The first chunk adds a category, the second only a program: then the category menu keeps
    // its entries.
    const CMenuItem* shown = nullptr;
    // shown is taken before each load, so after the loop it holds entry 0 from before Song B: Song
    // A adds the project category (5 entries), Song B adds only a program.
    for (const char* name : {"Song A", "Song B"})
    {
        shown = toolbar.getBankMenu()->getEntry(0);
        const std::string chunk = PresetTest::presetFile(name, 0.3f);
        ASSERT_NE(library.loadYamlChunk(chunk.c_str(), chunk.size()), nullptr);
        toolbar.programChanged(library.getCurrentCategoryIndex(), library.getCurrentProgramIndex());
    }
    EXPECT_EQ(toolbar.getBankMenu()->getEntry(0), shown);
    EXPECT_EQ(toolbar.getBankMenu()->getNbEntries(), 5);
    EXPECT_EQ(titles(toolbar.getPresetMenu()), (Strings{"Song A", "Song B"}));
    EXPECT_STREQ(shownPreset(), "Song B");
}

TEST_F(PresetBrowser, AfterTheFrameIsGoneNothingTouchesItsViews)
{
    // After forgetViews these calls must not reach the closed frame's views, and the toolbar
    // reports no preset menu.
    open();
    closeFrame();
    toolbar.programChanged(1, 0);
    toolbar.checkIfPresetBecameDirty();
    toolbar.setInitialSelections(2.f, 0, &about);
    EXPECT_EQ(toolbar.getPresetMenu(), nullptr);

    // The library still selects (0, 0), since programChanged(1, 0) changed only the toolbar's
    // notion, so the rebuilt menus show Bandoneon.
    openFrame(); // and a new opening builds everything again
    EXPECT_STREQ(shownPreset(), "Bandoneon");
}

TEST_F(PresetBrowser, EveryLibraryUseHoldsTheLibraryLock)
{
    // depth counts locks held now, taken counts every acquisition; each handle owns a null pointer
    // whose deleter lowers depth when the last copy goes.
    int depth = 0;
    int taken = 0;
    toolbar.setLibraryLock(
        [&]
        {
            ++depth;
            ++taken;
            return std::shared_ptr<void>(nullptr, [&](void*) { --depth; });
        });
    open();
    choose(toolbar.getBankMenu(), 1);
    click(toolbar.getCompareLabel()->getViewSize());
    EXPECT_GT(taken, 0);
    // Zero depth means every lock taken was released before control returned.
    EXPECT_EQ(depth, 0);
}

} // namespace
