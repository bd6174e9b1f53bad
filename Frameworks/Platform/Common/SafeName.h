// The name part of a safe file name, shared by the common and the per-platform sources.
#pragma once

#include <string>

namespace Platform
{

/** The name with every byte that file systems refuse or treat specially replaced: control
    characters become "^", bytes 0x80 and above "@", and " * / \ : < > ? | harmless look-alikes. */
std::string safeFileNamePart(const std::string& name);

} // namespace Platform
