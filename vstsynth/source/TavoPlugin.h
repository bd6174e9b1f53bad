#pragma once
/*
 * The product's plug-in core: creates the editor, defines the old-id map and plays the on-screen
 * keyboard's notes. Owns the editor object.
 */
#include "ParameterIds.h"
#include "PluginCore.h"

class VstSynth;
class myEditor;

class TavoPlugin : public PluginCore
{
  public:
    TavoPlugin(const PluginProperties& properties, const Parameters& parameters, VstSynth& synth,
               PluginFactory* factory);
    /** Deletes the editor object, if one was created. */
    ~TavoPlugin() override;

    /** Editor's thread: kKeyDownId or kKeyUpId, value = key (a signed 8-bit number); others ignored. */
    void changedDisplayParameterInt(int id, int value) override;
    EditorCore* createEditor(Vst2Plugin* plugin) override;
    void defineParameterIdMappings() override;
    /** Converts the values of a freshly read old program whose meaning changed: Coupler, the four
        harmonic numbers and Ratio. Values outside 0..1 count as the nearest end. */
    void remapPresetParameters(Program* program) override;

    /** Coupler by int(3 v) of the old value: off, octave, fourth, fifth. */
    static const float kRemappedCoupler[4];
    /** Harmonic numbers by int(11 v + 1) of the old value: the twelve steps 0, 1/11 .. 1. */
    static const float kRemappedHarmonics[16];
    /** Current ids of the four harmonic numbers. */
    static const unsigned long kHarmonicsIndexes[4];

  private:
    myEditor* m_editorObject = nullptr;
    VstSynth& m_synth;
};
