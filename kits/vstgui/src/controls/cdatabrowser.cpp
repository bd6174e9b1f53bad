/*
 * A scrollable list or table whose content comes from a delegate. CDataBrowser asks the delegate
 * for row and column counts, row height and column widths, lets it draw each visible cell, and
 * hands it clicks on cells. scroll is an offset in content units. setScrollOffset clamps it to [0,
 * maxScroll] and pushes the position and visible fraction to the optional CScrollbar children. The
 * bars report drags back through valueChanged, and recalculateLayout re-reads the delegate.
 * GenericStringListDataBrowserSource is a one-column delegate that draws strings from a vector it
 * points to but never deletes.
 */
#include "vstgui/cdatabrowser.h"

#include "vstgui/cdrawcontext.h"
#include "vstgui/cframe.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VSTGUI
{

CMouseEventResult IDataBrowserDelegate::dbOnMouseDown(const CPoint&, const CButtonState& buttons, int32_t row,
                                                      int32_t, CDataBrowser* browser)
{
    // By default a left click selects the clicked row, and no further move or up events are
    // requested.
    if (buttons.isLeftButton())
        browser->setSelectedRow(row);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

// --- CScrollbar ---

CScrollbar::CScrollbar(const CRect& size, IControlListener* l, int32_t t, Direction direction)
    : CControl(size, l, t), direction(direction)
{
    // Scroll bars never take keyboard focus.
    setWantsFocus(false);
}

void CScrollbar::setVisibleFraction(float fraction)
{
    // NaN or infinity is treated as fully visible, and other values are clamped to 0–1.
    fraction = std::clamp(std::isfinite(fraction) ? fraction : 1.f, 0.f, 1.f);
    if (fraction != visibleFraction)
    {
        visibleFraction = fraction;
        setDirty();
    }
}

void CScrollbar::setScrollerColor(const CColor& c)
{
    scrollerColor = c;
    setDirty();
}

void CScrollbar::setBackgroundColor(const CColor& c)
{
    backgroundColor = c;
    setDirty();
}

void CScrollbar::setFrameColor(const CColor& c)
{
    frameColor = c;
    setDirty();
}

CCoord CScrollbar::trackLength() const
{
    return direction == kVertical ? getViewSize().getHeight() : getViewSize().getWidth();
}

CRect CScrollbar::getScrollerRect() const
{
    const CRect& r = getViewSize();
    const CCoord track = trackLength();
    // The thumb is at least 8 units long, or the whole track if the track is shorter. Example:
    // track 200, fraction 0.25 and value 0.5 give length 50, starting at (200−50)·0.5 = 75.
    const CCoord length = std::max(std::min(track, 8.), track * visibleFraction);
    const CCoord start = (track - length) * getValueNormalized();
    if (direction == kVertical)
        return CRect(r.left, r.top + start, r.right, r.top + start + length);
    return CRect(r.left + start, r.top, r.left + start + length, r.bottom);
}

void CScrollbar::draw(CDrawContext* context)
{
    context->setDrawMode(kAliasing);
    context->setLineWidth(1);
    context->setFillColor(backgroundColor);
    context->drawRect(getViewSize(), kDrawFilled);
    // When everything is visible, no thumb is drawn.
    if (visibleFraction < 1.f)
    {
        CRect scroller(getScrollerRect());
        scroller.inset(1, 1);
        context->setFillColor(scrollerColor);
        context->drawRect(scroller, kDrawFilled);
    }
    // The border is drawn only when its colour is not fully transparent.
    if (frameColor.alpha)
    {
        context->setFrameColor(frameColor);
        context->drawRect(getViewSize(), kDrawStroked);
    }
    setDirty(false);
}

void CScrollbar::moveTo(float position)
{
    // The listener is notified only when the control reports itself dirty after the value is set.
    setValueNormalized(position);
    if (isDirty())
    {
        valueChanged();
        invalid();
    }
}

CMouseEventResult CScrollbar::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton() || visibleFraction >= 1.f)
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    const CRect scroller = getScrollerRect();
    if (scroller.pointInside(where))
    {
        dragging = true;
        dragStartValue = getValueNormalized();
        dragStart = direction == kVertical ? where.y : where.x;
        return kMouseEventHandled;
    }
    const bool before = direction == kVertical ? where.y < scroller.top : where.x < scroller.left;
    // One page moves by one visible length. With fraction f, the scrollable range is (1−f) of the
    // content, so a page is f/(1−f) in normalized units; f = 0.25 gives 1/3.
    const float page = visibleFraction / (1.f - visibleFraction);
    moveTo(getValueNormalized() + (before ? -page : page));
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult CScrollbar::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // Once a drag has started, moves are still claimed after the left button is released, but the
    // value stops changing.
    if (!dragging || !(buttons.getButtonState() & kLButton))
        return dragging ? kMouseEventHandled : kMouseEventNotHandled;
    // Free track is the track minus the thumb length along the bar's axis; the boolean factors
    // pick height or width.
    const CCoord free = trackLength() - getScrollerRect().getHeight() * (direction == kVertical) -
                        getScrollerRect().getWidth() * (direction == kHorizontal);
    if (free <= 0.)
        return kMouseEventHandled;
    const CCoord moved = (direction == kVertical ? where.y : where.x) - dragStart;
    // Pixel movement over free track gives the normalized change. Example: a free track of 150 and
    // a move of 30 add 0.2 to the starting value.
    moveTo(dragStartValue + static_cast<float>(moved / free));
    return kMouseEventHandled;
}

