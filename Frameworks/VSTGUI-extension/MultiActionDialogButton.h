// The toolbar button that shows a MultiActionDialog as the frame's modal view. Its listener
// is told with value 1 when the dialog is shown (to fill it in) and with value 0 when the
// dialog ended with an action (to perform it); a cancelled dialog only hides. UI thread.
#pragma once

#include "DialogButtonBase.h"
#include "DialogResultHandler.h"
#include "MultiActionDialog.h"

class MultiActionDialogButton : public DialogButtonBase, public DialogResultHandler
{
  public:
    /** Takes over the caller's reference to dialog and becomes its result handler. The face is
        a framed, centred label showing title. */
    MultiActionDialogButton(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int tag,
                            const char* title, MultiActionDialog* dialog);
    MultiActionDialogButton(const MultiActionDialogButton& other) = default;

    /** Fills the dialog: its title and text field, then its handleShow(). */
    void setText(const char* title, const char* text);
    const char* getText() const;
    MultiActionDialog* getDialog() const { return m_dialog; }

    // --- DialogResultHandler ---
    /** Hides the dialog. */
    void cancelPressed() override { hideDialog(false); }
    /** Hides the dialog, then tells the listener (value 0). */
    void actionPressed() override { hideDialog(true); }

    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    /** A copy sharing the face and the dialog. */
    VSTGUI::CView* newCopy() const override { return new MultiActionDialogButton(*this); }

  private:
    MultiActionDialog* m_dialog;
};
