// The toolbar's save dialog: checks the typed name and decides between saving a new user
// preset and overwriting the current one. The toolbar performs the save when the dialog ends
// with an action, reading getText() and isOverwrite(). UI thread.
#pragma once

#include "MultiActionDialog.h"

class PresetManager;

class SaveDialog : public MultiActionDialog
{
  public:
    /** Message ids (compared by pointer): end with an overwrite, or with a new preset. */
    static const char* const kOverwrite;
    static const char* const kDuplicateName;

    enum ActionTag : unsigned long
    {
        kSaveNewTag = 0,
        kOverwriteTag = 1,
    };

    SaveDialog(const VSTGUI::CRect& size, PresetManager& presets);

    /** The dialog ended with the overwrite action. */
    bool isOverwrite() const { return m_overwrite; }

    /** Clears the overwrite flag; offers overwrite only for a user preset that has a file. */
    void handleShow() override;
    bool handleActionPressed(unsigned long tag, float value) override;
    /** kOverwrite and kDuplicateName end the dialog; cMessageDialogue::kAnswerNo is taken. */
    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;
    bool isTypeOf(VSTGUI::IdStringPtr name) const override;

    bool handleSaveNewPressed(unsigned long tag);
    bool handleOverwritePressed(unsigned long tag);

  private:
    /** Puts a question (with answerMessage) or a notice (without) over the dialog. */
    void showMessage(const char* text, const char* answerMessage);

    PresetManager& m_presets;
    bool m_overwrite{false};
};
