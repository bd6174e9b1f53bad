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

CRect HeadlessFrame::repaint()
{
    if (!image || dirty.isEmpty())
        return CRect();
    CRect area(dirty);
    dirty = CRect();
    area.bound(CRect(0, 0, image->getWidth(), image->getHeight()));
    if (area.isEmpty())
        return area;
    // Whole pixels, so that a copy of the area to a window covers every touched pixel.
    area = CRect(std::floor(area.left), std::floor(area.top), std::ceil(area.right), std::ceil(area.bottom));
    auto context = owned(COffscreenContext::createForBitmap(image.get()));
    if (!context)
        return CRect();
    context->beginDraw();
    context->clearRect(area);
    frame->platformDrawRect(context.get(), area);
    context->endDraw();
    return area;
}

void HeadlessFrame::setSize(const CRect& size)
{
    image = makeOwned<CBitmap>(std::floor(size.getWidth()), std::floor(size.getHeight()));
    dirty = CRect(0, 0, image->getWidth(), image->getHeight());
}

} // namespace VSTGUI
