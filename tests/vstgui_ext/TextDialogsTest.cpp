// The modal text dialogs driven by clicks and keys: layout, showing and ending through the
// button, and the save dialog's name checks over a real preset library.
#include "DialogTestSupport.h"

#include "CSimpleLabel.h"
#include "GetTextDialog.h"
#include "MultiActionDialog.h"
#include "MultiActionDialogButton.h"
#include "SaveDialog.h"
#include "TextDialogButton.h"
#include "cMessageDialogue.h"

#include "Parameters.h"
#include "Platform.h"
#include "PresetManager.h"
#include "Program.h"
#include "ProgramFactory.h"

#include <algorithm>

namespace
{

using namespace dialogtest;

/** A dialog whose actions answer as told and record what they were asked. */
class ScriptedDialog : public MultiActionDialog
{
  public:
    // A null second label leaves the dialog with a single action button, as
    // WithOneActionCancelStaysInsideTheBox checks through getActionButtons().size().
    ScriptedDialog(const CRect& size, const char* first, const char* second)
        : MultiActionDialog(size, first, second)
    {
    }
    // Every press is recorded, whether or not it is accepted. Only a true answer calls
    // notifyActionResult, and in these tests that ends the modal dialog and sends the listener 0.
    // With a false answer the dialog still closes, but the listener is told nothing more, as
    // CancelAndRefusedActionOnlyHide checks.
    bool handleActionPressed(unsigned long tag, float) override
    {
        actions.push_back(tag);
        if (answer)
            notifyActionResult();
        return answer;
    }
    // Counted so the button test can check that typing into the field reached the dialog at least
    // once.
    void handleTextChanged() override { ++textChanges; }
    void handleShow() override { ++shows; }
    std::vector<unsigned long> actions;
    // Starts true so a pressed action completes; CancelAndRefusedActionOnlyHide sets it false
    // before each round.
    bool answer{true};
    int textChanges{0};
    int shows{0};
};

class TextDialog : public DialogTest
{
  protected:
    /** A save-like button in the toolbar's place showing the dialog over the whole frame. */
    template <class Dialog> MultiActionDialogButton* addButton(Dialog* dialog)
    {
        // The button's listener sees 1 when the dialog is shown and 0 when an action ends it. The
        // display area is the whole frame, so the dialog is laid out over all of it.
        auto* button = new MultiActionDialogButton(kButtonRect, &listener, 7, "save", dialog);
        button->setDisplayArea(frame->getViewSize());
        frame->addView(button);
        return button;
    }

