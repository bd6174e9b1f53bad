/*
 * Loads a VST 2.4 plug-in from a shared library and drives one instance of it through the host
 * side of the interface. PluginLibrary::open loads the file and finds its entry point.
 * PluginInstance::create calls that entry with hostCallback and keeps the returned AEffect, whose
 * `user` field then points back at the instance so callbacks reach answer. The lifecycle is open,
 * resume, process, suspend, close: each step is guarded by a flag, resume runs open and close runs
 * suspend when needed, and after close no call reaches the plug-in. Requests from the plug-in are
 * noted in a HostRecord guarded by m_recordLock.
 */
#include "VstPlugin.h"
#include "LibraryLoading.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vsthost
{

// --- library ---

std::shared_ptr<PluginLibrary> PluginLibrary::open(const std::string& path, LoadError& error,
                                                   std::string& message)
{
    // Checked first so that a missing file is reported as such rather than as a load failure.
    if (!isRegularFile(path))
    {
        error = LoadError::FileMissing;
        message = path + ": no such file";
        return nullptr;
    }
    std::string why;
    void* handle = loadLibrary(path, why);
    if (!handle)
    {
        error = LoadError::NotSharedLibrary;
        message = path + ": not a loadable shared library (" + why + ")";
        return nullptr;
    }
    // Shared ownership lets instances keep the library loaded; when a check below fails, dropping
    // the pointer runs the destructor, which unloads the library again.
    std::shared_ptr<PluginLibrary> library(new PluginLibrary());
    library->m_handle = handle;
    library->m_path = path;
    // VSTPluginMain is tried before main; the first symbol found is used and its name is kept.
    for (const char* name : {"VSTPluginMain", "main"})
    {
        if (void* symbol = findSymbol(handle, name))
        {
            library->m_entry = reinterpret_cast<EntryProc>(symbol);
            library->m_entryName = name;
            break;
        }
    }
    if (!library->m_entry)
    {
        error = LoadError::NoEntryPoint;
        message = path + ": no VST 2.4 entry point (neither VSTPluginMain nor main is exported)";
        return nullptr;
    }
    error = LoadError::None;
    return library;
}

PluginLibrary::~PluginLibrary()
{
    if (m_handle)
        unloadLibrary(m_handle);
}

// --- instance ---

namespace
{
// The instance being created on this thread: the plug-in may call back before the host has
// had a chance to put its own pointer into AEffect::user.
thread_local PluginInstance* t_creating = nullptr;
// Set while this thread is inside processEvents/processReplacing.
thread_local bool t_inAudioCall = false;

// Marks this thread as inside an audio call while the scope lives, so
// audioMasterGetCurrentProcessLevel can answer real-time; the destructor clears the flag on every
// way out of the call.
struct AudioCallScope
{
    AudioCallScope() { t_inAudioCall = true; }
    ~AudioCallScope() { t_inAudioCall = false; }
};

// Copies text into a plug-in's fixed-size field, cut to fieldSize - 1 characters and always
// terminated: with a 64-byte field, a 70-character text keeps 63 characters.
void copyText(void* ptr, const std::string& text, size_t fieldSize)
{
    if (!ptr || fieldSize == 0)
        return;
    size_t n = std::min(text.size(), fieldSize - 1);
    std::memcpy(ptr, text.data(), n);
    static_cast<char*>(ptr)[n] = '\0';
}
} // namespace

PluginInstance::PluginInstance(std::shared_ptr<PluginLibrary> library, const HostOptions& options)
    : m_library(std::move(library)), m_options(options)
{
    // The transport starts as playing at 120 bpm in 4/4; setSamplePosition fills in the positions.
    m_timeInfo.sampleRate = options.sampleRate;
    m_timeInfo.tempo = 120.0;
    m_timeInfo.timeSigNumerator = 4;
    m_timeInfo.timeSigDenominator = 4;
    m_timeInfo.flags =
        kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid | kVstBarsValid;
}

std::unique_ptr<PluginInstance> PluginInstance::load(const std::string& path, const HostOptions& options,
                                                     LoadError& error, std::string& message)
{
    std::shared_ptr<PluginLibrary> library = PluginLibrary::open(path, error, message);
    if (!library)
        return nullptr;
    return create(std::move(library), options, error, message);
}

std::unique_ptr<PluginInstance> PluginInstance::create(std::shared_ptr<PluginLibrary> library,
                                                       const HostOptions& options, LoadError& error,
                                                       std::string& message)
{
    // t_creating covers the calls the plug-in makes from inside its entry function, before
    // effect->user can be set. It is reset right after, so later unrelated calls from this thread
    // do not find this instance.
    std::unique_ptr<PluginInstance> instance(new PluginInstance(library, options));
    t_creating = instance.get();
    AEffect* effect = library->entry()(&PluginInstance::hostCallback);
    t_creating = nullptr;
    // On either failure below the unique_ptr destroys the instance, and the destructor's close
    // finds m_effect null and dispatches nothing.
    if (!effect)
    {
        error = LoadError::NoInstance;
        message = library->path() + ": the plug-in returned no instance";
        return nullptr;
    }
    if (effect->magic != kEffectMagic)
    {
        // Nothing can be called on a record we do not understand; it is left alone.
        error = LoadError::BadMagic;
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08x", static_cast<uint32_t>(effect->magic));
        message = library->path() + ": the plug-in's record has a bad magic (" + hex + ", expected 'VstP')";
        return nullptr;
    }
    // From here on hostCallback finds this instance through `user` instead of t_creating.
    effect->user = instance.get();
    instance->m_effect = effect;
    error = LoadError::None;
    return instance;
}

PluginInstance::~PluginInstance()
{
    close();
}

intptr_t PluginInstance::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    // After close, or before an effect exists, every opcode answers 0 without reaching the
    // plug-in.
    if (!m_effect || m_closed)
        return 0;
    return m_effect->dispatcher(m_effect, opcode, index, value, ptr, opt);
}

