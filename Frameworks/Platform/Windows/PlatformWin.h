// Windows-only additions to the Platform interface.
#pragma once

#include <cstdint>

namespace Platform
{

/** Keeps the plug-in library's module handle (an HMODULE); every folder is derived from that
    module's file name. Called by the library's entry callback when the host loads it, before any
    folder is asked for. Null (the default) stands for the program's own file. */
void setModuleHandle(void* module);

/** The file index of an open file handle (a HANDLE): high part shifted left by 32 combined with
    the low part; all bits set when the query fails. */
std::uint64_t getFileIdFromHandle(void* handle);

} // namespace Platform
