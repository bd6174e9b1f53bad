#pragma once
/*
 * Loading a plug-in's shared library, as each system does it: LibraryLoadingPosix.cpp (dlopen)
 * and LibraryLoadingWin.cpp (LoadLibraryW).
 */
#include <string>

namespace vsthost
{

/** Whether path names a regular file (not a folder). */
bool isRegularFile(const std::string& path);
/** Loads the library; null with why set to the system's reason. */
void* loadLibrary(const std::string& path, std::string& why);
/** The address of an exported symbol, or null. */
void* findSymbol(void* handle, const char* name);
void unloadLibrary(void* handle);

} // namespace vsthost
