/*
 * Implements the plug-in side of the VST 2.4 C interface. The constructor fills the AEffect record
 * cEffect with static entry points and a back pointer to this object. The host calls those entry
 * points with the record, and each one finds the instance through object, contains exceptions and
 * forwards to a virtual member. The dispatcher turns opcodes into calls such as open, setProgram
 * or the editor's methods, while calls toward the host go through callHost. The instance lives
 * until the host sends effClose, which deletes it.
 */
#include "AudioEffect.h"

#include "AEffEditor.h"

#include <cstring>

// Copies at most size - 1 bytes and terminates whenever size is nonzero: size 4 with "hello" gives
// "hel", and a null text gives an empty string.
void vstCopyText(char* dest, const char* text, size_t size)
{
    if (!dest || size == 0)
        return;
    size_t n = 0;
    if (text)
        while (n + 1 < size && text[n] != '\0')
            ++n;
    if (n > 0)
        std::memcpy(dest, text, n);
    dest[n] = '\0';
}

AudioEffect::AudioEffect(audioMasterCallback audioMaster_, int32_t numPrograms_, int32_t numParams_)
    : audioMaster(audioMaster_), numPrograms(numPrograms_), numParams(numParams_)
{
    // Zeroes every field first, so flags and any field not set below start at zero.
    std::memset(&cEffect, 0, sizeof(cEffect));
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEffectClass;
    cEffect.process = processClass;
    cEffect.setParameter = setParameterClass;
    cEffect.getParameter = getParameterClass;
    cEffect.numPrograms = numPrograms_;
    cEffect.numParams = numParams_;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    // The back pointer that guardedCall uses to reach this instance from each entry point.
    cEffect.object = this;
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingClass;
    cEffect.processDoubleReplacing = processDoubleReplacingClass;
}

AudioEffect::~AudioEffect()
{
    // The effect owns the editor passed to setEditor and deletes it along with itself.
    delete editor;
}

void AudioEffect::setFlag(int32_t flag, bool state)
{
    // flag is a bit mask; the other bits in flags are left as they are.
    if (state)
        cEffect.flags |= flag;
    else
        cEffect.flags &= ~flag;
}

void AudioEffect::setEditor(AEffEditor* newEditor)
{
    editor = newEditor;
    // Tells the host through effFlagsHasEditor whether an editor exists; passing nullptr clears
    // the bit.
    setFlag(effFlagsHasEditor, newEditor != nullptr);
}

intptr_t AudioEffect::callHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    // Without a host callback, every call answers 0.
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

// --- default answers ---

void AudioEffect::setProgramName(char*) {}

void AudioEffect::getProgramName(char* name)
{
    if (name)
        *name = '\0';
}

void AudioEffect::setParameter(int32_t, float) {}

float AudioEffect::getParameter(int32_t)
{
    return 0.0f;
}