CMouseEventResult CScrollbar::onMouseUp(CPoint&, const CButtonState&)
{
    dragging = false;
    return kMouseEventHandled;
}

CMouseEventResult CScrollbar::onMouseCancel()
{
    // A canceled drag puts the value back where the drag began.
    if (dragging)
        moveTo(dragStartValue);
    dragging = false;
    return kMouseEventHandled;
}

bool CScrollbar::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "CScrollbar") == 0) || CControl::isTypeOf(name);
}

// --- CDataBrowser ---

CDataBrowser::CDataBrowser(const CRect& size, IDataBrowserDelegate* delegate, int32_t style,
                           CCoord scrollbarWidth, CBitmap* background)
    : CViewContainer(size), delegate(delegate), delegateReference(dynamic_cast<CBaseObject*>(delegate)),
      style(style), scrollbarWidth(std::max<CCoord>(scrollbarWidth, 1.))
{
    setWantsFocus(true);
    if (background)
        setBackground(background);
    if (style & kVerticalScrollbar)
    {
        // Tags 0 and 1 tell the bars apart, and the browser listens to both.
        vbar = new CScrollbar(CRect(), this, 0, CScrollbar::kVertical);
        addView(vbar);
    }
    if (style & kHorizontalScrollbar)
    {
        hbar = new CScrollbar(CRect(), this, 1, CScrollbar::kHorizontal);
        addView(hbar);
    }
    recalculateLayout();
}

CDataBrowser::~CDataBrowser() = default;

void CDataBrowser::setScrollerColor(const CColor& c)
{
    if (vbar)
        vbar->setScrollerColor(c);
    if (hbar)
        hbar->setScrollerColor(c);
}

void CDataBrowser::setFrameColor(const CColor& c)
{
    frameColor = c;
    invalid();
}

