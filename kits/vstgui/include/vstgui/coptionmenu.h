// COptionMenu: a box showing the current entry of a list; a click opens the list as a
// popup drawn by the kit over the frame (the frame's modal view), where the pointer, the
// arrow keys and Return choose an entry. CMenuItem: one entry. UI thread.
#pragma once

#include "vstgui/cparamdisplay.h"

#include <string>
#include <vector>

namespace VSTGUI
{

class COptionMenuPopup;

class CMenuItem : public CBaseObject
{
  public:
    enum Flags
    {
        kNoFlags = 0,
        kDisabled = 1 << 0,  // shown greyed, cannot be chosen
        kTitle = 1 << 1,     // a heading, cannot be chosen
        kChecked = 1 << 2,   // shown with a check mark
        kSeparator = 1 << 3, // a line, cannot be chosen
    };

    /** A title of "-" makes a separator. */
    explicit CMenuItem(UTF8StringPtr title, int32_t flags = kNoFlags, int32_t tag = -1);

    UTF8StringPtr getTitle() const { return title.c_str(); }
    void setTitle(UTF8StringPtr newTitle) { title = newTitle ? newTitle : ""; }
    int32_t getTag() const { return tag; }
    void setTag(int32_t t) { tag = t; }
    int32_t getFlags() const { return flags; }
    void setEnabled(bool state);
    bool isEnabled() const { return !(flags & kDisabled); }
    void setChecked(bool state);
    bool isChecked() const { return (flags & kChecked) != 0; }
    bool isSeparator() const { return (flags & kSeparator) != 0; }
    bool isTitle() const { return (flags & kTitle) != 0; }
    /** True for an enabled entry that is neither a separator nor a heading. */
    bool isChoosable() const { return !(flags & (kDisabled | kSeparator | kTitle)); }

  private:
    std::string title;
    int32_t flags;
    int32_t tag;
};

class COptionMenu : public CParamDisplay
{
  public:
    // Style bits in addition to CParamDisplay's.
    enum
    {
        kCheckStyle = 1 << 10, // the open list check-marks the current entry
    };

    /** `background` is drawn while closed, `bgWhenClicked` while the list is open. */
    COptionMenu(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background = nullptr,
                CBitmap* bgWhenClicked = nullptr, int32_t style = 0);
    COptionMenu(const COptionMenu& menu);
    ~COptionMenu() override;

    // --- entries ---
    /** Inserts `item` (taking over the caller's reference) at `index`, or at the end when
     *  `index` is out of range. Answers the item. */
    CMenuItem* addEntry(CMenuItem* item, int32_t index = -1);
    CMenuItem* addEntry(UTF8StringPtr title, int32_t index = -1, int32_t itemFlags = CMenuItem::kNoFlags);
    CMenuItem* addSeparator(int32_t index = -1);
    bool removeEntry(int32_t index);
    bool removeAllEntry();
    int32_t getNbEntries() const { return static_cast<int32_t>(items.size()); }
    CMenuItem* getEntry(int32_t index) const;
    /** Index of the current entry, -1 when the value names none. */
    int32_t getCurrentIndex() const;
    CMenuItem* getCurrent() const { return getEntry(getCurrentIndex()); }
    /** Makes `index` current without telling the listener; false when out of range. */
    bool setCurrent(int32_t index);

    // --- choosing ---
    /** Opens the list over the frame; false without a frame, without entries or when
     *  another modal view is shown. */
    bool popup();
    bool isPopupOpen() const { return popupView != nullptr; }
    /** Closes the list without a choice. */
    void closePopup();
    /** Chooses entry `index` as the user would: closes the list, sets the value to the
     *  index and tells the listener inside an edit. False (nothing changes) for an index
     *  out of range, a disabled entry, a separator or a heading. */
    bool chooseEntry(int32_t index);
    /** Row rectangle of entry `index` in the open list, frame coordinates; empty when the
     *  list is closed or the row is scrolled out of sight. */
    CRect getPopupEntryRect(int32_t index) const;
    /** The highlighted entry of the open list, -1 for none. */
    int32_t getPopupHighlight() const;

    // --- CControl / CView ---
    /** Takes the integer part as the entry; a value naming no entry (or NaN) is ignored. */
    void setValue(float val) override;
    std::string getDisplayText() const override;
    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    bool removed(CView* parentView) override;
    bool isTypeOf(IdStringPtr name) const override;
    CView* newCopy() const override { return new COptionMenu(*this); }

  private:
    friend class COptionMenuPopup;
    void popupGone() { popupView = nullptr; }

    std::vector<SharedPointer<CMenuItem>> items;
    SharedPointer<CBitmap> bgWhenClicked;
    COptionMenuPopup* popupView{nullptr}; // owned by the frame while open
};

} // namespace VSTGUI
