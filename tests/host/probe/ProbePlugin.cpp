// A tiny VST 2.4 plug-in written straight on the binary interface, used to watch what the host
// does. It shows the MIDI it receives in its audio: output 0 carries 1.0 at the frame of each
// note-on, output 1 the key / 127 there. The event list is read during processReplacing, not
// during processEvents, so a host that frees or reuses its storage too early is caught.
//
// Variants (compile definitions): PROBE_NO_INSTANCE returns null, PROBE_BAD_MAGIC returns a
// record with a wrong magic, PROBE_ENTRY_MAIN exports the entry point as "main" only.
#include "vst2_abi.h"

#include <cstring>

namespace
{
struct Probe
{
    AEffect effect;
    audioMasterCallback master;
    float params[2];
    VstEvents* pending; // the host's list, read in processReplacing
    double lastSamplePos;
};

Probe* probeOf(AEffect* e)
{
    return static_cast<Probe*>(e->object);
}

void copy(void* ptr, const char* text, size_t field)
{
    std::strncpy(static_cast<char*>(ptr), text, field - 1);
    static_cast<char*>(ptr)[field - 1] = '\0';
}

[[maybe_unused]] intptr_t dispatcher(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                     float)
{
    Probe* p = probeOf(e);
    switch (opcode)
    {
    case effClose:
        delete p;
        return 1;
    case effMainsChanged:
        if (value)
            p->master(e, audioMasterWantMidi, 0, 1, nullptr, 0.0f);
        return 0;
    case effProcessEvents:
        p->pending = static_cast<VstEvents*>(ptr);
        return 1;
    case effGetParamName:
        copy(ptr, index == 0 ? "Gain" : "Mode", 8);
        return 0;
    case effGetParamLabel:
        copy(ptr, index == 0 ? "dB" : "", 8);
        return 0;
    case effGetParamDisplay:
        copy(ptr, index == 0 ? "-6.0" : "on", 8);
        return 0;
    case effGetEffectName:
        copy(ptr, "Probe", kVstMaxEffectNameLen);
        return 1;
    case effGetPlugCategory:
        return kPlugCategSynth;
    case effCanDo:
        return std::strcmp(static_cast<const char*>(ptr), "receiveVstMidiEvent") == 0 ? 1 : -1;
    case effEditIdle:
        // Asks the host for what a plug-in asks while its editor runs.
        p->master(e, audioMasterBeginEdit, 1, 0, nullptr, 0.0f);
        p->master(e, audioMasterAutomate, 1, 0, nullptr, 0.25f);
        p->master(e, audioMasterEndEdit, 1, 0, nullptr, 0.0f);
        p->master(e, audioMasterSizeWindow, 640, 480, nullptr, 0.0f);
        return 1;
    }
    return 0;
}

[[maybe_unused]] void setParameter(AEffect* e, int32_t index, float value)
{
    if (index >= 0 && index < 2)
        probeOf(e)->params[index] = value;
}

[[maybe_unused]] float getParameter(AEffect* e, int32_t index)
{
    return index >= 0 && index < 2 ? probeOf(e)->params[index] : 0.0f;
}

[[maybe_unused]] void processReplacing(AEffect* e, float**, float** outputs, int32_t frames)
{
    Probe* p = probeOf(e);
    for (int32_t i = 0; i < frames; ++i)
        outputs[0][i] = outputs[1][i] = 0.0f;
    if (p->pending)
    {
        VstEvent* const* list = p->pending->events; // numEvents long, past the declared two
        for (int32_t n = 0; n < p->pending->numEvents; ++n)
        {
            const VstMidiEvent* m = reinterpret_cast<const VstMidiEvent*>(list[n]);
            if (m->type != kVstMidiType || m->deltaFrames < 0 || m->deltaFrames >= frames)
                continue;
            if ((m->midiData[0] & 0xf0) == 0x90 && m->midiData[2] != 0)
            {
                outputs[0][m->deltaFrames] = 1.0f;
                outputs[1][m->deltaFrames] = static_cast<float>(m->midiData[1]) / 127.0f;
            }
        }
        p->pending = nullptr;
    }
    // The host's transport must stand at the first frame of this block: shown as -1 at frame 0.
    const VstTimeInfo* time =
        reinterpret_cast<const VstTimeInfo*>(p->master(e, audioMasterGetTime, 0, 0, nullptr, 0.0f));
    if (!time || (p->lastSamplePos >= 0.0 && time->samplePos <= p->lastSamplePos))
        outputs[0][0] = -1.0f;
    if (time)
        p->lastSamplePos = time->samplePos;
}
} // namespace

#if defined(PROBE_ENTRY_MAIN)
extern "C" __attribute__((visibility("default"))) AEffect*
probeEntry(audioMasterCallback master) __asm__("main");
extern "C" AEffect* probeEntry(audioMasterCallback master)
#else
extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback master)
#endif
{
    if (!master || master(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
#if defined(PROBE_NO_INSTANCE)
    return nullptr;
#elif defined(PROBE_BAD_MAGIC)
    // A host must not touch this record, so it is static: nothing leaks.
    static AEffect bad{};
    bad.magic = vstFourCC('N', 'o', 'p', 'e');
    return &bad;
#else
    Probe* p = new Probe{};
    p->master = master;
    p->lastSamplePos = -1.0;
    AEffect& e = p->effect;
    e.magic = kEffectMagic;
    e.dispatcher = dispatcher;
    e.setParameter = setParameter;
    e.getParameter = getParameter;
    e.processReplacing = processReplacing;
    e.numPrograms = 1;
    e.numParams = 2;
    e.numInputs = 0;
    e.numOutputs = 2;
    e.flags = effFlagsCanReplacing | effFlagsIsSynth;
    e.object = p;
    e.uniqueID = vstFourCC('P', 'r', 'b', 'e');
    e.version = 1;
    return &e;
#endif
}
