/*
 * Paints the fixed part of the editor panel into a bitmap sized to the frame, and computes every
 * control's rectangle at that size in the same draw. draw derives x and y scale factors from the
 * target rectangle against the 840 x 568 design, runs computeLayout, then paints in layers:
 * background, toolbar strip, keyboard case, bank lines, captions and titles, frames and bellows,
 * and the logo. The constructor reads the theme colours once and owns the font and logo bitmap,
 * which the destructor releases. Before the first draw every control rectangle has zero width, so
 * getAllrCtrls copies nothing.
 */
#include "ZRMBackgroundBitmap.h"

#include "PanelColours.h"
#include "PanelLayout.h"
#include "Platform.h"
#include "TavoAppearance.h"

#include <cmath>

using namespace VSTGUI;
using namespace PanelLayout;

namespace
{
// The on-screen keyboard, around which the case is drawn.
constexpr double kKeysLeft = 52, kKeysTop = 408, kKeysRight = 790, kKeysBottom = 527;

// A section title's text and its top-left corner in design units. Width, height and font size are
// shared by all three titles.
struct Title
{
    const char* text;
    double left, top;
};
constexpr Title kTitles[] = {{"Bellows", 51.9, 74}, {"Reeds Banks", 180.9, 74}, {"Main", 180.9, 254}};
constexpr double kTitleWidth = 104, kTitleHeight = 20, kTitleFontSize = 18;

/** Open outlines (left side, top, right side) around the two reed banks and the main section. */
constexpr double kGroupFrames[][4] = {{180, 93, 412, 252}, {422, 93, 654, 252}, {180, 271, 654, 354}};

/** Bellows folds: x, top, bottom (design units); left half then right half. */
constexpr double kBellows[][3] = {{168, 98, 348},  {152, 127, 319}, {136, 156, 290}, {120, 185, 261},
                                  {711, 185, 261}, {695, 156, 290}, {679, 127, 319}, {663, 98, 348}};
// Every fold has this width in design units; kBellows gives only each fold's x and vertical
// extent.
constexpr double kFoldWidth = 4.5;

/** Knob centres joined by the bank lines, in drawing order. */
constexpr double kBankLines[2][4][2] = {
    {{234.5, 147.5}, {281.5, 209.5}, {326.5, 147.5}, {369.5, 209.5}},
    {{474.5, 147.5}, {519.5, 209.5}, {563.5, 147.5}, {608.5, 209.5}},
};

/** `colour` with red, green and blue times `factor`, truncated and held at 255; alpha kept. */
CColor shaded(const CColor& colour, float factor)
{
    // The scaling is done by PanelColours::shaded. For example, (200, 100, 50) by 1.5 gives red
    // 300, held at 255, with green 150 and blue 75.
    const AppearanceColourItem c = PanelColours::shaded({colour.red, colour.green, colour.blue}, factor);
    return CColor(c.red, c.green, c.blue, colour.alpha);
}

CColor opaque(const CColor& colour)
{
    // Alpha is forced to 255 so the background fill fully covers whatever the bitmap held before.
    return CColor(colour.red, colour.green, colour.blue, 255);
}
} // namespace

ZRMBackgroundBitmap::ZRMBackgroundBitmap(CCoord width, CCoord height, const TavoAppearance& appearance,
                                         const char* fontName)
    : CBitmap(width, height), m_backgroundColour(appearance.getColourById(kMainBackground)),
      m_highlightColour(appearance.getColourById(kHighlightLine)),
      m_captionColour(appearance.getColourById(kLabelFont)),
      m_keyBedColour(appearance.getColourById(kGraphBackground)),
      m_plainLineColour(appearance.getColourById(kPlainLine)),
      m_knobRimColour(appearance.getColourById(kKnobRim)),
      m_font(new CFontDesc(fontName ? fontName : "", 12, kNormalFace))
{
    // A reference is taken only when the new description holds none, so the destructor's single
    // forget releases it.
    if (m_font->getNbReference() <= 0)
        m_font->remember();
    // A missing platform font only raises a message box; construction continues.
    if (!m_font->getPlatformFont())
        Platform::messageBox("Cannot create IPlatformFont", "Failure", 0);
    const std::string logoPath = Platform::getPathForAppResource("tavo_logo.png");
    // An empty resource path gives a CBitmap with no platform bitmap. m_logo is therefore never
    // null, and isLoaded reports the failure.
    m_logo = new CBitmap(logoPath.empty() ? nullptr : IPlatformBitmap::createFromPath(logoPath.c_str()));
#ifdef _WIN32
    // The Windows editor says so, at every rendering of the panel; the others only leave it out.
    if (!m_logo->isLoaded())
        Platform::messageBox("tavo_logo.png is missing!", "Warning", 0);
#endif
}

