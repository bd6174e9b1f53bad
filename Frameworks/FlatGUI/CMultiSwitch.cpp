/*
 * A row or column of up to kMaxPositions labelled segments, of which a click selects one. The
 * normalised value maps to an index by rounding (count - 1) × value, which both onMouseDown and
 * draw use; a switch with one segment toggles between 0 and 1 instead. Colours come from a
 * ConfigSwitch and fonts from a ScaledFontFactory, both held by pointer and read at each draw. A
 * column draws its labels turned a quarter turn, as filled text paths.
 */
#include "CMultiSwitch.h"

#include "CSimpleOnOff.h" // FlatSwitch helpers

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace VSTGUI;

namespace
{
constexpr CColor kInactiveTextColour(128, 128, 128, 255);
// Changes this small are not reported to the listener.
constexpr float kChangeThreshold = 0.0001f;
} // namespace

IdStringPtr CMultiSwitch::kStateViewAdvanced = "kStateViewAdvanced";

CMultiSwitch::CMultiSwitch(const CRect& size, IControlListener* listener, long tag, int count,
                           ScaledFontFactory& fonts, const ConfigSwitch& config)
    : CControl(size, listener, static_cast<int32_t>(tag), nullptr),
      m_count(std::clamp(count, 1, kMaxPositions)), m_fonts(&fonts), m_config(&config),
      m_horizontal(!(size.getHeight() > size.getWidth()))
{
}

CMultiSwitch::~CMultiSwitch() = default;

void CMultiSwitch::setActive(bool active)
{
    m_active = active;
    setMouseEnabled(active);
    setDirty(true);
}

void CMultiSwitch::setLabels(const char** labels)
{
    if (!labels)
        return;
    // labels must hold at least count entries; each is copied with FlatSwitch::copyText into a
    // buffer of kLabelSize.
    for (int i = 0; i < m_count; ++i)
        FlatSwitch::copyText(m_labels[static_cast<size_t>(i)].data(), kLabelSize, labels[i]);
}

int CMultiSwitch::selectedIndex() const
{
    // Rounds to the nearest index: 4 segments at 0.7 give int(2.6) = 2.
    return static_cast<int>((m_count - 1) * value + 0.5f);
}

