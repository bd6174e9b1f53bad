/*
 * Fills the plug-in properties the host sees: one program, the engine's parameter count, stereo
 * output with no inputs, and a synth flag. It also hands out the single plug-in core, built from
 * those properties, the parameter table and the engine.
 */
#include "TavoPluginFactory.h"

#include "TavoIdentity.h"
#include "TavoPlugin.h"

PluginFactory* PluginFactory::create()
{
    return new TavoPluginFactory();
}

TavoPluginFactory::TavoPluginFactory()
{
    m_properties.numPrograms = 1;
    m_properties.numParameters = kNumParameters;
    m_properties.numInputs = 0;
    m_properties.numOutputs = 2;
    m_properties.uniqueId = vstFourCC('T', 'A', 'v', 'o');
    m_properties.name = TAVO_PRODUCT_NAME;
    m_properties.key = TAVO_PRODUCT_KEY;
    m_properties.version = TAVO_PRODUCT_VERSION;
    m_properties.productCode = "ZRM";
    m_properties.isSynth = true;
    m_properties.oldBankPrograms = 128;
    m_properties.oldProgramParameters = 32;
    m_properties.oldParameterInfoSize = 36;
    m_properties.oldProgramNameSize = 24;
}

TavoPluginFactory::~TavoPluginFactory()
{
    delete m_plugin;
}

PluginCore* TavoPluginFactory::getPluginInstance()
{
    // The core is built on the first call and the same pointer is returned afterwards, so every
    // caller shares one core until the destructor deletes it.
    if (!m_plugin)
        m_plugin = new TavoPlugin(m_properties, m_parameters, m_synth, this);
    return m_plugin;
}
