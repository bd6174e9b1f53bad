#pragma once
/*
 * The engine's link to the editor, through the plug-in core's queue to the editor.
 */
#include "DspToEditorInterface.h"

class PluginCore;

class DspToEditor : public DspToEditorInterface
{
  public:
    explicit DspToEditor(PluginCore& core) : m_core(core) {}
    void postDisplayParameterInt(int id, int value) override;

  private:
    PluginCore& m_core;
};
