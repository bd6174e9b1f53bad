// The exported entry of the plug-in library.
#include "Vst2Plugin.h"
#include "createEffectInstance.h"

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback audioMaster)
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
