#pragma once
/*
 * The engine's way back to the plug-in core.
 */
class PluginCore;

class DspToPluginCoreInterface
{
  public:
    /** A MIDI program change selected program `program` of the current category. Audio thread. */
    virtual void setProgram(unsigned long program) = 0;
    /** Apply the current program to the engine again (after a sample-rate change). */
    virtual void reloadCurrentProgram() = 0;

  protected:
    ~DspToPluginCoreInterface() = default;
};

class DspToPlugin : public DspToPluginCoreInterface
{
  public:
    explicit DspToPlugin(PluginCore& core) : m_core(core) {}
    void setProgram(unsigned long program) override;
    void reloadCurrentProgram() override;

  private:
    PluginCore& m_core;
};
