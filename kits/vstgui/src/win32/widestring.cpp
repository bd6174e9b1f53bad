/*
 * Converts through the UTF-16 kit, copying code units one by one between std::u16string and
 * std::wstring, whose wchar_t is 16 bits on Windows.
 */
#include "win32/widestring.h"

#include "Utf16.h"

#include <cwchar>

namespace VSTGUI
{

std::wstring widen(const char* utf8)
{
    if (!utf8)
        return {};
    const std::u16string wide = Utf16::fromUtf8(utf8);
    return std::wstring(wide.begin(), wide.end());
}

std::string narrow(const wchar_t* wide)
{
    if (!wide)
        return {};
    const std::u16string units(wide, wide + std::wcslen(wide));
    return Utf16::toUtf8(units);
}

} // namespace VSTGUI