CMouseEventResult CMultiSwitch::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    FlatSwitch::restoreShownValue(*this, oldValue);
    // Presses without the left button are returned unhandled.
    if (!(buttons() & kLButton))
        return kMouseEventNotHandled;
    beginEdit();
    const CRect& size = getViewSize();
    // A press outside the view closes the edit it just opened and is not handled.
    if (!size.pointInside(where))
    {
        endEdit();
        return kMouseEventNotHandled;
    }
    if (m_count < 2)
        value = value == 0.f ? 1.f : 0.f;
    else
    {
        const float length = static_cast<float>(m_horizontal ? size.getWidth() : size.getHeight());
        const float p = static_cast<float>(m_horizontal ? where.x - size.left : where.y - size.top);
        const float segment = length / m_count;
        // The segment under the pointer; the far edge can round up to count.
        const int index =
            std::min(static_cast<int>((p - segment * 0.5f) / length * m_count + 0.5f), m_count - 1);
        value = static_cast<float>(index) / (m_count - 1);
    }
    if (std::fabs(value - oldValue) > kChangeThreshold)
        valueChanged();
    endEdit();
    // Repaints at once when the value changed.
    if (isDirty())
        invalid();
    // No move or up events are requested, so the edit is already closed here.
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CMultiSwitch::draw(CDrawContext* context)
{
    const CColor& background = m_config->m_backgroundColour;
    // Stays white unless m_switchBkground is set; only the unselected segments of an active
    // multi-segment switch use it.
    CColor darkened = kWhiteCColor;
    if (m_switchBkground) // each channel wraps modulo 256, as the themes expect
        darkened =
            CColor(static_cast<uint8_t>(background.red - 16), static_cast<uint8_t>(background.green - 16),
                   static_cast<uint8_t>(background.blue - 16), m_bkgdAlpha);

    const CRect& size = getViewSize();
    context->setDrawMode(kAliasing);
    context->setLineWidth(1);
    context->setFrameColor(m_config->m_frameColour);
    const int selected = selectedIndex();
    const double along = m_horizontal ? size.getWidth() : size.getHeight();
    const double segment = along / m_count;

    for (int i = 0; i < m_count; ++i)
    {
        CFontDesc* font = m_fonts->getScaledSmallFont();
        CColor fontColour = m_config->m_activeTextColour;
        CColor fill = background;
        // An inactive switch draws every label grey, in the small font, on the plain background.
        if (!m_active)
            fontColour = kInactiveTextColour;
        else if (m_count < 2)
        {
            // A one-segment switch shows its state by font size and colour, not by fill.
            const bool on = value != 0.f;
            if (on)
                font = m_fonts->getScaledMediumFont();
            fontColour = on ? m_config->m_activeTextColour : m_config->m_inactiveTextColour;
        }
        else if (i == selected)
        {
            font = m_fonts->getScaledMediumFont();
            fontColour = m_config->m_activeTextColour;
        }
        else
        {
            fontColour = m_config->m_inactiveTextColour;
            if (m_switchBkground)
                fill = darkened;
        }
        // A size of 0 keeps each font's own size.
        context->setFont(font, 0, kBoldFace);
        context->setFontColor(fontColour);
        context->setFillColor(fill);
        const char* label = m_labels[static_cast<size_t>(i)].data();

        if (m_horizontal)
        {
            // Segments start one pixel in. Each fill leaves a pixel on either side for the divider
            // lines, and the label box is lowered by m_labelsGapV.
            const double x0 = size.left + 1 + i * segment;
            context->drawRect(CRect(x0 + 1, size.top, x0 + segment - 1, size.bottom), kDrawFilled);
            context->drawString(label,
                                CRect(x0, size.top + m_labelsGapV, x0 + segment, size.bottom + m_labelsGapV),
                                kCenterText, true);
            // A divider on each segment's leading edge.
            context->drawLine(CPoint(x0, size.top), CPoint(x0, size.bottom));
        }
        else
        {
            const double y0 = size.top + 1 + i * segment;
            context->drawRect(CRect(size.left, y0 + 1, size.right, y0 + segment - 1), kDrawFilled);
            drawVerticalLabel(context, label, y0, segment);
            context->drawLine(CPoint(size.left, y0), CPoint(size.right, y0));
        }
    }
    // Only a row gets a closing line at its far edge.
    if (m_horizontal)
        context->drawLine(CPoint(size.right - 1, size.top), CPoint(size.right - 1, size.bottom));
    setDirty(false);
}

void CMultiSwitch::drawVerticalLabel(CDrawContext* context, const char* label, double y0, double segment)
{
    if (!label[0])
        return;
    const CRect& size = getViewSize();
    // The label is filled in the segment's own text colour, as a horizontal switch draws it: the
    // theme chose that colour to read on the segment (its inverse is lost on a dark panel).
    context->setFillColor(context->getFontColor());
    context->setDrawMode(kAntiAliasing);
    const double textWidth = context->getStringWidth(label); // in the segment's own font

    // The kit's normal face at the small panel size; a private copy, so the shared font
    // keeps its size for everyone else.
    CFontDesc font(*kNormalFont);
    font.setSize(m_fonts->getScaledSmallFont()->getSize());
    IPlatformFont* platformFont = font.getPlatformFont();
    // Without a platform font no path can be made, and the label is skipped.
    CGraphicsPath* path = platformFont ? context->createTextPath(&font, label) : nullptr;
    if (!path)
        return;
    // A quarter turn: the baseline runs upwards and the letters' tops point left; the
    // capitals are centred across the switch.
    const double capHeight = platformFont->getCapHeight();
    // The matrix maps text x to screen -y and text y to screen x, so the baseline runs upwards and
    // the capitals span from dx - capHeight to dx. The baseline starts an eighth of the spare
    // length above the segment's end: a segment of 60 and text of 28 start at y0 + 56.
    CGraphicsTransform turn(0, 1, -1, 0, size.left + (size.getWidth() + capHeight) / 2,
                            y0 + segment - (segment - textWidth) / 8);
    context->drawGraphicsPath(path, kPathFilled, &turn);
    // Releases the path created above.
    path->forget();
}

bool CMultiSwitch::isTypeOf(IdStringPtr name) const
{
    // Unknown names are passed to the base class.
    return (name && std::strcmp(name, "CMultiSwitch") == 0) || CControl::isTypeOf(name);
}
