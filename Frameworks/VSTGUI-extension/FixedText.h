// Copying texts into the fixed-size buffers of the editor's views. UI thread.
#pragma once

#include <cstddef>
#include <string>

namespace FixedText
{

/** Copies src into dest (size bytes, size > 0): at most size - 1 bytes, never ending inside a
    UTF-8 character, always terminated. A null src gives the empty text. */
void copy(char* dest, std::size_t size, const char* src);

/** The first bytes of text, at most maxBytes, never ending inside a UTF-8 character. */
std::string cut(const std::string& text, std::size_t maxBytes);

} // namespace FixedText
