// A table of values between -1 and 1 drawn as a curve across the view, with a small cursor
// slider near the bottom that sets how much of the table the curve spans. Only the Windows
// build contains it; the instrument's editor builds none. UI thread.
#pragma once

#include "ControlConfig.h"

#include "vstgui/vstgui.h"

/** Colours of the record used: background (fill), grid (cursor track), frame (centre line),
    signal (curve), clip (guide lines) and curve (cursor bar, alpha 111, 255 while hovered). */
class CStereoWavsView : public VSTGUI::CControl
{
  public:
    /** The largest table: 2^20 points (4 MB). */
    static constexpr int kMaxPointCount = 1 << 20;

    /** A ramp of pointCount values from -1 to 1 in equal steps; the cursor at 0.5. A count below
        2 or above kMaxPointCount makes no table (nothing is drawn). The colour record is held, not
        copied. */
    CStereoWavsView(const VSTGUI::CRect& size, const ConfigGraphView& colours,
                    VSTGUI::IControlListener* listener, int32_t tag, int pointCount);
    CStereoWavsView(const CStereoWavsView& other);
    CStereoWavsView& operator=(const CStereoWavsView&) = delete;
    ~CStereoWavsView() override;

    /** The point table (null without one) and its size. */
    const float* getPoints() const { return m_points; }
    int getPointCount() const { return m_pointCount; }
    /** Part of the table shown: cursor² × count entries span the width. 0..1. */
    float getCursor() const { return m_cursor; }
    bool isHovered() const { return m_hover; }

    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new CStereoWavsView(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where,
                                            const VSTGUI::CButtonState& buttons) override;

  private:
    bool inTrack(const VSTGUI::CPoint& where) const;

    float* m_points = nullptr; // owned; m_pointCount values from -1 to 1
    int m_readOffset = 0;      // added to every table index when drawing
    int m_pointCount = 0;
    float m_cursor = 0.5f;    // 0..1
    VSTGUI::CRect m_track;    // cursor track as last drawn; empty before the first draw
    double m_trackWidth = 0.; // pixels
    bool m_hover = false;
    const ConfigGraphView* m_colours;
};
