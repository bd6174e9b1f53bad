// The toolbar's actions that go beyond its own views: the main menu (web page, about box,
// folders, themes, old banks, diagnostic log) and saving presets through the save dialog.
#include "ToolBar.h"

#include "AboutBoxText.h"
#include "CSimpleLabel.h"
#include "MultiActionDialogButton.h"
#include "SaveDialog.h"
#include "StringsViewer.h"
#include "ToolBarListener.h"
#include "cCustomDialogue.h"
#include "cTimedResponse.h"

#include "EditorToPluginCoreInterface.h"
#include "Platform.h"
#include "TavoIdentity.h"
#include "PresetManager.h"
#include "Program.h"

#include <cstdio>

using namespace VSTGUI;

namespace
{
// Gives the frame's size moved to the origin, the area that the about box and the timed response
// cover; a 1260 x 852 frame at any position yields (0, 0, 1260, 852).
CRect frameArea(const CFrame* frame)
{
    CRect area = frame->getViewSize();
    return area.moveTo(0, 0);
}

/** Shows view as the frame's modal view, which takes over the creator's reference; a frame
    that already shows one refuses, and the view is dropped. */
bool showModal(CFrame* frame, CView* view)
{
    // When this succeeds the frame holds the view's reference. When it is refused the view is
    // released here, so callers can pass a freshly made view without keeping a pointer to it.
    if (frame->setModalView(view))
        return true;
    view->forget();
    return false;
}

/** The save dialog whose checks (current program, user preset names) and whose ending (the
    toolbar saves from inside it) hold the preset library's lock, like every other library use
    of the toolbar. */
class ToolBarSaveDialog : public SaveDialog
{
  public:
    // The dialog takes its own copy of the lock factory, so it can lock the library by itself
    // while no toolbar method is running.
    ToolBarSaveDialog(const CRect& size, PresetManager& presets, ToolBar::LibraryLockFactory lockLibrary)
        : SaveDialog(size, presets), m_lockLibrary(std::move(lockLibrary))
    {
    }

    void handleShow() override
    {
        // The lock is held for the whole base call and released when the handle goes out of scope.
        // An empty factory yields null and nothing is locked.
        auto lock = lockLibrary();
        SaveDialog::handleShow();
    }
    bool handleActionPressed(unsigned long tag, float value) override
    {
        auto lock = lockLibrary();
        // Pressing an action runs the dialog's checks and can end in the toolbar's save, so both
        // run under this one lock.
        return SaveDialog::handleActionPressed(tag, value);
    }
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override
    {
        auto lock = lockLibrary();
        // Notifications from the dialog's own views are locked too, so every way into the dialog's
        // library checks is covered.
        return SaveDialog::notify(sender, message);
    }

  private:
    // Like ToolBar::lockLibrary: with no factory the dialog runs unguarded.
    std::shared_ptr<void> lockLibrary() const { return m_lockLibrary ? m_lockLibrary() : nullptr; }

    ToolBar::LibraryLockFactory m_lockLibrary;
};
} // namespace

void MessAgeBox(CFrame* frame, const char* title, const char* const* lines, int count,
                const char* infoFileName)
{
    // With no frame the box is skipped and nothing is shown.
    if (!frame)
        return;
    auto* box = new cCustomDialogue(frameArea(frame), title, lines, count, infoFileName);
    // Focus goes to the box only when it became the modal view; a refused box has already been
    // released by showModal.
    if (showModal(frame, box))
        frame->setFocusView(box);
}

// --- main menu ---

