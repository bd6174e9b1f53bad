/*
 * Implements a drop-down menu control. COptionMenu owns a list of CMenuItem entries, stores the
 * chosen entry's index as its control value, and keeps max at the entry count minus one. popup
 * creates a COptionMenuPopup that covers the whole frame, makes it the frame's modal view and
 * focus view, and keeps a pointer to it in popupView. The popup draws the list, tracks the first
 * visible row and a highlighted row, and turns clicks and keys into calls to chooseEntry or
 * closePopup on the menu. When the popup is removed, it calls popupGone on the menu and drops its
 * own reference to it.
 */
#include "vstgui/coptionmenu.h"

#include "vstgui/cdrawcontext.h"
#include "vstgui/cframe.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VSTGUI
{

// --- CMenuItem ---

CMenuItem::CMenuItem(UTF8StringPtr t, int32_t flags, int32_t tag) : title(t ? t : ""), flags(flags), tag(tag)
{
    // A title of "-" always becomes a separator, whatever flags were passed.
    if (title == "-")
        this->flags |= kSeparator;
}

void CMenuItem::setEnabled(bool state)
{
    // Only the kDisabled bit changes; the other flags are kept.
    flags = state ? flags & ~kDisabled : flags | kDisabled;
}

void CMenuItem::setChecked(bool state)
{
    flags = state ? flags | kChecked : flags & ~kChecked;
}

// --- the open list ---

/** The list of an open menu: covers the whole frame as its modal view so that a press
 *  outside the list closes it. Holds the menu while open. */
class COptionMenuPopup : public CView
{
  public:
    COptionMenuPopup(COptionMenu* menu, const CRect& frameRect) : CView(frameRect), menu(menu)
    {
        setWantsFocus(true);
        layout(frameRect);
        highlight = menu->getCurrentIndex();
        // The current entry starts highlighted only if it can be chosen; otherwise nothing is
        // highlighted. scrollTo then brings the highlight into view.
        if (highlight >= 0 && !menu->getEntry(highlight)->isChoosable())
            highlight = -1;
        scrollTo(highlight);
    }

    // Rows scrolled out of view or past the end give an empty rect. For example, with first 2 and
    // rowHeight 21, row 5 starts 63 below list.top.
    CRect rowRect(int32_t index) const
    {
        if (index < first || index >= first + visibleRows || index >= menu->getNbEntries())
            return CRect();
        CRect r(list.left, list.top + (index - first) * rowHeight, list.right, 0);
        return r.setHeight(rowHeight);
    }
    int32_t getHighlight() const { return highlight; }

    void draw(CDrawContext* context) override
    {
        context->setDrawMode(kAliasing);
        context->setLineWidth(1);
        context->setFillColor(kListBack);
        context->drawRect(list, kDrawFilled);
        CFontDesc* font = menu->getFont();
        if (font)
            context->setFont(font);
        // With kCheckStyle, the current entry shows a check even when its item is not marked
        // checked.
        const bool markCurrent = (menu->getStyle() & COptionMenu::kCheckStyle) != 0;
        for (int32_t i = first; i < first + visibleRows && i < menu->getNbEntries(); ++i)
        {
            CMenuItem* item = menu->getEntry(i);
            const CRect r = rowRect(i);
            if (item->isSeparator())
            {
                context->setFrameColor(kDisabledText);
                // Flooring puts the separator line on a whole coordinate, matching the aliased
                // mode set above.
                const CCoord y = std::floor(r.top + r.getHeight() / 2.);
                context->drawLine(CPoint(r.left + 4, y), CPoint(r.right - 5, y));
                continue;
            }
            if (i == highlight)
            {
                context->setFillColor(kHighlightBack);
                context->drawRect(r, kDrawFilled);
            }
            const bool checked = item->isChecked() || (markCurrent && i == menu->getCurrentIndex());
            if (checked)
                drawCheckMark(context, r, i == highlight ? kHighlightText : kText);
            CRect text(r);
            text.left += rowHeight;
            text.right -= 4;
            context->setFontColor(!item->isChoosable() ? kDisabledText
                                  : i == highlight     ? kHighlightText
                                                       : kText);
            // A long title is cut at its row rather than running over the list's frame.
            context->saveGlobalState();
            CRect clip;
            context->getClipRect(clip);
            context->setClipRect(clip.bound(text));
            context->drawString(item->getTitle(), text, kLeftText);
            context->restoreGlobalState();
        }
        context->setFrameColor(kListFrame);
        context->drawRect(list, kDrawStroked);
        setDirty(false);
    }

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override
    {
        // The local SharedPointer keeps the menu alive through closePopup, since removing this
        // view clears `menu`, which may hold the last reference.
        if (!list.pointInside(where))
        {
            SharedPointer<COptionMenu> m(menu);
            m->closePopup();
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
        }
        const int32_t row = rowAt(where);
        // Presses on separators, disabled rows or with other buttons are consumed without effect.
        if (buttons.isLeftButton() && row >= 0 && menu->getEntry(row)->isChoosable())
        {
            SharedPointer<COptionMenu> m(menu);
            m->chooseEntry(row);
        }
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }

    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState&) override
    {
        // Hovering moves the highlight only onto choosable rows; leaving the list keeps the last
        // highlight.
        const int32_t row = list.pointInside(where) ? rowAt(where) : -1;
        if (row >= 0 && menu->getEntry(row)->isChoosable())
            setHighlight(row);
        return kMouseEventHandled;
    }

    bool onWheel(const CPoint&, const float& distance, const CButtonState&) override
    {
        // Positive distance scrolls toward the top. first is clamped to [0, entries −
        // visibleRows], so with 10 entries and 6 visible rows it stays within 0..4. The highlight
        // does not move.
        const int32_t maxFirst = std::max(0, menu->getNbEntries() - visibleRows);
        const int32_t next = std::clamp(first - static_cast<int32_t>(std::lround(distance)), 0, maxFirst);
        if (next != first)
        {
            first = next;
            invalid();
        }
        return true;
    }

    // Returns 1 for a handled key and -1 to let others have it.
    int32_t onKeyDown(VstKeyCode& key) override
    {
        switch (key.virt)
        {
        case VKEY_UP:
            moveHighlight(-1);
            return 1;
        case VKEY_DOWN:
            moveHighlight(1);
            return 1;
        case VKEY_RETURN:
        case VKEY_ENTER:
        {
            SharedPointer<COptionMenu> m(menu);
            // Return with no highlight is still consumed, and the list stays open.
            if (highlight >= 0)
                m->chooseEntry(highlight);
            return 1;
        }
        case VKEY_ESCAPE:
        {
            SharedPointer<COptionMenu> m(menu);
            m->closePopup();
            return 1;
        }
        default:
            return -1;
        }
    }

    // Tells the menu its list is gone and drops the reference, so the menu is no longer held by a
    // removed view.
    bool removed(CView* parentView) override
    {
        if (menu)
            menu->popupGone();
        menu = nullptr;
        return CView::removed(parentView);
    }

  private:
    static constexpr CColor kListBack{244, 244, 244, 255};
    static constexpr CColor kListFrame{70, 70, 70, 255};
    static constexpr CColor kText{20, 20, 20, 255};
    static constexpr CColor kDisabledText{150, 150, 150, 255};
    static constexpr CColor kHighlightBack{51, 120, 220, 255};
    static constexpr CColor kHighlightText{255, 255, 255, 255};

    /** Places the list under the menu (above it, or as high as needed, when it does not
     *  fit) and as wide as the widest title. */
    void layout(const CRect& frameRect)
    {
        CFontDesc* font = menu->getFont();
        // Row height is 1.4 × the font size rounded up, plus 4: a 12-point font gives ceil(16.8) +
        // 4 = 21. Without a painter, text width stays 0 and the list takes the menu's width.
        const CCoord fontSize = font && font->getSize() > 0 ? font->getSize() : 12.;
        rowHeight = std::ceil(fontSize * 1.4) + 4.;
        CCoord textWidth = 0;
        if (font && font->getPlatformFont() && font->getPlatformFont()->getPainter())
        {
            for (int32_t i = 0; i < menu->getNbEntries(); ++i)
                textWidth = std::max(textWidth, font->getPlatformFont()->getPainter()->getStringWidth(
                                                    nullptr, menu->getEntry(i)->getTitle()));
        }
        CPoint origin(0, 0);
        // Converts the menu's rect to frame coordinates, which the list and frameRect share.
        menu->localToFrame(origin);
        CRect anchor(menu->getViewSize());
        anchor.offset(origin);

        // At least one row is shown even when the frame is shorter than a row. For example, a
        // 300-high frame with 21-high rows fits 14 rows, capped by the entry count.
        const int32_t fit = std::max(1, static_cast<int32_t>(frameRect.getHeight() / rowHeight));
        visibleRows = std::min(menu->getNbEntries(), fit);
        // The width covers the widest title plus a check column of rowHeight and 12 of padding, is
        // never narrower than the menu, and is capped at the frame's width.
        const CCoord w =
            std::min(frameRect.getWidth(), std::max(anchor.getWidth(), textWidth + rowHeight + 12.));
        const CCoord h = visibleRows * rowHeight;
        CCoord top = anchor.bottom;
        // The list goes below the menu; if that overflows, above it; if neither fits, it is pinned
        // as low as possible without passing the frame's top.
        if (top + h > frameRect.bottom)
            top = anchor.top - h >= frameRect.top ? anchor.top - h
                                                  : std::max(frameRect.top, frameRect.bottom - h);
        CCoord left = std::clamp(anchor.left, frameRect.left, std::max(frameRect.left, frameRect.right - w));
        list = CRect(left, top, left + w, top + h);
    }

    int32_t rowAt(const CPoint& where) const
    {
        // floor makes points above the list give a negative row, which the range test turns into
        // -1.
        const int32_t row = first + static_cast<int32_t>(std::floor((where.y - list.top) / rowHeight));
        return row >= first && row < first + visibleRows && row < menu->getNbEntries() ? row : -1;
    }

    void setHighlight(int32_t row)
    {
        if (row == highlight)
            return;
        highlight = row;
        // Scrolling before invalidating keeps the new highlight visible when it was reached by
        // keys.
        scrollTo(row);
        invalid();
    }

    // Scrolls the least needed: with 5 visible rows and first 0, row 7 sets first to 3. A negative
    // row leaves first alone.
    void scrollTo(int32_t row)
    {
        if (row < 0)
            return;
        if (row < first)
            first = row;
        else if (row >= first + visibleRows)
            first = row - visibleRows + 1;
    }

    /** Steps to the next choosable entry in `direction`; stays put at the ends. */
    void moveHighlight(int32_t direction)
    {
        const int32_t n = menu->getNbEntries();
        // With no highlight, the search starts just outside the list, so Down finds the first
        // choosable entry and Up the last.
        int32_t i = highlight < 0 ? (direction > 0 ? -1 : n) : highlight;
        for (i += direction; i >= 0 && i < n; i += direction)
        {
            if (menu->getEntry(i)->isChoosable())
            {
                setHighlight(i);
                return;
            }
        }
    }

    static void drawCheckMark(CDrawContext* context, const CRect& row, const CColor& colour)
    {
        // The check is a three-point stroke scaled by row height inside the row's leftmost square.
        // Aliased mode and width 1 are restored for the rest of draw.
        const CCoord s = row.getHeight();
        auto path = owned(context->createGraphicsPath());
        if (!path)
            return;
        path->beginSubpath(CPoint(row.left + s * 0.28, row.top + s * 0.52));
        path->addLine(CPoint(row.left + s * 0.43, row.top + s * 0.68));
        path->addLine(CPoint(row.left + s * 0.72, row.top + s * 0.32));
        context->setDrawMode(kAntiAliasing);
        context->setLineWidth(2);
        context->setFrameColor(colour);
        context->drawGraphicsPath(path.get(), kPathStroked);
        context->setDrawMode(kAliasing);
        context->setLineWidth(1);
    }

    SharedPointer<COptionMenu> menu;
    // In frame coordinates, set by layout.
    CRect list;
    CCoord rowHeight{16};
    int32_t visibleRows{0};
    // Index of the entry in the top visible row.
    int32_t first{0};
    int32_t highlight{-1};
};

