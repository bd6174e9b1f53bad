#include "headless/headlessframe.h"

#include "vstgui/cdrawcontext.h"
#include "vstgui/cframe.h"

#include <cmath>

namespace VSTGUI
{

HeadlessFrame::HeadlessFrame(CFrame* f, const CRect& size) : frame(f)
{
    setSize(size);
}

void HeadlessFrame::invalidRect(const CRect& rect)
{
    dirty.unite(rect);
}

void HeadlessFrame::redraw()
{
    if (!image || dirty.isEmpty())
        return;
    CRect area(dirty);
    dirty = CRect();
    area.bound(CRect(0, 0, image->getWidth(), image->getHeight()));
    if (area.isEmpty())
        return;
    auto context = owned(COffscreenContext::createForBitmap(image.get()));
    if (!context)
        return;
    context->beginDraw();
    context->clearRect(area);
    frame->platformDrawRect(context.get(), area);
    context->endDraw();
}

void HeadlessFrame::setSize(const CRect& size)
{
    image = makeOwned<CBitmap>(std::floor(size.getWidth()), std::floor(size.getHeight()));
    dirty = CRect(0, 0, image->getWidth(), image->getHeight());
}

} // namespace VSTGUI
