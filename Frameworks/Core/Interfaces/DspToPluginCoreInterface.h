#pragma once
/*
 * The engine's way back to the plug-in core.
 */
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