void ToolBar::handleMainMenu()
{
    const CMenuItem* item = m_mainMenu->getCurrent();
    if (!item)
        return;
    // Each entry's tag is its MainMenuItem bit, so a tag of 8 shows the theme folder. Any other
    // tag falls to default and is ignored.
    switch (item->getTag())
    {
    case kMenuWebPage:
        // A launch that fails becomes a notice through the listener instead of doing nothing.
        if (!Platform::launchBrowser(kMakerWebAddress))
            noticeOpenFailed("The web page could not be opened:", kMakerWebAddress);
        break;
    case kMenuAbout:
        // Without the about text from setInitialSelections the box still opens, titled, with no
        // lines.
        if (m_aboutBoxText)
            MessAgeBox(m_frame, "Credits", m_aboutBoxText->getLines(), m_aboutBoxText->numLines(),
                       m_aboutBoxText->infoFileName());
        else
            MessAgeBox(m_frame, "Credits", nullptr, 0, nullptr);
        break;
    case kMenuExplorePresets:
        exploreFolder(Platform::getPresetsDirectory(true));
        break;
    case kMenuExploreThemes:
        exploreFolder(Platform::getAppearanceDirectory(true));
        break;
    case kMenuReloadThemes:
        handleAppearanceReload();
        break;
    case kMenuConvertOldPresets:
        handleConvertOldPresetsBank();
        break;
    case kMenuDiagnosticLog:
        // The diagnostic log is the toolbar's own logger, shown by reference; it lives as long as
        // the toolbar, unlike a conversion report.
        openLogViewer(m_logger, "[ Diagnostic log ]");
        break;
    default:
        break;
    }
}

void ToolBar::exploreFolder(const std::string& folder)
{
    if (!Platform::exploreDirectory(folder.c_str()))
        noticeOpenFailed("The folder could not be shown:", folder);
}

void ToolBar::noticeOpenFailed(const char* what, const std::string& target)
{
    // The notice has two lines, what failed and the target, plus a third when desktopOpenerProblem
    // returns text.
    std::vector<std::string> lines{what, target};
    const std::string problem = Platform::desktopOpenerProblem();
    if (!problem.empty())
        lines.push_back(problem);
    m_listener.showNotice(kNoticeTitle, lines);
}

bool ToolBar::openLogViewer(Platform::Logger& log, const char* title)
{
    // Returns whether the viewer became modal. When it is refused, the viewer is released and no
    // longer refers to the log.
    return showModal(m_frame, new StringsViewer(m_frame, title, log, m_fontFactory));
}

void ToolBar::handleConvertOldPresetsBank()
{
    // Sets up a one-file chooser filtered to the three older bank and program extensions,
    // defaulting to .fxb and starting in the presets folder.
    CNewFileSelector* selector = CNewFileSelector::create(m_frame, CNewFileSelector::kSelectFile);
    selector->addFileExtension(CFileExtension("Pre 2007 Tavo custom banks", "bnk"));
    selector->addFileExtension(CFileExtension("Pre 2007 Tavo VST banks", "fxb"));
    selector->addFileExtension(CFileExtension("Pre 2007 Tavo VST programs", "fxp"));
    selector->setDefaultExtension(CFileExtension("Pre 2007 Tavo VST banks", "fxb"));
    selector->setTitle("Load bank file : BNK or FXB or FXP of old Tavo");
    selector->setInitialDirectory(Platform::getPresetsDirectory(true).c_str());
    // chosen is set only when the dialog was accepted with at least one file. It is read from the
    // selector, so it is used before the selector is released.
    const char* chosen =
        selector->runModal() && selector->getNumSelectedFiles() > 0 ? selector->getSelectedFile(0) : nullptr;
    // A problem from the selector is reported even when no file was chosen, so a chooser that
    // cannot run still gives a notice.
    if (!selector->getProblem().empty())
        m_listener.showNotice(kNoticeTitle,
                              {"The old preset or bank file cannot be chosen:", selector->getProblem()});
    if (chosen)
    {
        // Each conversion gets a fresh report, which the conversion fills with its messages.
        auto report = std::make_unique<Platform::Logger>();
        m_core.requestPresetsFileConversion(chosen, *report);
        // The viewer shows the report by reference: keep it while the viewer can exist.
        if (openLogViewer(*report, "[ Preset conversion ]"))
            m_conversionReport = std::move(report);
        // The conversion may have changed the library, so the browser menus are brought to its
        // current category and program.
        showCurrentProgram();
    }
    // The selector is released whether or not a file was chosen.
    selector->forget();
}

// --- saving ---

SaveDialog* ToolBar::makeSaveDialog(const CRect& editorRect)
{
    return new ToolBarSaveDialog(editorRect, m_presetManager, m_lockLibrary);
}

