// The name part of a safe file name, shared by the common and the per-platform sources.
#pragma once

#include <cstddef>
#include <string>

namespace Platform
{

/** The name with every byte that file systems refuse or treat specially replaced: control
    characters become "^", bytes 0x80 and above "@", and " * / \ : < > ? | harmless look-alikes. */
std::string safeFileNamePart(const std::string& name);

/** The text cut to at most maxBytes bytes, at the start of a UTF-8 character (never inside one). */
std::string shortenUtf8(const std::string& text, std::size_t maxBytes);

} // namespace Platform
