/*
 * Builds the dialog's fixed layout and routes its controls' events. Text edits go to
 * handleTextChanged, and a released Cancel goes to the result handler's cancelPressed. A released
 * action button goes to the subclass's handleActionPressed, and its false also cancels. show()
 * fills the title and text before handleShow lets the subclass adjust the buttons.
 */
#include "MultiActionDialog.h"

#include "CSimpleLabel.h"
#include "DialogParts.h"
#include "MyColours.h"

#include <algorithm>
#include <cstring>

using namespace VSTGUI;

MultiActionDialog::MultiActionDialog(const CRect& size, const char* firstAction, const char* secondAction)
    : CViewContainer(size)
{
    setBackgroundColor(MyColours::azure);

    const CCoord w = 0.38 * size.getWidth();
    const CCoord h = 0.39 * size.getHeight();
    // The box is 38% of the width and 39% of the height, offset by those fractions of its own
    // size: a 1000 by 500 dialog gets a 380 by 195 box at (144.4, 76.05).
    const CRect box(CPoint(0.38 * w, 0.39 * h), CPoint(w, h));
    addView(DialogParts::makeBox(box));

    // Rows: title, text field, each titled action, Cancel last.
    const DialogParts::Rows row(box, 3 + (firstAction ? 1 : 0) + (secondAction ? 1 : 0));
    m_titleLabel = new CSimpleLabel(row(0), false, kCenterText);
    addView(m_titleLabel);
    m_textEdit = DialogParts::makeTextField(row(1), this);
    addView(m_textEdit);

    auto font = owned(DialogParts::makeButtonFont(row(2)));
    int next = 2;
    int32_t tag = 0;
    for (const char* title : {firstAction, secondAction})
    {
        if (title)
        {
            m_actionButtons.push_back(DialogParts::makeButton(row(next++), this, tag, title, font.get()));
            addView(m_actionButtons.back());
        }
        // The tag advances even for a missing action, so the second action keeps tag 1 when the
        // first has no button.
        ++tag;
    }
    m_cancelButton = DialogParts::makeButton(row(next), this, -1, "Cancel", font.get());
    addView(m_cancelButton);
}

void MultiActionDialog::show(const char* title, const char* text)
{
    m_titleLabel->setString128(title);
    m_textEdit->setText(text);
    handleShow();
}

void MultiActionDialog::setActionVisibility(unsigned long index, bool visible)
{
    // The index counts created buttons, not tags: with no first action, index 0 is the button
    // tagged 1.
    if (index < m_actionButtons.size())
        m_actionButtons[index]->setVisible(visible);
}

const char* MultiActionDialog::getText() const
{
    return m_textEdit->getText();
}

void MultiActionDialog::notifyActionResult()
{
    if (m_resultHandler)
        m_resultHandler->actionPressed();
}

void MultiActionDialog::notifyCancel()
{
    if (m_resultHandler)
        m_resultHandler->cancelPressed();
}

void MultiActionDialog::valueChanged(CControl* control)
{
    if (control == m_textEdit)
    {
        handleTextChanged();
        return;
    }
    // Buttons act on release, so pressing and then releasing one runs the code below only once.
    if (control->getValue() != 0.f)
        return; // pressed, not yet released
    if (control == m_cancelButton)
    {
        notifyCancel();
        return;
    }
    const auto it = std::find(m_actionButtons.begin(), m_actionButtons.end(), control);
    if (it == m_actionButtons.end())
        return;
    // Only releases get this far, so the value passed is always 0.
    if (!handleActionPressed(static_cast<unsigned long>(control->getTag()), control->getValue()))
        notifyCancel();
}

bool MultiActionDialog::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "MultiActionDialog") == 0) || CViewContainer::isTypeOf(name);
}