void AudioEffect::setParameterAutomated(int32_t index, float value)
{
    // The new value is applied before the host hears of it through audioMasterAutomate, which
    // carries the value in opt.
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::getParameterLabel(int32_t, char* label)
{
    if (label)
        *label = '\0';
}

void AudioEffect::getParameterDisplay(int32_t, char* text)
{
    if (text)
        *text = '\0';
}

void AudioEffect::getParameterName(int32_t, char* text)
{
    if (text)
        *text = '\0';
}

int32_t AudioEffect::getChunk(void** data, bool)
{
    if (data)
        *data = nullptr;
    return 0;
}

int32_t AudioEffect::setChunk(void*, int32_t, bool)
{
    return 0;
}

void AudioEffect::processReplacing(float**, float** outputs, int32_t sampleFrames)
{
    // The default output is silence: each of cEffect.numOutputs channels is zeroed and null
    // channel pointers are skipped, so 64 frames clear 256 bytes per channel.
    if (!outputs || sampleFrames <= 0)
        return;
    for (int32_t ch = 0; ch < cEffect.numOutputs; ++ch)
        if (outputs[ch])
            std::memset(outputs[ch], 0, sizeof(float) * static_cast<size_t>(sampleFrames));
}

void AudioEffect::processDoubleReplacing(double**, double** outputs, int32_t sampleFrames)
{
    if (!outputs || sampleFrames <= 0)
        return;
    for (int32_t ch = 0; ch < cEffect.numOutputs; ++ch)
        if (outputs[ch])
            std::memset(outputs[ch], 0, sizeof(double) * static_cast<size_t>(sampleFrames));
}

// --- calls to the host ---

int32_t AudioEffect::getMasterVersion()
{
    const intptr_t version = callHost(audioMasterVersion);
    // A host that answers 0 is taken as version 1.
    return version ? static_cast<int32_t>(version) : 1;
}

int32_t AudioEffect::getCurrentUniqueId()
{
    return static_cast<int32_t>(callHost(audioMasterCurrentId));
}

void AudioEffect::masterIdle()
{
    callHost(audioMasterIdle);
}

float AudioEffect::updateSampleRate()
{
    const intptr_t rate = callHost(audioMasterGetSampleRate);
    // The host answers in whole numbers; an answer of 0 or less keeps the previous sampleRate.
    if (rate > 0)
        sampleRate = static_cast<float>(rate);
    return sampleRate;
}

int32_t AudioEffect::updateBlockSize()
{
    const intptr_t size = callHost(audioMasterGetBlockSize);
    // Likewise, the previous blockSize stays when the host answers 0 or less.
    if (size > 0)
        blockSize = static_cast<int32_t>(size);
    return blockSize;
}

// --- dispatcher ---

intptr_t AudioEffect::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    char* text = static_cast<char*>(ptr);
    // Parameter indices run from 0 to numParams - 1; the name opcodes below check this.
    const bool validParam = index >= 0 && index < numParams;
    switch (opcode)
    {
    case effOpen:
        open();
        return 0;
    case effClose:
        close();
        // dispatchEffectClass deletes the instance itself after this returns.
        return 1;
    case effSetProgram:
        // A program number outside 0 to numPrograms - 1 is ignored.
        if (value >= 0 && value < numPrograms)
            setProgram(static_cast<int32_t>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (text)
            setProgramName(text);
        return 0;
    case effGetProgramName:
        if (text)
            getProgramName(text);
        return 0;
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
        // The buffer is emptied first, so the host reads an empty string for an invalid index or
        // when an override writes nothing.
        if (!text)
            return 0;
        *text = '\0';
        if (!validParam)
            return 0;
        if (opcode == effGetParamLabel)
            getParameterLabel(index, text);
        else if (opcode == effGetParamDisplay)
            getParameterDisplay(index, text);
        else
            getParameterName(index, text);
        return 0;
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        setBlockSize(static_cast<int32_t>(value));
        return 0;
    case effMainsChanged:
        if (value)
            resume();
        else
            suspend();
        return 0;
    case effEditGetRect:
        if (editor && ptr)
            return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
        return 0;
    case effEditOpen:
        // Without an editor, the host is told that the editor did not open.
        return editor && editor->open(ptr) ? 1 : 0;
    case effEditClose:
        if (editor)
            editor->close();
        return 0;
    case effEditIdle:
        if (editor)
            editor->idle();
        return 0;
    case effIdentify:
        return vstFourCC('N', 'v', 'E', 'f');
    case effGetChunk:
        if (!ptr)
            return 0;
        // A nonzero index reaches getChunk as its flag, and ptr receives the chunk's address.
        return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk:
        // value is the chunk's size in bytes; sizes outside 1 to INT32_MAX are refused before
        // narrowing to int32_t.
        if (!ptr || value <= 0 || value > INT32_MAX)
            return 0;
        return setChunk(ptr, static_cast<int32_t>(value), index != 0);
    default:
        return 0;
    }
}

// --- C entry points ---

namespace
{
/** Runs a call on the instance behind an effect record; no exception crosses into the host. */
template <typename Result, typename Call> Result guardedCall(AEffect* e, Result fallback, Call&& call)
{
    // A null record, or a record with no instance, gives the fallback without making the call.
    auto* self = e ? static_cast<AudioEffect*>(e->object) : nullptr;
    if (!self)
        return fallback;
    try
    {
        return call(*self);
    }
    catch (...)
    {
        // Any exception from the call becomes the fallback, so nothing unwinds through the host's
        // C frames.
        return fallback;
    }
}
} // namespace

intptr_t VSTCALLBACK AudioEffect::dispatchEffectClass(AEffect* e, int32_t opcode, int32_t index,
                                                      intptr_t value, void* ptr, float opt)
{
    return guardedCall<intptr_t>(e, 0,
                                 [&](AudioEffect& self) -> intptr_t
                                 {
                                     if (opcode != effClose)
                                         return self.dispatcher(opcode, index, value, ptr, opt);
                                     // The member dispatcher runs close first and the instance is
                                     // then deleted, so neither self nor its record may be used
                                     // after this call.
                                     self.dispatcher(effClose, index, value, ptr, opt);
                                     delete &self; // the host's close request ends the instance
                                     return 1;
                                 });
}

void VSTCALLBACK AudioEffect::processClass(AEffect*, float**, float**, int32_t)
{
    // The accumulating process call is deprecated in VST 2.4; hosts use processReplacing.
}

void VSTCALLBACK AudioEffect::processReplacingClass(AEffect* e, float** inputs, float** outputs,
                                                    int32_t frames)
{
    guardedCall<bool>(e, false,
                      [&](AudioEffect& self)
                      {
                          self.processReplacing(inputs, outputs, frames);
                          return true;
                      });
}

void VSTCALLBACK AudioEffect::processDoubleReplacingClass(AEffect* e, double** inputs, double** outputs,
                                                          int32_t frames)
{
    guardedCall<bool>(e, false,
                      [&](AudioEffect& self)
                      {
                          self.processDoubleReplacing(inputs, outputs, frames);
                          return true;
                      });
}

void VSTCALLBACK AudioEffect::setParameterClass(AEffect* e, int32_t index, float value)
{
    guardedCall<bool>(e, false,
                      [&](AudioEffect& self)
                      {
                          // Out-of-range indices are dropped, so setParameter only sees 0 to
                          // numParams - 1.
                          if (index >= 0 && index < self.numParams)
                              self.setParameter(index, value);
                          return true;
                      });
}

float VSTCALLBACK AudioEffect::getParameterClass(AEffect* e, int32_t index)
{
    return guardedCall<float>(e, 0.0f,
                              [&](AudioEffect& self) {
                                  // An out-of-range index reads as 0 without calling getParameter.
                                  return index >= 0 && index < self.numParams ? self.getParameter(index)
                                                                              : 0.0f;
                              });
}