CRect CDataBrowser::getListRect() const
{
    CRect r(getViewSize());
    // The list area excludes the scroll bar strips and never has negative size.
    if (vbar)
        r.right -= scrollbarWidth;
    if (hbar)
        r.bottom -= scrollbarWidth;
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

CCoord CDataBrowser::contentWidth() const
{
    CCoord w = 0;
    for (int32_t c = 0; c < columns; ++c)
        w += std::max<CCoord>(0., delegate->dbGetCurrentColumnWidth(c, const_cast<CDataBrowser*>(this)));
    return w;
}

CCoord CDataBrowser::contentHeight() const
{
    return rows * rowHeight;
}

CPoint CDataBrowser::maxScroll() const
{
    const CRect list = getListRect();
    // Example: 400 units of content in a 100-unit list allow scrolling up to 300.
    return CPoint(std::max<CCoord>(0., contentWidth() - list.getWidth()),
                  std::max<CCoord>(0., contentHeight() - list.getHeight()));
}

void CDataBrowser::layoutScrollbars()
{
    const CCoord w = getViewSize().getWidth();
    const CCoord h = getViewSize().getHeight();
    // Children are placed relative to the browser's top-left corner.
    if (vbar)
        vbar->setViewSize(CRect(w - scrollbarWidth, 0, w, h - (hbar ? scrollbarWidth : 0)));
    if (hbar)
        hbar->setViewSize(CRect(0, h - scrollbarWidth, w - (vbar ? scrollbarWidth : 0), h));
}

void CDataBrowser::syncScrollbars()
{
    const CRect list = getListRect();
    const CPoint m = maxScroll();
    if (vbar)
    {
        const CCoord total = contentHeight();
        // Example: a 100-unit list over 400 units of content gives fraction 0.25, and scroll 150
        // of 300 gives value 0.5.
        vbar->setVisibleFraction(total > 0 ? static_cast<float>(list.getHeight() / total) : 1.f);
        vbar->setValue(m.y > 0 ? static_cast<float>(scroll.y / m.y) : 0.f);
        vbar->invalid();
    }
    if (hbar)
    {
        const CCoord total = contentWidth();
        hbar->setVisibleFraction(total > 0 ? static_cast<float>(list.getWidth() / total) : 1.f);
        hbar->setValue(m.x > 0 ? static_cast<float>(scroll.x / m.x) : 0.f);
        hbar->invalid();
    }
}

void CDataBrowser::recalculateLayout(bool rememberSelection)
{
    // Negative counts become 0, and a non-finite or below-1 row height becomes 16.
    rows = delegate ? std::max(0, delegate->dbGetNumRows(this)) : 0;
    columns = delegate ? std::max(0, delegate->dbGetNumColumns(this)) : 0;
    const CCoord h = delegate ? delegate->dbGetRowHeight(this) : 0.;
    rowHeight = std::isfinite(h) && h >= 1. ? h : 16.;
    // The selection is dropped unless it is to be kept and the row still exists.
    if (!rememberSelection || selectedRow >= rows)
        selectedRow = -1;
    layoutScrollbars();
    // The content size may have changed, so the current offset is clamped again.
    setScrollOffset(scroll);
    invalid();
}

void CDataBrowser::setScrollOffset(CPoint offset)
{
    const CPoint m = maxScroll();
    // Non-finite offsets become 0 before clamping.
    offset.x = std::clamp(std::isfinite(offset.x) ? offset.x : 0., 0., m.x);
    offset.y = std::clamp(std::isfinite(offset.y) ? offset.y : 0., 0., m.y);
    if (offset != scroll)
    {
        scroll = offset;
        invalid();
    }
    // The bars are synced even when the offset is unchanged, because the content or list size may
    // have changed.
    syncScrollbars();
}

void CDataBrowser::setSelectedRow(int32_t row, bool makeVisible)
{
    // Rows below −1 become −1, and rows past the end become the last row, or −1 when there are no
    // rows.
    if (row < -1 || row >= rows)
        row = row < 0 ? -1 : rows - 1;
    if (makeVisible)
        makeRowVisible(row);
    if (row == selectedRow)
        return;
    selectedRow = row;
    invalid();
    if (delegate)
        delegate->dbSelectionChanged(this);
}

void CDataBrowser::makeRowVisible(int32_t row)
{
    if (row < 0 || row >= rows)
        return;
    const CCoord listHeight = getListRect().getHeight();
    CPoint s(scroll);
    // Example: row height 20, row 10 and a 100-unit list with scroll 0 give top 200, so scroll
    // becomes 200+20−100 = 120, which puts the row at the bottom edge.
    const CCoord top = row * rowHeight;
    if (top < s.y)
        s.y = top;
    else if (top + rowHeight > s.y + listHeight)
        s.y = top + rowHeight - listHeight;
    setScrollOffset(s);
}

bool CDataBrowser::getCell(const CPoint& where, int32_t& row, int32_t& column) const
{
    const CRect list = getListRect();
    if (!list.pointInside(where) || rows == 0)
        return false;
    // Converts to content coordinates. Example: clicking 30 units below the list top with scroll
    // 120 and row height 20 gives y 150, which is row 7.
    const CCoord y = where.y - list.top + scroll.y;
    row = static_cast<int32_t>(std::floor(y / rowHeight));
    if (row < 0 || row >= rows)
        return false;
    CCoord x = where.x - list.left + scroll.x;
    // Column widths are subtracted in turn. A point past the last column hits no cell.
    for (column = 0; column < columns; ++column)
    {
        const CCoord w = delegate->dbGetCurrentColumnWidth(column, const_cast<CDataBrowser*>(this));
        if (x < w)
            return true;
        x -= w;
    }
    return false;
}

void CDataBrowser::drawContents(CDrawContext* context, const CRect& updateRect)
{
    const CRect list = getListRect();
    if (delegate && rows > 0 && columns > 0)
    {
        context->saveGlobalState();
        CRect clip(list);
        clip.bound(updateRect);
        context->setClipRect(clip);
        // Drawing starts at the first row that can be visible and stops once a row starts below
        // the list.
        const int32_t firstRow = static_cast<int32_t>(std::floor(scroll.y / rowHeight));
        CCoord lineWidth = 0;
        CColor lineColour;
        const bool lines =
            (style & kDrawRowLines) && delegate->dbGetLineWidthAndColor(lineWidth, lineColour, this);
        for (int32_t row = std::max(0, firstRow); row < rows; ++row)
        {
            const CCoord top = list.top + row * rowHeight - scroll.y;
            if (top >= list.bottom)
                break;
            CCoord left = list.left - scroll.x;
            for (int32_t column = 0; column < columns; ++column)
            {
                const CCoord w = delegate->dbGetCurrentColumnWidth(column, this);
                CRect cell(left, top, left + w, top + rowHeight);
                if (cell.rectOverlap(clip))
                {
                    // Each cell draws inside its own bounds.
                    CRect cellClip(cell);
                    // Each cell is clipped to its own rectangle inside the update clip, and the
                    // clip is restored afterwards.
                    context->setClipRect(cellClip.bound(clip));
                    delegate->dbDrawCell(context, cell, row, column,
                                         row == selectedRow ? IDataBrowserDelegate::kRowSelected : 0, this);
                    context->setClipRect(clip);
                }
                left += w;
            }
            if (lines && lineWidth > 0)
            {
                context->setDrawMode(kAliasing);
                context->setLineWidth(lineWidth);
                context->setFrameColor(lineColour);
                // The separator sits on the last pixel row of each row.
                context->drawLine(CPoint(list.left, top + rowHeight - 1),
                                  CPoint(list.right, top + rowHeight - 1));
            }
        }
        context->restoreGlobalState();
    }
    // The scroll bars are drawn after the restored state, so the list clip does not cut them off.
    drawChildren(context, updateRect, nullptr);
    if (!(style & kDontDrawFrame))
    {
        context->setDrawMode(kAliasing);
        context->setLineWidth(1);
        context->setFrameColor(frameColor);
        context->drawRect(getViewSize(), kDrawStroked);
    }
}

CMouseEventResult CDataBrowser::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    int32_t row = -1;
    int32_t column = -1;
    // Clicks on cells go to the delegate with a copy of the point; anything else reaches the
    // scroll bars through the container.
    if (delegate && getCell(where, row, column))
    {
        CPoint local(where);
        return delegate->dbOnMouseDown(local, buttons, row, column, this);
    }
    return CViewContainer::onMouseDown(where, buttons); // the scroll bars
}

