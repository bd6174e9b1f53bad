/*
 * Draws a row of white keys with black keys between them into an offscreen bitmap and records each
 * key's rectangle as a click zone, in drawing order: a white key, then its black neighbour, then
 * the next white key. That drawing order is also the key index. The mark table lights keys by the
 * same index. A left press or drag reports the zone under the mouse as value index/128, and a
 * release reports -1. Marks are atomics so noteOn/noteOff may come from another thread, and a flag
 * keeps isDirty true until the next draw picks them up. setViewSize recomputes the key metrics and
 * empties the zones, so clicks only register once a draw has followed a resize.
 */
#include "Keyboard.h"

#include <cstring>

using namespace VSTGUI;

namespace
{
// Key outlines: 0 notched top right, 1 notched both sides, 2 notched top left, 3 black key,
// 4 white key without notch; +5 the lit form.
constexpr int kShapeBlack = 3;
constexpr int kShapePlain = 4;
constexpr int kShapeLitOffset = 5;
constexpr int kMarkLit = 1;
constexpr int kMarkRest = -1;

// Octave positions.
constexpr int kC = 0, kD = 1, kE = 2, kF = 3, kB = 6;

// E and B have no black key to their right; every other white key is followed by one.
bool hasBlackKeyAfter(int position)
{
    return position != kE && position != kB;
}
} // namespace

Keyboard::Keyboard(const CRect& size, IControlListener* listener, long tag, int whiteKeys, int firstKey)
    : CControl(size, listener, static_cast<int32_t>(tag), nullptr),
      m_colours{{CColor(16, 16, 16, 255), CColor(203, 203, 203, 255), CColor(168, 168, 168, 255),
                 CColor(42, 42, 42, 255), CColor(111, 111, 111, 255), CColor(83, 83, 83, 255),
                 CColor(59, 59, 59, 255), CColor(23, 23, 23, 255)}},
      // A keyboard needs one white key at least; positions outside the octave wrap.
      m_whiteKeys(whiteKeys < 1 ? 1 : whiteKeys), m_firstKey(((firstKey % 7) + 7) % 7)
{
    // getZone and trackKey only read the first m_zoneCount entries, and that count stays 0 until
    // the first draw.
    m_zones.fill(CRect());
    for (auto& mark : m_marks)
        mark.store(kMarkRest);
    // m_keyPressed is still -1 here, so reset only stores rest marks and asks for a draw.
    reset();
    m_zoneCount = 0;
    // Zones are stored while the count is at most this limit, so there are limit + 1 rectangles at
    // most; 7 white keys give 7 + int(5.5) - 2 = 10, so at most 11.
    m_zoneLimit = m_whiteKeys + static_cast<int>(static_cast<float>(m_whiteKeys) * 5.f / 7.f + 0.5f) - 2;
    setViewSize(size, false);
    // -1 means no key held, the same value onMouseUp sends.
    setValue(-1.f);
}

Keyboard::Keyboard(const Keyboard& other)
    : CControl(other), m_colours(other.m_colours), m_whiteWidth(other.m_whiteWidth),
      m_whiteHeight(other.m_whiteHeight), m_blackWidth(other.m_blackWidth),
      m_blackHeight(other.m_blackHeight), m_halfBlackWidth(other.m_halfBlackWidth), m_bevel(other.m_bevel),
      m_pressDepth(other.m_pressDepth), m_shadowHeight(other.m_shadowHeight), m_zones(other.m_zones),
      m_whiteKeys(other.m_whiteKeys), m_firstKey(other.m_firstKey), m_keyPressed(other.m_keyPressed),
      m_zoneCount(other.m_zoneCount), m_zoneLimit(other.m_zoneLimit),
      m_marksChanged(other.m_marksChanged.load())
{
    // Atomics cannot be copy-constructed, so each mark is copied by a load and a store.
    for (size_t i = 0; i < m_marks.size(); ++i)
        m_marks[i].store(other.m_marks[i].load());
}

Keyboard::~Keyboard() = default;

bool Keyboard::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "Keyboard") == 0) || CControl::isTypeOf(name);
}

void Keyboard::reset()
{
    for (auto& mark : m_marks)
        mark.store(kMarkRest);
    if (m_keyPressed >= 0)
        setMark(m_keyPressed, kMarkRest);
    // Forgetting the held key makes a later press on the same key count as a new one in trackKey.
    m_keyPressed = -1;
    setDirty();
}