void PluginInstance::open()
{
    if (m_opened)
        return;
    // effOpen comes first, then the sample rate and block size are set; since resume calls open,
    // they are set before the plug-in is ever resumed.
    dispatch(effOpen);
    dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(m_options.sampleRate));
    dispatch(effSetBlockSize, 0, m_options.blockSize);
    m_opened = true;
}

void PluginInstance::resume()
{
    if (m_resumed)
        return;
    open();
    // Switched on, then processing started; suspend undoes both in reverse order.
    dispatch(effMainsChanged, 0, 1);
    dispatch(effStartProcess);
    m_resumed = true;
}

void PluginInstance::suspend()
{
    if (!m_resumed)
        return;
    dispatch(effStopProcess);
    dispatch(effMainsChanged, 0, 0);
    m_resumed = false;
}

void PluginInstance::close()
{
    if (!m_effect || m_closed)
        return;
    // A resumed plug-in is stopped and switched off before effClose. Afterwards m_effect is null,
    // so a second close or the destructor does nothing.
    suspend();
    dispatch(effClose);
    m_closed = true;
    m_effect = nullptr;
}

std::string PluginInstance::queryString(int32_t opcode, int32_t index)
{
    // Far larger than any field the interface defines, so a plug-in that overruns its field
    // still writes into our memory; the text is cut at the first terminator.
    char buffer[512];
    // Zeroed so that a plug-in writing nothing yields an empty string; the last byte is forced to
    // a terminator in case all 512 were filled.
    std::memset(buffer, 0, sizeof buffer);
    dispatch(opcode, index, 0, buffer);
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

std::string PluginInstance::effectName()
{
    return queryString(effGetEffectName, 0);
}
std::string PluginInstance::vendorString()
{
    return queryString(effGetVendorString, 0);
}
std::string PluginInstance::productString()
{
    return queryString(effGetProductString, 0);
}
int32_t PluginInstance::vendorVersion()
{
    return static_cast<int32_t>(dispatch(effGetVendorVersion));
}
int32_t PluginInstance::category()
{
    return static_cast<int32_t>(dispatch(effGetPlugCategory));
}
std::string PluginInstance::parameterName(int32_t index)
{
    return queryString(effGetParamName, index);
}
std::string PluginInstance::parameterLabel(int32_t index)
{
    return queryString(effGetParamLabel, index);
}
std::string PluginInstance::parameterDisplay(int32_t index)
{
    return queryString(effGetParamDisplay, index);
}
std::string PluginInstance::programName()
{
    return queryString(effGetProgramName, 0);
}

intptr_t PluginInstance::canDo(const char* what)
{
    return dispatch(effCanDo, 0, 0, const_cast<char*>(what));
}

bool PluginInstance::outputProperties(int32_t index, VstPinProperties& properties)
{
    // The plug-in fills `properties`; a zero answer means it gave none for this output.
    return dispatch(effGetOutputProperties, index, 0, &properties) != 0;
}

float PluginInstance::getParameter(int32_t index)
{
    return m_effect && !m_closed ? m_effect->getParameter(m_effect, index) : 0.0f;
}

void PluginInstance::setParameter(int32_t index, float value)
{
    if (m_effect && !m_closed)
        m_effect->setParameter(m_effect, index, value);
}

std::vector<uint8_t> PluginInstance::getChunk(bool program)
{
    void* data = nullptr;
    // The plug-in hands back a pointer to bytes it holds and their count as the result. They are
    // copied at once; a size of 0 or less, or a null pointer, gives an empty vector.
    intptr_t size = dispatch(effGetChunk, program ? 1 : 0, 0, &data);
    if (size <= 0 || !data)
        return {};
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

intptr_t PluginInstance::setChunk(const std::vector<uint8_t>& data, bool program)
{
    // The plug-in may keep reading while it parses; it gets its own copy of the bytes.
    std::vector<uint8_t> copy(data);
    // Index 1 asks for the current program's chunk and 0 for the whole bank; the byte count
    // travels in `value`.
    return dispatch(effSetChunk, program ? 1 : 0, static_cast<intptr_t>(copy.size()),
                    copy.empty() ? nullptr : copy.data());
}

void PluginInstance::processEvents(VstEvents* events)
{
    AudioCallScope scope;
    dispatch(effProcessEvents, 0, 0, events);
}

void PluginInstance::process(float** inputs, float** outputs, int32_t frames)
{
    if (!m_effect || m_closed)
        return;
    AudioCallScope scope;
    // processReplacing is used only when the plug-in both provides it and sets
    // effFlagsCanReplacing.
    if (m_effect->processReplacing && (m_effect->flags & effFlagsCanReplacing))
    {
        m_effect->processReplacing(m_effect, inputs, outputs, frames);
        return;
    }
    // An old plug-in that only accumulates: start from silence.
    for (int32_t c = 0; c < m_effect->numOutputs; ++c)
        std::memset(outputs[c], 0, sizeof(float) * static_cast<size_t>(frames));
    // `outputs` must hold numOutputs buffers of at least `frames` floats, since all of them were
    // cleared above.
    if (m_effect->process)
        m_effect->process(m_effect, inputs, outputs, frames);
}

HostRecord PluginInstance::record() const
{
    // Returns a copy taken under the lock, so the caller gets a consistent snapshot of the record.
    std::lock_guard<std::mutex> lock(m_recordLock);
    return m_record;
}

void PluginInstance::setSamplePosition(double samplePos)
{
    m_timeInfo.samplePos = samplePos;
    // Derived positions follow the sample position: at 44100 Hz, sample 88200 is 2 s, and at 120
    // bpm that is 2 × 120 / 60 = 4.0 quarters.
    double seconds = samplePos / m_options.sampleRate;
    m_timeInfo.nanoSeconds = seconds * 1e9;
    m_timeInfo.ppqPos = seconds * m_timeInfo.tempo / 60.0;
    // Rounds the quarter position down to a multiple of four, matching the 4/4 set in the
    // constructor: ppqPos 5.5 gives 5.5 / 4 = 1.375, truncated to 1, so the bar starts at 4.0.
    m_timeInfo.barStartPos = 4.0 * static_cast<long long>(m_timeInfo.ppqPos / 4.0);
}

// --- host callback ---

intptr_t VSTCALLBACK PluginInstance::hostCallback(AEffect* effect, int32_t opcode, int32_t index,
                                                  intptr_t value, void* ptr, float opt)
{
    PluginInstance* self = nullptr;
    // A record whose magic matches and whose user is set belongs to an instance after create.
    // Otherwise the call comes from inside the entry function of the instance being created, or
    // from a record this host does not know.
    if (effect && effect->magic == kEffectMagic && effect->user)
        self = static_cast<PluginInstance*>(effect->user);
    else
        self = t_creating;
    if (!self)
    {
        // A call from a plug-in we know nothing of: answer only what is the same for all.
        return opcode == audioMasterVersion ? kVstVersion : 0;
    }
    return self->answer(opcode, index, value, ptr, opt);
}

intptr_t PluginInstance::answer(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    switch (opcode)
    {
    case audioMasterVersion:
        return m_options.hostVersion;
    case audioMasterCurrentId:
        // While the plug-in is being created m_effect is still null, so 0 is answered.
        return m_effect ? m_effect->uniqueID : 0;
    case audioMasterIdle:
        return 0;
    case audioMasterAutomate:
        return recorded([&](HostRecord& r) { r.automations.push_back({index, opt}); });
    case audioMasterWantMidi:
        return recorded([](HostRecord& r) { ++r.wantMidi; });
    case audioMasterGetTime:
        // `value` filters what the plug-in needs; everything we have is always valid.
        return reinterpret_cast<intptr_t>(&m_timeInfo);
    case audioMasterProcessEvents:
        // numEvents is summed across calls, counting the events the plug-in sends to the host.
        return recorded([&](HostRecord& r)
                        { r.eventsSent += ptr ? static_cast<VstEvents*>(ptr)->numEvents : 0; });
    case audioMasterIOChanged:
        return recorded([](HostRecord& r) { ++r.ioChanged; });
    case audioMasterSizeWindow:
        return recorded([&](HostRecord& r)
                        { r.windowSizes.emplace_back(index, static_cast<int32_t>(value)); });
    case audioMasterGetSampleRate:
        return static_cast<intptr_t>(m_options.sampleRate);
    case audioMasterGetBlockSize:
        return m_options.blockSize;
    case audioMasterGetInputLatency:
    case audioMasterGetOutputLatency:
        return 0;
    case audioMasterGetCurrentProcessLevel:
        // t_inAudioCall is per thread, so a callback from another thread during processing is
        // answered as the user thread.
        return t_inAudioCall ? 2 /* real-time */ : 1 /* user thread */;
    case audioMasterGetAutomationState:
        return 1; // off
    case audioMasterGetVendorString:
        copyText(ptr, m_options.vendor, kVstMaxVendorStrLen);
        return 1;
    case audioMasterGetProductString:
        copyText(ptr, m_options.product, kVstMaxProductStrLen);
        return 1;
    case audioMasterGetVendorVersion:
        return m_options.vendorVersion;
    case audioMasterCanDo:
    {
        if (!ptr)
            return 0;
        // The request must match one of these words exactly; any other capability, or a null text,
        // is answered 0.
        static const char* const kYes[] = {"sendVstEvents",    "sendVstMidiEvent",    "sendVstTimeInfo",
                                           "receiveVstEvents", "receiveVstMidiEvent", "sizeWindow",
                                           "startStopProcess", "supplyIdle"};
        for (const char* yes : kYes)
            if (std::strcmp(static_cast<const char*>(ptr), yes) == 0)
                return 1;
        return 0;
    }
    case audioMasterGetLanguage:
        return 1; // English
    case audioMasterUpdateDisplay:
        return recorded([](HostRecord& r) { ++r.updateDisplay; });
    case audioMasterBeginEdit:
        return recorded([&](HostRecord& r) { r.beginEdits.push_back(index); });
    case audioMasterEndEdit:
        return recorded([&](HostRecord& r) { r.endEdits.push_back(index); });
    default:
        // Opcodes not listed are counted, then answered 0 as unsupported.
        recorded([](HostRecord& r) { ++r.unknownOpcodes; });
        return 0;
    }
}

// --- texts ---

const char* loadErrorText(LoadError error)
{
    switch (error)
    {
    case LoadError::None:
        return "no error";
    case LoadError::FileMissing:
        return "file missing";
    case LoadError::NotSharedLibrary:
        return "not a shared library";
    case LoadError::NoEntryPoint:
        return "no entry point";
    case LoadError::NoInstance:
        return "no instance";
    case LoadError::BadMagic:
        return "bad magic";
    }
    // Reached only for a value outside the enumerators.
    return "unknown";
}

std::string fourCharText(int32_t id)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        // Highest byte first, so an id packed from 'VstP' reads back as "VstP"; a byte outside
        // printable ASCII becomes '?'.
        char c = static_cast<char>((static_cast<uint32_t>(id) >> shift) & 0xff);
        text += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return text;
}

std::string flagNames(int32_t flags)
{
    static const struct
    {
        int32_t flag;
        const char* name;
    } kFlags[] = {{effFlagsHasEditor, "has-editor"},
                  {effFlagsHasClip, "has-clip"},
                  {effFlagsHasVu, "has-vu"},
                  {effFlagsCanMono, "can-mono"},
                  {effFlagsCanReplacing, "can-replacing"},
                  {effFlagsProgramChunks, "program-chunks"},
                  {effFlagsIsSynth, "synth"},
                  {effFlagsNoSoundInStop, "no-sound-in-stop"},
                  {effFlagsExtIsAsync, "ext-async"},
                  {effFlagsExtHasBuffer, "ext-buffer"},
                  {effFlagsCanDoubleReplacing, "can-double-replacing"}};
    std::string text;
    int32_t known = 0;
    for (const auto& f : kFlags)
    {
        // Every table flag is collected into `known` so that leftover bits can be shown in hex
        // after the named ones; flags of 0 give "none".
        known |= f.flag;
        if (flags & f.flag)
            text += (text.empty() ? "" : ", ") + std::string(f.name);
    }
    if (flags & ~known)
    {
        char other[32];
        std::snprintf(other, sizeof other, "other 0x%x", static_cast<unsigned>(flags & ~known));
        text += (text.empty() ? "" : ", ") + std::string(other);
    }
    return text.empty() ? "none" : text;
}

std::string categoryName(int32_t category)
{
    static const char* const kNames[] = {"unknown",     "effect",      "synth",       "analysis",
                                         "mastering",   "spatialiser", "room effect", "surround effect",
                                         "restoration", "offline",     "shell",       "generator"};
    // The table is indexed directly by the category value; values below 0 or from
    // kPlugCategMaxCount upward get the number in the text instead.
    if (category >= 0 && category < kPlugCategMaxCount)
        return kNames[category];
    return "invalid (" + std::to_string(category) + ")";
}

} // namespace vsthost
