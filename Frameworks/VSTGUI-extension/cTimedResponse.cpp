/*
 * Shows a bracketed text and a countdown, and closes itself when the count reaches zero or on a
 * left click. A repeating timer created in the constructor sends ticks to notify, and each tick
 * lowers the count and repaints only the countdown line. Every way out goes through releaseTimer
 * before the view is closed.
 */
#include "cTimedResponse.h"

#include "FixedText.h"
#include "ModalLook.h"

#include <cstring>
#include <string>

using namespace VSTGUI;

cTimedResponse::cTimedResponse(const CRect& size, const char* text)
    : CView(size), m_timer(new CVSTGUITimer(this, kStepMs, true))
{
    FixedText::copy(m_text, sizeof(m_text), text);
}

cTimedResponse::~cTimedResponse()
{
    releaseTimer();
}

void cTimedResponse::releaseTimer()
{
    if (!m_timer)
        return;
    m_timer->stop();
    m_timer->forget();
    // Clearing the pointer makes a second release a no-op and makes notify ignore any tick that
    // still arrives.
    m_timer = nullptr;
}

void cTimedResponse::draw(CDrawContext* context)
{
    const CRect view = getViewSize();
    const CPoint u = ModalLook::unit(view);
    context->setFont(kNormalFontVeryBig, 16);
    const CRect box = ModalLook::drawVeilAndBox(context, view, 1.4, 3.9);
    // For example, after three ticks the line reads the bracketed text followed by " 7".
    const std::string line = ModalLook::bracketed(m_text) + " " + std::to_string(m_countdown);
    m_countdownRect = CRect(box.left, box.top + u.y, box.right, box.top + 3 * u.y);
    context->drawString(line.c_str(), m_countdownRect, kCenterText, true);
    setDirty(false);
}

CMouseEventResult cTimedResponse::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton() || !getFrame())
        return kMouseEventNotHandled;
    // Stopped before closing, so no tick reaches a view that is already removed.
    releaseTimer();
    ModalLook::close(this);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMessageResult cTimedResponse::notify(CBaseObject* sender, IdStringPtr message)
{
    if (message != CVSTGUITimer::kMsgTimer || !m_timer || sender != m_timer)
        return kMessageUnknown;
    --m_countdown;
    invalidRect(m_countdownRect);
    // Starting from 10 with ticks every 500 ms, the count hits 0 after 5 s.
    if (m_countdown <= 0)
    {
        releaseTimer();
        ModalLook::close(this);
    }
    return kMessageNotified;
}

bool cTimedResponse::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "cTimedResponse") == 0) || CView::isTypeOf(name);
}
