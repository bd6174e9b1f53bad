/*
 * This is a modal veil holding a box with a title, a text field, an action button and Cancel.
 * setText fills the box and records the starting text, and edits in the field mark it changed. On
 * release, the action button hands m_owner the edited text, or null when nothing changed. Cancel
 * always hands over null.
 */
#include "GetTextDialog.h"

#include "CSimpleLabel.h"
#include "DialogParts.h"
#include "MyColours.h"
#include "TextDialogButton.h"

#include <cstring>

using namespace VSTGUI;

GetTextDialog::GetTextDialog(const CRect& size, const char* action) : CViewContainer(size)
{
    setBackgroundColor(MyColours::azure);
    const CCoord w = 0.38 * size.getWidth();
    const CCoord h = 0.38 * size.getHeight();
    // The CPoint pair is origin and size. For example, a 1000 x 500 veil gives a 380 x 190 box
    // placed at (144.4, 72.2).
    const CRect box(CPoint(0.38 * w, 0.38 * h), CPoint(w, h));
    addView(DialogParts::makeBox(box));

    const DialogParts::Rows row(box, 4); // title, text field, action, Cancel
    m_titleLabel = new CSimpleLabel(row(0), false, kCenterText);
    addView(m_titleLabel);
    m_textEdit = DialogParts::makeTextField(row(1), this);
    addView(m_textEdit);
    // One font serves both buttons; owned drops the creation reference when the constructor ends.
    auto font = owned(DialogParts::makeButtonFont(row(2)));
    m_actionButton = DialogParts::makeButton(row(2), this, 0, action, font.get());
    addView(m_actionButton);
    m_cancelButton = DialogParts::makeButton(row(3), this, -1, "Cancel", font.get());
    addView(m_cancelButton);
}

void GetTextDialog::setText(const char* title, const char* text)
{
    m_titleLabel->setString128(title);
    m_textEdit->setText(text);
    m_text = text ? text : "";
    m_changed = false;
}

const char* GetTextDialog::getText() const
{
    return m_textEdit->getText();
}

void GetTextDialog::valueChanged(CControl* control)
{
    // The text field is checked first because its value is not a press state. Buttons act only
    // once their value falls back to 0.
    if (control == m_textEdit)
        handleTextChanged();
    else if (control->getValue() != 0.f)
        return; // pressed, not yet released
    else if (control == m_actionButton)
        handleActionPressed(control->getValue());
    else if (control == m_cancelButton)
        handleCancelPressed(control->getValue());
}

void GetTextDialog::handleTextChanged()
{
    // Once set, m_changed stays true even if the text is edited back to the original.
    if (m_text != m_textEdit->getText())
        m_changed = true;
}

void GetTextDialog::handleActionPressed(float)
{
    if (m_owner)
        m_owner->notify(this, m_changed ? getText() : nullptr);
}

void GetTextDialog::handleCancelPressed(float)
{
    if (m_owner)
        m_owner->notify(this, nullptr);
}

bool GetTextDialog::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "GetTextDialog") == 0) || CViewContainer::isTypeOf(name);
}
