#pragma once
#include "vst2_abi.h"

class Vst2Plugin;

/** Builds one plug-in instance for the host callback: factory, parameters, platform identity,
 *  core, old-id map, VST object, editor and first program. Host's creation thread. */
Vst2Plugin* createEffectInstance(audioMasterCallback audioMaster);

/** The VST 2.4 entry: null for a missing host callback or one that reports version 0, and when
 *  the instance cannot be built; otherwise the instance's effect record. */
extern "C" AEffect* VSTPluginMain(audioMasterCallback audioMaster);
