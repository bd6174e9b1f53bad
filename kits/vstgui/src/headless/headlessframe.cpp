#include "headless/headlessframe.h"

#include "vstgui/cdrawcontext.h"
#include "vstgui/cframe.h"

#include <cmath>

namespace VSTGUI
{

namespace
{
/** Beyond this many separate areas they are repainted as one: each area costs a pass over
 *  the view tree. */
constexpr size_t kMaxAreas = 96;
} // namespace

HeadlessFrame::HeadlessFrame(CFrame* f, const CRect& size) : frame(f)
{
    setSize(size);
}

void HeadlessFrame::invalidRect(const CRect& rect)
{
    if (!std::isfinite(rect.left) || !std::isfinite(rect.top) || !std::isfinite(rect.right) ||
        !std::isfinite(rect.bottom))
        return;
    // Whole pixels, so that a copy of an area to a window covers every touched pixel and
    // areas that share a pixel are merged.
    CRect area(std::floor(rect.left), std::floor(rect.top), std::ceil(rect.right), std::ceil(rect.bottom));
    if (area.isEmpty())
        return;
    // Merge with every area it overlaps; the merged area may overlap others in turn.
    for (size_t i = 0; i < dirty.size();)
    {
        if (dirty[i].rectOverlap(area))
        {
            area.unite(dirty[i]);
            dirty[i] = dirty.back();
            dirty.pop_back();
            i = 0;
        }
        else
            ++i;
    }
    dirty.push_back(area);
    if (dirty.size() > kMaxAreas)
    {
        CRect all;
        for (const CRect& r : dirty)
            all.unite(r);
        dirty.assign(1, all);
    }
}

CRect HeadlessFrame::repaint(std::vector<CRect>* areas)
{
    if (areas)
        areas->clear();
    if (!image || dirty.empty())
        return CRect();
    // What the views invalidate while drawing is repainted at the next call.
    std::vector<CRect> due;
    due.swap(dirty);
    const CRect bounds(0, 0, image->getWidth(), image->getHeight());
    SharedPointer<COffscreenContext> context;
    CRect painted;
    for (CRect area : due)
    {
        area.bound(bounds);
        if (area.isEmpty())
            continue;
        if (!context)
        {
            context = owned(COffscreenContext::createForBitmap(image.get()));
            if (!context)
                return CRect();
            context->beginDraw();
        }
        context->clearRect(area);
        frame->platformDrawRect(context.get(), area);
        painted.unite(area);
        if (areas)
            areas->push_back(area);
    }
    if (context)
        context->endDraw();
    return painted;
}

void HeadlessFrame::setSize(const CRect& size)
{
    image = makeOwned<CBitmap>(std::floor(size.getWidth()), std::floor(size.getHeight()));
    dirty.assign(1, CRect(0, 0, image->getWidth(), image->getHeight()));
}

} // namespace VSTGUI
