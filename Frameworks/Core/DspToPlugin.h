#pragma once
/*
 * The engine's link back to the plug-in core.
 */
#include "DspToPluginCoreInterface.h"

class PluginCore;

class DspToPlugin : public DspToPluginCoreInterface
{
  public:
    explicit DspToPlugin(PluginCore& core) : m_core(core) {}
    void setProgram(unsigned long program) override;
    void reloadCurrentProgram() override;

  private:
    PluginCore& m_core;
};
