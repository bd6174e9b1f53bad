/*
 * Draws a YES/NO question or a notice without buttons, and turns a left click into an answer. The
 * buttons' boxes are computed in draw and kept for onMouseDown. answer stores the value, hides the
 * view and then broadcasts the message id to the dependents.
 */
#include "cMessageDialogue.h"

#include "ModalLook.h"
#include "MyColours.h"

#include <cstring>

using namespace VSTGUI;

// Defined once here, so every user compares against the same address.
const char* const cMessageDialogue::kAnswerNo = "No";
const char* const cMessageDialogue::kAnswerYes = "Yes";

cMessageDialogue::cMessageDialogue(const CRect& size, const char* text, const char* answerMessage,
                                   CBaseObject* dependent)
    : CView(size), m_text(text), m_answerMessage(answerMessage)
{
    if (dependent)
        addDependency(dependent);
}

void cMessageDialogue::draw(CDrawContext* context)
{
    const CRect view = getViewSize();
    const CPoint u = ModalLook::unit(view);
    const CRect box = ModalLook::drawTitledBox(context, view, 16, 2.3, m_text);

    if (m_answerMessage)
    {
        // The YES box spans 5.3u..7.3u across and 6.3u..7.3u down from the box's corner. NO is the
        // same box moved 5u right, to 10.3u..12.3u.
        m_yesRect =
            CRect(box.left + 5.3 * u.x, box.top + 6.3 * u.y, box.left + 7.3 * u.x, box.top + 7.3 * u.y);
        m_noRect = m_yesRect;
        m_noRect.offset(5 * u.x, 0);
        ModalLook::drawButton(context, m_yesRect, "YES");
        ModalLook::drawButton(context, m_noRect, "NO");
    }
    setDirty(false);
}

CMouseEventResult cMessageDialogue::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // A notice answers 0 with kAnswerNo on any left click. A question answers only inside a button
    // and otherwise just swallows the click.
    if (!m_answerMessage)
        answer(0, kAnswerNo);
    else if (m_yesRect.pointInside(where))
        answer(1, m_answerMessage);
    else if (m_noRect.pointInside(where))
        answer(0, kAnswerNo);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void cMessageDialogue::answer(int value, const char* message)
{
    SharedPointer<CView> keep(this); // a dependent may close the dialog holding this view
    // The value is set before changed() so dependents that read getAnswer during the notification
    // see it.
    m_answer = value;
    setVisible(false);
    // The parent is repainted so the area the hidden view covered is drawn again.
    if (CView* parent = getParentView())
        parent->invalid();
    changed(message);
}

bool cMessageDialogue::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "cMessageDialogue") == 0) || CView::isTypeOf(name);
}
