// CTextEdit: a one-line text field edited with the keyboard while it has the focus. Text is
// UTF-8; the caret moves by whole characters. UI thread.
#pragma once

#include "vstgui/cparamdisplay.h"

#include <string>

namespace VSTGUI
{

class CTextEdit : public CParamDisplay
{
  public:
    CTextEdit(const CRect& size, IControlListener* listener, int32_t tag, UTF8StringPtr text = nullptr,
              CBitmap* background = nullptr, int32_t style = 0);
    CTextEdit(const CTextEdit& edit);
    ~CTextEdit() override;

    /** Sets the text (null: empty); ends an edit in progress without telling the listener. */
    virtual void setText(UTF8StringPtr text);
    /** The text, or while editing the text being edited. */
    UTF8StringPtr getText() const { return textEditing ? editText.c_str() : text.c_str(); }
    bool isEditingText() const { return textEditing; }
    /** Caret position in bytes of the edited text (at a character boundary). */
    size_t getCaret() const { return caret; }
    /** True while the whole edited text is selected (the next key replaces it). */
    bool isAllSelected() const { return allSelected; }
    /** Maximum length in bytes; 0 for none. */
    void setMaxLength(size_t bytes) { maxLength = bytes; }

    // --- CView ---
    std::string getDisplayText() const override { return getText(); }
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    /** Characters insert; Left, Right, Home, End move; Backspace and Delete erase; Return
     *  ends the edit keeping the text; Escape ends it restoring the old text. */
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    /** Starts editing with the whole text selected and the caret at its end. */
    void takeFocus() override;
    /** Ends editing keeping the text (a click elsewhere). */
    void looseFocus() override;
    bool removed(CView* parentView) override;
    bool isTypeOf(IdStringPtr name) const override;
    CView* newCopy() const override { return new CTextEdit(*this); }

  private:
    /** Ends editing; keeps the edited text or restores the old one, tells the listener,
     *  and gives the focus away. */
    void finishEditing(bool keep);
    void insertText(const std::string& utf8);
    void eraseSelectionOrStep(bool forward);
    size_t previousBoundary(size_t pos) const;
    size_t nextBoundary(size_t pos) const;
    CCoord textLeft(CDrawContext* context, const CRect& r) const;

    std::string text;
    std::string editText;
    size_t caret{0};
    size_t maxLength{0};
    bool textEditing{false};
    bool justFocused{false}; // the focus came with the current press
    bool allSelected{false};
    bool finishing{false};
};

} // namespace VSTGUI
