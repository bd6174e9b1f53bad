/*
 * A clickable control that shows another view modally on its frame. A left click flips the value
 * between min and max; on max it resizes the held view to displayArea when that is set and makes
 * it the frame's modal view. If the frame refuses, the value goes back to min. unSplash resets the
 * value and clears the modal view only when the held view is the one shown. Drawing paints only
 * the background bitmap.
 */
#include "vstgui/csplashscreen.h"

#include "vstgui/cframe.h"

#include <cstring>

namespace VSTGUI
{

CSplashScreen::CSplashScreen(const CRect& size, IControlListener* l, int32_t t, CView* view)
    : CControl(size, l, t), splashView(view)
{
}

CSplashScreen::CSplashScreen(const CSplashScreen& s)
    : CControl(s), splashView(s.splashView), displayArea(s.displayArea)
{
}

CSplashScreen::~CSplashScreen() = default;

void CSplashScreen::draw(CDrawContext* context)
{
    if (background)
        background->draw(context, getViewSize());
    setDirty(false);
}

CMouseEventResult CSplashScreen::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // valueChanged reaches listeners that could drop the last reference to this control; the local
    // pointer keeps it alive until return.
    SharedPointer<CSplashScreen> self(this);
    value = value == getMax() ? getMin() : getMax();
    if (value == getMax())
    {
        CFrame* frame = getFrame();
        bool shown = false;
        // A view that already has a parent, for example one still shown from an earlier click, is
        // not shown again.
        if (frame && splashView && !splashView->getParentView())
        {
            if (!displayArea.isEmpty())
                splashView->setViewSize(displayArea);
            splashView->remember(); // the frame takes this reference; ours stays
            shown = frame->setModalView(splashView.get());
            if (!shown)
                splashView->forget();
        }
        if (shown)
            valueChanged();
        else
            value = getMin(); // refused: nothing is shown, so the button stays up
    }
    setDirty();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CSplashScreen::unSplash()
{
    value = getMin();
    setDirty();
    if (!splashView)
        return;
    SharedPointer<CView> keep(splashView);
    if (CFrame* frame = splashView->getFrame(); frame && frame->getModalView() == splashView.get())
        frame->setModalView(nullptr);
}

bool CSplashScreen::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "CSplashScreen") == 0) || CControl::isTypeOf(name);
}

} // namespace VSTGUI
