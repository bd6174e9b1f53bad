// The button that shows a GetTextDialog; its listener is told (value 0) only when the dialog
// ended with an edited text, which getText() then gives. UI thread.
#pragma once

#include "DialogButtonBase.h"

class GetTextDialog;

class TextDialogButton : public DialogButtonBase
{
  public:
    /** Takes over the caller's reference to dialog and becomes its owner. */
    TextDialogButton(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int tag,
                     const char* title, GetTextDialog* dialog);
    TextDialogButton(const TextDialogButton& other) = default;

    void setText(const char* title, const char* text);
    const char* getText() const;
    GetTextDialog* getDialog() const { return m_dialog; }

    /** From its dialog: hides it; a non-null message (the edited text) tells the listener. */
    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;
    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new TextDialogButton(*this); }

  private:
    GetTextDialog* m_dialog;
};
