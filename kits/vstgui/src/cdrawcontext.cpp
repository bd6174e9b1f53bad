/*
 * Holds the drawing state (clip, transform, line width, mode, font) and hands it, with each
 * drawing call, to a platform draw device that does the actual drawing. The clip is kept in device
 * coordinates, while callers pass user coordinates that the current transform maps. Global state
 * and transforms each have their own stack. COffscreenContext pairs a bitmap with a device drawing
 * into it, and sets up a scale transform so callers draw in logical units.
 */
#include "vstgui/cdrawcontext.h"

#include "platform/iplatformdrawdevice.h"

#include <cmath>

namespace VSTGUI
{

CDrawContext::CDrawContext(std::unique_ptr<IPlatformDrawDevice> dev, const CRect& surface)
    : device(std::move(dev)), surfaceRect(surface)
{
    // Starts with a clip covering the whole surface and the default font.
    state.clip = surfaceRect;
    state.font = kNormalFont;
}

CDrawContext::~CDrawContext() = default;

void CDrawContext::beginDraw()
{
    if (device)
        device->beginDraw();
}

void CDrawContext::endDraw()
{
    if (device)
        device->endDraw();
}

// --- state ---

void CDrawContext::setLineWidth(CCoord width)
{
    // Negative and NaN widths become 0.
    state.lineWidth = width > 0. ? width : 0.;
}

void CDrawContext::setDrawMode(CDrawMode mode)
{
    state.drawMode = mode;
}

void CDrawContext::setFont(const CFontDesc* font, CCoord size, int32_t style)
{
    if (!font)
        return;
    // With no size or style override, the given description is used as it is.
    if (size <= 0. && style == -1)
    {
        state.font = const_cast<CFontDesc*>(font);
        return;
    }
    CFontDesc wanted(*font);
    if (size > 0.)
        wanted.setSize(size);
    if (style != -1)
        wanted.setStyle(style);
    // Views set the same few sizes again and again; a copy made earlier in this context keeps
    // its platform font, which is costly to make.
    for (const auto& made : sizedFonts)
        if (*made == wanted)
        {
            state.font = made;
            return;
        }
    auto copy = makeOwned<CFontDesc>(wanted);
    // Past kMaxSizedFonts, new copies are used but not remembered, so each such request builds a
    // fresh description and platform font.
    if (sizedFonts.size() < kMaxSizedFonts)
        sizedFonts.push_back(copy);
    state.font = copy;
}

void CDrawContext::setClipRect(const CRect& clip)
{
    // The clip is given in user coordinates and stored in device coordinates, cut to the surface:
    // at scale 2, (0,0,50,50) becomes (0,0,100,100), then bounded.
    CRect r = state.transform.transform(clip);
    r.bound(surfaceRect);
    state.clip = r;
}

CRect& CDrawContext::getClipRect(CRect& clip) const
{
    // Maps the stored device clip back through the inverse transform, so the caller gets it in
    // current user coordinates.
    clip = state.transform.inverse().transform(state.clip);
    return clip;
}

void CDrawContext::resetClipRect()
{
    state.clip = surfaceRect;
}

void CDrawContext::saveGlobalState()
{
    // Saves the whole state, including transform and clip; the transform stack is separate and is
    // not saved.
    stateStack.push_back(state);
}

void CDrawContext::restoreGlobalState()
{
    // An unbalanced restore is ignored.
    if (stateStack.empty())
        return;
    state = std::move(stateStack.back());
    stateStack.pop_back();
}

void CDrawContext::pushTransform(const CGraphicsTransform& t)
{
    transformStack.push_back(state.transform);
    // The previous matrix is stored, so popping restores it exactly instead of inverting `t`.
    state.transform = state.transform * t;
}

void CDrawContext::popTransform()
{
    if (transformStack.empty())
        return;
    state.transform = transformStack.back();
    transformStack.pop_back();
}

// --- drawing ---

void CDrawContext::drawLine(const CPoint& start, const CPoint& end)
{
    device->drawLine(state, start, end);
}

void CDrawContext::drawRect(const CRect& rect, const CDrawStyle drawStyle)
{
    CRect r(rect);
    // Normalised so left ≤ right and top ≤ bottom before the device sees it.
    r.normalize();
    device->drawRect(state, r, drawStyle);
}

void CDrawContext::drawEllipse(const CRect& rect, const CDrawStyle drawStyle)
{
    CRect r(rect);
    r.normalize();
    device->drawEllipse(state, r, drawStyle);
}

void CDrawContext::drawPoint(const CPoint& point, const CColor& colour)
{
    device->drawPoint(state, point, colour);
}

void CDrawContext::drawBitmap(CBitmap* bitmap, const CRect& dest, const CPoint& offset, float alpha)
{
    if (!bitmap || !bitmap->getPlatformBitmap())
        return;
    device->drawBitmap(state, bitmap->getPlatformBitmap(), dest, offset, alpha);
}

void CDrawContext::clearRect(const CRect& rect)
{
    device->clearRect(state, rect);
}

CCoord CDrawContext::getStringWidth(UTF8StringPtr text)
{
    if (!text || !state.font)
        return 0.;
    IPlatformFont* pf = state.font->getPlatformFont();
    return pf ? pf->getPainter()->getStringWidth(this, text, true) : 0.;
}

void CDrawContext::drawString(UTF8StringPtr text, const CRect& rect, const CHoriTxtAlign hAlign,
                              bool antialias)
{
    if (!text || !*text || !state.font)
        return;
    IPlatformFont* pf = state.font->getPlatformFont();
    if (!pf)
        return;
    // Vertically centred on cap height: a rect with top 0 and height 20 and a cap height of 8.6
    // puts the baseline at 14.3.
    CPoint origin(rect.left, rect.top + rect.getHeight() / 2. + pf->getCapHeight() / 2.);
    if (hAlign != kLeftText)
    {
        const CCoord width = pf->getPainter()->getStringWidth(this, text, antialias);
        // For a rect from 0 to 100 and text 30 wide, right alignment gives x 70 and centring gives
        // x 35.
        origin.x = hAlign == kRightText ? rect.right - width : rect.left + rect.getWidth() / 2. - width / 2.;
    }
    // The rectangle only places the text: wider text overflows it. Controls that want their text
    // cut set a clip themselves.
    device->drawText(state, pf, text, origin, antialias);
}

void CDrawContext::drawString(UTF8StringPtr text, const CPoint& point, bool antialias)
{
    if (!text || !*text || !state.font)
        return;
    // The point is used directly as the baseline origin.
    if (IPlatformFont* pf = state.font->getPlatformFont())
        device->drawText(state, pf, text, point, antialias);
}

CGraphicsPath* CDrawContext::createGraphicsPath()
{
    return new CGraphicsPath();
}

CGraphicsPath* CDrawContext::createTextPath(const CFontRef font, UTF8StringPtr text)
{
    if (!font || !text || !font->getPlatformFont())
        return nullptr;
    auto* path = new CGraphicsPath();
    path->addString(text, font, CPoint(0, 0));
    return path;
}

void CDrawContext::drawGraphicsPath(CGraphicsPath* path, CDrawPathMode mode, CGraphicsTransform* transform)
{
    // Null or empty paths draw nothing.
    if (!path || path->isEmpty())
        return;
    device->drawPath(state, *path, mode, transform);
}

// --- offscreen ---

COffscreenContext::COffscreenContext(std::unique_ptr<IPlatformDrawDevice> dev, const CRect& surface,
                                     CBitmap* bmp)
    : CDrawContext(std::move(dev), surface), bitmap(bmp)
{
}

COffscreenContext* COffscreenContext::create(CFrame*, CCoord width, CCoord height, double scale)
{
    // Zero, negative or NaN scale falls back to 1.
    if (!(scale > 0.))
        scale = 1.;
    const CCoord w = std::floor(width);
    const CCoord h = std::floor(height);
    // Logical sizes below one pixel after flooring give no context.
    if (!(w >= 1.) || !(h >= 1.))
        return nullptr;
    // The pixel size is the floored logical size times the scale, floored again: 100.6 by 50 at
    // 1.5 gives 150 by 75.
    auto bmp = owned(new CBitmap(IPlatformBitmap::create(static_cast<int32_t>(std::floor(w * scale)),
                                                         static_cast<int32_t>(std::floor(h * scale)))));
    return createForBitmap(bmp.get(), scale);
}

COffscreenContext* COffscreenContext::createForBitmap(CBitmap* bmp, double scale)
{
    if (!bmp || !bmp->getPlatformBitmap())
        return nullptr;
    if (!(scale > 0.))
        scale = 1.;
    auto dev = createBitmapDrawDevice(bmp->getPlatformBitmap(), scale);
    if (!dev)
        return nullptr;
    IPlatformBitmap* pb = bmp->getPlatformBitmap();
    // The surface rect is in bitmap pixels; the transform set below maps logical coordinates onto
    // it.
    auto* ctx = new COffscreenContext(std::move(dev), CRect(0, 0, pb->getWidth(), pb->getHeight()), bmp);
    if (scale != 1.)
    {
        // At scale 2, user point (10,5) lands on pixel (20,10). The stack is cleared so
        // popTransform cannot fall back below this scale.
        ctx->state.transform = CGraphicsTransform(scale, 0., 0., scale, 0., 0.);
        ctx->transformStack.clear();
    }
    return ctx;
}

CCoord COffscreenContext::getWidth() const
{
    // Bitmap pixels, so at scale 2 this is twice the logical width passed to create.
    return bitmap ? bitmap->getWidth() : 0.;
}

CCoord COffscreenContext::getHeight() const
{
    return bitmap ? bitmap->getHeight() : 0.;
}

void COffscreenContext::copyFrom(CDrawContext* context, CRect destRect, CPoint offset)
{
    // Draws the bitmap at full opacity into destRect of the other context; offset picks the source
    // position.
    if (context && bitmap)
        context->drawBitmap(bitmap.get(), destRect, offset, 1.f);
}

} // namespace VSTGUI
