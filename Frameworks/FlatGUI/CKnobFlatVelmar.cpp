/*
 * Draws the knob in two layers: the base pass paints the flat knob, then a filled face ellipse
 * with a rim a tenth of the width thick is laid over it, and the handle and text are drawn again
 * on top. Its strokes are lines pointing towards the centre. Their inset and the indicator length
 * scale with the width and are refreshed when the view is resized, while the indicator's thickness
 * follows the frame width. The value text sits on a horizontal strip across the middle.
 */
#include "CKnobFlatVelmar.h"

#include <cmath>
#include <cstring>

using namespace VSTGUI;

namespace
{
constexpr float kFaceInset = 0.0714f; // of the width
constexpr double kIndicatorPerFrameWidth = 1. / 233.;
constexpr CColor kStripColour(0, 0, 0, 111);
} // namespace

CKnobFlatVelmar::CKnobFlatVelmar(const CRect& size, IControlListener* listener, long tag,
                                 const ConfigKnob& config, int positions)
    : CKnobFlatSwitch(size, listener, tag, config, positions)
{
    applyVelmarGeometry(size);
    // Starts with no value text.
    m_text[0] = 0;
}

CKnobFlatVelmar::~CKnobFlatVelmar() = default;

void CKnobFlatVelmar::applyVelmarGeometry(const CRect& size)
{
    // A width of 56 gives an inset of int(3.998) = 3 pixels and an indicator length of 14.
    m_inset = static_cast<int64_t>(kFaceInset * size.getWidth());
    m_indicatorLength = 0.25 * size.getWidth();
    m_velmarSize = size;
}

void CKnobFlatVelmar::draw(CDrawContext* context)
{
    // Refreshed before the base pass, so no stroke of that pass uses the old geometry;
    // the base pass refreshes the radius and rim width.
    if (getViewSize() != m_velmarSize)
        applyVelmarGeometry(getViewSize());
    // drawHandle and drawString are virtual, so the base pass already calls this class's versions;
    // the face drawn next covers whatever falls inside it.
    CKnobFlatSwitch::draw(context);

    const CRect& size = getViewSize();
    const double w = size.getWidth();
    const double f = kFaceInset * w;
    context->setLineWidth(w / 10);
    context->setFrameColor(m_config->m_rimColour);
    context->setFillColor(m_config->m_faceColour);
    context->setDrawMode(kAntiAliasing);
    // The face is inset by 0.0714 of the width and then widened by one pixel on each side.
    context->drawEllipse(CRect(size.left + f - 1, size.top + f - 1, size.right - f + 1, size.bottom - f + 1),
                         kDrawFilledAndStroked);
    drawHandle(context);
    // A stepped knob always shows its text; a continuous one shows it only while engaged.
    if (m_seeValue && (m_engaged || m_positions >= 2))
        drawString(context);
    setDirty(false);
}

void CKnobFlatVelmar::drawStroke(CDrawContext* context, float v, double length) const
{
    const CRect& size = getViewSize();
    // The outer end moves in by length/5, rounded. A length of 14 gives k = 3, so the stroke runs
    // from r - inset - 3 to r - rim width - 14.
    const int k = length == 0 ? 0 : static_cast<int>(length / 5 + 0.5);
    CPoint outer = valueToPointOffset(v, static_cast<float>(m_radius - m_inset - k));
    CPoint inner = valueToPointOffset(v, static_cast<float>(m_radius - m_rimWidth - length));
    outer.offset(size.left - 1, size.top - 1);
    inner.offset(size.left - 1, size.top - 1);
    // Ends that share an x or a y are moved one pixel apart.
    if (inner.x == outer.x)
        inner.x += 1;
    if (inner.y == outer.y)
        inner.y += 1;
    context->drawLine(outer, inner);
}

void CKnobFlatVelmar::drawHandle(CDrawContext* context)
{
    const double length = m_indicatorLength;
    // An 840-pixel frame gives 840/233 ≈ 3.6 pixels.
    const double indicatorWidth = frameWidth() * kIndicatorPerFrameWidth;
    const CColor& arc = m_active ? m_config->m_arcColour : m_config->m_inactiveColour;
    if (m_positions >= 2)
    {
        quantizeValue();
        context->setFrameColor(arc);
        context->setLineWidth(1);
        const int at = static_cast<int>(value * 512);
        // Band strokes are a fifth of the indicator length and one pixel thick; position ticks
        // take the full length at the indicator's width.
        for (int i = at - m_bandHalfWidth; i < at + m_bandHalfWidth; ++i)
            drawStroke(context, i / 512.f, length / 5);
        context->setFrameColor(m_config->m_rimColour);
        context->setLineWidth(indicatorWidth);
        for (int j = 0; j < m_positions; ++j)
            drawStroke(context, static_cast<float>(j) / (m_positions - 1), length);
    }
    else
    {
        context->setLineWidth(2);
        context->setFrameColor(arc);
        if (m_doCurve)
        {
            const double arcLength = 0.16 * length;
            // Bipolar knob: 200 steps, starting at step 100 in the middle. A value of 0.75 draws
            // steps 100 to 148, 0.25 draws steps 50 to 98, and exactly 0.5 draws none.
            if (m_positions == -1)
            {
                // The arc grows from the middle towards the value.
                const int a = static_cast<int>(200 * value);
                if (value > 0.5f)
                    for (int i = 100; i <= a - 2; ++i)
                        drawStroke(context, i / 200.f, arcLength);
                else
                    for (int i = a; i <= 98; ++i)
                        drawStroke(context, i / 200.f, arcLength);
            }
            else
            {
                // Knobs narrower than 52 pixels use 128 steps instead of 512.
                const int n = getViewSize().getWidth() >= 52 ? 512 : 128;
                const int end = static_cast<int>(value * n);
                for (int i = 0; i <= end - 2; ++i)
                    drawStroke(context, static_cast<float>(i) / n, arcLength);
            }
        }
    }
    // The indicator is drawn last, over the band, ticks or arc.
    context->setLineWidth(indicatorWidth);
    context->setFrameColor(m_active ? m_config->m_indicatorColour : m_config->m_inactiveColour);
    drawStroke(context, value, length);
}

void CKnobFlatVelmar::drawString(CDrawContext* context)
{
    // A single space hides both the text and its strip.
    if (std::strcmp(m_text, " ") == 0)
        return;
    const CRect& size = getViewSize();
    const double h = size.getHeight();
    CRect strip(size);
    // Below 52 pixels the strip keeps the middle 24% of the height (a height of 40 leaves 9.6);
    // from 52 up it keeps the middle 18% (a height of 60 leaves 10.8).
    if (h < 52)
        strip.inset(1, 0.38 * h);
    else
        strip.inset(2, 0.41 * h);
    // Only continuous knobs get the translucent dark strip behind the text.
    if (m_positions == 1 || m_positions == -1)
    {
        context->setFillColor(kStripColour);
        context->drawRect(strip, kDrawFilled);
    }
    if (m_text[0] == 0 || strip.getHeight() <= 0) // a size of 0 or less would mean the font's own size
        return;
    context->setFontColor(m_config->m_valueTextColour);
    // The font height equals the strip height.
    context->setFont(m_font.get(), strip.getHeight(), kBoldFace);
    const CHoriTxtAlign align =
        context->getStringWidth(m_text) < size.getWidth() - 1 ? kCenterText : kLeftText;
    context->drawString(m_text, strip, align, true);
}

bool CKnobFlatVelmar::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "CKnobFlatVelmar") == 0) || CKnobFlatSwitch::isTypeOf(name);
}
