// The one conversion between UTF-8 and UTF-16: valid text both ways, and each kind of invalid
// input becoming U+FFFD without losing what follows. Runs in the Linux and the Windows suites.
#include "Utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Widens each UTF-16 unit to unsigned, so a mismatch is printed as numbers rather than as char16_t
// values.
std::vector<unsigned> units(const std::u16string& text)
{
    return std::vector<unsigned>(text.begin(), text.end());
}

struct FromUtf8Case
{
    const char* what;
    std::string utf8;
    std::u16string utf16;
};

// Each byte that cannot be part of a valid character becomes one U+FFFD, and decoding resumes at
// the next byte. For example, "a\xE2\x82" gives 'a' plus two replacements, and an encoded
// surrogate gives three.
TEST(Utf16, FromUtf8AndValidUtf8KeepValidTextAndReplaceEachInvalidByte)
{
    const FromUtf8Case cases[] = {
        {"empty", "", u""},
        {"ASCII", "Reed 1", u"Reed 1"},
        {"two bytes", "Caf\xC3\xA9", u"Caf\u00E9"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"four bytes: a surrogate pair", "\xF0\x9D\x84\x9E", u"\xD834\xDD1E"},
        {"the last character", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"a zero byte is a character", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"stray continuation byte", "a\x80z", u"a\xFFFDz"},
        {"sequence cut short at the end", "a\xE2\x82", u"a\xFFFD\xFFFD"},
        {"sequence cut short by a character", "\xE2\x82z\xC3\xA9", u"\xFFFD\xFFFDz\u00E9"},
        {"overlong form", "\xC0\xAFx", u"\xFFFD\xFFFDx"},
        {"encoded surrogate", "\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"bytes that never start a character", "\xF8\xFF", u"\xFFFD\xFFFD"},
    };
    for (const FromUtf8Case& c : cases)
    {
        const std::u16string converted = Utf16::fromUtf8(c.utf8);
        EXPECT_EQ(units(converted), units(c.utf16)) << c.what;
        // Finding U+FFFD marks a case as invalid, which works only because none of the valid cases
        // contains U+FFFD itself.
        const bool replaced = converted.find(Utf16::kReplacement) != std::u16string::npos;
        EXPECT_EQ(Utf16::isValidUtf8(c.utf8), !replaced) << c.what;
        // validUtf8 must equal the expected UTF-16 encoded back to UTF-8, that is, the input with
        // each bad byte replaced by U+FFFD.
        EXPECT_EQ(Utf16::validUtf8(c.utf8), Utf16::toUtf8(c.utf16)) << c.what;
    }
}

struct ToUtf8Case
{
    const char* what;
    std::u16string utf16;
    std::string utf8;
};

// A surrogate without its partner becomes one U+FFFD, and a correct pair that follows is still
// decoded; U+FFFF is an ordinary character and passes through unchanged.
TEST(Utf16, ToUtf8ConvertsValidTextAndReplacesEachLoneSurrogate)
{
    const ToUtf8Case cases[] = {
        {"empty", u"", ""},
        {"ASCII", u"Reed 1", "Reed 1"},
        {"two bytes", u"Caf\u00E9", "Caf\xC3\xA9"},
        {"three bytes", u"\u20AC\uFFFF", "\xE2\x82\xAC\xEF\xBF\xBF"},
        {"surrogate pair", u"\xD834\xDD1E", "\xF0\x9D\x84\x9E"},
        {"a zero unit is a character", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {"high surrogate at the end", u"a\xD834", "a\xEF\xBF\xBD"},
        {"high surrogate before another character", u"\xD834z", "\xEF\xBF\xBDz"},
        {"low surrogate alone", u"\xDD1Ez", "\xEF\xBF\xBDz"},
        {"two high surrogates, then a pair", u"\xD834\xD834\xDD1E", "\xEF\xBF\xBD\xF0\x9D\x84\x9E"},
    };
    for (const ToUtf8Case& c : cases)
        EXPECT_EQ(Utf16::toUtf8(c.utf16), c.utf8) << c.what;
}

// Valid text, up to and including U+10FFFF, must come back byte for byte after converting to
// UTF-16 and back.
TEST(Utf16, ValidTextComesBackAsItWas)
{
    for (const std::string text :
         {"",
          "Musette \xC2\xAB"
          "Factory presets\xC2\xBB",
          "\xE6\x89\x8B\xE9\xA2\xA8\xE7\x90\xB4", "\xF0\x9F\x8E\xB9 \xF4\x8F\xBF\xBF"})
        EXPECT_EQ(Utf16::toUtf8(Utf16::fromUtf8(text)), text);
}

} // namespace