ZRMBackgroundBitmap::~ZRMBackgroundBitmap()
{
    m_logo->forget();
    m_font->forget();
}

void ZRMBackgroundBitmap::getAllrCtrls(CRect* rects) const
{
    if (!rects)
        return;
    for (int tag = 0; tag < kNumControlTags; ++tag)
        if (m_controlRects[tag].getWidth() != 0)
            rects[tag] = m_controlRects[tag];
}

void ZRMBackgroundBitmap::computeLayout(float sx, float sy)
{
    // Each design rectangle is scaled edge by edge. At sx 1.5, a control at left 100 with width 40
    // spans 150..210.
    for (const DesignRect& r : kLayout)
        m_controlRects[r.tag] =
            CRect(r.left * sx, r.top * sy, (r.left + r.width) * sx, (r.top + r.height) * sy);
    // Side switches are placed after the table so that they read their knob's already scaled
    // rectangle. Each sits left of the knob by its scaled width plus an unscaled gap. It rises
    // from the knob's bottom by a distance that differs for upper and lower switches.
    for (const SideSwitch& s : kSideSwitches)
    {
        const CRect& knob = m_controlRects[s.knob];
        const double left = knob.left - kSideSwitchWidth * sx - kSideSwitchGap;
        const double top = knob.bottom - (s.upper ? kUpperSwitchRise : kLowerSwitchRise) * sy;
        m_controlRects[s.tag] = CRect(left, top, left + kSideSwitchWidth * sx, top + kSideSwitchHeight * sy);
    }
}

void ZRMBackgroundBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint&, float)
{
    if (!context || !m_font)
        return;
    // A 1260 x 852 rect gives sx = sy = 1.5. Because the layout is recomputed on every draw, the
    // rectangles always follow the last painted size.
    const float sx = static_cast<float>(rect.getWidth()) * (1.f / 840.f);
    const float sy = static_cast<float>(rect.getHeight()) * (1.f / 568.f);
    computeLayout(sx, sy);

    // A: the plain panel.
    context->setLineWidth(1);
    context->setDrawMode(kAliasing);
    context->setFillColor(opaque(m_backgroundColour));
    // The fill starts at 0,0 whatever rect's origin is, and covers the scaled design area, which
    // equals rect's size.
    context->drawRect(CRect(0, 0, kDesignWidth * sx, kDesignHeight * sy), kDrawFilled);

    drawToolbarFiller(context, sx, sy, rect.getWidth()); // B
    drawKeyboardCase(context, sx, sy);                   // C

    // D: the lines joining the knobs of each reed bank.
    context->setDrawMode(kAntiAliasing);
    context->setFrameColor(m_highlightColour);
    // The 5-unit line width follows the horizontal scale only.
    context->setLineWidth(5. * sx);
    // Each bank has four knob centres, so k runs 0..2 to draw the three segments between
    // consecutive centres.
    for (const auto& bank : kBankLines)
        for (int k = 0; k < 3; ++k)
            context->drawLine(CPoint(bank[k][0] * sx, bank[k][1] * sy),
                              CPoint(bank[k + 1][0] * sx, bank[k + 1][1] * sy));

    drawCaptions(context, sx, sy);         // E, F
    drawFramesAndBellows(context, sx, sy); // G, H

    // I: the logo at its own size, its bottom-right corner just above the lid strip.
    if (m_logo->isLoaded())
    {
        // The anchor corner scales with the panel, but the logo keeps its pixel size and extends
        // left and up from that corner. At sx 1.5 its right edge sits at about 1223.8.
        const double right = 815.861 * sx;
        const double bottom = 377.58 * sy;
        const CRect where(right - m_logo->getWidth(), bottom - m_logo->getHeight(), right, bottom);
        m_logo->draw(context, where, CPoint(0, 0), 1.f);
    }
}

