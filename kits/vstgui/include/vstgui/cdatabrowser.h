// CDataBrowser: a scrollable table of rows and columns drawn by a delegate, with scroll
// bars, row selection and wheel scrolling. CScrollbar: its scroll bars.
// GenericStringListDataBrowserSource: a delegate showing one column of texts. UI thread.
#pragma once

#include "vstgui/ccontrol.h"
#include "vstgui/cfont.h"
#include "vstgui/cviewcontainer.h"

#include <string>
#include <vector>

namespace VSTGUI
{

class CDataBrowser;

/** What a data browser asks of whoever supplies and draws its rows. */
class IDataBrowserDelegate
{
  public:
    enum
    {
        kRowSelected = 1 << 1, // dbDrawCell flag
    };
    virtual ~IDataBrowserDelegate() = default;
    virtual int32_t dbGetNumRows(CDataBrowser* browser) = 0;
    virtual int32_t dbGetNumColumns(CDataBrowser* browser) = 0;
    /** Width of column `index` in pixels. */
    virtual CCoord dbGetCurrentColumnWidth(int32_t index, CDataBrowser* browser) = 0;
    virtual CCoord dbGetRowHeight(CDataBrowser* browser) = 0;
    /** Line between rows (kDrawRowLines); false for none. */
    virtual bool dbGetLineWidthAndColor(CCoord& width, CColor& colour, CDataBrowser* browser) = 0;
    /** Draws one cell into `size` (the browser's parent coordinates, clipped to the list). */
    virtual void dbDrawCell(CDrawContext* context, const CRect& size, int32_t row, int32_t column,
                            int32_t flags, CDataBrowser* browser) = 0;
    /** A press on a cell; by default it selects the row. */
    virtual CMouseEventResult dbOnMouseDown(const CPoint& where, const CButtonState& buttons, int32_t row,
                                            int32_t column, CDataBrowser* browser);
    virtual void dbSelectionChanged(CDataBrowser* browser) { (void)browser; }
    virtual void dbAttached(CDataBrowser* browser) { (void)browser; }
    virtual void dbRemoved(CDataBrowser* browser) { (void)browser; }
};

/** A scroll bar: value 0..1 is the scroll position; the scroller's length shows how much of
 *  the content is visible. */
class CScrollbar : public CControl
{
  public:
    enum Direction
    {
        kHorizontal,
        kVertical,
    };
    CScrollbar(const CRect& size, IControlListener* listener, int32_t tag, Direction direction);

    Direction getDirection() const { return direction; }
    /** Visible part of the content, 0..1 (1: everything is visible). */
    void setVisibleFraction(float fraction);
    float getVisibleFraction() const { return visibleFraction; }
    void setScrollerColor(const CColor& c);
    CColor getScrollerColor() const { return scrollerColor; }
    void setBackgroundColor(const CColor& c);
    CColor getBackgroundColor() const { return backgroundColor; }
    void setFrameColor(const CColor& c);
    /** The scroller's rectangle (parent coordinates). */
    CRect getScrollerRect() const;

    void draw(CDrawContext* context) override;
    /** On the scroller: drags it. Elsewhere on the track: one page towards the pointer. */
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    bool isTypeOf(IdStringPtr name) const override;

  private:
    CCoord trackLength() const;
    void moveTo(float position);

    Direction direction;
    float visibleFraction{1.f};
    CColor scrollerColor{130, 130, 130, 255};
    CColor backgroundColor{40, 40, 40, 255};
    CColor frameColor{0, 0, 0, 0};
    bool dragging{false};
    float dragStartValue{0.f};
    CCoord dragStart{0.};
};

class CDataBrowser : public CViewContainer, public IControlListener
{
  public:
    // Style bits.
    enum
    {
        kHorizontalScrollbar = 1 << 0,
        kDontDrawFrame = 1 << 1,
        kVerticalScrollbar = 1 << 2,
        kDrawRowLines = 1 << 16,
        kDrawColumnLines = 1 << 17,
    };

    /** `delegate` is remembered when it is a CBaseObject; `background` may be null. */
    CDataBrowser(const CRect& size, IDataBrowserDelegate* delegate, int32_t style = 0,
                 CCoord scrollbarWidth = 10, CBitmap* background = nullptr);
    ~CDataBrowser() override;
    CDataBrowser(const CDataBrowser&) = delete;
    CDataBrowser& operator=(const CDataBrowser&) = delete;

