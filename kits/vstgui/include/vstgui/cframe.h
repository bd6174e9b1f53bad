// CFrame: the root container of an editor. It owns the platform window (or none when
// headless), routes mouse, wheel and key events, keeps focus, modal view and mouse
// capture, and redraws dirty views at idle. UI thread.
#pragma once

#include "vstgui/cviewcontainer.h"

#include <memory>
#include <vector>

namespace VSTGUI
{

class CBitmap;
class CFrame;
class IPlatformFrame;

/** What a frame asks of the editor that owns it. */
class VSTGUIEditorInterface
{
  public:
    virtual ~VSTGUIEditorInterface() = default;
    virtual void doIdleStuff() {}
    virtual int32_t getKnobMode() const { return kCircularMode; }
    /** Parameter edit gestures; the editor passes real parameter indexes to the host. */
    virtual void beginEdit(int32_t index) { (void)index; }
    virtual void endEdit(int32_t index) { (void)index; }
    /** Asked before the frame changes size; false refuses the change. */
    virtual bool beforeSizeChange(const CRect& newSize, const CRect& oldSize)
    {
        (void)newSize;
        (void)oldSize;
        return true;
    }
    virtual CFrame* getFrame() const { return nullptr; }
};

enum class PlatformType : int32_t
{
    kDefaultNative = 0,
    kX11EmbedWindowID, // the parent is an X11 window id
};

class CFrame : public CViewContainer
{
  public:
    /** `size` is the frame's rectangle, normally (0, 0, width, height). */
    CFrame(const CRect& size, VSTGUIEditorInterface* editor);
    ~CFrame() override;

    // --- platform ---
    /** Opens the frame inside `parent` (a window id), or headless when `parent` is null.
     *  Answers false when already open or no window could be made. */
    bool open(void* parent, PlatformType type = PlatformType::kDefaultNative);
    /** Removes every view, closes the window and releases the caller's reference to the
     *  frame (the frame is usually gone afterwards). */
    void close();
    bool isOpen() const { return platformFrame != nullptr; }
    /** The back end (window or headless image); null until open. */
    IPlatformFrame* getPlatformFrame() const { return platformFrame.get(); }
    /** Delivers window events, fires due timers, redraws what is dirty. */
    void idle();

    // --- size ---
    /** Asks the editor (beforeSizeChange), then resizes; false when refused. */
    bool setSize(CCoord width, CCoord height);
    void setViewSize(const CRect& rect, bool invalidate = true) override;
    CCoord getWidth() const { return getViewSize().getWidth(); }
    CCoord getHeight() const { return getViewSize().getHeight(); }
    CPoint getChildOffset() const override { return CPoint(0, 0); }

    // --- modal view, focus, mouse ---
    /** Adds `view` on top and sends it every mouse and key event. False when a modal view
     *  is already set. Null removes and releases the current one. */
    bool setModalView(CView* view);
    CView* getModalView() const { return modalView.get(); }
    /** Gives `view` the focus (null: nobody); the old one is told looseFocus. While a
     *  modal view is set only views inside it can take the focus. */
    void setFocusView(CView* view);
    CView* getFocusView() const { return focusView.get(); }
    /** The pointer position (frame coordinates) and buttons of the last event. */
    CPoint& getCurrentMouseLocation(CPoint& where) const;
    CButtonState getCurrentMouseButtons() const;
    void setCursor(CCursorType cursor);
    CCursorType getCursor() const { return cursor; }
    /** Two presses of the same button within this many ms (and 4 pixels) make a double click. */
    void setDoubleClickTime(uint32_t ms) { doubleClickTime = ms; }
    uint32_t getDoubleClickTime() const { return doubleClickTime; }

    // --- editor ---
    VSTGUIEditorInterface* getEditor() const { return editor; }
    int32_t getKnobMode() const;
    void beginEdit(int32_t index);
    void endEdit(int32_t index);

    // --- events from the platform (or from tests), frame coordinates ---
    CMouseEventResult platformOnMouseDown(CPoint where, CButtonState buttons);
    CMouseEventResult platformOnMouseMoved(CPoint where, CButtonState buttons);
    CMouseEventResult platformOnMouseUp(CPoint where, CButtonState buttons);
    /** The pointer left the window. */
    CMouseEventResult platformOnMouseExited(CPoint where, CButtonState buttons);
    bool platformOnMouseWheel(CPoint where, CMouseWheelAxis axis, float distance, CButtonState buttons);
    /** Answers 1 when a view used the key, -1 otherwise. */
    int32_t platformOnKeyDown(VstKeyCode keyCode);
    int32_t platformOnKeyUp(VstKeyCode keyCode);
    /** Takes the current press away from the view holding it (it gets onMouseCancel). */
    void cancelMouseCapture();
    /** Paints `updateRect` of the frame into `context` (background, views in order,
     *  modal view last). */
    void platformDrawRect(CDrawContext* context, const CRect& updateRect);

    // --- snapshots ---
    /** Renders the whole frame into a new bitmap of the frame's size. */
    SharedPointer<CBitmap> renderToBitmap();
    /** Renders the whole frame to a PNG file; false when it cannot be written. */
    bool renderToPNG(UTF8StringPtr path);

    // --- CView ---
    void invalidRect(const CRect& rect) override;
    void invalid() override { invalidRect(getViewSize()); }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;
    bool removeView(CView* view, bool withForget = true) override;
    bool removeAll(bool withForget = true) override;
    bool isTypeOf(IdStringPtr name) const override;
    CView* newCopy() const override { return nullptr; }

    /** Called by containers when `view` leaves the tree: drops focus, capture and hover. */
    void onViewRemoved(CView* view);

  protected:
    void drawContents(CDrawContext* context, const CRect& updateRect) override;

  private:
    int32_t dispatchKey(VstKeyCode& keyCode, int32_t (CView::*handler)(VstKeyCode&));
    /** The views under `where`, outermost first, limited to the modal view when set. */
    std::vector<SharedPointer<CView>> mouseViewsAt(const CPoint& where) const;
    /** Sends exited/entered so the hover chain matches `where`. */
    void updateMouseViews(const CPoint& where, const CButtonState& buttons);
    void clearMouseViews(const CPoint& where, const CButtonState& buttons, bool callExited);
    bool mouseIsCaptured() const { return getMouseDownView() != nullptr; }

    VSTGUIEditorInterface* editor;
    std::unique_ptr<IPlatformFrame> platformFrame;
    SharedPointer<CView> modalView;
    SharedPointer<CView> focusView;
    std::vector<SharedPointer<CView>> mouseViews; // hover chain, outermost first
    CPoint mouseLocation;
    CButtonState mouseButtons;
    CCursorType cursor{kCursorDefault};
    uint32_t doubleClickTime{400};
    uint64_t lastDownTime{0};
    CPoint lastDownPoint;
    int32_t lastDownButtons{0};
    bool lastDownValid{false};
};

} // namespace VSTGUI
