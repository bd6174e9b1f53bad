// Views shared by the modal text dialogs: the one-line text field and the push buttons with
// their font. UI thread.
#pragma once

#include "vstgui/vstgui.h"

namespace DialogParts
{

/** Modal veil and dark box of the text dialogs (as MyColours::azure and MyColours::sea). */
VSTGUI::CViewContainer* makeBox(const VSTGUI::CRect& rect);

/** The rows of a dialog box of `count` rows: row 0 is the title's rectangle, half a row high
    inside margins of 5 % of the box's width across and 1 % of its height down; row i is that
    rectangle moved down by i rows and the top margin once more. */
class Rows
{
  public:
    Rows(const VSTGUI::CRect& box, int count);
    VSTGUI::CRect operator()(int index) const;

  private:
    VSTGUI::CRect m_title;
    VSTGUI::CCoord m_rowHeight;
    VSTGUI::CCoord m_marginY;
};

/** A text field without frame: grey back, dark bold text, empty; tag -1. */
VSTGUI::CTextEdit* makeTextField(const VSTGUI::CRect& rect, VSTGUI::IControlListener* listener);

/** A font for the push buttons of rect's height (0.689 x the height); the caller releases it. */
VSTGUI::CFontDesc* makeButtonFont(const VSTGUI::CRect& rect);

/** A push button with that title, tag and font. */
VSTGUI::CTextButton* makeButton(const VSTGUI::CRect& rect, VSTGUI::IControlListener* listener, int32_t tag,
                                const char* title, VSTGUI::CFontDesc* font);

} // namespace DialogParts
