/*
 * Passes the engine's integer display values into the core's editor queue.
 */
#include "DspToEditor.h"

#include "PluginCore.h"

void DspToEditor::postDisplayParameterInt(int id, int value)
{
    m_core.pushToGui(static_cast<unsigned int>(id), value);
}
