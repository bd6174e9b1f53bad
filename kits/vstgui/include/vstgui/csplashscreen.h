// CSplashScreen: a control that shows a view as the frame's modal view while its value is at
// its maximum; a left click toggles the value. UI thread.
#pragma once

#include "vstgui/ccontrol.h"

namespace VSTGUI
{

class CSplashScreen : public CControl
{
  public:
    /** `splashView` is remembered (may be null). */
    CSplashScreen(const CRect& size, IControlListener* listener, int32_t tag, CView* splashView);
    CSplashScreen(const CSplashScreen& splash);
    ~CSplashScreen() override;

    /** Where the view is shown (frame coordinates); an empty area keeps the view's size. */
    virtual void setDisplayArea(const CRect& rect) { displayArea = rect; }
    const CRect& getDisplayArea() const { return displayArea; }
    CView* getSplashView() const { return splashView.get(); }

    /** Back to the minimum; hides the view when it is the frame's modal view (keeping it). */
    virtual void unSplash();

    // --- CView ---
    void draw(CDrawContext* context) override;
    /** Left button: toggles; at the maximum it shows the view and tells the listener only
     *  when the frame took it (otherwise the value returns to the minimum). */
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    bool isTypeOf(IdStringPtr name) const override;
    CView* newCopy() const override { return new CSplashScreen(*this); }

  protected:
    SharedPointer<CView> splashView;
    CRect displayArea;
};

} // namespace VSTGUI