void ZRMBackgroundBitmap::drawToolbarFiller(CDrawContext* context, float sx, float sy, double)
{
    // Converts design-unit edges to scaled pixels.
    const auto box = [sx, sy](double l, double t, double r, double b)
    { return CRect(l * sx, t * sy, r * sx, b * sy); };

    context->setFillColor(CColor(PanelColours::kToolbarStrip.red, PanelColours::kToolbarStrip.green,
                                 PanelColours::kToolbarStrip.blue, 255));
    context->drawRect(box(0, 0, 840, 32), kDrawFilled);
    // One dark colour fills the band under the strip (32..46) and then repaints the strip's top 4
    // units.
    context->setFillColor(CColor(29, 29, 32, 255));
    context->drawRect(box(0, 32, 840, 46), kDrawFilled);
    context->drawRect(box(0, 0, 840, 4), kDrawFilled);
    context->setFillColor(CColor(12, 12, 12, 255)); // behind the bank and preset menus
    context->drawRect(box(192, 5, 678, 31), kDrawFilled);

    context->setFont(m_font, 12. * sy, kBoldFace);
    context->setFontColor(m_toolbarTextColour);
    context->setFrameColor(CColor(32, 32, 34, 255));
    context->drawRect(box(5, 5, 44, 31), kDrawStroked); // main menu
    context->drawString("?", box(5, 5, 29, 31), kCenterText);
    // Stored so that getThemeMenuRect reports the theme box at the size last drawn.
    m_themeMenuRect = box(698, 5, 743, 31);
    context->drawRect(m_themeMenuRect, kDrawStroked);

    const double top = 5. * sy;
    const double height = 26. * sy;
    // Each x is the design left edge of a three-bar mark. 29 places the main menu's mark just
    // right of the "?" text box, which ends at 29.
    for (double x : {398., 664., 730., 29.}) // bank, preset, theme and main menu
        drawMenuStripes(context, x, top, height, sx, sy);

    context->setLineWidth(1);
    context->setFrameColor(CColor(111, 111, 111, 255));
    context->drawLine(CPoint(412.5 * sx, 5 * sy), CPoint(412.5 * sx, 46 * sy));
    context->drawLine(CPoint(0, 46 * sy), CPoint(840 * sx, 46 * sy));

    // The theme swatch: red, green and blue bars under a translucent cover.
    context->setDrawMode(kAntiAliasing);
    const double s = sx;
    const double swatchTop = 11.5 * sy;
    const double swatchBottom = 24.5 * sy;
    const struct
    {
        CColor colour;
        double left, right;
    } bars[] = {{kRedCColor, 706.125 * s + 0.5, 711.375 * s + 0.5},
                {kGreenCColor, 711.375 * s + 0.5, 716.625 * s + 0.5},
                {kBlueCColor, 716.625 * s - 0.5, 721.875 * s - 0.5}};
    for (const auto& bar : bars)
    {
        context->setFillColor(bar.colour);
        context->drawRect(CRect(bar.left, swatchTop, bar.right, swatchBottom), kDrawFilled);
    }
    // The cover's alpha of 111 lets the bars show through. It is filled and stroked, and reaches
    // half a pixel beyond the bars' span on each side.
    context->setFillColor(CColor(101, 101, 104, 111));
    context->drawRect(CRect(706.125 * s - 0.5, swatchTop, 721.875 * s + 0.5, swatchBottom),
                      kDrawFilledAndStroked);
    // Aliasing is restored for the keyboard case that draw paints next.
    context->setDrawMode(kAliasing);
}

void ZRMBackgroundBitmap::drawMenuStripes(CDrawContext* context, const double& x, const double& top,
                                          double height, const float& sx, const float& sy)
{
    context->setFillColor(m_toolbarTextColour);
    // Bar thickness is 2 design units, scaled and floored to whole pixels, with one thickness of
    // gap between bars. At sy 1.5 the bars are 3 pixels high and start 6 apart.
    const double barHeight = std::floor(2. * sy);
    const double left = x * sx;
    // Centres the 10-unit mark in the box. With top 7.5 and height 39 at sy 1.5, the first bar
    // starts at 7.5 + (39 - 15) / 2 = 19.5.
    double y = top + (height - 10. * sy) / 2.;
    for (int bar = 0; bar < 3; ++bar, y += 2. * barHeight)
        context->drawRect(CRect(left, y, left + 10. * sx, y + barHeight), kDrawFilled);
}