void Keyboard::setMark(int key, int mark)
{
    // The index wraps into 0..127, so key 130 marks slot 2. The relaxed mark store is published by
    // the release store of the flag, which pairs with the acquire in isDirty and in draw's
    // exchange.
    m_marks[static_cast<unsigned>(key) & 127u].store(mark, std::memory_order_relaxed);
    m_marksChanged.store(true, std::memory_order_release);
}

void Keyboard::noteOn(int key)
{
    setMark(key, kMarkLit);
}

void Keyboard::noteOff(int key)
{
    setMark(key, kMarkRest);
}

bool Keyboard::isDirty() const
{
    // The audio thread only sets the flag, so this is how the UI thread's idle check notices its
    // marks.
    return m_marksChanged.load(std::memory_order_acquire) || CControl::isDirty();
}

CRect Keyboard::getZone(int key) const
{
    // Entries past m_zoneCount are unset or stale, for example after a resize and before the next
    // draw.
    if (key < 0 || key >= m_zoneCount || key >= static_cast<int>(m_zones.size()))
        return CRect();
    return m_zones[static_cast<size_t>(key)];
}

// --- size ---

void Keyboard::setViewSize(const CRect& rect, bool invalidate)
{
    CControl::setViewSize(rect, invalidate);
    const double width = rect.getWidth();
    const double height = rect.getHeight();
    // Two pixels are kept for the one-pixel border on each side. For example, 702 pixels across 10
    // white keys gives 70-pixel white keys and black keys of 70 / 1.52, about 46 pixels.
    m_whiteWidth = (width - 2.) / m_whiteKeys;
    m_whiteHeight = height - 2.;
    m_blackWidth = m_whiteWidth / 1.52;
    m_blackHeight = m_whiteHeight / 1.52;
    m_halfBlackWidth = m_blackWidth * 0.5;
    // Bevel, press depth and shadow scale with the key size, so the look holds at any zoom.
    m_bevel = m_blackWidth * 0.21;
    m_pressDepth = m_whiteHeight / 52.;
    m_shadowHeight = m_whiteHeight / 23.;
    setMouseableArea(rect);
    m_zoneCount = 0; // recorded anew by the next draw
}

// --- drawing ---

void Keyboard::buildZones(const CRect& rect)
{
    // The table holds 128 keys; more white keys than that have no click areas.
    if (m_zoneCount <= m_zoneLimit && m_zoneCount < static_cast<int>(m_zones.size()))
        m_zones[static_cast<size_t>(m_zoneCount++)] = rect;
}

void Keyboard::bottomShadow(CDrawContext* context, const CRect& rect)
{
    // A strip m_shadowHeight tall at the bottom of a white key, measured from the key's top.
    context->setFillColor(m_colours[kWhiteShadow]);
    context->drawRect(
        CRect(rect.left, rect.top + m_whiteHeight - m_shadowHeight, rect.right, rect.top + m_whiteHeight),
        kDrawFilled);
}

void Keyboard::drawOutline(CDrawContext* context, const CPoint* points, int count, bool stroke)
{
    // A new path is made on each call and released with forget at the end.
    CGraphicsPath* path = context->createGraphicsPath();
    path->beginSubpath(points[0]);
    for (int i = 1; i < count; ++i)
        path->addLine(points[i]);
    path->closeSubpath();
    context->drawGraphicsPath(path, kPathFilledEvenOdd);
    if (stroke)
    {
        context->setFrameColor(m_colours[kOutline]);
        context->drawGraphicsPath(path, kPathStroked);
    }
    path->forget();
}

