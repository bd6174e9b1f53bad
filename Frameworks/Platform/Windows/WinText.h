// Text at the Windows system calls: our strings are UTF-8, the system's wide-character calls take
// UTF-16. Header only over kits/utf16, so that tools outside the plug-in (the Windows tavo-host)
// use the same.
#pragma once

#include "Utf16.h"

#include <cstdint>
#include <string>

#include <windows.h>

namespace WinText
{

/** The UTF-8 text as UTF-16 for the wide-character calls; each invalid byte becomes U+FFFD
    (kits/utf16). */
inline std::wstring wide(const std::string& text)
{
    const std::u16string units = Utf16::fromUtf8(text);
    return std::wstring(units.begin(), units.end());
}

/** A path for the wide-character file calls: false, and wide empty, when the path is not valid
    UTF-8, since with U+FFFD in it the path would name another file than the one meant. */
inline bool widePath(const std::string& path, std::wstring& wide)
{
    wide.clear();
    if (!Utf16::isValidUtf8(path))
        return false;
    wide = WinText::wide(path);
    return true;
}

/** The UTF-16 text as UTF-8; a lone surrogate becomes U+FFFD (kits/utf16). */
inline std::string utf8(const std::wstring& text)
{
    return Utf16::toUtf8(std::u16string(text.begin(), text.end()));
}

/** The system's message for an error code (GetLastError), without the line end. */
inline std::string errorText(std::uint32_t code)
{
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = length > 0 && buffer != nullptr ? utf8(std::wstring(buffer, length)) : std::string();
    if (buffer != nullptr)
        ::LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text.empty() ? "error " + std::to_string(code) : text;
}

} // namespace WinText
