/*
 * Each entry's alternative text sits in m_altTexts at the position the entry takes in the menu.
 * The base menu's current index therefore picks the text shown in the closed box, while the open
 * list still shows titles.
 */
#include "AltTextPopup.h"

#include <cstring>

using namespace VSTGUI;

AltTextPopup::AltTextPopup(const CRect& size, IControlListener* listener, int tag, CBitmap* background,
                           CBitmap* backgroundWhenClicked, int style)
    : COptionMenu(size, listener, tag, background, backgroundWhenClicked, style)
{
}

CMenuItem* AltTextPopup::addEntry(const char* title, const char* altText, int flags)
{
    // Inserting at index m_altTexts.size() puts the entry at the same position its text takes in
    // m_altTexts. This holds only while every entry goes through this method.
    CMenuItem* item = COptionMenu::addEntry(title, static_cast<int32_t>(m_altTexts.size()), flags);
    m_altTexts.emplace_back(altText ? altText : "");
    return item;
}

CMenuItem* AltTextPopup::addEntry(const char* title, int flags)
{
    return addEntry(title, title, flags);
}

const char* AltTextPopup::getAltText(int32_t index) const
{
    return index >= 0 && index < static_cast<int32_t>(m_altTexts.size()) ? m_altTexts[index].c_str()
                                                                         : nullptr;
}

std::string AltTextPopup::getDisplayText() const
{
    // With no current entry (index -1) or an index past the stored texts, getAltText gives null
    // and the base text is shown.
    if (const char* alt = getAltText(getCurrentIndex()))
        return alt;
    return COptionMenu::getDisplayText();
}

bool AltTextPopup::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "AltTextPopup") == 0) || COptionMenu::isTypeOf(name);
}
