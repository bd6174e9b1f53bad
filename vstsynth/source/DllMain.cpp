// The library entry callback of the Windows plug-in: it keeps the module handle, from which the
// platform services find the library's folder (presets, themes and resources lie beside it).
#include "PlatformWin.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/)
{
    if (reason == DLL_PROCESS_ATTACH)
    {
        Platform::setModuleHandle(instance);
        // No thread attach and detach calls: the plug-in keeps nothing per thread.
        ::DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
