/*
 * These helpers build the text dialogs' views with fixed colours and proportions. Each returns a
 * new view for the caller to add to a container.
 */
#include "DialogParts.h"

#include "MyColours.h"

using namespace VSTGUI;

namespace DialogParts
{

CViewContainer* makeBox(const CRect& rect)
{
    auto* box = new CViewContainer(rect);
    box->setBackgroundColor(MyColours::sea);
    return box;
}

Rows::Rows(const CRect& box, int count)
    : m_rowHeight(box.getHeight() / count), m_marginY(0.01 * box.getHeight())
{
    const CCoord mx = 0.05 * box.getWidth();
    m_title =
        CRect(box.left + mx, box.top + m_marginY, box.right - mx, box.top + m_marginY + 0.5 * m_rowHeight);
}

CRect Rows::operator()(int index) const
{
    CRect rect(m_title);
    // offset moves rect in place and returns it. Row 1 of the example lies 52 lower than the
    // title.
    return index == 0 ? rect : rect.offset(0, index * m_rowHeight + m_marginY);
}

CTextEdit* makeTextField(const CRect& rect, IControlListener* listener)
{
    auto* field = new CTextEdit(rect, listener, -1, "", nullptr, CParamDisplay::kNoFrame);
    field->setBackColor(CColor(188, 188, 188, 255));
    field->setFontColor(CColor(35, 35, 35, 255));
    // Styling a copy keeps the bold face off the font the field started with.
    auto bold = makeOwned<CFontDesc>(*field->getFont());
    bold->setStyle(kBoldFace);
    field->setFont(bold.get());
    return field;
}

CFontDesc* makeButtonFont(const CRect& rect)
{
    auto* font = new CFontDesc(*kNormalFont);
    // For example, a row 30 high gives a font size of about 20.67.
    font->setSize(0.689 * rect.getHeight());
    return font;
}

CTextButton* makeButton(const CRect& rect, IControlListener* listener, int32_t tag, const char* title,
                        CFontDesc* font)
{
    auto* button = new CTextButton(rect, listener, tag, title, CTextButton::kKickStyle);
    button->setFont(font);
    return button;
}

} // namespace DialogParts
