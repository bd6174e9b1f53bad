// A splash-screen button drawn as a framed label that lights up under the pointer: the base of
// the buttons that show the modal text dialogs. UI thread.
#pragma once

#include "vstgui/vstgui.h"

#include "CSimpleLabel.h"

class DialogButtonBase : public VSTGUI::CSplashScreen
{
  public:
    /** Takes over the caller's reference to dialog (shown as the frame's modal view). */
    DialogButtonBase(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int tag,
                     const char* title, VSTGUI::CView* dialog);
    DialogButtonBase(const DialogButtonBase& other) = default;

    CSimpleLabel* getFace() const { return m_face.get(); }
    /** The face's font (CSimpleLabel::setDisplayFont). */
    void setDisplayFont(VSTGUI::CFontDesc* font, const char* name);

    /** The button and its face take the size. */
    void setViewSize(const VSTGUI::CRect& rect, bool invalidate = true) override;
    /** The dialog is shown over this area and takes its size. */
    void setDisplayArea(const VSTGUI::CRect& rect) override;
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where,
                                             const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where,
                                            const VSTGUI::CButtonState& buttons) override;

  protected:
    /** Hides the dialog and, after an action, tells the listener (value 0). */
    void hideDialog(bool tellListener);

  private:
    VSTGUI::SharedPointer<CSimpleLabel> m_face; // shared by copies
};
