/*
 * Decides how a typed preset name is saved. Each showing hides the overwrite action unless the
 * current preset is a user preset with a file. "Save new" ends the dialog as a new preset, asks
 * whether to overwrite when the name is unchanged, or shows a notice and stays open when another
 * user preset has the name. The answer to the question comes back through notify, which ends the
 * dialog with m_overwrite set from the message id.
 */
#include "SaveDialog.h"

#include "cMessageDialogue.h"

#include "PresetManager.h"
#include "Program.h"

#include <cstdio>
#include <cstring>

using namespace VSTGUI;

const char* const SaveDialog::kOverwrite = "Overwrite";
const char* const SaveDialog::kDuplicateName = "DuplicateName";

namespace
{
// A preset that lives in a user preset file: the only kind that can be overwritten.
bool isUserPresetWithFile(const Program* program)
{
    return program && !program->isFactoryPreset() && !program->isUnsavedChunk();
}
} // namespace

SaveDialog::SaveDialog(const CRect& size, PresetManager& presets)
    : MultiActionDialog(size, "Save new user preset", "Overwrite current preset with same name"),
      m_presets(presets)
{
}

void SaveDialog::handleShow()
{
    m_overwrite = false;
    setActionVisibility(kOverwriteTag, isUserPresetWithFile(m_presets.getCurrentProgram()));
}

bool SaveDialog::handleActionPressed(unsigned long tag, float)
{
    switch (tag)
    {
    case kSaveNewTag:
        return handleSaveNewPressed(tag);
    case kOverwriteTag:
        return handleOverwritePressed(tag);
    default:
        // Any other tag returns false, which MultiActionDialog turns into a cancel.
        return false;
    }
}

bool SaveDialog::handleSaveNewPressed(unsigned long)
{
    const char* name = getText();
    const Program* program = m_presets.getCurrentProgram();
    // An unchanged name on a preset that has a file is taken as a wish to overwrite it, so the
    // user is asked first.
    if (isUserPresetWithFile(program) && program->getName() == name)
        showMessage("Name hasn't changed, overwrite current preset?", kOverwrite);
    else if (m_presets.userPresetNameExists(name))
        showMessage("Name already used for different user preset. Please choose another name.", nullptr);
    else
    {
        m_overwrite = false;
        notifyActionResult();
    }
    // True in every branch: while a question or notice is up, the dialog stays open and waits for
    // notify.
    return true;
}

bool SaveDialog::handleOverwritePressed(unsigned long)
{
    const Program* program = m_presets.getCurrentProgram();
    if (!isUserPresetWithFile(program))
    {
        std::fprintf(stderr, "Expecting a user preset here, not factory / project preset %s\n",
                     program ? program->getName().c_str() : "");
        // False makes MultiActionDialog end the dialog as cancelled.
        return false;
    }
    m_overwrite = true;
    notifyActionResult();
    return true;
}

CMessageResult SaveDialog::notify(CBaseObject*, IdStringPtr message)
{
    // Ids are compared by address, so only these two pointers match, not other strings with equal
    // text.
    if (message == kOverwrite || message == kDuplicateName)
    {
        m_overwrite = message == kOverwrite;
        notifyActionResult();
        return kMessageNotified;
    }
    // A "no" is taken without ending the save dialog, so the name can be edited and tried again.
    if (message == cMessageDialogue::kAnswerNo)
        return kMessageNotified;
    return kMessageUnknown;
}

void SaveDialog::showMessage(const char* text, const char* answerMessage)
{
    CRect area = getViewSize();
    if (const CFrame* frame = getFrame())
        area = frame->getViewSize();
    area.moveTo(0, 0); // children are placed from the dialog's top-left corner
    // Only a question gets this dialog as its listener; a notice reports to nobody.
    addView(new cMessageDialogue(area, text, answerMessage, answerMessage ? this : nullptr));
}

bool SaveDialog::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "SaveDialog") == 0) || MultiActionDialog::isTypeOf(name);
}
