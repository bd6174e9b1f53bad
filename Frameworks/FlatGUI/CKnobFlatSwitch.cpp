/*
 * Draws a circular knob from ellipses and line strokes, and turns mouse input into its value.
 * compute() turns the start angle and signed sweep into a linear map between value and angle,
 * which angleOf, valueToPointOffset and valueFromPoint share for drawing and for circular
 * dragging. With two or more positions, each click steps the value and the handle is a band
 * snapped to the nearest position. Otherwise a press starts a circular or linear drag that
 * onMouseMoved follows until release or cancel. The radius and rim width used at draw time are
 * refreshed only when the view size changes.
 */
#include "CKnobFlatSwitch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace VSTGUI;

namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.f * kPi;
constexpr double kDesignFrameWidth = 840.;
// Any mouse button; onMouseMoved takes the hover state only when none of these is held.
constexpr int kAllButtons = kLButton | kMButton | kRButton | kButton4 | kButton5;
} // namespace

CKnobFlatSwitch::CKnobFlatSwitch(const CRect& size, IControlListener* listener, long tag,
                                 const ConfigKnob& config, int positions)
    : CControl(size, listener, static_cast<int32_t>(tag), nullptr), m_drawInnerDisc(config.m_drawInnerDisc),
      m_bandHalfWidth(0), m_config(&config), m_rimWidth(1.), m_rimDivisor(config.m_rimDivisor),
      m_lastSize(size), m_positions(positions == 0 ? 1 : positions), m_startAngle(5.f * kPi / 4.f),
      m_rangeAngle(1.f), m_radius(static_cast<float>(size.getWidth() * 0.5))
{
    compute();
    setRangeAngle(-3.f * kPi / 2.f); // 225 degrees clockwise over the top to -45
    setWantsFocus(true);
    // The sweep shrinks to a third: the start moves from 225 to 135 degrees and the sweep becomes
    // -90 degrees, ending at 45.
    if (m_positions == 2)
    {
        // A quarter turn around the top.
        m_startAngle += m_rangeAngle / 3.f;
        m_rangeAngle /= 3.f;
        compute();
    }
    // Integer division: 4 positions give 47, 3 give 46, 2 give 127. Only stepped knobs draw the
    // band, so the value for other counts is not used.
    m_bandHalfWidth = m_positions == 4   ? 188 / m_positions
                      : m_positions == 3 ? 140 / m_positions
                                         : 255 / m_positions;
    setDisplayFont(nullptr);
    // The rim is at least one pixel wide.
    m_rimWidth = std::max(1., size.getWidth() / m_rimDivisor);
    setDirty(true);
}

CKnobFlatSwitch::~CKnobFlatSwitch() = default;

void CKnobFlatSwitch::setString32(const char* text)
{
    // A null text clears the string; the last byte always ends it.
    std::strncpy(m_text, text ? text : "", kTextSize - 1);
    m_text[kTextSize - 1] = 0;
}

void CKnobFlatSwitch::setActive(bool active)
{
    m_active = active;
    setMouseEnabled(active);
    setDirty(true);
}

void CKnobFlatSwitch::setStartAngle(float angle)
{
    m_startAngle = angle;
    compute();
}

void CKnobFlatSwitch::setRangeAngle(float angle)
{
    m_rangeAngle = angle;
    compute();
}

void CKnobFlatSwitch::compute()
{
    // With a range of 0..1, a start of 5π/4 and a sweep of -3π/2, m_valuePerRadian is about -0.212
    // and angleOf(0.5) is π/2, straight up. The gap outside the sweep is π/2, so m_halfGap is π/4.
    // The minimum and maximum are read only here, so this must run again after they change.
    m_valuePerRadian = (getMax() - getMin()) / m_rangeAngle;
    m_valueAtZeroAngle = getMin() - m_valuePerRadian * m_startAngle;
    m_halfGap = (kTwoPi - std::fabs(m_rangeAngle)) / 2.f;
    setDirty(true);
}

void CKnobFlatSwitch::setDisplayFont(CFontDesc* font)
{
    setDirty(true);
    if (font)
        m_font = font;
    else
        m_font = makeOwned<CFontDesc>("Arial", 0, kNormalFace);
}

void CKnobFlatSwitch::setConfig(bool drawInnerDisc, double rimDivisor)
{
    m_drawInnerDisc = drawInnerDisc;
    m_rimDivisor = rimDivisor;
    m_rimWidth = std::max(1., getViewSize().getWidth() / m_rimDivisor);
    setDirty(true);
}

