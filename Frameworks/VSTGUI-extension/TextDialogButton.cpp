/*
 * Connects the button to its GetTextDialog. The constructor makes the button the dialog's owner;
 * text goes in and out through the dialog, and reads as empty when there is no dialog.
 */
#include "TextDialogButton.h"

#include "GetTextDialog.h"

#include <cstring>

using namespace VSTGUI;

TextDialogButton::TextDialogButton(const CRect& size, IControlListener* listener, int tag, const char* title,
                                   GetTextDialog* dialog)
    : DialogButtonBase(size, listener, tag, title, dialog), m_dialog(dialog)
{
    if (m_dialog)
        m_dialog->setOwner(this);
}

void TextDialogButton::setText(const char* title, const char* text)
{
    if (m_dialog)
        m_dialog->setText(title, text);
}

const char* TextDialogButton::getText() const
{
    return m_dialog ? m_dialog->getText() : "";
}

CMessageResult TextDialogButton::notify(CBaseObject* sender, IdStringPtr message)
{
    // Messages from any other sender go on to the base class unchanged.
    if (!m_dialog || sender != m_dialog)
        return DialogButtonBase::notify(sender, message);
    // A null message means Cancel or an unchanged text, so the dialog only hides and the listener
    // is not told.
    hideDialog(message != nullptr);
    return kMessageNotified;
}

bool TextDialogButton::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "TextDialogButton") == 0) || DialogButtonBase::isTypeOf(name);
}
