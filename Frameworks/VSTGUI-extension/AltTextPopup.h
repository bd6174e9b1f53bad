// An option menu that shows a second, shorter text for its current entry in its own box,
// while the open list shows the entries' titles. UI thread.
#pragma once

#include "vstgui/vstgui.h"

#include <string>
#include <vector>

class AltTextPopup : public VSTGUI::COptionMenu
{
  public:
    AltTextPopup(const VSTGUI::CRect& size, VSTGUI::IControlListener* listener, int tag,
                 VSTGUI::CBitmap* background, VSTGUI::CBitmap* backgroundWhenClicked, int style);

    /** Appends an entry with its alternative text (null: empty). */
    VSTGUI::CMenuItem* addEntry(const char* title, const char* altText, int flags);
    /** Appends an entry whose alternative text is its title. */
    VSTGUI::CMenuItem* addEntry(const char* title, int flags = VSTGUI::CMenuItem::kNoFlags);
    /** The alternative text of entry index; null out of range. */
    const char* getAltText(int32_t index) const;

    /** The current entry's alternative text; the base text without a current entry. */
    std::string getDisplayText() const override;
    bool isTypeOf(VSTGUI::IdStringPtr name) const override;
    VSTGUI::CView* newCopy() const override { return new AltTextPopup(*this); }

  private:
    std::vector<std::string> m_altTexts;
};
