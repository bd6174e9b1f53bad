/*
 * Wraps a shared platform bitmap; the size queries and drawing forward to it, answering zero or
 * doing nothing when there is no platform bitmap.
 */
#include "vstgui/cbitmap.h"

#include "vstgui/cdrawcontext.h"

#include <cmath>

namespace VSTGUI
{

// Negative or NaN sizes become 0 and fractions round down: 10.7 by −3 asks for a 10 by 0 bitmap.
CBitmap::CBitmap(CCoord width, CCoord height)
    : platformBitmap(IPlatformBitmap::create(static_cast<int32_t>(std::floor(width > 0. ? width : 0.)),
                                             static_cast<int32_t>(std::floor(height > 0. ? height : 0.))))
{
}

CBitmap::CBitmap(IPlatformBitmap* bitmap) : platformBitmap(bitmap) {}

CBitmap::CBitmap(const SharedPointer<IPlatformBitmap>& bitmap) : platformBitmap(bitmap) {}

CBitmap::~CBitmap() = default;

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset, float alpha)
{
    if (context)
        context->drawBitmap(this, rect, offset, alpha);
}

CCoord CBitmap::getWidth() const
{
    return platformBitmap ? platformBitmap->getWidth() : 0.;
}

CCoord CBitmap::getHeight() const
{
    return platformBitmap ? platformBitmap->getHeight() : 0.;
}

} // namespace VSTGUI
