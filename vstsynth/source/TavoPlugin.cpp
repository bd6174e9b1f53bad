#include "TavoPlugin.h"

#include "PluginProperties.h"
#include "Program.h"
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
    for (; oldId <= kMasterP; ++oldId) // Volume .. MasterP keep their ids
        m_parameterIdMap.define(oldId, oldId);
    for (; oldId <= 22; ++oldId)
        m_parameterIdMap.ignore(oldId);
    m_parameterIdMap.define(23, kVoices);
    m_parameterIdMap.define(24, kCoupler);
    m_parameterIdMap.define(25, kChanger);
    m_parameterIdMap.ignore(26);
    m_parameterIdMap.ignore(27);
    m_parameterIdMap.define(28, kCrtlAftertouch);
    m_parameterIdMap.define(29, kVelocityAmp);
    m_parameterIdMap.ignore(30);
    m_parameterIdMap.define(31, kTuneComb);
}

const float TavoPlugin::kRemappedCoupler[4] = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
const float TavoPlugin::kRemappedHarmonics[16] = {0.0f,         0.0f,         1.0f / 11.0f, 2.0f / 11.0f,
                                                  3.0f / 11.0f, 4.0f / 11.0f, 5.0f / 11.0f, 6.0f / 11.0f,
                                                  7.0f / 11.0f, 8.0f / 11.0f, 9.0f / 11.0f, 10.0f / 11.0f,
                                                  1.0f,         0.0f,         0.0f,         0.0f};
const unsigned long TavoPlugin::kHarmonicsIndexes[4] = {kHarmonics11, kHarmonics12, kHarmonics21,
                                                        kHarmonics22};

namespace
{
/** Entry int(scale * v + offset) of a table, v taken within 0..1 (NaN as 0) so the index stays
    inside the table whatever the old file held. */
template <size_t N> float remapped(const float (&table)[N], float v, float scale, float offset)
{
    const float clamped = v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f;
    const int index = static_cast<int>(scale * clamped + offset);
    return table[index < 0 ? 0 : (static_cast<size_t>(index) >= N ? N - 1 : static_cast<size_t>(index))];
}
} // namespace

void TavoPlugin::remapPresetParameters(Program* program)
{
    if (!program || program->getNumValues() <= kCoupler)
        return;
    // A freshly read program: its saved and edited values are the same.
    const auto value = [program](unsigned long id) { return program->getCurrentParameterValue(id); };
    program->setInitialParameterValue(kCoupler, remapped(kRemappedCoupler, value(kCoupler), 3.0f, 0.0f));
    for (unsigned long id : kHarmonicsIndexes)
        program->setInitialParameterValue(id, remapped(kRemappedHarmonics, value(id), 11.0f, 1.0f));
    const float ratio = value(kRatio);
    program->setInitialParameterValue(kRatio, ratio == 1.0f ? 1.0f : (ratio > 0.5f ? 0.5f : 0.0f));
}