void ToolBar::fillSaveDialog()
{
    // The program is read under the lock; with no current program the save button's texts stay as
    // they were.
    auto lock = lockLibrary();
    const Program* program = m_presetManager.getCurrentProgram();
    if (!program)
        return;
    std::string title = "Save ";
    if (program->isDirty())
        title += "edited ";
    std::string name = program->getName();
    // A factory preset is saved under a suggested new name: an edited "Warm Pad" gives the title
    // "Save edited factory preset as user preset named:" and the name "Warm Pad user edit".
    if (program->isFactoryPreset())
    {
        title += "factory preset as user preset named:";
        name += " user edit";
    }
    else
        title += "user preset as preset named:";
    m_saveButton->setText(title.c_str(), name.c_str());
}

void ToolBar::performSave()
{
    // The dialog records which action was chosen: overwriting keeps the current program's name,
    // and saving as new uses the typed text.
    if (m_saveDialog->isOverwrite())
        overwriteCurrent();
    else
        saveAsNew();
}

void ToolBar::overwriteCurrent()
{
    std::string name;
    bool saved = false;
    bool showedStoredSet = false;
    {
        // All library work stays inside this block, so the lock is released before views change
        // and the response is shown.
        auto lock = lockLibrary();
        Program* program = m_presetManager.getCurrentProgram();
        name = program ? program->getName() : std::string();
        // The dialog checked this when the action was chosen, but another program may have
        // become current since (a MIDI program change while the question was open): a factory
        // or project preset is never written over.
        if (!program || program->isFactoryPreset() || program->isUnsavedChunk())
            std::fprintf(stderr, "Expecting a user preset here, not factory / project preset %s\n",
                         name.c_str());
        else
        {
            // This is read before overwrite, because saving changes which value set is active.
            showedStoredSet = program->getGetValueSetType() == Program::VALUE_INITIAL;
            saved = m_presetManager.overwrite(program);
        }
    }
    // A failure, including the refused case above, leaves the dirty state and the controls as they
    // were.
    if (!saved)
    {
        showResponse("Failed to save preset " + name);
        return;
    }
    // Saving makes the edited set active; the engine and the panel were showing the stored set.
    if (showedStoredSet)
        m_core.paramValueSetChanged();
    // Clearing this lets checkIfPresetBecameDirty turn "compare" red again on the next edit.
    m_dirtyShown = false;
    resyncToolbarPresetControls();
    showResponse("Preset \"" + name + "\" has been overwritten");
}

void ToolBar::saveAsNew()
{
    const std::string name = m_saveDialog->getText();
    bool saved = false;
    unsigned long category = 0;
    unsigned long program = 0;
    unsigned long categories = 0;
    {
        auto lock = lockLibrary();
        Program* original = m_presetManager.getCurrentProgram();
        // The copy belongs to this method until addProgram takes it; if saving fails it is deleted
        // below.
        Program* copy = m_presetManager.copyCurrentProgram(name.c_str());
        saved = copy && m_presetManager.saveNew(copy, Platform::getPresetsDirectory(true));
        if (saved)
        {
            m_presetManager.addProgram(copy, true);
            // The check keeps revert from undoing the copy itself when both pointers are the same
            // object.
            if (original && original != copy)
                original->revert(); // its edits went into the copy
            // The indices are read after addProgram, so they point at the new preset and are used
            // to select it once the lock is released.
            category = m_presetManager.getCurrentCategoryIndex();
            program = m_presetManager.getCurrentProgramIndex();
            categories = m_presetManager.numCategories();
        }
        else
            delete copy;
    }
    if (!saved)
    {
        showResponse("Failed to copy preset " + name);
        return;
    }
    // The category menu is rebuilt only when its entry count differs from the library, e.g. 4
    // entries against 5 categories.
    if (static_cast<unsigned long>(m_bankMenu->getNbEntries()) != categories)
    {
        m_bankMenu->removeAllEntry();
        addBanksToMenu();
    }
    m_bankMenu->setValue(static_cast<float>(category));
    // The preset menu is always rebuilt, because the new name has just joined the category's list.
    m_presetMenu->removeAllEntry();
    addPresetsToMenu();
    m_presetMenu->setValue(static_cast<float>(program));
    // Runs the same handling as a pick from the preset menu, with both menus already showing the
    // new preset.
    handlePresetChanged();
    showResponse("New preset was saved with the name \"" + name + "\"");
}

void ToolBar::showResponse(const std::string& message)
{
    // The response covers the whole frame. If another modal view is already up, it is dropped
    // unseen.
    showModal(m_frame, new cTimedResponse(frameArea(m_frame), message.c_str()));
}
