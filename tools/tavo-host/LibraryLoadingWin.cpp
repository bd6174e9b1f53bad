// Loading a plug-in's library on Windows, by its UTF-8 path through the wide-character calls.
#include "LibraryLoading.h"
#include "WinText.h" // Frameworks/Platform/Windows, header only

#include <windows.h>

namespace vsthost
{

bool isRegularFile(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(WinText::wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void* loadLibrary(const std::string& path, std::string& why)
{
    HMODULE module = ::LoadLibraryW(WinText::wide(path).c_str());
    if (!module)
        why = WinText::errorText(::GetLastError());
    return reinterpret_cast<void*>(module);
}

void* findSymbol(void* handle, const char* name)
{
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle), name));
}

void unloadLibrary(void* handle)
{
    ::FreeLibrary(static_cast<HMODULE>(handle));
}

} // namespace vsthost
