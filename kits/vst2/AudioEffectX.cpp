/*
 * Turns the VST 2.x dispatcher opcodes into AudioEffectX's virtual calls and wraps the host calls
 * that belong to the 2.x extensions. The dispatcher handles the 2.x opcodes itself and passes
 * every other opcode to AudioEffect::dispatcher, so one override serves both levels. Where the
 * host passes a text or record pointer, the dispatcher tests it for null first, so overrides never
 * see a null pointer for those opcodes. Each default answer means "not supported" (0 or false),
 * except for automation, category and VST version. Each host call goes through callHost and turns
 * the reply into a bool or a typed pointer.
 */
#include "AudioEffectX.h"

#include "AEffEditor.h"

AudioEffectX::AudioEffectX(audioMasterCallback audioMaster_, int32_t numPrograms_, int32_t numParams_)
    : AudioEffect(audioMaster_, numPrograms_, numParams_)
{
}

// --- default answers ---

int32_t AudioEffectX::processEvents(VstEvents*)
{
    // 0 tells the host that the events were not taken.
    return 0;
}

bool AudioEffectX::canParameterBeAutomated(int32_t)
{
    return true;
}

bool AudioEffectX::string2parameter(int32_t, char*)
{
    return false;
}

bool AudioEffectX::getProgramNameIndexed(int32_t, int32_t, char*)
{
    return false;
}

bool AudioEffectX::copyProgram(int32_t)
{
    return false;
}

bool AudioEffectX::getInputProperties(int32_t, VstPinProperties*)
{
    return false;
}

bool AudioEffectX::getOutputProperties(int32_t, VstPinProperties*)
{
    return false;
}

VstPlugCategory AudioEffectX::getPlugCategory()
{
    // The category follows the synth flag set by isSynth(): with effFlagsIsSynth set the answer is
    // kPlugCategSynth (2), otherwise kPlugCategUnknown (0).
    return (cEffect.flags & effFlagsIsSynth) ? kPlugCategSynth : kPlugCategUnknown;
}

bool AudioEffectX::getEffectName(char*)
{
    return false;
}

bool AudioEffectX::getVendorString(char*)
{
    return false;
}

bool AudioEffectX::getProductString(char*)
{
    return false;
}

int32_t AudioEffectX::getVendorVersion()
{
    return 0;
}

intptr_t AudioEffectX::canDo(char*)
{
    return 0;
}

int32_t AudioEffectX::getGetTailSize()
{
    return 0;
}

int32_t AudioEffectX::getVstVersion()
{
    // Answers 2400.
    return kVstVersion;
}

int32_t AudioEffectX::getNumMidiInputChannels()
{
    return 0;
}

int32_t AudioEffectX::getNumMidiOutputChannels()
{
    return 0;
}

int32_t AudioEffectX::startProcess()
{
    return 0;
}

int32_t AudioEffectX::stopProcess()
{
    return 0;
}

bool AudioEffectX::setBypass(bool)
{
    return false;
}

// --- calls to the host ---

void AudioEffectX::wantEvents(int32_t filter)
{
    // The filter goes in the value slot; the default of 1 comes from the header.
    callHost(audioMasterWantMidi, 0, filter);
}

VstTimeInfo* AudioEffectX::getTimeInfo(int32_t filter)
{
    // The host sends the pointer back as intptr_t. A 0 reply, which also comes when there is no
    // host callback, becomes a null pointer.
    return reinterpret_cast<VstTimeInfo*>(callHost(audioMasterGetTime, 0, filter));
}

bool AudioEffectX::updateDisplay()
{
    return callHost(audioMasterUpdateDisplay) != 0;
}

bool AudioEffectX::sizeWindow(int32_t width, int32_t height)
{
    // The width goes in the index slot and the height in the value slot.
    return callHost(audioMasterSizeWindow, width, height) != 0;
}

bool AudioEffectX::beginEdit(int32_t index)
{
    return callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffectX::endEdit(int32_t index)
{
    return callHost(audioMasterEndEdit, index) != 0;
}

bool AudioEffectX::ioChanged()
{
    return callHost(audioMasterIOChanged) != 0;
}

int32_t AudioEffectX::canHostDo(const char* text)
{
    // The const_cast is needed only because the callback's ptr parameter is a plain void*.
    return static_cast<int32_t>(callHost(audioMasterCanDo, 0, 0, const_cast<char*>(text)));
}

// --- dispatcher ---

intptr_t AudioEffectX::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    char* text = static_cast<char*>(ptr);
    switch (opcode)
    {
    case effProcessEvents:
        // A null event list answers 0 without calling processEvents.
        return ptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case effCanBeAutomated:
        // An index outside 0..numParams-1 answers 0 before the override runs, so overrides may
        // assume a valid index.
        return index >= 0 && index < numParams && canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter:
        return text && index >= 0 && index < numParams && string2parameter(index, text) ? 1 : 0;
    case effGetProgramNameIndexed:
        // The host's value carries the category and index carries the program, so the arguments
        // are swapped into the override's (category, index) order.
        return text && getProgramNameIndexed(static_cast<int32_t>(value), index, text) ? 1 : 0;
    case effCopyProgram:
        return copyProgram(index) ? 1 : 0;
    case effGetInputProperties:
        return ptr && getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetOutputProperties:
        return ptr && getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetPlugCategory:
        return getPlugCategory();
    case effSetBlockSizeAndSampleRate:
        // The block size comes from value and the sample rate from opt, and both go through the
        // virtual setters so that overrides see them.
        setBlockSize(static_cast<int32_t>(value));
        setSampleRate(opt);
        return 0;
    case effSetBypass:
        return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName:
        return text && getEffectName(text) ? 1 : 0;
    case effGetVendorString:
        return text && getVendorString(text) ? 1 : 0;
    case effGetProductString:
        return text && getProductString(text) ? 1 : 0;
    case effGetVendorVersion:
        return getVendorVersion();
    case effCanDo:
        return text ? canDo(text) : 0;
    case effGetTailSize:
        return getGetTailSize();
    case effGetVstVersion:
        return getVstVersion();
    case effEditKeyDown:
    case effEditKeyUp:
        if (editor)
        {
            // The key code is built from index (character), value (virtual key) and opt
            // (modifier). For example, index 0, value 3 and opt 1.0f give character 0, virt 3 and
            // modifier 1.
            VstKeyCode key{index, static_cast<uint8_t>(value), static_cast<uint8_t>(opt)};
            return (opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key)) ? 1 : 0;
        }
        return 0;
    case effSetEditKnobMode:
        return editor && editor->setKnobMode(static_cast<int32_t>(value)) ? 1 : 0;
    case effGetNumMidiInputChannels:
        return getNumMidiInputChannels();
    case effGetNumMidiOutputChannels:
        return getNumMidiOutputChannels();
    case effStartProcess:
        return startProcess();
    case effStopProcess:
        return stopProcess();
    default:
        // Any opcode not handled above, including effOpen and the parameter and chunk opcodes,
        // gets the base answer.
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}