bool CDataBrowser::onWheel(const CPoint&, const CMouseWheelAxis& axis, const float& distance,
                           const CButtonState&)
{
    if (!std::isfinite(distance))
        return false;
    CPoint s(scroll);
    // One wheel unit scrolls three rows. Positive distance moves toward the start. Example: row
    // height 16 and distance 1 scroll back 48.
    const CCoord step = rowHeight * 3. * distance; // up or right scrolls back
    if (axis == kMouseWheelAxisY)
        s.y -= step;
    else
        s.x -= step;
    setScrollOffset(s);
    return true;
}

int32_t CDataBrowser::onKeyDown(VstKeyCode& key)
{
    if (key.virt == VKEY_UP && rows > 0)
    {
        // With no selection, or on the first row, Up selects row 0.
        setSelectedRow(selectedRow <= 0 ? 0 : selectedRow - 1, true);
        return 1;
    }
    if (key.virt == VKEY_DOWN && rows > 0)
    {
        // With no selection Down selects row 0; otherwise it stops at the last row.
        setSelectedRow(selectedRow < 0 ? 0 : std::min(rows - 1, selectedRow + 1), true);
        return 1;
    }
    return -1;
}

void CDataBrowser::setViewSize(const CRect& rect, bool invalidate)
{
    CViewContainer::setViewSize(rect, invalidate);
    // After a resize the bars are placed again and the offset is clamped to the new list size.
    layoutScrollbars();
    setScrollOffset(scroll);
}

