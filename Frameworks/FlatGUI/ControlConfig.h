// Colour records that style the flat controls. Plain data: the theme styling fills them,
// the controls that hold a pointer to one read it at every draw (so the record must outlive
// them). UI thread.
#pragma once

#include "vstgui/vstgui.h"

/** Knob colours and face geometry (CKnobFlatSwitch, CKnobFlatVelmar). */
struct ConfigKnob
{
    VSTGUI::CColor m_faceColour{122, 122, 122, 255};      // fill of both face discs
    VSTGUI::CColor m_innerDiscColour{122, 122, 122, 255}; // inner disc, when drawn
    VSTGUI::CColor m_rimColour{32, 32, 32, 255};          // disc outlines, position ticks
    VSTGUI::CColor m_arcColour{186, 186, 186, 255};       // value arc and band while active
    VSTGUI::CColor m_indicatorColour{215, 215, 255, 255}; // indicator while active
    VSTGUI::CColor m_valueTextColour{215, 215, 255, 255}; // value text
    VSTGUI::CColor m_inactiveColour{115, 115, 115, 255};  // arc, band and indicator while inactive
    bool m_drawInnerDisc{false};                          // copied by a knob at construction
    double m_rimDivisor{10.0};                            // knob width / this = rim width; copied likewise

    ConfigKnob() = default;
};

/** Slider colours (CSliderNano, CSliderFlat, CSliderSpot). */
struct ConfigSlider
{
    VSTGUI::CColor m_backgroundColour{122, 122, 122, 255};
    VSTGUI::CColor m_frameColour{32, 32, 32, 255};
    VSTGUI::CColor m_handleColour{0, 0, 0, 255};      // handle of an active slider
    VSTGUI::CColor m_trackColour{201, 201, 201, 255}; // second track colour
    VSTGUI::CColor m_activeTextColour{215, 215, 255, 255};
    VSTGUI::CColor m_inactiveTextColour{128, 128, 128, 255};
    VSTGUI::CColor m_trackBackColour{5, 5, 5, 255};        // track beyond the value
    VSTGUI::CColor m_trackFrontColour{115, 115, 115, 255}; // track up to the value

    ConfigSlider() = default;
};

/** Switch colours (CSimpleOnOff, CMultiSwitch). No defaults of its own worth keeping:
 *  whoever holds one sets all five before a control reads it. */
struct ConfigSwitch
{
    VSTGUI::CColor m_activeColour;       // on-off: fill while on
    VSTGUI::CColor m_backgroundColour;   // fill while off; segmented: selected segment
    VSTGUI::CColor m_frameColour;        // outline, separators
    VSTGUI::CColor m_inactiveTextColour; // on-off: label while on; segmented: other labels
    VSTGUI::CColor m_activeTextColour;   // on-off: label while off; segmented: selected label
};

/** Graph view colours. */
struct ConfigGraphView
{
    VSTGUI::CColor m_backgroundColour{46, 46, 46, 255};
    VSTGUI::CColor m_gridColour{98, 98, 98, 255};
    VSTGUI::CColor m_frameColour{32, 32, 32, 255};
    VSTGUI::CColor m_signalColour{200, 200, 200, 255};
    VSTGUI::CColor m_peakColour{215, 215, 215, 255};
    VSTGUI::CColor m_clipColour{215, 0, 0, 255};
    VSTGUI::CColor m_textColour{221, 221, 255, 255};
    VSTGUI::CColor m_curveColour{98, 255, 98, 255};

    ConfigGraphView() = default;
};

/** Colours of the two-half kick buttons, which copy the record when handed one. */
struct ConfigKick
{
    VSTGUI::CColor m_hoverColour; // highlighted (hovered or pressed) half
    VSTGUI::CColor m_idleColour;  // the other half
    VSTGUI::CColor m_spareColour; // frame of the zoom button
    VSTGUI::CColor m_arrowColour; // arrows and signs
};

/** Colours of the text label, in its order: spare, frame, text. */
struct ConfigLabel
{
    VSTGUI::CColor m_spareColour;
    VSTGUI::CColor m_frameColour;
    VSTGUI::CColor m_textColour;
};
