#pragma once
/*
 * Loading and driving one VST 2.4 plug-in in this process, as a host does: the shared
 * library, the host callback that answers the plug-in, and one instance with typed wrappers
 * around the dispatcher. Built on the binary interface alone; no plug-in code is linked.
 */
#include "vst2_abi.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vsthost
{

/** What the host callback answers; fixed for the lifetime of an instance. */
struct HostOptions
{
    int32_t hostVersion = kVstVersion; // audioMasterVersion; 0 plays an old host that gets no instance
    double sampleRate = 44100.0;       // Hz
    int32_t blockSize = 512;           // frames per processReplacing call at most
    std::string vendor = "Tavo";
    std::string product = "tavo-host";
    int32_t vendorVersion = 1000;
};

/** Why loading failed. */
enum class LoadError
{
    None,
    FileMissing,      // no readable file at the path
    NotSharedLibrary, // dlopen refused the file
    NoEntryPoint,     // neither VSTPluginMain nor main is exported
    NoInstance,       // the entry point returned null
    BadMagic,         // the returned record is not an AEffect
};

/** What the plug-in told the host through the callback, in call order. Any thread. */
struct HostRecord
{
    struct Automation
    {
        int32_t index;
        float value;
    };
    std::vector<Automation> automations;
    std::vector<int32_t> beginEdits;
    std::vector<int32_t> endEdits;
    std::vector<std::pair<int32_t, int32_t>> windowSizes; // width, height in pixels
    int wantMidi = 0;
    int updateDisplay = 0;
    int ioChanged = 0;
    int eventsSent = 0; // MIDI events the plug-in sent out to the host
    int unknownOpcodes = 0;
};

/** An opened plug-in library; unloaded when the last instance and handle are gone. */
class PluginLibrary
{
  public:
    typedef AEffect* (*EntryProc)(audioMasterCallback);

    /** Opens the library at `path` and finds its entry point; null with `error`/`message` set. */
    static std::shared_ptr<PluginLibrary> open(const std::string& path, LoadError& error,
                                               std::string& message);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    EntryProc entry() const { return m_entry; }
    const std::string& path() const { return m_path; }
    /** Name of the symbol the entry point was found under. */
    const std::string& entryName() const { return m_entryName; }

  private:
    PluginLibrary() = default;
    void* m_handle = nullptr;
    EntryProc m_entry = nullptr;
    std::string m_path;
    std::string m_entryName;
};

/** One plug-in instance and the host state that belongs to it. */
class PluginInstance
{
  public:
    /** Loads the library and creates an instance (no dispatcher call yet); null with `message` set. */
    static std::unique_ptr<PluginInstance> load(const std::string& path, const HostOptions& options,
                                                LoadError& error, std::string& message);
    /** Creates an instance from a library that is already open. */
    static std::unique_ptr<PluginInstance> create(std::shared_ptr<PluginLibrary> library,
                                                  const HostOptions& options, LoadError& error,
                                                  std::string& message);
    /** Closes the instance (suspend and effClose when still open). */
    ~PluginInstance();
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    // --- life cycle ---
    /** effOpen, then the sample rate and block size of the options. */
    void open();
    /** effMainsChanged(1) and effStartProcess. */
    void resume();
    /** effStopProcess and effMainsChanged(0). */
    void suspend();
    /** Suspends when running, then effClose; the plug-in deletes itself. Idempotent. */
    void close();
    bool isOpen() const { return m_opened && !m_closed; }
    bool isResumed() const { return m_resumed; }

    // --- identity ---
    AEffect* effect() const { return m_effect; }
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f);
    std::string effectName();
    std::string vendorString();
    std::string productString();
    int32_t vendorVersion();
    int32_t category();
    /** The plug-in's canDo answer: 1 yes, -1 no, 0 don't know. */
    intptr_t canDo(const char* what);
    bool outputProperties(int32_t index, VstPinProperties& properties);

    // --- parameters and programs ---
    int32_t numParameters() const { return m_effect->numParams; }
    float getParameter(int32_t index);
    void setParameter(int32_t index, float value);
    std::string parameterName(int32_t index);
    std::string parameterLabel(int32_t index);
    std::string parameterDisplay(int32_t index);
    std::string programName();

    // --- chunks ---
    bool hasChunks() const { return (m_effect->flags & effFlagsProgramChunks) != 0; }
    /** The plug-in's state; `program` asks for the current program only, else the bank. */
    std::vector<uint8_t> getChunk(bool program = false);
    /** Hands a chunk to the plug-in; returns its answer (1 accepted). */
    intptr_t setChunk(const std::vector<uint8_t>& data, bool program = false);

    // --- audio thread ---
    /** Delivers the events for the next block; `events` must live until after process(). */
    void processEvents(VstEvents* events);
    /** processReplacing on `frames` frames; `outputs` holds numOutputs channels. */
    void process(float** inputs, float** outputs, int32_t frames);

    // --- host side ---
    const HostOptions& options() const { return m_options; }
    /** A copy of what the plug-in told the host so far. */
    HostRecord record() const;
    /** The host callback every instance hands its plug-in. */
    static audioMasterCallback callback() { return &PluginInstance::hostCallback; }
    /** The transport the host reports on audioMasterGetTime; set before each block. */
    void setSamplePosition(double samplePos);

  private:
    PluginInstance(std::shared_ptr<PluginLibrary> library, const HostOptions& options);
    std::string queryString(int32_t opcode, int32_t index);
    static intptr_t VSTCALLBACK hostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                             void* ptr, float opt);
    intptr_t answer(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    /** Notes a call in the record under its lock; answers 1 (accepted). */
    template <typename Note> intptr_t recorded(Note note)
    {
        std::lock_guard<std::mutex> lock(m_recordLock);
        note(m_record);
        return 1;
    }

    std::shared_ptr<PluginLibrary> m_library;
    HostOptions m_options;
    AEffect* m_effect = nullptr;
    bool m_opened = false;
    bool m_resumed = false;
    bool m_closed = false;
    VstTimeInfo m_timeInfo{};
    mutable std::mutex m_recordLock;
    HostRecord m_record;
};

/** Text for a load failure kind, e.g. "not a shared library". */
const char* loadErrorText(LoadError error);
/** The four characters of a unique id; unprintable bytes as '?'. */
std::string fourCharText(int32_t id);
/** Names of the set effect flags, separated by ", ". */
std::string flagNames(int32_t flags);
/** Name of a plug-in category (VstPlugCategory). */
std::string categoryName(int32_t category);

} // namespace vsthost