    IDataBrowserDelegate* getDelegate() const { return delegate; }
    int32_t getStyle() const { return style; }
    CScrollbar* getVerticalScrollbar() const { return vbar; }
    CScrollbar* getHorizontalScrollbar() const { return hbar; }
    /** Colour of both scrollers. */
    void setScrollerColor(const CColor& c);
    void setFrameColor(const CColor& c);

    /** Reads the delegate's rows and columns again. */
    void recalculateLayout(bool rememberSelection = false);
    /** -1 for none. */
    int32_t getSelectedRow() const { return selectedRow; }
    /** Selects `row` (-1 for none; clamped to the rows) and tells the delegate. */
    void setSelectedRow(int32_t row, bool makeVisible = false);
    void makeRowVisible(int32_t row);
    /** Scroll offset of the content in pixels. */
    CPoint getScrollOffset() const { return scroll; }
    void setScrollOffset(CPoint offset);
    /** Rows and columns area (parent coordinates), without the scroll bars. */
    CRect getListRect() const;
    /** The cell under `where` (parent coordinates); false outside any cell. */
    bool getCell(const CPoint& where, int32_t& row, int32_t& column) const;

    // --- CView ---
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    /** Up and Down move the selection. */
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    void setViewSize(const CRect& rect, bool invalidate = true) override;
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    bool isTypeOf(IdStringPtr name) const override;
    CView* newCopy() const override { return nullptr; }

    // --- IControlListener (the scroll bars) ---
    void valueChanged(CControl* control) override;

  protected:
    /** Rows, then the scroll bars, then the frame. */
    void drawContents(CDrawContext* context, const CRect& updateRect) override;

  private:
    void layoutScrollbars();
    CCoord contentWidth() const;
    CCoord contentHeight() const;
    CPoint maxScroll() const;
    void syncScrollbars();

    IDataBrowserDelegate* delegate;
    SharedPointer<CBaseObject> delegateReference;
    int32_t style;
    CCoord scrollbarWidth;
    CScrollbar* vbar{nullptr}; // children
    CScrollbar* hbar{nullptr};
    CColor frameColor{0, 0, 0, 255};
    CPoint scroll;
    int32_t selectedRow{-1};
    int32_t rows{0};
    int32_t columns{0};
    CCoord rowHeight{16};
};

/** Draws a list of texts as one column. */
class GenericStringListDataBrowserSource : public CBaseObject, public IDataBrowserDelegate
{
  public:
    /** `stringList` is not copied and must outlive the source (or be replaced first). */
    explicit GenericStringListDataBrowserSource(const std::vector<std::string>* stringList);
    ~GenericStringListDataBrowserSource() override;

    void setStringList(const std::vector<std::string>* stringList);
    const std::vector<std::string>* getStringList() const { return strings; }
    /** A row height of -1 follows the font; `textInset` in pixels. `font` is remembered
     *  (null keeps the current one). */
    void setupUI(const CColor& selectionColor, const CColor& fontColor, const CColor& rowlineColor,
                 const CColor& rowBackColor, const CColor& rowAlternateBackColor, CFontDesc* font = nullptr,
                 int32_t rowHeight = -1, CCoord textInset = 2.);

    int32_t dbGetNumRows(CDataBrowser* browser) override;
    int32_t dbGetNumColumns(CDataBrowser* browser) override;
    /** The list's width less a vertical scroll bar, by default. */
    CCoord dbGetCurrentColumnWidth(int32_t index, CDataBrowser* browser) override;
    CCoord dbGetRowHeight(CDataBrowser* browser) override;
    bool dbGetLineWidthAndColor(CCoord& width, CColor& colour, CDataBrowser* browser) override;
    void dbDrawCell(CDrawContext* context, const CRect& size, int32_t row, int32_t column, int32_t flags,
                    CDataBrowser* browser) override;

  protected:
    const std::vector<std::string>* strings;
    SharedPointer<CFontDesc> font;
    CColor selectionColor{0, 0, 255, 255};
    CColor fontColor{kBlackCColor};
    CColor rowlineColor{kGreyCColor};
    CColor rowBackColor{kWhiteCColor};
    CColor rowAlternateBackColor{kWhiteCColor};
    int32_t rowHeight{-1};
    CCoord textInset{2.};
};

} // namespace VSTGUI
