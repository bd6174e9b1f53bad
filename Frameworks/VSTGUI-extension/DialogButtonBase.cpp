/*
 * The button draws itself, and reacts to hovering, through a CSimpleLabel face, while the
 * CSplashScreen base shows the dialog over the display area. hideDialog closes that dialog and,
 * when asked, reports through valueChanged.
 */
#include "DialogButtonBase.h"

#include "CSimpleLabel.h"

using namespace VSTGUI;

DialogButtonBase::DialogButtonBase(const CRect& size, IControlListener* listener, int tag, const char* title,
                                   CView* dialog)
    : CSplashScreen(size, listener, tag, dialog), m_face(owned(new CSimpleLabel(size, true, kCenterText)))
{
    if (dialog)
        dialog->forget(); // the splash screen's reference is now the only one
    m_face->setString128(title);
}

void DialogButtonBase::setDisplayFont(CFontDesc* font, const char* name)
{
    m_face->setDisplayFont(font, name);
    invalid();
}

void DialogButtonBase::setViewSize(const CRect& rect, bool invalidate)
{
    CSplashScreen::setViewSize(rect, invalidate);
    // The face is never invalidated on its own, because it is drawn only through this button's
    // draw. Its mouseable area follows so that the hover calls passed to it match.
    m_face->setViewSize(rect, false);
    m_face->setMouseableArea(rect);
}

void DialogButtonBase::setDisplayArea(const CRect& rect)
{
    CSplashScreen::setDisplayArea(rect);
    if (splashView)
        splashView->setViewSize(rect);
}

void DialogButtonBase::draw(CDrawContext* context)
{
    // The face paints the whole button; the splash screen's own drawing is not used.
    m_face->draw(context);
    setDirty(false);
}

CMouseEventResult DialogButtonBase::onMouseEntered(CPoint& where, const CButtonState& buttons)
{
    m_face->onMouseEntered(where, buttons);
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult DialogButtonBase::onMouseExited(CPoint& where, const CButtonState& buttons)
{
    m_face->onMouseExited(where, buttons);
    invalid();
    return kMouseEventHandled;
}

void DialogButtonBase::hideDialog(bool tellListener)
{
    SharedPointer<CView> keep(this); // the listener may remove the button
    unSplash();
    if (tellListener)
        valueChanged();
}