void Keyboard::drawKey(CDrawContext* context, const CRect& r, bool lit, int shape)
{
    // Out-of-range shapes draw nothing and record no zone.
    if (shape < 0 || shape > 9)
        return;
    // A lit key takes its pressed form, shape + 5; a shape already in 5..9 stays as it is.
    if (lit && shape < kShapeLitOffset)
        shape += kShapeLitOffset;
    // This default fill is also the fill of the plain resting white key (shape 4).
    context->setFillColor(m_colours[kWhiteRest]);
    context->setFrameColor(m_colours[kOutline]);

    const double h = m_halfBlackWidth;
    const double b = m_blackHeight;
    // A pressed key sinks by m_pressDepth, which moves its top edge and its notch step down.
    const double d = (shape >= kShapeLitOffset) ? m_pressDepth : 0.;
    switch (shape)
    {
    case 0:
    case 5:
    {
        // Traced from the bottom left: up the right side to just below the black key, in by half a
        // black key, up to the top, then across to the left; the notch is where the next black key
        // overlaps.
        const CPoint p[] = {{r.left, r.bottom},           {r.right, r.bottom},      {r.right, r.top + b + d},
                            {r.right - h, r.top + b + d}, {r.right - h, r.top + d}, {r.left, r.top + d}};
        context->setFillColor(m_colours[shape == 0 ? kWhiteRest : kWhiteLit]);
        drawOutline(context, p, 6, true);
        break;
    }
    case 1:
    case 6:
    {
        // The notch is cut on both sides, one for each neighbouring black key.
        const CPoint p[] = {{r.left, r.bottom},           {r.right, r.bottom},      {r.right, r.top + b + d},
                            {r.right - h, r.top + b + d}, {r.right - h, r.top + d}, {r.left + h, r.top + d},
                            {r.left + h, r.top + b + d},  {r.left, r.top + b + d}};
        context->setFillColor(m_colours[shape == 1 ? kWhiteRest : kWhiteLit]);
        drawOutline(context, p, 8, true);
        break;
    }
    case 2:
    case 7:
    {
        // The notch is at the top left, where the previous black key overlaps.
        const CPoint p[] = {{r.left, r.bottom},      {r.right, r.bottom},         {r.right, r.top + d},
                            {r.left + h, r.top + d}, {r.left + h, r.top + b + d}, {r.left, r.top + b + d}};
        context->setFillColor(m_colours[shape == 2 ? kWhiteRest : kWhiteLit]);
        drawOutline(context, p, 6, true);
        break;
    }
    case kShapeBlack:
    {
        context->setFillColor(m_colours[kBlackBody]);
        context->drawRect(r, kDrawFilledAndStroked);
        context->setFillColor(m_colours[kBlackTopRest]);
        // The top face is inset by the bevel on both sides and stops m_shadowHeight short of the
        // bottom, so the front face shows below it. The y of 0 matches draw, which places black
        // keys at the top.
        context->drawRect(
            CRect(r.left + m_bevel, 0., r.left + m_blackWidth - m_bevel, m_blackHeight - m_shadowHeight),
            kDrawFilled);
        // The front face is a trapezoid whose upper edge is inset by the bevel.
        const CPoint p[] = {{r.left, r.bottom},
                            {r.right, r.bottom},
                            {r.right - m_bevel, r.bottom - m_shadowHeight},
                            {r.left + m_bevel, r.bottom - m_shadowHeight}};
        context->setFillColor(m_colours[kBlackFront]);
        drawOutline(context, p, 4, false);
        break;
    }
    case kShapePlain:
        context->drawRect(r, kDrawFilledAndStroked);
        break;
    // When pressed, the top face reaches lower and a front strip m_pressDepth tall moves to the
    // top edge.
    case kShapeBlack + kShapeLitOffset:
        context->setFillColor(m_colours[kBlackBody]);
        context->drawRect(r, kDrawFilledAndStroked);
        context->setFillColor(m_colours[kBlackTopLit]);
        context->drawRect(
            CRect(r.left + m_bevel, 0., r.left + m_blackWidth - m_bevel, m_blackHeight - m_pressDepth / 2.),
            kDrawFilled);
        context->setFillColor(m_colours[kBlackFront]);
        context->drawRect(CRect(r.left, r.top, r.right, r.top + m_pressDepth), kDrawFilled);
        break;
    // A pressed plain key shows a shadow strip at the top and the lit face below it, inset one
    // pixel on each side.
    case kShapePlain + kShapeLitOffset:
        context->setFillColor(m_colours[kWhiteShadow]);
        context->drawRect(CRect(r.left, r.top, r.right, r.top + m_pressDepth), kDrawFilled);
        context->setFillColor(m_colours[kWhiteLit]);
        context->drawRect(CRect(r.left + 1., r.top + m_pressDepth, r.right - 1., r.bottom), kDrawFilled);
        break;
    default:
        break;
    }
    // Only resting white shapes (0, 1, 2, 4) get the bottom shadow.
    if (shape <= 2 || shape == kShapePlain)
        bottomShadow(context, r);
    // Zones are only added while the count is within m_zoneLimit, so after the first draw that
    // follows a resize, later draws leave the table as it is.
    buildZones(r);
}