bool CDataBrowser::attached(CView* parent)
{
    const bool result = CViewContainer::attached(parent);
    if (delegate)
        delegate->dbAttached(this);
    // The delegate sees dbAttached before the layout re-reads its counts, and a still-valid
    // selection is kept.
    recalculateLayout(true);
    return result;
}

bool CDataBrowser::removed(CView* parent)
{
    if (delegate)
        delegate->dbRemoved(this);
    return CViewContainer::removed(parent);
}

void CDataBrowser::valueChanged(CControl* control)
{
    const CPoint m = maxScroll();
    CPoint s(scroll);
    // Converts the bar's 0–1 position back to a content offset. Events from other controls leave
    // the offset unchanged.
    if (control == vbar)
        s.y = control->getValueNormalized() * m.y;
    else if (control == hbar)
        s.x = control->getValueNormalized() * m.x;
    setScrollOffset(s);
}

bool CDataBrowser::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "CDataBrowser") == 0) || CViewContainer::isTypeOf(name);
}

// --- GenericStringListDataBrowserSource ---

GenericStringListDataBrowserSource::GenericStringListDataBrowserSource(const std::vector<std::string>* list)
    : strings(list), font(kNormalFontSmaller)
{
}

GenericStringListDataBrowserSource::~GenericStringListDataBrowserSource() = default;

void GenericStringListDataBrowserSource::setStringList(const std::vector<std::string>* list)
{
    strings = list;
}

void GenericStringListDataBrowserSource::setupUI(const CColor& selection, const CColor& fontCol,
                                                 const CColor& rowline, const CColor& rowBack,
                                                 const CColor& rowAltBack, CFontDesc* newFont, int32_t height,
                                                 CCoord inset)
{
    selectionColor = selection;
    fontColor = fontCol;
    rowlineColor = rowline;
    rowBackColor = rowBack;
    rowAlternateBackColor = rowAltBack;
    if (newFont)
        font = newFont;
    rowHeight = height;
    textInset = inset;
}

int32_t GenericStringListDataBrowserSource::dbGetNumRows(CDataBrowser*)
{
    // Without a list there are no rows.
    return strings ? static_cast<int32_t>(strings->size()) : 0;
}

int32_t GenericStringListDataBrowserSource::dbGetNumColumns(CDataBrowser*)
{
    return 1;
}

CCoord GenericStringListDataBrowserSource::dbGetCurrentColumnWidth(int32_t, CDataBrowser* browser)
{
    // The single column always fills the list width.
    return browser->getListRect().getWidth();
}

CCoord GenericStringListDataBrowserSource::dbGetRowHeight(CDataBrowser*)
{
    // An explicit positive height wins. Otherwise the height is the font's ascent, descent and
    // leading plus 2, rounded up. Without platform metrics it is 1.4 times the font size, and with
    // no usable font it is 16.
    if (rowHeight > 0)
        return rowHeight;
    IPlatformFont* pf = font ? font->getPlatformFont() : nullptr;
    if (pf)
        return std::ceil(pf->getAscent() + pf->getDescent() + pf->getLeading() + 2.);
    return font && font->getSize() > 0 ? std::ceil(font->getSize() * 1.4) : 16.;
}

bool GenericStringListDataBrowserSource::dbGetLineWidthAndColor(CCoord& width, CColor& colour, CDataBrowser*)
{
    width = 1.;
    colour = rowlineColor;
    return true;
}

void GenericStringListDataBrowserSource::dbDrawCell(CDrawContext* context, const CRect& size, int32_t row,
                                                    int32_t, int32_t flags, CDataBrowser*)
{
    if (!strings || row < 0 || row >= static_cast<int32_t>(strings->size()))
        return;
    context->setDrawMode(kAliasing);
    // Odd and even rows alternate backgrounds, and the selection colour is laid over the selected
    // row when it is not transparent.
    context->setFillColor((row & 1) ? rowAlternateBackColor : rowBackColor);
    context->drawRect(size, kDrawFilled);
    if ((flags & kRowSelected) && selectionColor.alpha)
    {
        context->setFillColor(selectionColor);
        context->drawRect(size, kDrawFilled);
    }
    CRect text(size);
    // Text is inset by the same amount on both sides.
    text.left += textInset;
    text.right -= textInset;
    if (font)
        context->setFont(font.get());
    context->setFontColor(fontColor);
    context->drawString((*strings)[static_cast<size_t>(row)].c_str(), text, kLeftText);
}

} // namespace VSTGUI
