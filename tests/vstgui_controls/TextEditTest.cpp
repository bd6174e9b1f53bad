// CTextEdit: focus and the whole text selected, typed UTF-8 text, caret keys, Return and
// Escape, a click elsewhere, and CParamDisplay's text.
#include "ControlsTestSupport.h"

using namespace controlstest;

namespace
{

class TextEdit : public ControlTest
{
  protected:
    CTextEdit* edit{nullptr};
    void SetUp() override
    {
        ControlTest::SetUp();
        // Tag -1 and the starting text "Preset", which Escape and refused keys are expected to
        // leave or restore.
        edit = add(new CTextEdit(CRect(10, 10, 210, 30), &listener, -1, "Preset"));
    }
    // A typed character comes with virt 0; the code point is streamed on failure to show which one
    // was refused.
    void type(int32_t codePoint) { EXPECT_EQ(key(0, codePoint), 1) << codePoint; }
};

TEST_F(TextEdit, ClickSelectsAllAndTypingReplacesIt)
{
    // One click enters editing, takes the frame's focus and selects the whole text.
    click(20, 20);
    ASSERT_TRUE(edit->isEditingText());
    EXPECT_EQ(frame->getFocusView(), edit);
    EXPECT_TRUE(edit->isAllSelected());
    // "Zoë €𝄞": one, two, three and four UTF-8 bytes.
    for (int32_t cp : {int32_t('Z'), int32_t('o'), 0xEB, int32_t(' '), 0x20AC, 0x1D11E})
        type(cp);
    // The bytes are 1 + 1 + 2 + 1 + 3 + 4, one UTF-8 sequence per code point.
    EXPECT_STREQ(edit->getText(), "Zo\xC3\xAB \xE2\x82\xAC\xF0\x9D\x84\x9E");
    EXPECT_TRUE(listener.values.empty()); // nothing told while typing
    // Return commits: editing ends, the focus is dropped and the text kept.
    EXPECT_EQ(key(VKEY_RETURN), 1);
    EXPECT_FALSE(edit->isEditingText());
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_STREQ(edit->getText(), "Zo\xC3\xAB \xE2\x82\xAC\xF0\x9D\x84\x9E");
    // The commit is told once as a begin/changed/end triple; the text edit's value stays 0.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"begin", "changed 0.00", "end"}));
}

TEST_F(TextEdit, CaretMovesAndErasesWholeCharacters)
{
    edit->setText("a\xC3\xA9\xE2\x82\xAC"); // "aé€"
    // Focus alone, without a click, starts the edit with the whole text selected.
    frame->setFocusView(edit);
    // The caret is a byte offset, so stepping or erasing moves by a whole UTF-8 sequence: Left
    // from 6 lands on 3, skipping the three bytes of €.
    struct Step
    {
        unsigned char virt;
        int32_t character;
        const char* text;
        size_t caret;
    } steps[] = {
        {VKEY_END, 0, "a\xC3\xA9\xE2\x82\xAC", 6},  // selection dropped
        {VKEY_LEFT, 0, "a\xC3\xA9\xE2\x82\xAC", 3}, // back over three bytes
        {VKEY_BACK, 0, "a\xE2\x82\xAC", 1},         // erases é (two bytes)
        {VKEY_DELETE, 0, "a", 1},                   // erases € (three bytes)
        {VKEY_HOME, 0, "a", 0},
        {0, 0xDF,
         "\xC3\x9F"
         "a",
         2}, // ß inserted at the caret
        {VKEY_END, 0,
         "\xC3\x9F"
         "a",
         3},
        {VKEY_DELETE, 0,
         "\xC3\x9F"
         "a",
         3}, // nothing after the caret
        {VKEY_RIGHT, 0,
         "\xC3\x9F"
         "a",
         3},
    };
    for (const auto& s : steps)
    {
        // Every key here reports handled, including Delete with nothing after the caret and Right
        // at the end.
        EXPECT_EQ(key(s.virt, s.character), 1);
        EXPECT_STREQ(edit->getText(), s.text) << int(s.virt);
        EXPECT_EQ(edit->getCaret(), s.caret) << int(s.virt);
    }
}

TEST_F(TextEdit, ControlCharactersShortcutsAndBadCodePointsAreNotText)
{
    frame->setFocusView(edit);
    // A control character, a lone surrogate, a code point beyond U+10FFFF and a Command shortcut
    // are all reported unhandled.
    EXPECT_EQ(key(0, 0x07), -1);
    EXPECT_EQ(key(0, 0xD800), -1);   // a lone surrogate
    EXPECT_EQ(key(0, 0x110000), -1); // beyond Unicode
    EXPECT_EQ(key(0, 'c', MODIFIER_COMMAND), -1);
    EXPECT_STREQ(edit->getText(), "Preset");
    // Refused input leaves the initial select-all in place.
    EXPECT_TRUE(edit->isAllSelected());
}

TEST_F(TextEdit, EscapeRestoresTheOldText)
{
    click(20, 20);
    type('x');
    // Escape drops the typed "x" and ends editing with the text from before the click.
    EXPECT_EQ(key(VKEY_ESCAPE), 1);
    EXPECT_FALSE(edit->isEditingText());
    EXPECT_STREQ(edit->getText(), "Preset");
}

TEST_F(TextEdit, AClickElsewhereKeepsTheText)
{
    // A second focusable view, so a click on it takes the focus away from the edit.
    auto* other = add(new CTextButton(CRect(10, 100, 60, 120), nullptr, 1, "b"));
    click(20, 20);
    type('Q');
    click(20, 110);
    EXPECT_EQ(frame->getFocusView(), other);
    EXPECT_FALSE(edit->isEditingText());
    EXPECT_STREQ(edit->getText(), "Q");
    // Losing focus to another view commits the text like Return, telling the listener once.
    EXPECT_EQ(listener.values.size(), 1u);
}

TEST_F(TextEdit, SecondClickPutsTheCaretNearThePointer)
{
    // With left alignment, x = 11 falls before the first character and x = 205 lies past the last
    // one.
    edit->setHoriAlign(kLeftText);
    edit->setText("WWWW");
    click(20, 20);
    EXPECT_TRUE(edit->isAllSelected());
    // A click while already editing drops the select-all and places the caret at the pointer: 0
    // here, 4 (after the fourth byte) at x = 205.
    click(11, 20);
    EXPECT_FALSE(edit->isAllSelected());
    EXPECT_EQ(edit->getCaret(), 0u);
    click(205, 20);
    EXPECT_EQ(edit->getCaret(), 4u);
}

TEST_F(TextEdit, KeysWithoutFocusAreNotTaken)
{
    // Without focus, a typed character is not taken and the text stays "Preset".
    EXPECT_EQ(key(0, 'a'), -1);
    EXPECT_STREQ(edit->getText(), "Preset");
}

TEST(ParamDisplay, TextFollowsPrecisionOrTheConversion)
{
    CParamDisplay display(CRect(0, 0, 50, 20));
    display.setValue(0.256f);
    // The default precision of two digits rounds 0.256 to "0.26"; setPrecision(1) then gives
    // "0.3".
    EXPECT_EQ(display.getDisplayText(), "0.26");
    display.setPrecision(1);
    EXPECT_EQ(display.getDisplayText(), "0.3");
    // Once a conversion function is set, it supplies the text instead of the precision: 0.256 is
    // not above 0.5, so "low".
    display.setValueToStringFunction(
        [](float v, std::string& text, CParamDisplay*)
        {
            text = v > 0.5f ? "high" : "low";
            return true;
        });
    EXPECT_EQ(display.getDisplayText(), "low");
}

} // namespace
