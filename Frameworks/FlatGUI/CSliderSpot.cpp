/*
 * Draws a slider without bitmaps: a thin filled track, a flat handle whose width follows a scale
 * factor and, on horizontal sliders, a value string at one end while the pointer hovers or drags.
 * draw rebuilds the handle geometry whenever the view size changes, then lays out the track, the
 * filled value side and the handle from the kit slider's value. The mouse handlers only set the
 * text flag and request redraws before handing each event to the kit slider, which still changes
 * the value.
 */
#include "CSliderSpot.h"

#include <algorithm>
#include <cstring>

using namespace VSTGUI;

namespace
{
// Handle width before scaling; updateGeometry multiplies it by m_scale, so at scale 1.5 the handle
// is 69 pixels.
constexpr double kHandleWidth = 46.; // pixels at scale 1
// Passed as the kit slider's zoom factor, by which the kit divides mouse movement while its
// fine-adjust modifier is held.
constexpr float kFineDivisor = 10.2f;
} // namespace

CSliderSpot::CSliderSpot(const CRect& size, IControlListener* listener, long tag, long minPos, long maxPos,
                         long style)
    : CSlider(size, listener, static_cast<int32_t>(tag), static_cast<int32_t>(minPos),
              static_cast<int32_t>(maxPos), nullptr, nullptr, CPoint(0, 0), static_cast<int32_t>(style)),
      m_minPosition(static_cast<double>(minPos)), m_maxPosition(static_cast<double>(maxPos)),
      m_font(makeOwned<CFontDesc>("Arial", 0))
{
    setMode(kTouchMode);
    if (isHorizontal())
    {
        // Provisional handle size for horizontal sliders; draw replaces it through updateGeometry
        // once it sees the view size.
        widthOfSlider = size.getWidth() - m_maxPosition;
        heightOfSlider = size.getHeight();
    }
    setZoomFactor(kFineDivisor);
    setWantsFocus(true);
    // The colours are copied from a default record, so this temporary need not outlive the slider
    // and the slider starts with the ConfigSlider defaults.
    ConfigSlider defaults;
    ColoursAndConfig(defaults);
}

CSliderSpot::CSliderSpot(const CSliderSpot& other) = default;
CSliderSpot::~CSliderSpot() = default;

bool CSliderSpot::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "CSliderSpot") == 0) || CSlider::isTypeOf(name);
}

void CSliderSpot::ColoursAndConfig(ConfigSlider& config)
{
    // No pointer to the record is kept, so later changes to it show only after this is called
    // again.
    m_backgroundColour = config.m_backgroundColour;
    m_frameColour = config.m_frameColour;
    m_activeTextColour = config.m_activeTextColour;
    m_handleColour = config.m_handleColour;
    m_trackColour = config.m_trackColour;
    setDirty();
}

void CSliderSpot::setDisplayFont(CFontDesc* font)
{
    // A null font falls back to Arial at size 0; drawText sets the real size at each draw.
    m_font = font ? SharedPointer<CFontDesc>(font) : makeOwned<CFontDesc>("Arial", 0);
    setDirty();
}

void CSliderSpot::setString32(const char* text)
{
    // strncpy leaves a cut string unterminated, so the last byte is forced to zero. Nothing is
    // redrawn here; the text shows at the next draw.
    std::strncpy(m_text, text ? text : "", kTextSize - 1);
    m_text[kTextSize - 1] = '\0';
}

void CSliderSpot::updateGeometry()
{
    const CRect& size = getViewSize();
    // Example: width 200 at scale 1 gives a 46-pixel handle, a 154-pixel track and, with minPos 2,
    // a travel (rangeHandle) of 152. m_scale is read only here, so a new scale appears when draw
    // next sees a changed size.
    m_trackLength = size.getWidth() - kHandleWidth * m_scale;
    widthOfSlider = kHandleWidth * m_scale;
    heightOfSlider = size.getHeight();
    rangeHandle = m_trackLength - m_minPosition;
}

