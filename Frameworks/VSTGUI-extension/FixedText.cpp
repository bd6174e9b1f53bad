#include "FixedText.h"

#include <cstring>

namespace FixedText
{
namespace
{

// Length to keep of the first `length` bytes of text when at most maxBytes may stay: backs off
// over continuation bytes so that a multi-byte character is kept whole or dropped whole.
std::size_t keptLength(const char* text, std::size_t length, std::size_t maxBytes)
{
    if (length <= maxBytes)
        return length;
    std::size_t keep = maxBytes;
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
        --keep;
    return keep;
}

} // namespace

void copy(char* dest, std::size_t size, const char* src)
{
    if (size == 0)
        return;
    if (src == nullptr)
    {
        dest[0] = '\0';
        return;
    }
    const std::size_t keep = keptLength(src, ::strnlen(src, size), size - 1);
    std::memmove(dest, src, keep);
    dest[keep] = '\0';
}

std::string cut(const std::string& text, std::size_t maxBytes)
{
    return text.substr(0, keptLength(text.c_str(), text.size(), maxBytes));
}

} // namespace FixedText
