// UTF-8 text to and from the wide characters of the Windows API (kits/utf16 converts). Pure
// functions.
#pragma once

#include <string>

namespace VSTGUI
{

/** `utf8` as UTF-16; an invalid byte becomes U+FFFD. Null gives an empty string. */
std::wstring widen(const char* utf8);
/** `wide` (UTF-16, up to the terminating zero) as UTF-8; a lone surrogate becomes U+FFFD. Null
    gives an empty string. */
std::string narrow(const wchar_t* wide);

} // namespace VSTGUI