    // The same rectangle is clicked by every test to open the dialog.
    const CRect kButtonRect{122, 10, 181, 26};
    ValueRecorder listener;
};

TEST_F(TextDialog, FiveRowsInsideTheBoxAndHiddenActionKeepsItsRow)
{
    auto* dialog = new ScriptedDialog(CRect(0, 0, kWidth, kHeight), "First", "Second");
    auto keep = owned(dialog);
    // The box is w by h, offset from the frame's corner by 0.38 of its own width and 0.39 of its
    // own height. Each of the five rows is r = h / 5 tall.
    const CCoord w = 0.38 * kWidth, h = 0.39 * kHeight, r = h / 5;
    const CRect box(0.38 * w, 0.39 * h, 0.38 * w + w, 0.39 * h + h);
    const CView* views[] = {dialog->getTitleLabel(), dialog->getTextEdit(), dialog->getActionButtons()[0],
                            dialog->getActionButtons()[1], dialog->getCancelButton()};
    for (int i = 0; i < 5; ++i)
    {
        const CRect v = views[i]->getViewSize();
        // Row i starts 0.01 h below the box top plus i rows, and rows after the title get a
        // further 0.01 h gap. For example, with h = 100 and r = 20, row 0 starts at top + 1 and
        // row 2 at top + 1 + 40 + 1 = top + 42. Every view is half a row high, inset 0.05 w from
        // the left, and ends inside the box.
        EXPECT_NEAR(v.top, box.top + 0.01 * h + i * r + (i ? 0.01 * h : 0), 1e-9) << "row " << i;
        EXPECT_NEAR(v.getHeight(), 0.5 * r, 1e-9);
        EXPECT_NEAR(v.left, box.left + 0.05 * w, 1e-9);
        EXPECT_LE(v.bottom, box.bottom);
    }
    // Action tags are the action indices and cancel is -1, so handleActionPressed receives the
    // index of the pressed action.
    EXPECT_EQ(dialog->getActionButtons()[0]->getTag(), 0);
    EXPECT_EQ(dialog->getActionButtons()[1]->getTag(), 1);
    EXPECT_EQ(dialog->getCancelButton()->getTag(), -1);

    // The geometry is taken before hiding, to show that a hidden action keeps its row instead of
    // the rows closing up. An index with no button leaves everything as it was.
    const CRect second = dialog->getActionButtons()[1]->getViewSize();
    dialog->setActionVisibility(1, false);
    dialog->setActionVisibility(5, false); // no such button: ignored
    EXPECT_FALSE(dialog->getActionButtons()[1]->isVisible());
    EXPECT_TRUE(dialog->getActionButtons()[0]->isVisible());
    EXPECT_EQ(dialog->getActionButtons()[1]->getViewSize(), second);
}

TEST_F(TextDialog, WithOneActionCancelStaysInsideTheBox)
{
    auto dialog = owned(new ScriptedDialog(CRect(0, 0, kWidth, kHeight), "Only", nullptr));
    const CCoord h = 0.39 * kHeight;
    ASSERT_EQ(dialog->getActionButtons().size(), 1u);
    // With one row unused, cancel must still end inside the box and sit below the single action.
    EXPECT_LE(dialog->getCancelButton()->getViewSize().bottom, 0.39 * h + h);
    EXPECT_GT(dialog->getCancelButton()->getViewSize().top,
              dialog->getActionButtons()[0]->getViewSize().bottom);
}

TEST_F(TextDialog, ButtonShowsTheDialogAndTellsItsListenerOnShowAndAction)
{
    auto* dialog = new ScriptedDialog(CRect(0, 0, kWidth, kHeight), "Save new", "Overwrite");
    MultiActionDialogButton* button = addButton(dialog);
    // The dialog reports its outcome to the button that shows it, not directly to the listener.
    EXPECT_EQ(dialog->getResultHandler(), button);

    // Opening makes the dialog the frame's modal view and sends 1 to the listener.
    click(kButtonRect);
    EXPECT_EQ(frame->getModalView(), dialog);
    EXPECT_EQ(listener.values, std::vector<float>{1.f});
    // The title and proposed name are set after the dialog is shown, as a toolbar would do. The
    // show is still counted only once.
    button->setText("Save user preset as preset named:", "Bass");
    EXPECT_EQ(dialog->shows, 1);
    EXPECT_STREQ(dialog->getTitleLabel()->getString(), "Save user preset as preset named:");
    snapshot("save_dialog");

    // Type a new name into the field, then press the first action.
    click(dialog->getTextEdit()->getViewSize());
    type("Tuba");
    // The typed text is read back through the button, so the button sees what the field holds.
    EXPECT_STREQ(button->getText(), "Tuba");
    // Action 0 is accepted, so the dialog ends: the modal view is cleared, the button's value
    // returns to 0 and the listener gets that 0.
    click(dialog->getActionButtons()[0]->getViewSize());
    EXPECT_EQ(dialog->actions, std::vector<unsigned long>{0});
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_EQ(button->getValue(), 0.f);
    EXPECT_EQ(listener.values, (std::vector<float>{1.f, 0.f}));
    EXPECT_GE(dialog->textChanges, 1);
}

TEST_F(TextDialog, CancelAndRefusedActionOnlyHide)
{
    auto* dialog = new ScriptedDialog(CRect(0, 0, kWidth, kHeight), "Save new", "Overwrite");
    addButton(dialog);
    struct Case
    {
        const char* what;
        bool cancel;
    };
    // The same dialog is reopened for each case; clearing the listener first isolates each round.
    for (const Case& c : {Case{"cancel", true}, Case{"refused action", false}})
    {
        SCOPED_TRACE(c.what);
        listener.values.clear();
        dialog->answer = false;
        click(kButtonRect);
        ASSERT_EQ(frame->getModalView(), dialog);
        // Cancel does not reach handleActionPressed, while a refused action does. Either way the
        // dialog closes with only the opening 1 sent.
        click((c.cancel ? dialog->getCancelButton() : dialog->getActionButtons()[1])->getViewSize());
        EXPECT_EQ(frame->getModalView(), nullptr);
        EXPECT_EQ(listener.values, std::vector<float>{1.f});
    }
    // Only the refused action's tag is recorded, which proves that cancel bypasses the action
    // handler.
    EXPECT_EQ(dialog->actions, std::vector<unsigned long>{1});
}

TEST_F(TextDialog, ButtonDoesNotShowOverAnotherModalView)
{
    auto* dialog = new ScriptedDialog(CRect(0, 0, kWidth, kHeight), "Save new", nullptr);
    MultiActionDialogButton* button = addButton(dialog);
    frame->setModalView(new CView(CRect(0, 0, 10, 10)));
    // The other modal view catches the click before it can reach the button.
    click(kButtonRect); // the modal view takes the click
    CPoint where = kButtonRect.getCenter();
    // Calling the button directly shows that the button itself refuses while another view is
    // modal, and not only that the frame routed the click elsewhere.
    button->onMouseDown(where, kLButton); // as if it had reached the button
    EXPECT_NE(frame->getModalView(), dialog);
    EXPECT_TRUE(listener.values.empty());
    EXPECT_EQ(button->getValue(), 0.f);
}

TEST_F(TextDialog, SingleActionDialogTellsOnlyAnEditedText)
{
    auto* dialog = new GetTextDialog(CRect(0, 0, kWidth, kHeight), "Rename");
    auto* button = new TextDialogButton(kButtonRect, &listener, 8, "rename", dialog);
    frame->addView(button);
    EXPECT_TRUE(button->isTypeOf("TextDialogButton"));
    struct Case
    {
        const char* what;
        const char* typed; // null: leave the text as it is
        bool cancel;
        bool told;
    };
    // Only a text that differs from the one given to setText is reported. Retyping the proposed
    // name counts as unchanged, and cancelling discards the typed text.
    const Case cases[] = {{"edited", "Oboe", false, true},
                          {"unchanged", nullptr, false, false},
                          {"typed back to the same", "Bass", false, false},
                          {"cancelled", "Flute", true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        listener.values.clear();
        click(kButtonRect);
        ASSERT_EQ(frame->getModalView(), dialog);
        // Each round resets the field to "Bass", so every case compares against the same proposed
        // name.
        button->setText("Rename preset:", "Bass");
        if (c.typed)
        {
            click(dialog->getTextEdit()->getViewSize());
            type(c.typed);
        }
        click((c.cancel ? dialog->getCancelButton() : dialog->getActionButton())->getViewSize());
        EXPECT_EQ(frame->getModalView(), nullptr);
        // A reported edit sends 0 after the opening 1; any other ending leaves only the 1.
        EXPECT_EQ(listener.values, c.told ? (std::vector<float>{1.f, 0.f}) : std::vector<float>{1.f});
        if (c.told)
        {
            EXPECT_STREQ(button->getText(), c.typed);
        }
    }
}

// --- save dialog over a preset library ---

class OneParameter : public Parameters
{
  public:
    // One parameter is defined, enough for the factory to build programs from.
    OneParameter() { define(0, "Volume", 0.75f, "dB"); }
};

class SaveDialogTest : public TextDialog
{
  protected:
    void SetUp() override
    {
        TextDialog::SetUp();
        // The dialog is built over the fixture's preset library, and the library is filled
        // afterwards. The name checks read the presets when actions are pressed, not at
        // construction.
        dialog = new SaveDialog(CRect(0, 0, kWidth, kHeight), presets);
        button = addButton(dialog);
        // This gives two user presets with files, a factory preset in its own category, and a
        // project preset with no file path; the tests rely on exactly these four.
        addPreset("Bass", PresetManager::kUserCategory, false, "/u/Bass.yaml", false);
        addPreset("Tuba", PresetManager::kUserCategory, false, "/u/Tuba.yaml", false);
        addPreset("Musette", "Accordion", true, "/f/Musette.yaml", false);
        addPreset("From host", PresetManager::kProjectCategory, false, "", false);
    }
    Program* addPreset(const char* name, const char* category, bool factory, const char* path, bool select)
    {
        auto* program = new Program(1, factory);
        program->setName(name);
        program->setCategory(category);
        program->setFilePath(path);
        presets.addProgram(program, select);
        return program;
    }
    void select(const char* name)
    {
        // Presets are selected by category index and position, found by name. If a name appeared
        // in several categories, the last match would be selected. The assertion fails the test
        // for a name that is not in the library.
        for (unsigned long c = 0; c < presets.numCategories(); ++c)
        {
            const auto programs = presets.getProgramsInCategory(presets.getCategories()[c].c_str());
            for (unsigned long p = 0; p < programs.size(); ++p)
                if (programs[p]->getName() == name)
                    presets.selectProgram(c, p);
        }
        ASSERT_EQ(presets.getCurrentProgramName(), name);
    }
    /** Opens the dialog as the toolbar does, with the proposed name in the field. */
    void open(const char* name)
    {
        select(name);
        click(kButtonRect);
        ASSERT_EQ(frame->getModalView(), dialog);
        button->setText("Save user preset as preset named:", name);
        // An idle pass after filling the field settles the dialog before the test reads or clicks
        // it.
        frame->idle();
    }
    // Sets the field directly, with no key events, to test name checks rather than typing.
    void typeName(const std::string& name) { dialog->getTextEdit()->setText(name.c_str()); }
    /** Presses "Save new user preset"; the frame is then drawn, as at the next idle, so that a
        question knows where its buttons are. */
    void pressSaveNew()
    {
        click(dialog->getActionButtons()[SaveDialog::kSaveNewTag]->getViewSize());
        // Rendering makes a question or notice lay out its buttons, so getYesRect and getNoRect
        // give clickable places.
        frame->renderToBitmap();
    }
    /** The question or notice the dialog put over itself last; null for none. */
    cMessageDialogue* message()
    {
        // Children are scanned from the last added, and the first visible message is returned, so
        // a dismissed and hidden notice yields null.
        for (int i = dialog->getNbViews() - 1; i >= 0; --i)
            if (auto* m = dynamic_cast<cMessageDialogue*>(dialog->getView(i)); m && m->isVisible())
                return m;
        return nullptr;
    }

    // Declaration order matters: the factory takes the parameters and the library takes the
    // factory, and members are built in this order.
    OneParameter parameters;
    Platform::Logger log;
    ProgramFactory factory{parameters, "TavoLX", "1.0.0", log};
    PresetManager presets{factory};
    SaveDialog* dialog{nullptr};
    MultiActionDialogButton* button{nullptr};
};

TEST_F(SaveDialogTest, OverwriteIsOfferedOnlyForUserPresetsWithAFile)
{
    struct Case
    {
        const char* preset;
        bool offered;
    };
    // Overwrite is visible only for a user preset that has a file. A factory preset or a project
    // preset with an empty path hides it, and merely opening never sets overwrite.
    for (const Case& c : {Case{"Bass", true}, Case{"Musette", false}, Case{"From host", false}})
    {
        SCOPED_TRACE(c.preset);
        open(c.preset);
        EXPECT_EQ(dialog->getActionButtons()[SaveDialog::kOverwriteTag]->isVisible(), c.offered);
        EXPECT_FALSE(dialog->isOverwrite());
        click(dialog->getCancelButton()->getViewSize());
        EXPECT_EQ(frame->getModalView(), nullptr);
    }
}

TEST_F(SaveDialogTest, NewNamesAndEmptyNamesEndWithASaveAsNew)
{
    // A name not used by a user preset, or an empty name, saves as new at once. The dialog keeps
    // the text, empty or not.
    for (const char* name : {"Accordion lead", ""})
    {
        SCOPED_TRACE(name);
        listener.values.clear();
        open("Bass");
        typeName(name);
        pressSaveNew();
        EXPECT_EQ(frame->getModalView(), nullptr);
        EXPECT_FALSE(dialog->isOverwrite());
        EXPECT_EQ(listener.values, (std::vector<float>{1.f, 0.f}));
        EXPECT_STREQ(dialog->getText(), name);
    }
}

TEST_F(SaveDialogTest, UnchangedUserNameAsksAndYesOverwrites)
{
    open("Bass");
    // Keeping the current user preset's name asks a question instead of ending, and the dialog
    // stays modal beneath it.
    pressSaveNew();
    cMessageDialogue* question = message();
    ASSERT_NE(question, nullptr);
    snapshot("save_question");
    EXPECT_EQ(frame->getModalView(), dialog);

    // No returns to the dialog with nothing saved; Yes ends the dialog with overwrite set, even
    // though it is clicked from inside the question's own handler.
    click(question->getNoRect());
    EXPECT_EQ(frame->getModalView(), dialog); // back to the dialog, nothing saved
    EXPECT_EQ(listener.values, std::vector<float>{1.f});

    pressSaveNew();
    question = message();
    ASSERT_NE(question, nullptr);
    click(question->getYesRect()); // ends the dialog from inside the question's own handler
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_TRUE(dialog->isOverwrite());
    EXPECT_EQ(listener.values, (std::vector<float>{1.f, 0.f}));
}

TEST_F(SaveDialogTest, NameOfAnotherUserPresetIsRefusedWithANotice)
{
    open("Bass");
    // Another user preset's name is refused with a notice. A click anywhere dismisses it and
    // leaves the dialog open for a new name.
    typeName("Tuba");
    pressSaveNew();
    cMessageDialogue* notice = message();
    ASSERT_NE(notice, nullptr);
    snapshot("save_duplicate_notice");
    click(300, 300);
    EXPECT_EQ(message(), nullptr);
    EXPECT_EQ(frame->getModalView(), dialog);

    typeName("Tuba 2"); // the dialog can be used again
    pressSaveNew();
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_FALSE(dialog->isOverwrite());
}

TEST_F(SaveDialogTest, UnchangedFactoryNameIsNotAQuestion)
{
    // Keeping a factory preset's name saves a new user preset without asking, since there is no
    // user file to overwrite.
    open("Musette");
    pressSaveNew();
    EXPECT_EQ(message(), nullptr);
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_FALSE(dialog->isOverwrite());
}

TEST_F(SaveDialogTest, OverwriteActionAndItsRefusal)
{
    open("Bass");
    // The visible overwrite action ends the dialog with overwrite set, without asking anything.
    click(dialog->getActionButtons()[SaveDialog::kOverwriteTag]->getViewSize());
    EXPECT_EQ(frame->getModalView(), nullptr);
    EXPECT_TRUE(dialog->isOverwrite());
    EXPECT_EQ(listener.values, (std::vector<float>{1.f, 0.f}));

    // Asked directly (the button is hidden for them): factory and host presets are refused.
    for (const char* name : {"Musette", "From host"})
    {
        SCOPED_TRACE(name);
        select(name);
        testing::internal::CaptureStderr();
        // Pressed for a factory or project preset, overwrite returns false and logs the preset's
        // name to standard error.
        EXPECT_FALSE(dialog->handleActionPressed(SaveDialog::kOverwriteTag, 0.f));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("Expecting a user preset here, not factory / project preset ") + name + "\n");
    }
}

TEST_F(SaveDialogTest, MessagesAreComparedByPointer)
{
    // The string has the same text as a message but a different address. Messages are matched by
    // pointer, so it is unknown, while the dialog's own message pointers are notified. Only
    // kOverwrite sets isOverwrite.
    const std::string sameText = "Overwrite";
    EXPECT_EQ(dialog->notify(nullptr, sameText.c_str()), kMessageUnknown);
    EXPECT_EQ(dialog->notify(nullptr, cMessageDialogue::kAnswerNo), kMessageNotified);
    EXPECT_EQ(dialog->notify(nullptr, SaveDialog::kDuplicateName), kMessageNotified);
    EXPECT_FALSE(dialog->isOverwrite());
    EXPECT_EQ(dialog->notify(nullptr, SaveDialog::kOverwrite), kMessageNotified);
    EXPECT_TRUE(dialog->isOverwrite());
}

} // namespace
