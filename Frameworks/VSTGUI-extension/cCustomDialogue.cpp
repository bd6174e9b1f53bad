/*
 * Draws and handles a modal notice that holds a title, copied lines, an optional help link and an
 * OK button. The constructor copies all text, so callers may free theirs. draw lays everything out
 * in units from ModalLook and stores the link box. onMouseDown then hit-tests against that stored
 * box, so the link only reacts after a first draw. A failure to open the help page is kept and
 * shown in the link's box until a later click succeeds.
 */
#include "cCustomDialogue.h"

#include "FixedText.h"
#include "ModalLook.h"
#include "MyColours.h"
#include "Platform.h"

#include <cstring>

using namespace VSTGUI;

cCustomDialogue::cCustomDialogue(const CRect& size, const char* title, const char* const* lines, int count,
                                 const char* helpFile)
    : CView(size), m_title(FixedText::cut(title ? title : "", 1023))
{
    // A null lines array gives no lines even when count is positive; a negative count also gives
    // none.
    for (int i = 0; lines && i < count; ++i)
        m_lines.push_back(FixedText::cut(lines[i] ? lines[i] : "", 1023));
    // Without helpFile, m_helpPath stays empty and hasLink() is false, so neither draw nor
    // onMouseDown shows or tests a link.
    if (helpFile)
        m_helpPath = Platform::getPathForAppResource(helpFile);
}

void cCustomDialogue::draw(CDrawContext* context)
{
    const CRect view = getViewSize();
    const CPoint u = ModalLook::unit(view);
    const CRect box = ModalLook::drawTitledBox(context, view, 14, 2.3, m_title.c_str());

    for (size_t i = 0; i < m_lines.size(); ++i)
    {
        const CRect line(box.left + u.x, box.top + (4 + i) * u.y, box.right + u.x, box.top + (5 + i) * u.y);
        context->drawString(m_lines[i].c_str(), line, kLeftText, true);
    }

    if (hasLink())
    {
        // Centred under the lines, 0.184 x the view's width wider than its text.
        const CCoord margin = (box.getWidth() - context->getStringWidth(kLinkText)) / 2;
        m_linkRect =
            CRect(view.left + margin, view.bottom - 8 * u.y, view.right - margin, view.bottom - 7 * u.y);
        // Keeps left ≤ right and top ≤ bottom, so pointInside in onMouseDown gives a usable
        // answer.
        m_linkRect.normalize();
        context->setLineWidth(1);
        context->setFrameColor(MyColours::yellow);
        context->drawRect(m_linkRect, kDrawStroked);
        context->drawString(m_linkProblem.empty() ? kLinkText : m_linkProblem.c_str(), m_linkRect,
                            kCenterText, true);
    }

    const CCoord cx = view.getCenter().x;
    // The OK button is two units wide and centred on the view. It has no hit test of its own; a
    // click on it closes like any click off the link.
    const CRect ok(cx - u.x, box.bottom - u.y, cx + u.x, box.bottom);
    context->setFillColor(MyColours::red);
    context->drawRect(ok, kDrawFilledAndStroked);
    CRect okText(ok);
    okText.offset(0, 2);
    context->drawString("OK", okText, kCenterText, true);
    // Clears the dirty flag so the frame does not redraw the view again until something
    // invalidates it.
    setDirty(false);
}

CMouseEventResult cCustomDialogue::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Without a frame there is nothing to close, so the click is passed on.
    if (!buttons.isLeftButton() || !getFrame())
        return kMouseEventNotHandled;
    if (hasLink() && m_linkRect.pointInside(where))
    {
        // A success clears any earlier problem, so the link text comes back.
        if (Platform::launchBrowserWithLocalFile(m_helpPath.c_str()))
            m_linkProblem.clear();
        else
        {
            m_linkProblem = Platform::desktopOpenerProblem();
            if (m_linkProblem.empty())
                m_linkProblem = "The help page could not be opened.";
        }
        // Repaints so the new problem text, or the restored link text, appears at once.
        invalid();
    }
    else
        ModalLook::close(this);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool cCustomDialogue::isTypeOf(IdStringPtr name) const
{
    // The null check keeps strcmp off a null name; other names go up the CView chain.
    return (name && std::strcmp(name, "cCustomDialogue") == 0) || CView::isTypeOf(name);
}
