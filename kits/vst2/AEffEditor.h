#pragma once
/*
 * Base class of a plug-in editor as the VST 2.4 dispatcher drives it. The host's editor
 * opcodes (rectangle, open, close, idle, keys, knob mode) reach these virtual operations
 * through AudioEffect's dispatcher. All calls come on the host's user-interface thread.
 */
#include "vst2_abi.h"

class AudioEffect;

class AEffEditor
{
  public:
    explicit AEffEditor(AudioEffect* effect = nullptr);
    virtual ~AEffEditor() = default;

    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    AudioEffect* getEffect() const { return effect; }

    /** Hands the host the editor's size; false when the editor has none. */
    virtual bool getRect(ERect** rect);
    /** Opens the editor inside the host's window (platform window handle). */
    virtual bool open(void* ptr);
    virtual void close();
    virtual bool isOpen() const { return systemWindow != nullptr; }
    virtual void idle() {}
    /** Keys the host forwards; true when the editor used the key. */
    virtual bool onKeyDown(VstKeyCode& keyCode);
    virtual bool onKeyUp(VstKeyCode& keyCode);
    virtual bool setKnobMode(int32_t mode);

  protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};
