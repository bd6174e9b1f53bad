#include "MultiActionDialogButton.h"

#include "CSimpleLabel.h"

#include <cstring>

using namespace VSTGUI;

MultiActionDialogButton::MultiActionDialogButton(const CRect& size, IControlListener* listener, int tag,
                                                 const char* title, MultiActionDialog* dialog)
    : CSplashScreen(size, listener, tag, dialog), m_dialog(dialog),
      m_face(owned(new CSimpleLabel(size, true, kCenterText)))
{
    if (m_dialog)
    {
        m_dialog->forget(); // the splash screen's reference is now the only one
        m_dialog->setResultHandler(this);
    }
    m_face->setString128(title);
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

void MultiActionDialogButton::setDisplayFont(CFontDesc* font, const char* name)
{
    m_face->setDisplayFont(font, name);
    invalid();
}

void MultiActionDialogButton::cancelPressed()
{
    unSplash();
}

void MultiActionDialogButton::actionPressed()
{
    SharedPointer<CView> keep(this);
    unSplash();
    valueChanged();
}

void MultiActionDialogButton::setViewSize(const CRect& rect, bool invalidate)
{
    CSplashScreen::setViewSize(rect, invalidate);
    m_face->setViewSize(rect, false);
    m_face->setMouseableArea(rect);
}

void MultiActionDialogButton::setDisplayArea(const CRect& rect)
{
    CSplashScreen::setDisplayArea(rect);
    if (m_dialog)
        m_dialog->setViewSize(rect);
}

void MultiActionDialogButton::draw(CDrawContext* context)
{
    m_face->draw(context);
    setDirty(false);
}

CMouseEventResult MultiActionDialogButton::onMouseEntered(CPoint& where, const CButtonState& buttons)
{
    m_face->onMouseEntered(where, buttons);
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult MultiActionDialogButton::onMouseExited(CPoint& where, const CButtonState& buttons)
{
    m_face->onMouseExited(where, buttons);
    invalid();
    return kMouseEventHandled;
}

bool MultiActionDialogButton::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "MultiActionDialogButton") == 0) || CSplashScreen::isTypeOf(name);
}
