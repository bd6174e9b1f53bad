/*
 * Forwards the engine's program requests unchanged to the plug-in core.
 */
#include "DspToPlugin.h"

#include "PluginCore.h"

void DspToPlugin::setProgram(unsigned long program)
{
    m_core.midiProgramChange(program);
}

void DspToPlugin::reloadCurrentProgram()
{
    m_core.reloadCurrentProgram();
}
