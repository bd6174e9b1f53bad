/*
 * Owns a heap table of points and draws it as a line from left to right, one table step per pixel
 * column, over a filled background with a centre line and two guide lines. A short track near the
 * bottom shows the cursor as a bar; dragging in it sets the cursor, and with it how far through
 * the table the curve reaches. draw records the track rectangle and width that the mouse handlers
 * test against, so a click before the first draw misses the track.
 */
#include "CStereoWavsView.h"

#include <algorithm>
#include <cstring>

using namespace VSTGUI;

CStereoWavsView::CStereoWavsView(const CRect& size, const ConfigGraphView& colours,
                                 IControlListener* listener, int32_t tag, int pointCount)
    : CControl(size, listener, tag, nullptr), m_colours(&colours)
{
    // One point would divide the ramp by zero; fewer, or more than a table should hold, make none.
    if (pointCount < 2 || pointCount > kMaxPointCount)
        return;
    // Example: 5 points give -1, -0.5, 0, 0.5 and 1.
    m_pointCount = pointCount;
    m_points = new float[static_cast<size_t>(pointCount)];
    for (int i = 0; i < pointCount; ++i)
        m_points[i] = static_cast<float>(i) * 2.f / static_cast<float>(pointCount - 1) - 1.f;
}

CStereoWavsView::CStereoWavsView(const CStereoWavsView& other)
    : CControl(other), m_readOffset(other.m_readOffset), m_pointCount(other.m_pointCount),
      m_cursor(other.m_cursor), m_track(other.m_track), m_trackWidth(other.m_trackWidth),
      m_hover(other.m_hover), m_colours(other.m_colours)
{
    // A deep copy, so each view deletes its own table; the colour record stays shared by pointer.
    // A source without a table leaves this one null with a count of 0.
    if (other.m_points != nullptr)
    {
        m_points = new float[static_cast<size_t>(m_pointCount)];
        std::memcpy(m_points, other.m_points, sizeof(float) * static_cast<size_t>(m_pointCount));
    }
}

CStereoWavsView::~CStereoWavsView()
{
    delete[] m_points;
}

bool CStereoWavsView::isTypeOf(IdStringPtr name) const
{
    return (name != nullptr && std::strcmp(name, "CStereoWavsView") == 0) || CControl::isTypeOf(name);
}

void CStereoWavsView::draw(CDrawContext* context)
{
    // Without a table not even the background is drawn.
    if (m_points == nullptr)
        return;
    const CRect size = getViewSize();
    const double w = size.getWidth();
    const double h = size.getHeight();

    context->setFrameColor(m_colours->m_frameColour);
    context->setFillColor(m_colours->m_backgroundColour);
    context->setLineWidth(1.);
    context->setDrawMode(kAntiAliasing);
    context->drawRect(size, kDrawFilled);

    const double middle = size.top + 0.5 * h;
    context->drawLine(CPoint(size.left, middle), CPoint(size.right, middle));

    context->setFrameColor(m_colours->m_clipColour);
    // Guides at 2% and 98% of the height bound the curve.
    const double lowerGuide = size.top + 0.98 * h;
    const double upperGuide = size.top + 0.02 * h;
    context->drawLine(CPoint(size.left, lowerGuide), CPoint(size.right, lowerGuide));
    context->drawLine(CPoint(size.left, upperGuide), CPoint(size.right, upperGuide));

    // One step per pixel column: cursor² × count entries span the width. The index wraps with
    // modulo, so it stays inside a table of any size (a bit mask would only for a power of two).
    // A view narrower than two columns has no step and draws no curve.
    context->setFrameColor(m_colours->m_signalColour);
    const bool curve = w >= 2.;
    // Example: cursor 0.5, 1024 points and a width of 201 give 1.28 entries per column, so the
    // last column reads entry 256.
    const double span = curve ? static_cast<double>(m_cursor) * m_cursor * m_pointCount / (w - 1.) : 0.;
    CPoint previous;
    for (int i = 0; curve && i < w; ++i)
    {
        const long long step = static_cast<long long>(i * span + 0.5) + m_readOffset;
        // A negative step gives a negative remainder, which the second modulo folds back: step -3
        // with 5 points gives -3, then 2, then 2.
        const long long index = ((step % m_pointCount) + m_pointCount) % m_pointCount;
        const double value = m_points[index];
        // Value -1 lands one pixel above the lower guide and 1 one pixel below the upper guide,
        // since top + 0.98 h - 1 + 2 - 0.96 h = top + 0.02 h + 1.
        const CPoint point(size.left + i, lowerGuide - 1. + (value + 1.) * 0.5 * (2. - 0.96 * h));
        // The first column has no earlier point to join, so it is drawn as a single point.
        if (i == 0)
            context->drawPoint(point, m_colours->m_signalColour);
        else
            context->drawLine(point, previous);
        previous = point;
    }

    m_trackWidth = 0.32 * w;
    // The track spans 32% to 64% of the width, between 7% and 2% of the height above the bottom.
    m_track =
        CRect(size.left + 0.32 * w, size.bottom - 0.07 * h, size.left + 0.64 * w, size.bottom - 0.02 * h);
    context->setFillColor(m_colours->m_gridColour);
    context->drawRect(m_track, kDrawFilled);

    CColor bar = m_colours->m_curveColour;
    bar.alpha = m_hover ? 255 : 111;
    context->setFillColor(bar);
    // One extra pixel keeps a sliver visible at cursor 0.
    context->drawRect(
        CRect(m_track.left, m_track.top, m_track.left + m_cursor * m_trackWidth + 1., m_track.bottom),
        kDrawFilled);
    setDirty(false);
}

bool CStereoWavsView::inTrack(const CPoint& where) const
{
    // Half-open: the right and bottom edges are outside.
    return where.x >= m_track.left && where.x < m_track.right && where.y >= m_track.top &&
           where.y < m_track.bottom;
}

CMouseEventResult CStereoWavsView::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Only a left-button press inside the track is taken; it goes through onMouseMoved so the
    // press itself sets the cursor.
    if (buttons.getButtonState() != kLButton || !inTrack(where))
        return kMouseEventNotHandled;
    m_hover = true;
    return onMouseMoved(where, buttons);
}

CMouseEventResult CStereoWavsView::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // Hover is set only while no button is down, and cleared only on exit.
    if (buttons.getButtonState() == 0 && inTrack(where))
    {
        m_hover = true;
        setDirty();
    }
    // The width test avoids dividing by zero before the first draw. Example: track from 64, width
    // 64, x 80 gives 0.25; outside the track the value clamps to 0 or 1.
    if ((buttons.getButtonState() & kLButton) && m_trackWidth > 0.)
    {
        // A display setting of the view: the listener is not told.
        m_cursor = static_cast<float>(std::clamp((where.x - m_track.left) / m_trackWidth, 0., 1.));
        setDirty();
    }
    return kMouseEventHandled;
}

CMouseEventResult CStereoWavsView::onMouseExited(CPoint&, const CButtonState&)
{
    m_hover = false;
    setDirty();
    return kMouseEventHandled;
}
