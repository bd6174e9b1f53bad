// An older single-action text dialog: a title, a text field, one action button and "Cancel".
// It reports to its TextDialogButton through notify(dialog, text): the edited text after the
// action when it changed, null after the action without a change or after Cancel. UI thread.
#pragma once

#include "vstgui/vstgui.h"

#include <string>

class CSimpleLabel;
class TextDialogButton;

class GetTextDialog : public VSTGUI::CViewContainer, public VSTGUI::IControlListener
{
  public:
    GetTextDialog(const VSTGUI::CRect& size, const char* action);
    GetTextDialog(const GetTextDialog&) = delete;
    GetTextDialog& operator=(const GetTextDialog&) = delete;

    /** The button told of the end (not owned). */
    void setOwner(TextDialogButton* owner) { m_owner = owner; }
    /** Shows both and remembers the text; not changed. */
    void setText(const char* title, const char* text);
    const char* getText() const;
    bool isTextChanged() const { return m_changed; }

    VSTGUI::CTextEdit* getTextEdit() const { return m_textEdit; }
    VSTGUI::CTextButton* getActionButton() const { return m_actionButton; }
    VSTGUI::CTextButton* getCancelButton() const { return m_cancelButton; }

    void valueChanged(VSTGUI::CControl* control) override;
    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return nullptr; }

  private:
    void handleTextChanged();
    void handleActionPressed(float value);
    void handleCancelPressed(float value);

    TextDialogButton* m_owner{nullptr};
    CSimpleLabel* m_titleLabel;
    VSTGUI::CTextEdit* m_textEdit;
    VSTGUI::CTextButton* m_actionButton;
    VSTGUI::CTextButton* m_cancelButton;
    std::string m_text;
    bool m_changed{false};
};