void ZRMBackgroundBitmap::drawKeyboardCase(CDrawContext* context, float sx, float sy)
{
    const auto fill = [context, sx, sy](const CColor& colour, double l, double t, double r, double b)
    {
        context->setFillColor(colour);
        context->drawRect(CRect(l * sx, t * sy, r * sx, b * sy), kDrawFilled);
    };
    // The bed is 0.2% wider than the keys on each side and rises 18% of the key height above them.
    // Each cheek is 1/26 of the key width and the lid is 7 units tall. With keys 738 by 119, the
    // cheek is about 28.4, the bed top about 386.6 and the lid top about 379.6.
    const double kw = kKeysRight - kKeysLeft;
    const double kh = kKeysBottom - kKeysTop;
    const double bedLeft = kKeysLeft - 0.002 * kw;
    const double bedRight = kKeysRight + 0.002 * kw;
    const double bedTop = kKeysTop - 0.18 * kh;
    const double cheek = kw / 26.;
    const double lidTop = bedTop - 7.;

    context->setDrawMode(kAliasing);
    fill(m_keyBedColour, bedLeft, bedTop, bedRight, kKeysTop);
    const CColor cheekColour = shaded(m_highlightColour, 0.54f);
    fill(cheekColour, bedLeft - cheek, bedTop, bedLeft, kKeysBottom);
    fill(cheekColour, bedRight, bedTop, bedRight + cheek, kKeysBottom);
    fill(shaded(m_backgroundColour, 0.54f), bedLeft - cheek, lidTop, bedRight + cheek, bedTop);
    const CColor border = shaded(m_backgroundColour, 1.2f);
    // The side borders mirror each other. The right one starts as far from the design's right edge
    // as the left cheek's outer edge is from zero, about 22.1 units.
    fill(border, 0, 48, bedLeft - cheek, kKeysBottom);
    fill(border, kDesignWidth - (bedLeft - cheek), 48, kDesignWidth, kKeysBottom);
    fill(border, 0, 48, kDesignWidth, 54);
    fill(shaded(m_backgroundColour, 0.54f), bedLeft - cheek, 54, kDesignWidth - (bedLeft - cheek), 60);
    fill(shaded(m_backgroundColour, PanelColours::kBottomBandShade), 0, kKeysBottom, kDesignWidth,
         kDesignHeight);
}

void ZRMBackgroundBitmap::drawCaptions(CDrawContext* context, float sx, float sy)
{
    context->setFont(m_font, 14. * sy, kBoldFace);
    context->setFontColor(m_captionColour);
    // The window shows the scaled panel's whole pixels only: a caption whose descenders would
    // reach its last pixel row (the bottom row, at some zoom levels) is lifted to end above it.
    const double lastRow = std::floor(kDesignHeight * sy) - 1.;
    const IPlatformFont* metrics = context->getFont() ? context->getFont()->getPlatformFont() : nullptr;
    for (const Caption& c : kCaptions)
    {
        // Widened captions get 2 unscaled pixels more on each side.
        const double widen = c.widened ? 2. : 0.;
        CRect where(c.left * sx - widen, c.top * sy, c.right * sx + widen, c.bottom * sy);
        if (metrics)
        {
            // drawString centres the capitals in the rectangle.
            const double lowest =
                where.top + where.getHeight() / 2. + metrics->getCapHeight() / 2. + metrics->getDescent();
            if (lowest > lastRow)
                where.offset(0., lastRow - lowest);
        }
        context->drawString(c.text, where, c.align);
    }

    // Section titles: not scaled, in the font's own face.
    context->setFontColor(m_highlightColour);
    context->setFont(m_font, kTitleFontSize);
    for (const Title& t : kTitles)
    {
        const CRect where(t.left * sx, t.top * sy, (t.left + kTitleWidth) * sx, (t.top + kTitleHeight) * sy);
        context->drawString(t.text, where, kLeftText);
    }
}

void ZRMBackgroundBitmap::drawFramesAndBellows(CDrawContext* context, float sx, float sy)
{
    // G: open group frames (no bottom side).
    context->setLineWidth(1);
    context->setFrameColor(m_highlightColour);
    for (const auto& f : kGroupFrames)
    {
        // A path is created for each frame and released after stroking. When no path can be
        // created, that frame is skipped.
        CGraphicsPath* path = context->createGraphicsPath();
        if (!path)
            continue;
        // Starts at the bottom of the left side, then goes up, across and down, leaving the bottom
        // open.
        path->beginSubpath(f[0] * sx, f[3] * sy);
        path->addLine(f[0] * sx, f[1] * sy);
        path->addLine(f[2] * sx, f[1] * sy);
        path->addLine(f[2] * sx, f[3] * sy);
        context->drawGraphicsPath(path, kPathStroked);
        path->forget();
    }

    // H: the bellows folds, outlined and then filled black.
    context->setLineWidth(2.5 * sx);
    context->setFillColor(CColor(0, 0, 0, 255));
    for (const auto& fold : kBellows)
    {
        CGraphicsPath* path = context->createGraphicsPath();
        if (!path)
            continue;
        // Each fold is a rounded rectangle from its top to its bottom y. It is stroked with the
        // 2.5-unit pen in the highlight colour still set for the frames, then filled black, which
        // covers the stroke's inner half.
        path->addRoundRect(CRect(fold[0] * sx, fold[1] * sy, (fold[0] + kFoldWidth) * sx, fold[2] * sy), 0.5);
        context->drawGraphicsPath(path, kPathStroked);
        context->drawGraphicsPath(path, kPathFilledEvenOdd);
        path->forget();
    }
}