// --- COptionMenu ---

COptionMenu::COptionMenu(const CRect& size, IControlListener* l, int32_t t, CBitmap* background,
                         CBitmap* bgWhenClicked, int32_t style)
    : CParamDisplay(size, background, style), bgWhenClicked(bgWhenClicked)
{
    // Max stays 0 until entries exist; addEntry and removeEntry keep it at count − 1.
    setListener(l);
    setTag(t);
    setWantsFocus(true);
    setMax(0);
    setDefaultValue(0);
}

COptionMenu::COptionMenu(const COptionMenu& m) : CParamDisplay(m), bgWhenClicked(m.bgWhenClicked)
{
    // Items are deep-copied, so the copy shares no CMenuItem with the original.
    for (const auto& item : m.items)
        items.push_back(makeOwned<CMenuItem>(*item));
}

COptionMenu::~COptionMenu() = default;

CMenuItem* COptionMenu::addEntry(CMenuItem* item, int32_t index)
{
    if (!item)
        return nullptr;
    // An out-of-range index appends.
    if (index < 0 || index > getNbEntries())
        index = getNbEntries();
    // owned adopts the caller's reference, so the menu takes ownership of the passed item.
    items.insert(items.begin() + index, owned(item));
    setMax(static_cast<float>(std::max(0, getNbEntries() - 1)));
    setDirty();
    return item;
}

