#pragma once
/*
 * The product's factory: fills the plug-in properties and owns the engine and the core.
 */
#include "PluginFactory.h"
#include "VstSynth.h"

class TavoPlugin;

class TavoPluginFactory : public PluginFactory
{
  public:
    TavoPluginFactory();
    /** Deletes the core (which deletes the editor), then the engine and the table go. */
    ~TavoPluginFactory() override;

    DspEngine* getDspEngine() override { return &m_synth; }
    PluginCore* getPluginInstance() override;

  private:
    VstSynth m_synth;
    TavoPlugin* m_plugin = nullptr;
};
