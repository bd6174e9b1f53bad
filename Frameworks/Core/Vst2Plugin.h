#pragma once
/*
 * The object the host sees: the VST 2.4 face. It forwards each host call, on the caller's thread,
 * to the core, the engine or the preset library, and copies every text into the host's field at
 * its width, always terminated. The host owns it; its destruction (on the host's close request)
 * takes the whole plug-in apart through the core.
 */
#include "AudioEffectX.h"
#include "PluginProperties.h"

class DspEngine;
class Parameters;
class PluginCore;
class PresetManager;

/** Announces the plug-in's capabilities to the VST object. */
void vstSetup(AudioEffectX* effect, const PluginProperties& properties);

/** Copies text into a host name field (Vst2Plugin::kNameSize bytes: at most 23 characters, then
    the terminator), as the face copies program and parameter names. Null copies as empty. */
void vstStringCopy(const char* text, char* dest);

class Vst2Plugin : public AudioEffectX
{
  public:
    // Host field sizes in bytes, terminator included.
    static constexpr size_t kEffectNameSize = 32;
    static constexpr size_t kProductStringSize = 64;
    static constexpr size_t kNameSize = 24;   // program and parameter names, fixed labels
    static constexpr size_t kDisplaySize = 8; // display texts and dynamic labels

    Vst2Plugin(audioMasterCallback audioMaster, const PluginProperties& properties, PluginCore& core,
               DspEngine& engine, PresetManager& presetManager);
    /** Shuts the plug-in down (the core destroys the factory, the engine and the editor). */
    ~Vst2Plugin() override;

    // --- host calls ---
    void open() override {}
    void suspend() override;
    void resume() override;
    /** Ignores 0, negative and non-finite rates. */
    void setSampleRate(float rate) override;
    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override;
    int32_t processEvents(VstEvents* events) override;
    int32_t startProcess() override { return 0; }
    int32_t stopProcess() override { return 0; }

    void setProgram(int32_t program) override;
    void setProgramName(char*) override {}
    void getProgramName(char* name) override;
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
    bool copyProgram(int32_t) override { return false; }

    void setParameter(int32_t index, float value) override;
    /** Only tells the host (audioMasterAutomate); the value is not set again. */
    void setParameterAutomated(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    void getParameterName(int32_t index, char* text) override;
    void getParameterLabel(int32_t index, char* label) override;
    void getParameterDisplay(int32_t index, char* text) override;

    int32_t getChunk(void** data, bool isPreset) override;
    int32_t setChunk(void* data, int32_t byteSize, bool isPreset) override;

    bool getEffectName(char* name) override;
    bool getProductString(char* text) override;
    bool getVendorString(char* text) override;
    int32_t getVendorVersion() override { return 1; }
    intptr_t canDo(char* text) override;
    int32_t getNumMidiInputChannels() override { return 1; }
    int32_t getNumMidiOutputChannels() override { return 0; }
    bool getOutputProperties(int32_t index, VstPinProperties* properties) override;

    PluginCore& getCore() { return m_core; }
    DspEngine& getEngine() { return m_engine; }

  private:
    bool isParameter(int32_t index) const;

    PluginProperties m_properties;
    const Parameters& m_parameters;
    PluginCore& m_core;
    DspEngine& m_engine;
    PresetManager& m_presetManager;
};
