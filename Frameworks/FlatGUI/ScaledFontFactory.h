// The editor's three panel fonts, sized by the current zoom scale. The factory owns the
// fonts; each getter returns the same font object on every call and rewrites its size, so
// a caller holding an earlier answer sees the new size too. UI thread.
#pragma once

#include "vstgui/vstgui.h"

class ScaledFontFactory
{
  public:
    static constexpr int kFontSizeSmall = 11; // points at scale 1
    static constexpr int kFontSizeMedium = 14;
    static constexpr int kFontSizeBig = 16;

    /** Three fonts of one face and style (VSTGUI::CTxtFace bits); the factor starts at 1. */
    ScaledFontFactory(const char* fontName, int style);
    ScaledFontFactory(const ScaledFontFactory&) = delete;
    ScaledFontFactory& operator=(const ScaledFontFactory&) = delete;

    /** Stores the zoom scale; the fonts are resized when next asked for. */
    void setVerticalScaleFactor(float factor) { m_verticalScaleFactor = factor; }
    float getVerticalScaleFactor() const { return m_verticalScaleFactor; }

    /** The held font resized to factor x its base size in points. */
    VSTGUI::CFontDesc* getScaledSmallFont();
    VSTGUI::CFontDesc* getScaledMediumFont();
    VSTGUI::CFontDesc* getScaledBigFont();

  private:
    VSTGUI::CFontDesc* scaled(VSTGUI::CFontDesc* font, int baseSize);

    // Shared objects: a view or context that remembers one keeps it alive past the factory.
    VSTGUI::SharedPointer<VSTGUI::CFontDesc> m_smallFont;
    VSTGUI::SharedPointer<VSTGUI::CFontDesc> m_mediumFont;
    VSTGUI::SharedPointer<VSTGUI::CFontDesc> m_bigFont;
    float m_verticalScaleFactor{1.f};
};
