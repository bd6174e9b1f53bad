/*
 * Converts text between UTF-8 and UTF-16 and repairs UTF-8. decodeAt is the one validator used by
 * fromUtf8, isValidUtf8 and validUtf8, so all three agree on what is invalid. encode writes the
 * UTF-8 bytes for toUtf8, validUtf8 and appendUtf8. An invalid position always consumes exactly
 * one byte or unit and yields one U+FFFD.
 */
#include "Utf16.h"

#include <cstdint>

namespace Utf16
{
namespace
{

/** The character that starts at `at`, with its length in bytes; length 0 when the byte at `at`
    does not start a valid character. */
struct Decoded
{
    std::uint32_t value = 0;
    std::size_t length = 0;
};

// Requires at < text.size(); the lead byte sets the length, and the continuation bytes add six
// bits each.
Decoded decodeAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    std::uint32_t value = 0;
    // The lead bytes 0xC0 and 0xC1 pass this mask, but they can only give values below 0x80, which
    // the shortest-form check rejects.
    if ((lead & 0xE0) == 0xC0)
        length = 2, value = lead & 0x1Fu;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, value = lead & 0x0Fu;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, value = lead & 0x07u;
    else
        return {}; // a continuation byte without a lead, or 0xF8 to 0xFF
    // The length is checked before any continuation byte is read, so a sequence cut off at the end
    // never reads past the text.
    if (text.size() - at < length)
        return {};
    for (std::size_t i = 1; i < length; ++i)
    {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {};
        // For "C3 A9" the value is (0x03 << 6) | 0x29 = 0xE9.
        value = (value << 6) | (byte(at + i) & 0x3Fu);
    }
    // The shortest form only; no surrogates; nothing past the last character.
    static constexpr std::uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Indexed by length: "C0 80" decodes to 0, which is below 0x80 and rejected; "ED A0 80" is the
    // surrogate 0xD800; "F4 90 80 80" is 0x110000.
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {};
    return {value, length};
}

// Requires value below 0x110000; 0x20AC is written as E2 82 AC.
void encode(std::string& out, std::uint32_t value)
{
    if (value < 0x80)
        out += static_cast<char>(value);
    else if (value < 0x800)
    {
        out += static_cast<char>(0xC0 | (value >> 6));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
    else if (value < 0x10000)
    {
        out += static_cast<char>(0xE0 | (value >> 12));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (value >> 18));
        out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::u16string fromUtf8(std::string_view utf8)
{
    std::u16string out;
    // A character never needs more UTF-16 units than it has UTF-8 bytes, so the output fits in
    // this reservation.
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();)
    {
        const Decoded decoded = decodeAt(utf8, at);
        if (decoded.length == 0)
        {
            out += kReplacement;
            // Only one byte is skipped, so a truncated "E2 82" at the end gives two U+FFFD.
            ++at;
            continue;
        }
        if (decoded.value < 0x10000)
            out += static_cast<char16_t>(decoded.value);
        else
        {
            // U+1F600 gives 0xF600 here, then the units 0xD83D and 0xDE00.
            const std::uint32_t above = decoded.value - 0x10000;
            out += static_cast<char16_t>(0xD800 + (above >> 10));
            out += static_cast<char16_t>(0xDC00 + (above & 0x3FF));
        }
        at += decoded.length;
    }
    return out;
}

bool isValidUtf8(std::string_view utf8)
{
    for (std::size_t at = 0; at < utf8.size();)
    {
        const std::size_t length = decodeAt(utf8, at).length;
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

std::string toUtf8(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t at = 0; at < utf16.size(); ++at)
    {
        const char16_t unit = utf16[at];
        if (isHighSurrogate(unit) && at + 1 < utf16.size() && isLowSurrogate(utf16[at + 1]))
        {
            encode(out, 0x10000 + ((static_cast<std::uint32_t>(unit - 0xD800) << 10) |
                                   static_cast<std::uint32_t>(utf16[at + 1] - 0xDC00)));
            ++at;
        }
        else if (isHighSurrogate(unit) || isLowSurrogate(unit))
            encode(out, kReplacement);
        else
            encode(out, unit);
    }
    return out;
}

std::string validUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();)
    {
        const std::size_t length = decodeAt(utf8, at).length;
        if (length == 0)
        {
            encode(out, kReplacement);
            ++at;
            continue;
        }
        // Valid sequences are copied byte for byte, with no decoding and re-encoding.
        out.append(utf8, at, length);
        at += length;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t character)
{
    encode(out, static_cast<std::uint32_t>(character));
}

} // namespace Utf16
