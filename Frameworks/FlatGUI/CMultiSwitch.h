// A row (or, when taller than wide, a column) of up to 12 labelled segments, one of them
// selected; value = index / (count - 1). With one position it toggles between 0 and 1.
// Colours from a ConfigSwitch and fonts from the editor's ScaledFontFactory, read at every
// draw. UI thread.
#pragma once

#include "ControlConfig.h"
#include "ScaledFontFactory.h"

#include "vstgui/vstgui.h"

#include <array>
#include <cstdint>

class CMultiSwitch : public VSTGUI::CControl
{
  public:
    static constexpr int kMaxPositions = 12;
    static constexpr int kLabelSize = 32; // with the terminator
    /** Sent by the editor (never by the switch) when the show more / less switch changes. */
    static VSTGUI::IdStringPtr kStateViewAdvanced;

    /** `count` above 12 is taken as 12, below 1 as 1. `fonts` and `config` must outlive it. */
    CMultiSwitch(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, long tag, int count,
                 ScaledFontFactory& fonts, const ConfigSwitch& config);
    CMultiSwitch(const CMultiSwitch& other) = default;
    ~CMultiSwitch() override;

    virtual void setActive(bool active);
    bool isActive() const { return m_active; }
    /** Paint each segment's background: the selected one plain, the others darkened. */
    virtual void setSwitchBkground(bool state) { m_switchBkground = state; }
    /** labels[0 .. count - 1], each cut to 31 bytes. */
    void setLabels(const char** labels);
    const char* getLabel(int index) const { return m_labels[static_cast<size_t>(index)].data(); }
    /** Downward shift of a horizontal switch's labels, pixels. */
    void setLabelsGapV(double gap) { m_labelsGapV = gap; }
    /** Alpha of the darkened background of the unselected segments. */
    void setBkgdAlpha(char alpha) { m_bkgdAlpha = static_cast<uint8_t>(alpha); }
    int getCount() const { return m_count; }
    bool isHorizontal() const { return m_horizontal; }
    /** The selected segment of the current value. */
    int selectedIndex() const;

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new CMultiSwitch(*this); }

  private:
    void drawVerticalLabel(VSTGUI::CDrawContext* context, const char* label, double y0, double segment);

    int m_count;
    std::array<std::array<char, kLabelSize>, kMaxPositions> m_labels{};
    bool m_active{true};
    ScaledFontFactory* m_fonts;   // not owned
    const ConfigSwitch* m_config; // not owned
    double m_labelsGapV{0.};
    bool m_switchBkground{false};
    bool m_horizontal;
    uint8_t m_bkgdAlpha{255};
};