void Keyboard::draw(CDrawContext* context)
{
    // Marks set from now on cause another redraw.
    m_marksChanged.exchange(false, std::memory_order_acq_rel);

    const CRect& size = getViewSize();
    COffscreenContext* offscreen =
        COffscreenContext::create(getFrame(), size.getWidth(), size.getHeight(), 1.);
    // Clearing the dirty state means a failed bitmap does not trigger an immediate redraw; the
    // next mark change or setDirty asks again.
    if (!offscreen)
    {
        setDirty(false);
        return;
    }
    offscreen->beginDraw();
    offscreen->setFrameColor(m_colours[kOutline]);
    offscreen->setLineWidth(1.);
    offscreen->setDrawMode(kAntiAliasing);

    // Shape by octave position for a key between two others: C and F are notched right; D, G and A
    // on both sides; E and B on the left.
    static const int wKey[7] = {0, 1, 2, 0, 1, 1, 2};
    // White keys start one pixel in, inside the border; black keys start at the top edge.
    CRect white(1., 1., 1. + m_whiteWidth, 1. + m_whiteHeight);
    CRect black(0., 0., m_blackWidth, m_blackHeight);
    // n is the octave position of the current white key; k is the index shared by marks and zones,
    // advanced in drawing order.
    int n = m_firstKey;
    int k = 0;
    auto lit = [this](int key) { return m_marks[static_cast<unsigned>(key) & 127u].load() == kMarkLit; };

    // All white keys but the last; the last is drawn after the loop with no black key after it.
    for (int i = 0; i < m_whiteKeys - 1; ++i)
    {
        int shape;
        if (i == 0)
            shape = hasBlackKeyAfter(n) ? 0 : kShapePlain;
        else
            shape = wKey[n];
        drawKey(offscreen, white, lit(k), shape);
        if (hasBlackKeyAfter(n))
        {
            // Centres the black key on the boundary between this white key and the next.
            black.moveTo(CPoint(white.right - m_halfBlackWidth, 0.));
            drawKey(offscreen, black, lit(k + 1), kShapeBlack);
            k += 2;
        }
        else
            ++k;
        white.offset(m_whiteWidth, 0.);
        n = (n == kB) ? kC : n + 1;
    }
    // The last key gets no right notch: it is plain after no black key (C or F), otherwise notched
    // left. For example, 3 white keys from E give E plain (0), F notched right (1), F# (2), G
    // notched left (3).
    drawKey(offscreen, white, lit(k), (n == kC || n == kF) ? kShapePlain : 2);

    offscreen->setFrameColor(m_colours[kOutline]);
    offscreen->drawRect(CRect(0., 0., size.getWidth(), size.getHeight()), kDrawStroked);
    offscreen->endDraw();
    // Copies the bitmap to the view's position in the parent context.
    offscreen->copyFrom(context, size, CPoint(0., 0.));
    offscreen->forget();
    setDirty(false);
}

// --- mouse ---

void Keyboard::trackKey(const CPoint& where, const CButtonState& buttons)
{
    // The state must equal kLButton exactly, so any other button or bit set is ignored.
    if (buttons.getButtonState() != kLButton)
        return;
    const CRect& size = getViewSize();
    if (!size.pointInside(where))
        return;
    // Zones are stored relative to the keyboard's top-left corner.
    const CPoint p(where.x - size.left, where.y - size.top);
    const int zones =
        m_zoneCount < static_cast<int>(m_zones.size()) ? m_zoneCount : static_cast<int>(m_zones.size());
    for (int i = 0; i < zones; ++i)
    {
        const CRect& zone = m_zones[static_cast<size_t>(i)];
        if (!zone.pointInside(p))
            continue;
        // A white key's zone runs under its black neighbours; those win.
        if (zone.getHeight() > m_blackHeight &&
            ((i > 0 && m_zones[static_cast<size_t>(i - 1)].pointInside(p)) ||
             (i < zones - 1 && m_zones[static_cast<size_t>(i + 1)].pointInside(p))))
            continue;
        // While dragging over the same key nothing happens, so the listener hears once per key
        // change.
        if (i != m_keyPressed)
        {
            if (m_keyPressed >= 0)
            {
                setMark(m_keyPressed, kMarkRest);
                setDirty();
            }
            m_keyPressed = i;
            setMark(i, kMarkLit);
            setDirty();
            // The value is index / 128; for example, zone 3 sends 0.0234375.
            setValue(static_cast<float>(i) * 0.0078125f);
            valueChanged();
        }
    }
}

CMouseEventResult Keyboard::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // Mouse down is always reported as handled, so the following moves and the release come to
    // this control.
    trackKey(where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult Keyboard::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    trackKey(where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult Keyboard::onMouseUp(CPoint&, const CButtonState&)
{
    // A release always sends -1 and notifies, even when no key was held.
    setValue(-1.f);
    if (m_keyPressed >= 0)
        setMark(m_keyPressed, kMarkRest);
    m_keyPressed = -1;
    setDirty();
    valueChanged();
    return kMouseEventHandled;
}
