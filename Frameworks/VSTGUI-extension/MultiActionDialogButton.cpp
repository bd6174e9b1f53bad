/*
 * Ties the button to its MultiActionDialog. The constructor makes the button the dialog's result
 * handler; text is set and read through the dialog, and reads as empty when there is no dialog.
 */
#include "MultiActionDialogButton.h"

#include <cstring>

using namespace VSTGUI;

MultiActionDialogButton::MultiActionDialogButton(const CRect& size, IControlListener* listener, int tag,
                                                 const char* title, MultiActionDialog* dialog)
    : DialogButtonBase(size, listener, tag, title, dialog), m_dialog(dialog)
{
    if (m_dialog)
        m_dialog->setResultHandler(this);
}

void MultiActionDialogButton::setText(const char* title, const char* text)
{
    if (m_dialog)
        m_dialog->show(title, text);
}

const char* MultiActionDialogButton::getText() const
{
    return m_dialog ? m_dialog->getText() : "";
}

bool MultiActionDialogButton::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "MultiActionDialogButton") == 0) || DialogButtonBase::isTypeOf(name);
}
