/*
 * Implements the host-facing VST 2.4 object. Each host call is passed on, on the calling thread,
 * to one of three places: the core (programs, parameter values, chunks, shutdown), the DSP engine
 * (processing, sample rate, display texts) or the parameter table (names, fixed labels). Text
 * answers are written into the host's fixed-width fields. Fields that may be left without an
 * answer are cleared first, so every early return still leaves a terminated empty text. Setup runs
 * once, in the constructor, from the plug-in's properties.
 */
#include "Vst2Plugin.h"

#include "DspEngine.h"
#include "Parameters.h"
#include "PluginCore.h"
#include "Program.h"
#include "TavoIdentity.h"

#include <cstring>

void vstSetup(AudioEffectX* effect, const PluginProperties& properties)
{
    // With programs as chunks, the host saves and restores state through getChunk and setChunk
    // rather than by reading parameters one by one.
    effect->programsAreChunks(true);
    effect->setNumInputs(properties.numInputs);
    effect->setNumOutputs(properties.numOutputs);
    effect->canProcessReplacing(true);
    if (properties.isSynth)
        effect->isSynth(true);
    effect->setUniqueID(properties.uniqueId);
    effect->canMono(true);
}

void vstStringCopy(const char* text, char* dest)
{
    vstCopyText(dest, text, Vst2Plugin::kNameSize);
}

Vst2Plugin::Vst2Plugin(audioMasterCallback audioMaster, const PluginProperties& properties, PluginCore& core,
                       DspEngine& engine, PresetManager& presetManager)
    : AudioEffectX(audioMaster, properties.numPrograms, properties.numParameters), m_properties(properties),
      m_parameters(core.getParameters()), m_core(core), m_engine(engine), m_presetManager(presetManager)
{
    vstSetup(this, m_properties);
}

Vst2Plugin::~Vst2Plugin()
{
    m_core.shutdown();
}

bool Vst2Plugin::isParameter(int32_t index) const
{
    // The sign is tested before the cast, since a negative index would otherwise become a huge
    // unsigned value. Valid indexes run from 0 to one below the core's parameter count.
    return index >= 0 && static_cast<unsigned long>(index) < m_core.getParameterCount();
}

// --- processing ---

void Vst2Plugin::suspend()
{
    m_engine.suspend();
}

void Vst2Plugin::resume()
{
    // Event delivery is asked for again on every resume, before the engine restarts, so that MIDI
    // keeps reaching processEvents.
    wantEvents(1);
    m_engine.resume();
}

void Vst2Plugin::setSampleRate(float rate)
{
    if (!DspEngine::isPlayableSampleRate(rate)) // the instance keeps the rate it has
        return;
    // The base class keeps its own copy of the rate. The engine is told only after the check
    // above, so both hold the same playable rate.
    AudioEffectX::setSampleRate(rate);
    m_engine.setSampleRate(rate);
}

void Vst2Plugin::processReplacing(float** inputs, float** outputs, int32_t sampleFrames)
{
    m_engine.processReplacing(inputs, outputs, sampleFrames);
}

int32_t Vst2Plugin::processEvents(VstEvents* events)
{
    m_engine.processEvents(events);
    return 1;
}

// --- programs ---

void Vst2Plugin::setProgram(int32_t program)
{
    m_core.setProgramFromHost(static_cast<unsigned int>(program));
}

void Vst2Plugin::getProgramName(char* name)
{
    // The program being played; reading it takes no lock, so any host thread may ask.
    const Program* program = m_core.getActiveProgram();
    vstStringCopy(program ? program->getName().c_str() : "", name);
}

bool Vst2Plugin::getProgramNameIndexed(int32_t, int32_t, char* text)
{
    getProgramName(text);
    return true;
}

// --- parameters ---

void Vst2Plugin::setParameter(int32_t index, float value)
{
    // Only negative indexes are filtered here; any upper bound is left to the core.
    if (index < 0)
        return;
    m_core.setParameterFromHost(static_cast<unsigned int>(index), value);
}

void Vst2Plugin::setParameterAutomated(int32_t index, float value)
{
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

float Vst2Plugin::getParameter(int32_t index)
{
    return isParameter(index) ? m_core.getParameterValue(static_cast<unsigned int>(index)) : 0.0f;
}

void Vst2Plugin::getParameterName(int32_t index, char* text)
{
    vstStringCopy(isParameter(index) ? m_parameters.getShortName(static_cast<size_t>(index)).c_str() : "",
                  text);
}

void Vst2Plugin::getParameterLabel(int32_t index, char* label)
{
    vstStringCopy("", label);
    if (!isParameter(index) || !m_parameters.hasLabel(static_cast<size_t>(index)))
        return;
    if (m_parameters.labelIsDynamic(static_cast<size_t>(index)))
    {
        m_engine.getParameterLabel(index, label, kDisplaySize);
        // The engine is given the 8-byte display width. Writing the terminator into the last byte
        // keeps the text terminated even if the engine fills every byte, which leaves at most
        // seven characters.
        label[kDisplaySize - 1] = '\0';
    }
    else
        vstStringCopy(m_parameters.getLabel(static_cast<size_t>(index)).c_str(), label);
}

void Vst2Plugin::getParameterDisplay(int32_t index, char* text)
{
    vstCopyText(text, "", kDisplaySize);
    if (!isParameter(index))
        return;
    m_engine.getParameterDisplay(index, text, kDisplaySize);
    text[kDisplaySize - 1] = '\0';
}

// --- chunks ---

int32_t Vst2Plugin::getChunk(void** data, bool isPreset)
{
    return m_core.getChunk(data, isPreset);
}

int32_t Vst2Plugin::setChunk(void* data, int32_t byteSize, bool isPreset)
{
    return m_core.setChunk(data, byteSize, isPreset);
}

// --- identity ---

bool Vst2Plugin::getEffectName(char* name)
{
    vstCopyText(name, m_properties.name, kEffectNameSize);
    return true;
}

bool Vst2Plugin::getProductString(char* text)
{
    vstCopyText(text, m_properties.name, kProductStringSize);
    return true;
}

bool Vst2Plugin::getVendorString(char* text)
{
    vstCopyText(text, kMakerWebAddress, kProductStringSize);
    return true;
}

intptr_t Vst2Plugin::canDo(char* text)
{
    // Capability names must match exactly, case included. The answer is 1 for a listed capability
    // and -1 for anything else.
    static const char* const kCanDo[] = {"receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo"};
    for (const char* capability : kCanDo)
        if (std::strcmp(text, capability) == 0)
            return 1;
    return -1;
}

bool Vst2Plugin::getOutputProperties(int32_t index, VstPinProperties* properties)
{
    // Six output pins, indexes 0 to 5, are described; a null pointer is refused.
    if (index < 0 || index > 5 || !properties)
        return false;
    vstCopyText(properties->label, m_properties.productCode, sizeof(properties->label));
    // Pins 0 and 1 are flagged as stereo; pins 2 to 5 are active but not stereo. Every pin carries
    // the same label.
    properties->flags = kVstPinIsActive | (index <= 1 ? kVstPinIsStereo : 0);
    return true;
}
