#pragma once
/*
 * The VST 2.x extensions on top of AudioEffect: events, pin properties, names, canDo and the
 * host calls that go with them (automation notices, display updates, MIDI wish, window size,
 * edit gestures, time info).
 */
#include "AudioEffect.h"

class AudioEffectX : public AudioEffect
{
  public:
    AudioEffectX(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams);

    intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;

    // --- host calls (virtual, with default answers) ---
    /** Audio thread: the events of the next block. Returns 1 when they were taken. */
    virtual int32_t processEvents(VstEvents* events);
    virtual bool canParameterBeAutomated(int32_t index);
    virtual bool string2parameter(int32_t index, char* text);
    virtual bool getProgramNameIndexed(int32_t category, int32_t index, char* text);
    virtual bool copyProgram(int32_t destination);
    virtual bool getInputProperties(int32_t index, VstPinProperties* properties);
    virtual bool getOutputProperties(int32_t index, VstPinProperties* properties);
    virtual VstPlugCategory getPlugCategory();
    /** Field sizes: effect name kVstMaxEffectNameLen, vendor and product 64 (terminator extra). */
    virtual bool getEffectName(char* name);
    virtual bool getVendorString(char* text);
    virtual bool getProductString(char* text);
    virtual int32_t getVendorVersion();
    /** 1 yes, -1 no, 0 don't know. */
    virtual intptr_t canDo(char* text);
    virtual int32_t getGetTailSize();
    virtual int32_t getVstVersion();
    virtual int32_t getNumMidiInputChannels();
    virtual int32_t getNumMidiOutputChannels();
    virtual int32_t startProcess();
    virtual int32_t stopProcess();
    virtual bool setBypass(bool onOff);

    // --- set-up ---
    void isSynth(bool state = true) { setFlag(effFlagsIsSynth, state); }
    void noTail(bool state = true) { setFlag(effFlagsNoSoundInStop, state); }
    void canMono(bool state = true) { setFlag(effFlagsCanMono, state); }

    // --- calls to the host ---
    /** Tells the host that the plug-in wants MIDI events (audioMasterWantMidi). */
    void wantEvents(int32_t filter = 1);
    /** The host's transport; null when the host gives none. Audio thread. */
    VstTimeInfo* getTimeInfo(int32_t filter);
    /** Asks the host to refresh what it shows of the plug-in (audioMasterUpdateDisplay). */
    bool updateDisplay();
    bool sizeWindow(int32_t width, int32_t height);
    bool beginEdit(int32_t index);
    bool endEdit(int32_t index);
    bool ioChanged();
    /** 1 yes, -1 no, 0 don't know. */
    int32_t canHostDo(const char* text);
};
