// Text between UTF-8 and UTF-16. Pure functions, any thread.
//
// One rule for input that is not valid: every byte (or 16-bit unit) that does not belong to a
// valid character becomes U+FFFD, and the conversion goes on with the next one. Nothing is
// dropped and nothing is cut: the output always holds one character for each valid character of
// the input and one U+FFFD for each invalid byte or unit, in order.
#pragma once

#include <string>
#include <string_view>

namespace Utf16
{

/** The replacement character that stands for invalid input. */
constexpr char16_t kReplacement = u'\xFFFD';

/** UTF-8 as UTF-16. Invalid bytes (a stray continuation byte, a sequence cut short, an overlong
 *  form, a surrogate, a value past U+10FFFF, the bytes 0xF8 to 0xFF) each become U+FFFD. Zero
 *  bytes are characters like any other. */
std::u16string fromUtf8(std::string_view utf8);

/** Whether the text is valid UTF-8 (fromUtf8 would replace nothing). */
bool isValidUtf8(std::string_view utf8);

/** UTF-16 as UTF-8. A surrogate without its partner becomes U+FFFD. */
std::string toUtf8(std::u16string_view utf16);

/** The text as valid UTF-8: valid characters as they are, each invalid byte as U+FFFD, by the
 *  rule of fromUtf8 (toUtf8(fromUtf8(text)) without the detour). */
std::string validUtf8(std::string_view utf8);

/** Appends the UTF-8 bytes of one character (below U+110000 and not a surrogate). */
void appendUtf8(std::string& out, char32_t character);

} // namespace Utf16
