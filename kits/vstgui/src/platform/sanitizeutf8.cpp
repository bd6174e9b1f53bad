/*
 * Null text gives an empty string; otherwise the UTF-16 kit repairs it.
 */
#include "platform/sanitizeutf8.h"

#include "Utf16.h"

namespace VSTGUI
{

std::string sanitizeUTF8(UTF8StringPtr text)
{
    return text ? Utf16::validUtf8(text) : std::string();
}

} // namespace VSTGUI
