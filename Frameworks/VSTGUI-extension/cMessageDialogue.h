// A question (YES / NO) or a notice without buttons that a dialog puts over itself. The answer
// goes to the view's dependents as a message id compared by pointer. UI thread.
#pragma once

#include "vstgui/vstgui.h"

class cMessageDialogue : public VSTGUI::CView, public VSTGUI::IDependency
{
  public:
    /** Sent to the dependents on NO, and on a click on a notice. */
    static const char* const kAnswerNo;
    /** Message id of a YES answer for callers that have none of their own. */
    static const char* const kAnswerYes;

    /** text is not copied and must outlive the view. A null answerMessage makes a notice
        without buttons; a non-null dependent is told the answer (not retained). */
    cMessageDialogue(const VSTGUI::CRect& size, const char* text, const char* answerMessage,
                     VSTGUI::CBaseObject* dependent);

    /** 1 after YES, 0 after NO, a click on a notice, or before any answer. */
    int getAnswer() const { return m_answer; }
    /** The YES and NO boxes (parent coordinates); empty until drawn or without buttons. */
    const VSTGUI::CRect& getYesRect() const { return m_yesRect; }
    const VSTGUI::CRect& getNoRect() const { return m_noRect; }

    void draw(VSTGUI::CDrawContext* context) override;
    /** Left button only: YES and NO (or anywhere on a notice) answer and hide the view; other
        points of a question are swallowed so nothing under the question reacts. */
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    bool isTypeOf(VSTGUI::IdStringPtr name) const override;

  private:
    void answer(int value, const char* message);

    const char* m_text;
    const char* m_answerMessage;
    int m_answer{0};
    VSTGUI::CRect m_yesRect;
    VSTGUI::CRect m_noRect;
};