void CSliderSpot::draw(CDrawContext* context)
{
    const CRect size = getViewSize();
    if (size != m_lastSize)
    {
        updateGeometry();
        m_lastSize = size;
    }
    const double w = size.getWidth();
    const double h = size.getHeight();
    // With kRight or kBottom the handle offset follows the value; otherwise it is inverted, so
    // value 0.25 puts the handle at 0.75 of its travel.
    const float shown = (style & (kRight | kBottom)) ? getValue() : 1.f - getValue();

    // The track is a band from 11/24 to 13/24 of the height, rows 11 to 13 of a 24-pixel view.
    const CRect track(size.left, size.top + h * 11. / 24., size.left + w, size.top + h * 13. / 24.);
    context->setLineWidth(1.);
    context->setFillColor(m_backgroundColour);
    context->setFrameColor(m_frameColour);
    context->drawRect(track, kDrawFilled);

    // Truncated to whole pixels: 0.5 of a 152-pixel travel is 76.
    const double position = static_cast<int>(shown * rangeHandle);
    CRect handleRect;
    CRect valueSide;
    if (isHorizontal())
    {
        // minPos is the kit slider's lower bound, so the handle never starts left of it.
        const double x = std::max(minPos, position);
        handleRect = CRect(size.left + x, size.top, size.left + x + widthOfSlider, size.top + heightOfSlider);
        // The track before the handle (below it on vertical sliders) is painted in the frame
        // colour; an empty rectangle is skipped.
        valueSide = CRect(track.left - 1., track.top, handleRect.left, track.bottom);
    }
    else
    {
        handleRect = CRect(size.left - 1., size.top + position, size.left + widthOfSlider,
                           size.top + position + heightOfSlider);
        valueSide = CRect(track.left, handleRect.bottom, track.right, size.bottom);
    }
    if (valueSide.getWidth() > 0. && valueSide.getHeight() > 0.)
    {
        context->setFillColor(m_frameColour);
        context->drawRect(valueSide, kDrawFilled);
    }
    context->setFrameColor(m_trackColour);
    context->setFillColor(m_handleColour);
    context->drawRect(handleRect, kDrawFilledAndStroked);
    if (isHorizontal())
    {
        const double middle = handleRect.left + handleRect.getWidth() / 2.;
        // The grip line is a seventh of the handle width (about 6.6 pixels for 46), at least 1;
        // the width is then reset to 1 for the text.
        context->setLineWidth(std::max(1., handleRect.getWidth() / 7.));
        context->drawLine(CPoint(middle, handleRect.top + handleRect.getHeight() / 4.),
                          CPoint(middle, handleRect.top + handleRect.getHeight() * 3. / 4.));
        context->setLineWidth(1.);
        // Only horizontal sliders show text, and only while a mouse handler has set m_showText.
        if (m_showText)
            drawText(context);
    }
    else
        context->drawLine(CPoint(handleRect.left, handleRect.top), CPoint(handleRect.right, handleRect.top));
    setDirty(false);
}

void CSliderSpot::drawText(CDrawContext* context)
{
    const CRect& size = getViewSize();
    // Text box height is about 11/24 of the view height (11 for 24 pixels), the font is 0.75 of
    // that, and n is an inset of a nineteenth of the width.
    const int f = static_cast<int>(0.4583333 * size.getHeight());
    const int n = static_cast<int>(size.getWidth() / 19.);
    context->setFont(m_font.get(), 0.75 * f, kBoldFace);
    context->setFontColor(m_activeTextColour);
    const double textWidth = context->getStringWidth(m_text);
    CRect patch;
    CHoriTxtAlign align;
    // Above 0.5 the text sits at the left end, otherwise at the right; the patch is filled with
    // the background first so the track does not show through.
    if (getValue() > 0.5f)
    {
        patch = CRect(size.left + n, size.bottom - f + 1., size.left + textWidth + 3. + n, size.bottom + 1.);
        align = kLeftText;
    }
    else
    {
        patch =
            CRect(size.right - n - textWidth - 3., size.bottom - f + 1., size.right - n, size.bottom + 1.);
        align = kRightText;
    }
    context->setFillColor(m_backgroundColour);
    context->drawRect(patch, kDrawFilled);
    context->drawString(m_text, patch, align);
}

CMouseEventResult CSliderSpot::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // With a button held only the flag is set; without one, a pointer inside the view also
    // requests a redraw so the text appears on hover.
    if (buttons.getButtonState() != 0)
        m_showText = true;
    else if (getViewSize().pointInside(where))
    {
        m_showText = true;
        setDirty();
    }
    return CSlider::onMouseMoved(where, buttons);
}

CMouseEventResult CSliderSpot::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    // Releasing or leaving clears the flag, and the redraw paints the slider without text.
    m_showText = false;
    setDirty();
    return CSlider::onMouseUp(where, buttons);
}

CMouseEventResult CSliderSpot::onMouseExited(CPoint& where, const CButtonState& buttons)
{
    m_showText = false;
    setDirty();
    return CSlider::onMouseExited(where, buttons);
}