float CKnobFlatSwitch::snapped(float v) const
{
    if (m_positions < 2)
        return v;
    const int steps = m_positions - 1;
    // Rounds to the nearest of (positions - 1) steps: with 4 positions, 0.6 gives int(2.3) = 2, so
    // 2/3.
    return static_cast<float>(static_cast<int>(v * steps + 0.5f)) / steps;
}

void CKnobFlatSwitch::quantizeValue()
{
    value = snapped(value);
}

float CKnobFlatSwitch::angleOf(float v) const
{
    return (v - m_valueAtZeroAngle) / m_valuePerRadian;
}

CPoint CKnobFlatSwitch::valueToPointOffset(float v, float radius) const
{
    const float alpha = angleOf(v);
    // The sine term is subtracted because screen y grows downwards, so positive angles turn
    // counter-clockwise on screen.
    return CPoint(m_radius + radius * std::cos(alpha) + 0.5f, m_radius - radius * std::sin(alpha) + 0.5f);
}

void CKnobFlatSwitch::valueToPoint(CPoint& point) const
{
    point = valueToPointOffset(value, m_radius - static_cast<float>(m_inset));
}

float CKnobFlatSwitch::valueFromPoint(CPoint& point) const
{
    const float r = m_radius;
    // The pointer's angle about the centre, with y flipped for the screen and moved into [0, 2π).
    float alpha = std::atan2(r - static_cast<float>(point.y), static_cast<float>(point.x) - r);
    if (alpha < 0.f)
        alpha += kTwoPi;
    float alpha2 = alpha - m_startAngle;
    auto wrapped = [](float a)
    {
        if (a < 0.f)
            return a + kTwoPi;
        if (a > kTwoPi)
            return a - kTwoPi;
        return a;
    };
    // For a clockwise sweep the angle is measured so that the maximum sits at 0 and the minimum at
    // the sweep's size. In the gap, the half nearest each end snaps to that end. With the default
    // angles, a point straight to the right gives alpha 0, alpha2 π/4, and the value 1 - 0.212·π/4
    // ≈ 0.833.
    if (m_rangeAngle < 0.f)
    {
        alpha2 -= m_rangeAngle;
        const float alpha3 = wrapped(alpha2);
        if (alpha3 > m_halfGap - m_rangeAngle)
            return getMax();
        if (alpha3 > -m_rangeAngle)
            return getMin();
        // Moves alpha2 back by one period when only alpha3 was wrapped, so the linear formula sees
        // an angle within the sweep.
        if (alpha2 > m_halfGap - m_rangeAngle)
            alpha2 -= kTwoPi;
        else if (alpha2 < -m_halfGap)
            alpha2 += kTwoPi;
        return m_valuePerRadian * alpha2 + getMax();
    }
    // A counter-clockwise sweep puts the minimum at 0 and the maximum at the sweep. Up to half the
    // gap past the maximum reads as the maximum; further than that reads as the minimum.
    const float alpha3 = wrapped(alpha2);
    if (alpha3 > m_rangeAngle + m_halfGap)
        return getMin();
    if (alpha3 > m_rangeAngle)
        return getMax();
    if (alpha2 > m_rangeAngle + m_halfGap)
        alpha2 -= kTwoPi;
    else if (alpha2 < -m_halfGap)
        alpha2 += kTwoPi;
    return m_valuePerRadian * alpha2 + getMin();
}

double CKnobFlatSwitch::frameWidth() const
{
    const CFrame* f = getFrame();
    // Falls back to the 840-pixel design width when there is no frame or its width is zero.
    return f && f->getWidth() > 0 ? f->getWidth() : kDesignFrameWidth;
}

// --- mouse ---

