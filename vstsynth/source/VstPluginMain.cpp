// The exported entry of the plug-in library.
#include "Vst2Plugin.h"
#include "createEffectInstance.h"

// Windows exports it through the library's .def file (also as "main"), elsewhere by visibility.
#ifdef _WIN32
#define TAVO_ENTRY_EXPORT
#else
#define TAVO_ENTRY_EXPORT __attribute__((visibility("default")))
#endif

extern "C" TAVO_ENTRY_EXPORT AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster)
{
    if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    try
    {
        return createEffectInstance(audioMaster)->getAeffect();
    }
    catch (...)
    {
        return nullptr; // no exception crosses the C interface
    }
}
