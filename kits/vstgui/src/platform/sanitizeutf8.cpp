#include "platform/sanitizeutf8.h"

namespace VSTGUI
{

std::string sanitizeUTF8(UTF8StringPtr text)
{
    std::string out;
    if (!text)
        return out;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s)
    {
        const unsigned char c = *s;
        int len = 0;
        uint32_t cp = 0;
        if (c < 0x80)
            len = 1, cp = c;
        else if ((c & 0xE0) == 0xC0)
            len = 2, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            len = 3, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            len = 4, cp = c & 0x07;
        bool ok = len > 0;
        for (int i = 1; ok && i < len; ++i)
        {
            ok = (s[i] & 0xC0) == 0x80;
            cp = (cp << 6) | (s[i] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are invalid too.
        static const uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (ok)
        {
            out.append(reinterpret_cast<const char*>(s), static_cast<size_t>(len));
            s += len;
        }
        else
        {
            out += "\xEF\xBF\xBD";
            ++s;
        }
    }
    return out;
}

} // namespace VSTGUI
