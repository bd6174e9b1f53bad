#pragma once
/*
 * The product's plug-in core: creates the editor, defines the old-id map and plays the on-screen
 * keyboard's notes. Owns the editor object.
 */
#include "PluginCore.h"

class VstSynth;
class myEditor;

class TavoPlugin : public PluginCore
{
public:
    static constexpr int kKeyDownId = 63;
    static constexpr int kKeyUpId = 64;

    TavoPlugin(const PluginProperties& properties, const Parameters& parameters, VstSynth& synth,
               PluginFactory* factory);
    /** Deletes the editor object, if one was created. */
    ~TavoPlugin() override;

    /** Editor's thread: 63 key down, 64 key up, value = key (a signed 8-bit number); others ignored. */
    void changedDisplayParameterInt(int id, int value) override;
    EditorCore* createEditor(Vst2Plugin* plugin) override;
    void defineParameterIdMappings() override;

private:
    myEditor* m_editorObject = nullptr;
    VstSynth& m_synth;
};
