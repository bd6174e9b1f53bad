// A self-closing notice shown as the frame's modal view: it counts down from 10 in steps of
// 500 ms and removes itself after 5 s, or at once on a left click. UI thread.
#pragma once

#include "vstgui/vstgui.h"

class cTimedResponse : public VSTGUI::CView
{
  public:
    static constexpr int kSteps = 10;
    static constexpr uint32_t kStepMs = 500;

    /** Copies up to 511 bytes of text (null: empty) and starts the countdown timer. */
    cTimedResponse(const VSTGUI::CRect& size, const char* text);
    ~cTimedResponse() override;
    cTimedResponse(const cTimedResponse&) = delete;
    cTimedResponse& operator=(const cTimedResponse&) = delete;

    const char* getText() const { return m_text; }
    /** Ticks left, 10 .. 0. */
    int getCountdown() const { return m_countdown; }

    void draw(VSTGUI::CDrawContext* context) override;
    /** A left click in a frame closes the notice. */
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    /** Timer ticks count down; at 0 the notice closes itself. */
    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, VSTGUI::IdStringPtr message) override;
    bool isTypeOf(VSTGUI::IdStringPtr name) const override;

  private:
    void releaseTimer();

    char m_text[512];
    VSTGUI::CVSTGUITimer* m_timer;
    VSTGUI::CRect m_countdownRect;
    int m_countdown{kSteps};
};
