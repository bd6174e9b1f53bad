#include "TavoPlugin.h"

#include "PluginProperties.h"
#include "VstSynth.h"
#include "myEditor.h"

TavoPlugin::TavoPlugin(const PluginProperties& properties, const Parameters& parameters, VstSynth& synth,
                       PluginFactory* factory)
    : PluginCore(properties, parameters, &synth, factory), m_synth(synth)
{
}

TavoPlugin::~TavoPlugin()
{
    delete m_editorObject;
}

void TavoPlugin::changedDisplayParameterInt(int id, int value)
{
    if (id != kKeyDownId && id != kKeyUpId)
        return;
    // The key travels as a signed 8-bit number on every platform (-1 releases every voice).
    const auto key = static_cast<int8_t>(static_cast<uint8_t>(value & 0xFF));
    m_synth.playGUIKeyNote(key, id == kKeyDownId);
}

EditorCore* TavoPlugin::createEditor(Vst2Plugin* plugin)
{
    if (!m_editorObject)
        m_editorObject = new myEditor(plugin, m_presetManager, *this, m_log, m_properties.key);
    return m_editorObject;
}

void TavoPlugin::defineParameterIdMappings()
{
    // Old parameters 0..31 of the previous generation, in old-id order.
    unsigned long oldId = 0;
    for (; oldId <= 16; ++oldId) // Volume .. MasterP keep their ids
        m_parameterIdMap.define(oldId, oldId);
    for (; oldId <= 22; ++oldId)
        m_parameterIdMap.ignore(oldId);
    m_parameterIdMap.define(23, 17); // Voices
    m_parameterIdMap.define(24, 18); // Coupler
    m_parameterIdMap.define(25, 19); // Changer
    m_parameterIdMap.ignore(26);
    m_parameterIdMap.ignore(27);
    m_parameterIdMap.define(28, 20); // CrtlAftertouch
    m_parameterIdMap.define(29, 21); // VelocityAmp
    m_parameterIdMap.ignore(30);
    m_parameterIdMap.define(31, 22); // TuneComb
}
