// Localized, case-insensitive comparison of UTF-8 names.
//
// Choice: no ICU. Each name is decoded to code points, each code point is lower-cased with
// std::ctype<wchar_t> and the two are compared with std::collate<wchar_t> of the user's locale
// (the environment's LC_COLLATE / LANG, as std::locale("") reads it). Lower-casing uses the user's
// locale too, unless it only knows ASCII letters (the plain "C" locale): then C.UTF-8 is used.
// wchar_t holds 32-bit code points on Linux.
#include "MacKit.h"

#include <locale>
#include <stdexcept>

namespace MacKit
{
namespace
{

std::locale makeLocale(const char* name, const std::locale& fallback)
{
    try
    {
        return std::locale(name);
    }
    catch (const std::runtime_error&)
    {
        return fallback;
    }
}

struct NameLocales
{
    std::locale collation;
    std::locale caseFolding;

    NameLocales() : collation(makeLocale("", std::locale::classic()))
    {
        caseFolding = collation;
        const auto& ctype = std::use_facet<std::ctype<wchar_t>>(caseFolding);
        if (ctype.tolower(static_cast<wchar_t>(0xC9)) != static_cast<wchar_t>(0xE9)) // "É" -> "é"
            caseFolding = makeLocale("C.UTF-8", collation);
    }
};

const NameLocales& nameLocales()
{
    static const NameLocales locales; // made once, read-only afterwards
    return locales;
}

// Decodes UTF-8; a byte that does not start a valid sequence stands for itself as U+DC80..U+DCFF.
std::wstring decodeUtf8(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end)
    {
        const unsigned char lead = *p;
        int length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (lead < 0x80)
        {
            length = 1;
            cp = lead;
        }
        else if (lead >= 0xC2 && lead <= 0xDF)
        {
            length = 2;
            cp = lead & 0x1F;
            minimum = 0x80;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            cp = lead & 0x0F;
            minimum = 0x800;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            cp = lead & 0x07;
            minimum = 0x10000;
        }
        bool valid = length > 0 && end - p >= length;
        for (int i = 1; valid && i < length; ++i)
        {
            if ((p[i] & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (p[i] & 0x3F);
        }
        valid = valid && cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!valid)
        {
            out += static_cast<wchar_t>(0xDC00 + lead);
            ++p;
            continue;
        }
        out += static_cast<wchar_t>(cp);
        p += length;
    }
    return out;
}

} // namespace

int compareCaseInsensitive(const std::string& a, const std::string& b)
{
    const NameLocales& locales = nameLocales();
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(locales.caseFolding);
    const auto& collate = std::use_facet<std::collate<wchar_t>>(locales.collation);
    std::wstring wa = decodeUtf8(a);
    std::wstring wb = decodeUtf8(b);
    ctype.tolower(&wa[0], &wa[0] + wa.size());
    ctype.tolower(&wb[0], &wb[0] + wb.size());
    const int order = collate.compare(wa.data(), wa.data() + wa.size(), wb.data(), wb.data() + wb.size());
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace MacKit
