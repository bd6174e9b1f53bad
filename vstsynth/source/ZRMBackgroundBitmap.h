// The editor's painted panel: everything that does not move (toolbar strip, keyboard case,
// captions, bank lines, group frames, bellows, logo), drawn once per opening, zoom or theme change
// into an offscreen bitmap that becomes the frame's background. The same pass computes the
// rectangle of every control at the current size. Editor's thread.
#pragma once

#include "ParameterIds.h"
#include "vstgui/vstgui.h"

class TavoAppearance;

class ZRMBackgroundBitmap : public VSTGUI::CBitmap
{
  public:
    static constexpr double kDesignWidth = 840.;
    static constexpr double kDesignHeight = 568.;

    /** A panel of width x height pixels coloured from the current theme; `fontName` is the panel
     *  font's family. */
    ZRMBackgroundBitmap(VSTGUI::CCoord width, VSTGUI::CCoord height, const TavoAppearance& appearance,
                        const char* fontName);
    ~ZRMBackgroundBitmap() override;
    ZRMBackgroundBitmap(const ZRMBackgroundBitmap&) = delete;
    ZRMBackgroundBitmap& operator=(const ZRMBackgroundBitmap&) = delete;

    /** Paints the panel for a panel of `rect`'s size into `context` and computes the layout;
     *  `offset` and `alpha` are not used. */
    void draw(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect,
              const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0), float alpha = 1.f) override;

    /** Copies each computed rectangle of non-zero width into the same tag of `rects`
     *  (kNumControlTags entries); the other entries are left as they are. */
    void getAllrCtrls(VSTGUI::CRect* rects) const;
    const VSTGUI::CRect& getControlRect(int tag) const { return m_controlRects[tag]; }
    const VSTGUI::CRect& getThemeMenuRect() const { return m_themeMenuRect; }
    const VSTGUI::CRect& getToolbarFillerRect() const { return m_toolbarFillerRect; }
    /** False when "tavo_logo.png" could not be loaded (the logo then paints nothing). */
    bool hasLogo() const { return m_logo && m_logo->isLoaded(); }

    /** The toolbar strip with its menu boxes, marks and the theme swatch. */
    void drawToolbarFiller(VSTGUI::CDrawContext* context, float sx, float sy, double width);
    /** The three-bar mark of a drop-down menu at design x, centred in the box top..top + height
     *  (already scaled). */
    void drawMenuStripes(VSTGUI::CDrawContext* context, const double& x, const double& top, double height,
                         const float& sx, const float& sy);

  private:
    void computeLayout(float sx, float sy);
    void drawKeyboardCase(VSTGUI::CDrawContext* context, float sx, float sy);
    void drawCaptions(VSTGUI::CDrawContext* context, float sx, float sy);
    void drawFramesAndBellows(VSTGUI::CDrawContext* context, float sx, float sy);

    VSTGUI::CColor m_backgroundColour;
    VSTGUI::CColor m_highlightColour;
    VSTGUI::CColor m_toolbarTextColour{203, 203, 203, 255};
    VSTGUI::CColor m_captionColour;
    VSTGUI::CColor m_keyBedColour;
    VSTGUI::CColor m_plainLineColour;              // taken, not painted
    VSTGUI::CColor m_knobRimColour;                // taken, not painted
    VSTGUI::CFontDesc* m_font;                     // owned
    VSTGUI::CRect m_controlRects[kNumControlTags]; // indexed by control tag
    VSTGUI::CBitmap* m_logo;                       // owned
    VSTGUI::CRect m_themeMenuRect;
    VSTGUI::CRect m_toolbarFillerRect;
};
