#pragma once
/*
 * The plug-in side of the VST 2.4 interface: owns the AEffect record handed to the host and
 * turns the host's C calls (dispatcher, setParameter, getParameter, processReplacing) into
 * virtual operations with the usual VST 2.4 default answers. Subclasses override what they
 * support. No exception leaves a host call: the C entry points catch everything and give the
 * neutral answer (0, silence).
 *
 * Threads: processReplacing (and processEvents in AudioEffectX) come on the host's audio
 * thread, everything else on the host's other threads.
 */
#include "vst2_abi.h"

class AEffEditor;

class AudioEffect
{
  public:
    AudioEffect(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams);
    /** Deletes an editor that is still attached. */
    virtual ~AudioEffect();

    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    /** The record the host talks to; its `object` points back to this instance. */
    AEffect* getAeffect() { return &cEffect; }

    // --- host calls (virtual, with default answers) ---
    virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}
    virtual void setProgram(int32_t program) { curProgram = program; }
    virtual int32_t getProgram() { return curProgram; }
    virtual void setProgramName(char* name);
    virtual void getProgramName(char* name);
    virtual void setParameter(int32_t index, float value);
    virtual float getParameter(int32_t index);
    /** Sets the value and tells the host of the change (audioMasterAutomate). */
    virtual void setParameterAutomated(int32_t index, float value);
    virtual void getParameterLabel(int32_t index, char* label);
    virtual void getParameterDisplay(int32_t index, char* text);
    virtual void getParameterName(int32_t index, char* text);
    /** Chunk handed to the host; the bytes stay valid until the next call. Returns the size. */
    virtual int32_t getChunk(void** data, bool isPreset);
    virtual int32_t setChunk(void* data, int32_t byteSize, bool isPreset);
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(int32_t size) { blockSize = size; }
    /** Audio thread. Default: silence on every output. */
    virtual void processReplacing(float** inputs, float** outputs, int32_t sampleFrames);
    virtual void processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames);

    // --- set-up, called by the subclass's constructor ---
    void setUniqueID(int32_t id) { cEffect.uniqueID = id; }
    void setNumInputs(int32_t inputs) { cEffect.numInputs = inputs; }
    void setNumOutputs(int32_t outputs) { cEffect.numOutputs = outputs; }
    void setInitialDelay(int32_t delay) { cEffect.initialDelay = delay; }
    void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
    void canDoubleReplacing(bool state = true) { setFlag(effFlagsCanDoubleReplacing, state); }
    void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }
    /** Attaches an editor (or detaches with null) and sets effFlagsHasEditor to match. Not owned
     *  by the caller afterwards: the destructor deletes an editor still attached. */
    virtual void setEditor(AEffEditor* newEditor);
    AEffEditor* getEditor() const { return editor; }

    float getSampleRate() const { return sampleRate; }
    int32_t getBlockSize() const { return blockSize; }
    int32_t getNumPrograms() const { return numPrograms; }
    int32_t getNumParams() const { return numParams; }

    // --- calls to the host (nothing happens without a host callback) ---
    int32_t getMasterVersion();
    int32_t getCurrentUniqueId();
    void masterIdle();
    /** Asks the host for its sample rate and keeps it; returns the kept rate. */
    float updateSampleRate();
    int32_t updateBlockSize();

  protected:
    void setFlag(int32_t flag, bool state);
    intptr_t callHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f);

    audioMasterCallback audioMaster;
    AEffEditor* editor = nullptr;
    float sampleRate = 44100.0f;
    int32_t blockSize = 1024;
    int32_t numPrograms;
    int32_t numParams;
    int32_t curProgram = 0;
    AEffect cEffect;

  private:
    // The C entry points stored in cEffect.
    static intptr_t VSTCALLBACK dispatchEffectClass(AEffect* e, int32_t opcode, int32_t index, intptr_t value,
                                                    void* ptr, float opt);
    static void VSTCALLBACK processClass(AEffect* e, float** inputs, float** outputs, int32_t frames);
    static void VSTCALLBACK processReplacingClass(AEffect* e, float** inputs, float** outputs,
                                                  int32_t frames);
    static void VSTCALLBACK processDoubleReplacingClass(AEffect* e, double** inputs, double** outputs,
                                                        int32_t frames);
    static void VSTCALLBACK setParameterClass(AEffect* e, int32_t index, float value);
    static float VSTCALLBACK getParameterClass(AEffect* e, int32_t index);
};

/** Copies text into a host field of `size` bytes (terminator included); always terminated. */
void vstCopyText(char* dest, const char* text, size_t size);