CMenuItem* COptionMenu::addEntry(UTF8StringPtr title, int32_t index, int32_t itemFlags)
{
    return addEntry(new CMenuItem(title, itemFlags), index);
}

CMenuItem* COptionMenu::addSeparator(int32_t index)
{
    return addEntry(new CMenuItem("", CMenuItem::kSeparator), index);
}

bool COptionMenu::removeEntry(int32_t index)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    // The list is closed first so it never shows a row that is gone. The value is left as is: the
    // same index then names the following entry, or getCurrentIndex gives -1 once it runs past the
    // end.
    closePopup();
    items.erase(items.begin() + index);
    setMax(static_cast<float>(std::max(0, getNbEntries() - 1)));
    setDirty();
    return true;
}

bool COptionMenu::removeAllEntry()
{
    closePopup();
    items.clear();
    setMax(0);
    setDirty();
    return true;
}

CMenuItem* COptionMenu::getEntry(int32_t index) const
{
    return index >= 0 && index < getNbEntries() ? items[static_cast<size_t>(index)].get() : nullptr;
}

int32_t COptionMenu::getCurrentIndex() const
{
    // NaN fails the >= test and gives -1. A fractional value truncates, so 2.7 names entry 2.
    if (!(value >= 0.f) || value >= static_cast<float>(getNbEntries()))
        return -1;
    return static_cast<int32_t>(value);
}