CMouseEventResult CKnobFlatSwitch::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    m_engaged = true;
    beginEdit();
    // Stepped knob: the left button steps up and wraps from the top position to 0, and the right
    // button steps down and wraps from 0 to the top. With both held, both apply. With 3 positions,
    // a left click at 1 gives 0.
    if (m_positions >= 2)
    {
        const float step = 1.f / (m_positions - 1);
        if (buttons() & kLButton)
            value = value < 1.f ? value + step : 0.f;
        if (buttons() & kRButton)
            value = value > 0.f ? value - step : 1.f;
        // Rounding can carry a sum of steps just past a position or past the end.
        value = snapped(value);
        // bounceValue clamps the snapped value into the range.
        bounceValue();
        valueChanged();
        endEdit();
        // No move or up events follow, so the edit closes here and m_engaged stays set until the
        // pointer leaves.
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // When checkDefaultValue takes the click as a default-value request, no drag starts.
    if (checkDefaultValue(buttons))
    {
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    m_firstPoint = where;
    m_lastPoint = CPoint(-1, -1);
    m_startValue = oldValue;
    m_linearDrag = false;
    m_entryValue = value;
    // 200 pixels per full range: with a range of 1, each pixel moved right or up changes the value
    // by 0.005.
    m_dragRange = 200.f;
    m_dragCoef = getRange() / m_dragRange;
    m_pressButtons = buttons();
    m_dragging = true;

    const CFrame* f = getFrame();
    const int32_t mode = f ? f->getKnobMode() : kCircularMode;
    const bool alt = (buttons() & kAlt) != 0;
    // A linear drag happens when the frame's mode is linear, or when it is circular and Alt is
    // held, so Alt inverts the mode. Only a left-button press can start one.
    if ((buttons() & kLButton) && ((mode == kLinearMode && !alt) || (mode != kLinearMode && alt)))
    {
        // Fine mode: 200 × 2.6 = 520 pixels per full range.
        if (buttons() & kZoomModifier)
            m_dragRange *= m_fineFactor;
        // Storing the press point makes the onMouseMoved call below return before it changes the
        // value.
        m_lastPoint = where;
        m_linearDrag = true;
        m_dragCoef = getRange() / m_dragRange;
    }
    else
    {
        CPoint relative(where.x - getViewSize().left, where.y - getViewSize().top);
        // Circular: the value under the pointer is where the jump guard in onMouseMoved starts.
        m_startValue = valueFromPoint(relative);
    }
    // In circular mode m_lastPoint is (-1, -1), so with the left button this call sets the value
    // to the pointed angle at once.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CKnobFlatSwitch::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // Hovering over the view with no button held shows the value text.
    if (!(buttons() & kAllButtons) && getViewSize().pointInside(where) && !m_engaged)
    {
        m_engaged = true;
        setDirty(true);
    }
    if (!m_dragging || !(buttons() & kLButton))
        return kMouseEventHandled;
    if (where == m_lastPoint)
        return kMouseEventHandled;
    m_lastPoint = where;

    if (m_linearDrag)
    {
        // Rightward and upward movement both count: 30 pixels right and 10 pixels down give d =
        // 20.
        const float d = static_cast<float>((where.x - m_firstPoint.x) + (m_firstPoint.y - where.y));
        if (buttons() != m_pressButtons)
        {
            // Fine mode switched mid-drag: rebase so the value does not jump.
            m_dragRange = 200.f;
            if (buttons() & kZoomModifier)
                m_dragRange *= m_fineFactor;
            const float coef = getRange() / m_dragRange;
            // Keeps entry + d·coef unchanged. At d = 100, switching from 1/200 to 1/520 adds about
            // 0.308 to the entry, and the value stays entry + 0.5.
            m_entryValue += (m_dragCoef - coef) * d;
            m_dragCoef = coef;
            m_pressButtons = buttons();
        }
        value = m_entryValue + d * m_dragCoef;
        bounceValue();
    }
    else
    {
        where.offset(-getViewSize().left, -getViewSize().top);
        value = valueFromPoint(where);
        const float half = getRange() / 2.f;
        // A jump of more than half the range means the pointer crossed the gap, so the value pins
        // to the end it left. m_startValue then stays put until the pointer comes back within half
        // the range. From 0.9, a reading of 0.05 pins to the maximum.
        if (m_startValue - value > half)
            value = getMax();
        else if (value - m_startValue > half)
            value = getMin();
        else
            m_startValue = value;
    }
    // The listener hears only real changes; the knob is repainted regardless.
    if (value != oldValue)
        valueChanged();
    setDirty(true);
    return kMouseEventHandled;
}

CMouseEventResult CKnobFlatSwitch::onMouseUp(CPoint&, const CButtonState&)
{
    // Closes the edit opened by the drag path of onMouseDown.
    m_dragging = false;
    m_engaged = false;
    setDirty(true);
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult CKnobFlatSwitch::onMouseCancel()
{
    m_dragging = false;
    m_engaged = false;
    setDirty(true);
    return CControl::onMouseCancel();
}

CMouseEventResult CKnobFlatSwitch::onMouseExited(CPoint&, const CButtonState&)
{
    // Leaving clears the engaged state, which hides the value text in subclasses that show it only
    // while engaged.
    m_engaged = false;
    setDirty(true);
    return kMouseEventHandled;
}

// --- drawing ---

void CKnobFlatSwitch::applyGeometry()
{
    // Only a resize since the last refresh recomputes the geometry. m_lastSize starts at the
    // constructor's size, so the constructor's values hold until then.
    if (getViewSize() == m_lastSize)
        return;
    m_radius = static_cast<float>(0.5 * getViewSize().getWidth());
    m_rimWidth = getViewSize().getWidth() / m_rimDivisor;
    m_lastSize = getViewSize();
}

void CKnobFlatSwitch::draw(CDrawContext* context)
{
    applyGeometry();
    const CRect& size = getViewSize();
    context->setLineWidth(2);
    context->setFrameColor(m_config->m_rimColour);
    context->setFillColor(m_config->m_faceColour);
    context->setDrawMode(kAntiAliasing);
    // The face is inset one pixel so the 2-pixel stroke stays within the view; the inner disc sits
    // a rim width further in.
    CRect face(size);
    face.inset(1, 1);
    context->drawEllipse(face, kDrawFilledAndStroked);
    if (m_drawInnerDisc)
    {
        context->setFillColor(m_config->m_innerDiscColour);
        face.inset(m_rimWidth, m_rimWidth);
        context->drawEllipse(face, kDrawFilledAndStroked);
    }
    // Both calls are virtual; the text comes first so the handle strokes draw over it.
    drawString(context);
    drawHandle(context);
    setDirty(false);
}

void CKnobFlatSwitch::drawBaseStroke(CDrawContext* context, float v) const
{
    const CRect& size = getViewSize();
    CPoint outer = valueToPointOffset(v, m_radius - static_cast<float>(m_inset));
    CPoint inner = valueToPointOffset(v, static_cast<float>(m_radius - m_rimWidth));
    // valueToPointOffset is relative to the view's corner; this offset moves both ends to frame
    // coordinates, one pixel up and left.
    outer.offset(size.left - 1, size.top - 1);
    inner.offset(size.left - 1, size.top - 1);
    context->drawLine(outer, inner);
}

void CKnobFlatSwitch::drawHandle(CDrawContext* context)
{
    const CColor& arc = m_active ? m_config->m_arcColour : m_config->m_inactiveColour;
    if (m_positions >= 2)
    {
        // quantizeValue changes the value itself, so drawing a stepped knob also snaps a value
        // that was set from elsewhere.
        quantizeValue();
        context->setFrameColor(arc);
        // The band covers m_bandHalfWidth steps of 1/512 on each side: 3 positions at 0.5 give
        // strokes 210 to 301.
        const int at = static_cast<int>(value * 512);
        for (int i = at - m_bandHalfWidth; i < at + m_bandHalfWidth; ++i)
            drawBaseStroke(context, i / 512.f);
        context->setFrameColor(m_config->m_rimColour);
        // A tick in the rim colour at each position, from 0 to 1.
        for (int j = 0; j < m_positions; ++j)
            drawBaseStroke(context, static_cast<float>(j) / (m_positions - 1));
    }
    else
    {
        context->setFrameColor(arc);
        // The arc stops two steps short of the value, where the indicator stroke is drawn.
        const int end = static_cast<int>(value * 512);
        for (int i = 0; i <= end - 2; ++i)
            drawBaseStroke(context, i / 512.f);
    }
    context->setFrameColor(m_active ? m_config->m_indicatorColour : m_config->m_inactiveColour);
    drawBaseStroke(context, value);
}

void CKnobFlatSwitch::drawString(CDrawContext* context)
{
    const CRect& size = getViewSize();
    const double w = size.getWidth();
    const double h = size.getHeight();
    // A height of 48 gives (8 - 3) × 0.75 = 3.75; a height of 18 or less gives no text.
    const double fontSize = (h / 6 - 3) * 0.75;
    if (m_text[0] == 0 || fontSize <= 0) // a size of 0 or less would mean the font's own size
        return;
    // The middle three fifths across and the middle third down, lowered by 2 pixels.
    const CRect box(size.left + w / 5, size.top + h / 3 + 2, size.left + 4 * w / 5, size.top + 2 * h / 3 + 2);
    context->setFontColor(m_config->m_valueTextColour);
    context->setFont(m_font.get(), fontSize, kBoldFace);
    context->drawString(m_text, box, kCenterText, true);
}

bool CKnobFlatSwitch::isTypeOf(IdStringPtr name) const
{
    // Unknown names are passed to the base class.
    return (name && std::strcmp(name, "CKnobFlatSwitch") == 0) || CControl::isTypeOf(name);
}
