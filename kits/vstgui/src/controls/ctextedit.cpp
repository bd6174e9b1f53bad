/*
 * A single-line text field built on a parameter display. Taking focus copies the committed text
 * into an edit buffer with everything selected; after that, keys and clicks change the buffer and
 * a byte-offset caret. Return or Enter commits the buffer, Escape discards it, and losing focus
 * commits it. Each of these paths goes through finishEditing, which clears the frame focus,
 * redraws and notifies listeners. While not editing it draws as its base display; while editing it
 * draws the buffer, a selection highlight and a caret. Caret moves and deletions step over whole
 * UTF-8 sequences.
 */
#include "vstgui/ctextedit.h"

#include "vstgui/cdrawcontext.h"
#include "vstgui/cframe.h"

#include "Utf16.h"

#include <cmath>
#include <cstring>

namespace VSTGUI
{

namespace
{

bool isContinuationByte(char c)
{
    // True for bytes of the form 10xxxxxx, which continue a multi-byte UTF-8 sequence and never
    // start a character.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

/** UTF-8 of a Unicode code point; empty for surrogates, controls and values out of range. */
std::string encodeUtf8(int32_t cp)
{
    std::string s;
    // Rejects C0 controls and DEL, UTF-16 surrogate halves (which have no UTF-8 form) and anything
    // above the last Unicode code point; negative values fail the first test.
    if (cp < 0x20 || cp == 0x7F || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return s;
    Utf16::appendUtf8(s, static_cast<char32_t>(cp));
    return s;
}

} // namespace

CTextEdit::CTextEdit(const CRect& size, IControlListener* l, int32_t t, UTF8StringPtr txt,
                     CBitmap* background, int32_t style)
    : CParamDisplay(size, background, style), text(txt ? txt : "")
{
    setListener(l);
    setTag(t);
    setWantsFocus(true);
}

CTextEdit::CTextEdit(const CTextEdit& e) : CParamDisplay(e), text(e.text), maxLength(e.maxLength) {}

CTextEdit::~CTextEdit() = default;

void CTextEdit::setText(UTF8StringPtr newText)
{
    text = newText ? newText : "";
    // While editing, the buffer is replaced too, so the text shown and later committed is the one
    // just set.
    if (textEditing)
    {
        editText = text;
        // caret is a byte index into editText, from 0 up to its size.
        caret = editText.size();
        allSelected = true;
    }
    setDirty();
}

size_t CTextEdit::previousBoundary(size_t pos) const
{
    // Steps back one byte and keeps going while it lands on a continuation byte, which gives the
    // start of the previous character; at 0 it stays 0.
    while (pos > 0 && isContinuationByte(editText[--pos]))
    {
    }
    return pos;
}

size_t CTextEdit::nextBoundary(size_t pos) const
{
    // At or past the end it clamps to the end. Otherwise it skips the lead byte and every
    // continuation byte after it; for example, in "aé" (bytes 61 C3 A9) nextBoundary(1) is 3.
    if (pos >= editText.size())
        return editText.size();
    ++pos;
    while (pos < editText.size() && isContinuationByte(editText[pos]))
        ++pos;
    return pos;
}

void CTextEdit::takeFocus()
{
    if (textEditing)
        return;
    textEditing = true;
    // Marks the focus as fresh, so the click that caused it does not also move the caret.
    justFocused = true;
    editText = text;
    caret = editText.size();
    allSelected = true;
    beginEdit();
    setDirty();
}

void CTextEdit::looseFocus()
{
    // finishing is set while finishEditing clears the frame focus, so a call arriving from that
    // step does not finish a second time.
    if (textEditing && !finishing)
        finishEditing(true);
}

bool CTextEdit::removed(CView* parentView)
{
    if (textEditing)
    {
        // Leaving the tree: keep what was typed, tell nobody (the frame may be closing).
        text = editText;
        textEditing = false;
        allSelected = false;
        endEdit();
    }
    return CParamDisplay::removed(parentView);
}

void CTextEdit::finishEditing(bool keep)
{
    // valueChanged and endEdit reach listeners that may release this view; the local reference
    // keeps it alive.
    SharedPointer<CTextEdit> self(this);
    finishing = true;
    if (keep)
        text = editText;
    textEditing = false;
    allSelected = false;
    // The frame focus is cleared only when this view holds it, so another view's focus is left
    // alone.
    if (CFrame* f = getFrame(); f && f->getFocusView() == this)
        f->setFocusView(nullptr);
    finishing = false;
    setDirty();
    // Listeners are notified on a discard as well as on a commit.
    valueChanged();
    endEdit();
}

void CTextEdit::insertText(const std::string& utf8)
{
    if (allSelected)
    {
        editText.clear();
        caret = 0;
        allSelected = false;
    }
    // maxLength counts bytes, and 0 means no limit. Input that would overflow is dropped whole:
    // with a limit of 5 and 4 bytes present, a 2-byte character is refused. A full selection has
    // already been cleared by then.
    if (maxLength && editText.size() + utf8.size() > maxLength)
        return;
    editText.insert(caret, utf8);
    caret += utf8.size();
}

void CTextEdit::eraseSelectionOrStep(bool forward)
{
    if (allSelected)
    {
        editText.clear();
        caret = 0;
        allSelected = false;
        return;
    }
    // Backspace removes the character before the caret and Delete the one after; at either end the
    // range is empty and nothing changes.
    const size_t from = forward ? caret : previousBoundary(caret);
    const size_t to = forward ? nextBoundary(caret) : caret;
    editText.erase(from, to - from);
    caret = from;
}

int32_t CTextEdit::onKeyDown(VstKeyCode& key)
{
    if (!textEditing)
        return -1;
    // Any key ends the fresh-focus state, so a later click places the caret.
    justFocused = false;
    switch (key.virt)
    {
    case VKEY_RETURN:
    case VKEY_ENTER:
        finishEditing(true);
        return 1;
    case VKEY_ESCAPE:
        finishEditing(false);
        return 1;
    case VKEY_LEFT:
        // With everything selected, an arrow collapses the selection to its start or end instead
        // of moving by one character.
        caret = allSelected ? 0 : previousBoundary(caret);
        allSelected = false;
        break;
    case VKEY_RIGHT:
        caret = allSelected ? editText.size() : nextBoundary(caret);
        allSelected = false;
        break;
    case VKEY_HOME:
        caret = 0;
        allSelected = false;
        break;
    case VKEY_END:
        caret = editText.size();
        allSelected = false;
        break;
    case VKEY_BACK:
        eraseSelectionOrStep(false);
        break;
    case VKEY_DELETE:
        eraseSelectionOrStep(true);
        break;
    // Virtual code 0 carries a plain character in key.character; Space arrives as a virtual key
    // and is mapped to a space character.
    case 0:
    case VKEY_SPACE:
    {
        const int32_t cp = key.virt == VKEY_SPACE ? ' ' : key.character;
        if (key.modifier & (MODIFIER_COMMAND | MODIFIER_CONTROL))
            return -1; // shortcuts are not text
        const std::string utf8 = encodeUtf8(cp);
        // Control and unencodable input returns -1, the same result as keys this view does not
        // handle.
        if (utf8.empty())
            return -1;
        insertText(utf8);
        break;
    }
    default:
        return -1;
    }
    setDirty();
    return 1;
}

CMouseEventResult CTextEdit::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    if (!textEditing || justFocused)
    {
        // A first click gives the focus (the frame already did for a click), which starts
        // editing with the whole text selected.
        justFocused = false;
        if (CFrame* f = getFrame(); f && !textEditing)
            f->setFocusView(this);
        justFocused = false;
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // Already editing: put the caret at the character boundary nearest to the pointer.
    CFontDesc* f = getFont();
    IPlatformFont* pf = f ? f->getPlatformFont() : nullptr;
    // Without a font painter, the click is consumed but changes nothing.
    if (pf && pf->getPainter())
    {
        const CCoord left = textLeft(nullptr, getViewSize());
        size_t best = 0;
        CCoord bestDistance = 1e300;
        // Measures each prefix that ends on a character boundary, from empty to the whole buffer,
        // and keeps the one whose end is nearest the click. With left 10 and prefix widths 0, 7
        // and 14, a click at x=19 picks width 7 (distance 2); ties keep the earlier position.
        for (size_t pos = 0;; pos = nextBoundary(pos))
        {
            const CCoord x =
                left + pf->getPainter()->getStringWidth(nullptr, editText.substr(0, pos).c_str());
            const CCoord d = x > where.x ? x - where.x : where.x - x;
            if (d < bestDistance)
            {
                bestDistance = d;
                best = pos;
            }
            // The test comes after the measurement so the full-length position is tried before the
            // loop stops.
            if (pos >= editText.size())
                break;
        }
        caret = best;
        allSelected = false;
        setDirty();
    }
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CCoord CTextEdit::textLeft(CDrawContext*, const CRect& r) const
{
    CFontDesc* f = getFont();
    IPlatformFont* pf = f ? f->getPlatformFont() : nullptr;
    // Width as measured by the platform painter, or 0 with no font or painter; it matters only for
    // right and centred alignment.
    const CCoord width = pf && pf->getPainter() ? pf->getPainter()->getStringWidth(nullptr, getText()) : 0.;
    switch (horiAlign)
    {
    case kLeftText:
        return r.left;
    case kRightText:
        return r.right - width;
    default:
        // Any other alignment centres the text: a 100-wide rect at left 0 with 40-wide text starts
        // at 30.
        return r.left + r.getWidth() / 2. - width / 2.;
    }
}

void CTextEdit::draw(CDrawContext* context)
{
    if (!textEditing)
    {
        CParamDisplay::draw(context);
        return;
    }
    const CRect r(getViewSize());
    // kNoDrawStyle draws nothing at all while editing.
    if (style & kNoDrawStyle)
    {
        setDirty(false);
        return;
    }
    // Selection behind the text, then the text and the frame, then the caret.
    context->setDrawMode(kAliasing);
    context->setLineWidth(1);
    if (background)
        background->draw(context, r);
    else if (!textTransparent)
    {
        context->setFillColor(backColor);
        context->drawRect(r, kDrawFilled);
    }
    context->setFont(font.get());
    const CCoord left = textLeft(context, r);
    // Half the height of the highlight and the caret; 8 when the font has no platform font.
    const CCoord capHeight = font && font->getPlatformFont() ? font->getPlatformFont()->getCapHeight() : 8.;
    const CCoord mid = r.top + r.getHeight() / 2.;
    if (allSelected && !editText.empty())
    {
        // The highlight spans only the width of the buffer, not the whole field.
        CRect sel(left, mid - capHeight, left + context->getStringWidth(editText.c_str()), mid + capHeight);
        context->setFillColor(CColor(120, 170, 255, 255));
        context->drawRect(sel, kDrawFilled);
    }
    if (!(style & kNoTextStyle))
        drawText(context, editText, r);
    if (!(style & kNoFrame))
    {
        context->setFrameColor(frameColor);
        context->drawRect(r, kDrawStroked);
    }
    // The caret x is the width of the bytes before the caret, floored to a whole coordinate.
    const CCoord x = std::floor(left + context->getStringWidth(editText.substr(0, caret).c_str()));
    context->setFrameColor(fontColor);
    context->drawLine(CPoint(x, mid - capHeight), CPoint(x, mid + capHeight));
    setDirty(false);
}

bool CTextEdit::isTypeOf(IdStringPtr name) const
{
    return (name && std::strcmp(name, "CTextEdit") == 0) || CParamDisplay::isTypeOf(name);
}

} // namespace VSTGUI
