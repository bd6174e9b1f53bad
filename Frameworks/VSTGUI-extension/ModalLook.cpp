/*
 * Drawing helpers and a close routine shared by the modal views. Positions are counted in units of
 * one twenty-fifth of the view; drawTitledBox builds on drawVeilAndBox, which builds on box and
 * unit. close() takes a modal view down from inside its own handler.
 */
#include "ModalLook.h"

#include "FixedText.h"
#include "MyColours.h"

using namespace VSTGUI;

namespace ModalLook
{

CPoint unit(const CRect& view)
{
    // Example: a 500 by 250 view gives a unit of 20 by 10.
    return CPoint(view.getWidth() / 25., view.getHeight() / 25.);
}

CRect box(const CRect& view, double insetX, double insetY)
{
    const CPoint u = unit(view);
    CRect r(view);
    // With that unit, insets of 2.3 and 3.9 take 46 off the left and right and 39 off the top and
    // bottom.
    r.inset(insetX * u.x, insetY * u.y);
    return r;
}

CRect drawVeilAndBox(CDrawContext* context, const CRect& view, double insetX, double insetY)
{
    context->setFrameColor(MyColours::sea);
    context->setFontColor(MyColours::yellow);
    context->setLineWidth(2);
    context->setFillColor(MyColours::azure);
    context->drawRect(view, kDrawFilledAndStroked);
    const CRect inner = box(view, insetX, insetY);
    context->setFillColor(MyColours::sea);
    context->drawRect(inner, kDrawFilledAndStroked);
    return inner;
}

CRect drawTitledBox(CDrawContext* context, const CRect& view, CCoord fontSize, double insetX,
                    const char* title)
{
    const CPoint u = unit(view);
    // The font is set before anything is drawn, so the title string below is drawn in it.
    context->setFont(kNormalFontVeryBig, fontSize);
    const CRect inner = drawVeilAndBox(context, view, insetX, 3.9);
    const CRect line(inner.left, inner.top + u.y, inner.right, inner.top + 2 * u.y);
    context->drawString(bracketed(title).c_str(), line, kCenterText, true);
    return inner;
}

void drawButton(CDrawContext* context, const CRect& rect, const char* title)
{
    context->setFillColor(MyColours::red);
    context->drawRect(rect, kDrawFilledAndStroked);
    context->drawString(title, rect, kCenterText, true);
}

std::string bracketed(const char* text)
{
    return FixedText::cut(std::string("[   ") + (text ? text : "") + "   ]", 1023);
}

void close(CView* view)
{
    // The extra reference keeps the view alive until return, because clearing the modal view or
    // removing it from its parent can drop the last one.
    SharedPointer<CView> keep(view);
    CFrame* frame = view->getFrame();
    if (!frame)
        return;
    // Focus is dropped first, so the frame keeps no focus view inside the view being taken down.
    if (CView* focus = frame->getFocusView(); focus && focus->isDescendantOf(view))
        frame->setFocusView(nullptr);
    CView* modal = frame->getModalView();
    if (modal && view->isDescendantOf(modal))
        frame->setModalView(nullptr);
    else if (auto* parent = dynamic_cast<CViewContainer*>(view->getParentView()))
        parent->removeView(view);
}

} // namespace ModalLook