bool COptionMenu::setCurrent(int32_t index)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    setValue(static_cast<float>(index));
    return true;
}

void COptionMenu::setValue(float val)
{
    // An out-of-range value is ignored rather than clamped.
    if (!(val >= 0.f) || val >= static_cast<float>(getNbEntries()))
        return; // names no entry (NaN included): keep the current one
    CParamDisplay::setValue(val);
}

std::string COptionMenu::getDisplayText() const
{
    CMenuItem* item = getCurrent();
    return item ? item->getTitle() : "";
}

void COptionMenu::draw(CDrawContext* context)
{
    // While the list is open and a pressed bitmap exists, that bitmap replaces the box; the text
    // still follows kNoTextStyle and kNoDrawStyle.
    if (popupView && bgWhenClicked)
    {
        bgWhenClicked->draw(context, getViewSize());
        if (!(style & (kNoTextStyle | kNoDrawStyle)))
            drawText(context, getDisplayText(), getViewSize());
    }
    else
        drawBox(context, getDisplayText());
    setDirty(false);
}

bool COptionMenu::popup()
{
    CFrame* frame = getFrame();
    // Opening is refused with no frame, an already open list, no entries, or another modal view in
    // place.
    if (!frame || popupView || items.empty() || frame->getModalView())
        return false;
    auto* view = new COptionMenuPopup(this, frame->getViewSize());
    popupView = view;
    if (!frame->setModalView(view)) // takes over the new view's reference
    {
        // The frame refused the view, so the menu forgets its pointer and releases the reference
        // that setModalView did not take.
        popupView = nullptr;
        view->forget();
        return false;
    }
    // Focus goes to the list so that arrow keys, Return and Escape reach it.
    frame->setFocusView(view);
    invalid();
    return true;
}

void COptionMenu::closePopup()
{
    if (!popupView)
        return;
    // Removing the list makes it release its reference to this menu, which may be the last one;
    // `keep` holds the menu until the method ends.
    SharedPointer<COptionMenu> keep(this);
    CFrame* frame = popupView->getFrame();
    if (frame && frame->getModalView() == popupView)
        frame->setModalView(nullptr); // removes and releases the list; popupGone follows
    else if (auto* parent = dynamic_cast<CViewContainer*>(popupView->getParentView()))
        parent->removeView(popupView, true);
    popupView = nullptr;
    invalid();
}

bool COptionMenu::chooseEntry(int32_t index)
{
    CMenuItem* item = getEntry(index);
    // Separators, disabled entries and bad indices are refused without closing the list.
    if (!item || !item->isChoosable())
        return false;
    SharedPointer<COptionMenu> keep(this);
    closePopup();
    beginEdit();
    // The base setter skips the range check, which getEntry has already passed. The edit brackets
    // the value change and notification for the listener.
    CParamDisplay::setValue(static_cast<float>(index));
    valueChanged();
    endEdit();
    invalid();
    return true;
}

// Both give neutral values (empty rect, -1) while no list is open.
CRect COptionMenu::getPopupEntryRect(int32_t index) const
{
    return popupView ? popupView->rowRect(index) : CRect();
}

int32_t COptionMenu::getPopupHighlight() const
{
    return popupView ? popupView->getHighlight() : -1;
}

CMouseEventResult COptionMenu::onMouseDown(CPoint&, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    // A left press is reported handled even when popup refuses.
    popup();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

int32_t COptionMenu::onKeyDown(VstKeyCode& keyCode)
{
    if (keyCode.virt == VKEY_RETURN || keyCode.virt == VKEY_ENTER || keyCode.virt == VKEY_SPACE)
        return popup() ? 1 : -1;
    return -1;
}

bool COptionMenu::removed(CView* parentView)
{
    // Closing on removal keeps no modal list alive for a control that has left the view tree.
    closePopup();
    return CParamDisplay::removed(parentView);
}

bool COptionMenu::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "COptionMenu") == 0) || CParamDisplay::isTypeOf(name);
}

} // namespace VSTGUI
