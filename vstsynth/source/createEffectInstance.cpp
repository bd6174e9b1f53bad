/*
 * Assembles one plug-in instance in a fixed order. The engine's parameters go into the factory's
 * table, the platform learns the product's name and key, and the core is built and maps its ids.
 * Finally the VST object is created and linked back to the core.
 */
#include "createEffectInstance.h"

#include "DspEngine.h"
#include "Platform.h"
#include "PluginCore.h"
#include "PluginFactory.h"
#include "Vst2Plugin.h"

Vst2Plugin* createEffectInstance(audioMasterCallback audioMaster)
{
    PluginFactory* factory = PluginFactory::create();
    Vst2Plugin* plugin = nullptr;
    try
    {
        DspEngine* engine = factory->getDspEngine();
        engine->defineParameters(factory->getParameters());
        const PluginProperties& properties = factory->getProperties();
        Platform::init(properties.name, properties.key);
        PluginCore* core = factory->getPluginInstance();
        core->defineParameterIdMappings();
        plugin = new Vst2Plugin(audioMaster, properties, *core, *engine, core->getPresetManager());
        core->connectVst2Plugin(plugin);
        return plugin;
    }
    catch (...)
    {
        if (plugin)
            delete plugin; // shuts the core down, which destroys the factory
        else
            PluginFactory::destroy(factory);
        // Rethrowing lets the entry point catch the exception and return null to the host.
        throw;
    }
}
