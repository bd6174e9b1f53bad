// The editor's help box: five lines of help text for the control under the pointer. A
// collapsible box can be folded to a small square at its bottom-left corner and unfolded by
// clicks; each change is sent to the dependents as kStateViewChanged. UI thread.
#pragma once

#include "vstgui/vstgui.h"

class CToolTip : public VSTGUI::CParamDisplay
{
  public:
    static constexpr int kNumLines = 5;
    static constexpr int kLineSize = 128; // bytes with the terminator

    /** Sent to the dependents after each fold or unfold (compared by pointer). */
    static const char* const kStateViewChanged;

    CToolTip(const VSTGUI::CRect& size, bool collapsible, VSTGUI::CHoriTxtAlign align);
    CToolTip(const CToolTip& other) = default;

    /** Copies five lines of up to 127 bytes each; the box is repainted when they differ from
     *  those it shows. */
    void setString128(const char (*lines)[kLineSize]);
    const char* getLine(int index) const { return m_lines[index]; }
    /** Holds font, or without one a new font of that name whose size is set when drawing. */
    void setDisplayFont(VSTGUI::CFontDesc* font, const char* name);
    VSTGUI::CFontDesc* getDisplayFont() const { return m_font.get(); }
    /** Background and close-mark colour; text colour (drawn opaque). */
    void setFrameColour(const VSTGUI::CColor& colour) { m_frameColour = colour; }
    void setTextColour(const VSTGUI::CColor& colour) { m_textColour = colour; }
    const VSTGUI::CColor& getFrameColour() const { return m_frameColour; }
    const VSTGUI::CColor& getTextColour() const { return m_textColour; }
    /** Sets the folding state without telling the dependents (from the stored preference). */
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    bool isCollapsible() const { return m_collapsible; }
    /** The square shown when folded: bottom-left, side = width / 12. */
    const VSTGUI::CRect& getCollapsedRect() const { return m_collapsedRect; }

    void draw(VSTGUI::CDrawContext* context) override;
    /** A left click inside a collapsible box folds or unfolds it. */
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    /** While folded the mouseable area stays the square. */
    void setMouseableArea(const VSTGUI::CRect& rect) override;
    /** The square and the close mark follow the new size. */
    void setViewSize(const VSTGUI::CRect& rect, bool invalidate = true) override;
    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new CToolTip(*this); }

  private:
    void updateCollapsedRect();

    char m_lines[kNumLines][kLineSize]{};
    bool m_collapsible;
    VSTGUI::CHoriTxtAlign m_align;
    VSTGUI::CColor m_frameColour{127, 127, 201, 255};
    VSTGUI::CColor m_textColour{255, 201, 100, 255};
    VSTGUI::SharedPointer<VSTGUI::CFontDesc> m_font;
    bool m_expanded{true};
    VSTGUI::CRect m_collapsedRect;
};
