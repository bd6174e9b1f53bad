/*
 * Draws a thin slider as a two-colour track with a round handle and leaves all mouse handling to
 * CSlider in free-click mode. Each draw first calls applyGeometry. After a resize, applyGeometry
 * scales the handle travel by the change in length and resizes the square handle to the slider's
 * cross size. draw then places the handle from the normalised value and repaints the track from
 * the handle to one end in the back colour, over the front colour.
 */
#include "CSliderNano.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace VSTGUI;

namespace
{
constexpr CColor kInactiveHandleColour(128, 128, 128, 255);
// Zoom factor used by CSlider's fine-drag modifier.
constexpr float kFineFactor = 10.2f;

/** A track thinner than 3 pixels is drawn 1 or 2 pixels thick, its far edge moved. */
void thicken(CCoord start, CCoord& end)
{
    // Example: a track 1.5 pixels thick becomes 1 pixel and one 2.5 pixels thick becomes 2; 3
    // pixels or more are kept.
    const CCoord thickness = end - start;
    if (thickness < 2)
        end = start + 1;
    else if (thickness < 3)
        end = start + 2;
}
} // namespace

CSliderNano::CSliderNano(const CRect& size, IControlListener* listener, long tag, long minPos, long maxPos,
                         const ConfigSlider& config, long style)
    : CSlider(size, listener, static_cast<int32_t>(tag), static_cast<int32_t>(minPos),
              static_cast<int32_t>(maxPos), nullptr, nullptr, CPoint(0, 0), static_cast<int32_t>(style)),
      m_lastSize(size), m_config(&config)
{
    setMode(kFreeClickMode);
    // The handle is a square as big as the cross size: a 100 by 12 horizontal slider gets a
    // 12-pixel handle.
    widthOfSlider = heightOfSlider = isHorizontalStyle() ? size.getHeight() : size.getWidth();
    setZoomFactor(kFineFactor);
}

CSliderNano::~CSliderNano() = default;

void CSliderNano::setActive(bool active)
{
    m_active = active;
    setMouseEnabled(active);
    setDirty(true);
}

void CSliderNano::applyGeometry()
{
    const CRect& size = getViewSize();
    // An unchanged size leaves rangeHandle as it was.
    if (size == m_lastSize)
        return;
    // The travel follows a zoom in proportion, so the handle still reaches both ends.
    const CCoord oldLength = isHorizontalStyle() ? m_lastSize.getWidth() : m_lastSize.getHeight();
    const CCoord newLength = isHorizontalStyle() ? size.getWidth() : size.getHeight();
    if (oldLength > 0)
        rangeHandle *= newLength / oldLength;
    if (isHorizontalStyle())
    {
        widthOfSlider = heightOfSlider = size.getHeight();
        minPos = 0;
    }
    else
    {
        widthOfSlider = heightOfSlider = size.getWidth();
        minPos = size.getHeight();
    }
    m_lastSize = size;
}

void CSliderNano::draw(CDrawContext* context)
{
    applyGeometry();
    const CRect& size = getViewSize();
    const CCoord w = widthControl;
    const CCoord h = heightControl;
    const bool horizontal = isHorizontalStyle();

    // The track is the middle eighth of the cross size, from 0.4375 to 0.5625. An 8-pixel-tall
    // horizontal slider gets a track 1 pixel thick, from 3.5 to 4.5.
    CRect track = horizontal ? CRect(size.left, size.top + 0.4375 * h, size.left + w, size.top + 0.5625 * h)
                             : CRect(size.left + 0.4375 * w, size.top, size.left + 0.5625 * w, size.top + h);
    // Both axes go through thicken, which changes only an axis under 3 pixels.
    thicken(track.top, track.bottom);
    thicken(track.left, track.right);
    context->setDrawMode(kAliasing);
    context->setFrameColor(m_config->m_frameColour);
    context->setFillColor(m_config->m_trackFrontColour);
    context->drawRect(track, kDrawFilled);

    float v = getValueNormalized();
    // kTop or kInverseStyle flips the direction, so value 1 draws at the start of the travel.
    if (style & (kTop | kInverseStyle))
        v = 1.f - v;
    // floor keeps the handle on whole pixels. The horizontal position never goes below minPos,
    // which applyGeometry sets to 0 after a resize.
    CPoint at = horizontal
                    ? CPoint(std::max(minPos, offsetHandle.x + std::floor(v * rangeHandle)), offsetHandle.y)
                    : CPoint(offsetHandle.x, offsetHandle.y + std::floor(v * rangeHandle));
    const CRect handleRect(size.left + at.x, size.top + at.y, size.left + at.x + widthOfSlider,
                           size.top + at.y + heightOfSlider);

    // Horizontal: from the handle's left edge to one pixel past the track's end. Vertical: from
    // the track's top down to the handle's bottom.
    const CRect rest = horizontal ? CRect(handleRect.left, track.top, track.right + 1, track.bottom)
                                  : CRect(track.left, track.top, track.right, handleRect.bottom);
    context->setFillColor(m_config->m_trackBackColour);
    context->drawRect(rest, kDrawFilled);

    // Anti-aliasing is used for the round handle only; the rectangles above use aliased edges.
    context->setDrawMode(kAntiAliasing);
    // An inactive slider draws a grey handle, while its track colours stay the same.
    context->setFillColor(m_active ? m_config->m_handleColour : kInactiveHandleColour);
    context->drawEllipse(handleRect, kDrawFilled);
    setDirty(false);
}

bool CSliderNano::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "CSliderNano") == 0) || CSlider::isTypeOf(name);
}
