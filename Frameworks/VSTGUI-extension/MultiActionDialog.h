// A modal text dialog over the whole editor: a title, a one-line text field, up to two action
// buttons (tags 0 and 1) and "Cancel". A subclass decides what an action does and reports the
// end through notifyActionResult; the control that shows the dialog is its result handler.
// UI thread.
#pragma once

#include "DialogResultHandler.h"

#include "vstgui/vstgui.h"

#include <vector>

class CSimpleLabel;

class MultiActionDialog : public VSTGUI::CViewContainer, public VSTGUI::IControlListener
{
  public:
    /** An action whose title is null gets no button. The layout is fixed here. */
    MultiActionDialog(const VSTGUI::CRect& size, const char* firstAction, const char* secondAction);
    MultiActionDialog(const MultiActionDialog&) = delete;
    MultiActionDialog& operator=(const MultiActionDialog&) = delete;

    /** Shows the title (up to 127 bytes) and the text, then handleShow(). */
    void show(const char* title, const char* text);
    /** Shows or hides action button index; an index beyond the buttons is ignored. */
    void setActionVisibility(unsigned long index, bool visible);
    /** The text field's current text (UTF-8). */
    const char* getText() const;
    /** The control that shows the dialog (not owned); null for none. */
    void setResultHandler(DialogResultHandler* handler) { m_resultHandler = handler; }
    DialogResultHandler* getResultHandler() const { return m_resultHandler; }
    /** Tell the result handler that the dialog ended with an action, or cancelled. */
    void notifyActionResult();
    void notifyCancel();

    CSimpleLabel* getTitleLabel() const { return m_titleLabel; }
    VSTGUI::CTextEdit* getTextEdit() const { return m_textEdit; }
    const std::vector<VSTGUI::CTextButton*>& getActionButtons() const { return m_actionButtons; }
    VSTGUI::CTextButton* getCancelButton() const { return m_cancelButton; }

    /** Text field changes, and released buttons: Cancel cancels; an action asks
        handleActionPressed, and its false cancels. */
    void valueChanged(VSTGUI::CControl* control) override;
    /** The action of that tag (0 or 1) was chosen; false ends the dialog as cancelled. */
    virtual bool handleActionPressed(unsigned long tag, float value) = 0;
    virtual void handleTextChanged() {}
    /** Called each time the dialog is filled in before it is shown. */
    virtual void handleShow() {}

    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return nullptr; }

  private:
    DialogResultHandler* m_resultHandler{nullptr};
    CSimpleLabel* m_titleLabel;
    VSTGUI::CTextEdit* m_textEdit;
    std::vector<VSTGUI::CTextButton*> m_actionButtons;
    VSTGUI::CTextButton* m_cancelButton;
};
