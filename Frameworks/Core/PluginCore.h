#pragma once
/*
 * The hub of the plug-in: owns the diagnostic log and the preset library and routes every
 * parameter value between the host, the editor, the programs and the engine (one rule,
 * notifyParameterChange, decided by who caused the change). Answers the host's chunk requests
 * and formats parameter values for the editor. The product subclass supplies the editor, the
 * old-id map and the on-screen keyboard.
 *
 * Thread hand-over:
 * - Parameter values travel as single floats: the program's values and the engine's value table
 *   are atomics, so host threads, the editor and the audio thread never wait for each other.
 * - The program being played is kept in an atomic pointer (programs live until shut-down), so
 *   host parameter calls (possibly on the audio thread) never touch the preset library.
 * - The preset library and the chunk text are guarded by one recursive mutex (LibraryLock),
 *   taken by host threads and the editor's thread. The audio thread only try-locks it: a MIDI
 *   program change that finds it busy is kept pending and is applied by the thread that releases
 *   its outermost LibraryLock (or by the next MIDI program change), never in the middle of an
 *   operation that holds the lock.
 * - Editor operations may be called from any of these threads (see EditorCore).
 */
#include "DspToEditor.h"
#include "DspToPlugin.h"
#include "EditorToPluginCoreInterface.h"
#include "ParameterIdMap.h"
#include "Platform.h"
#include "PresetManager.h"
#include "ProgramFactory.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class DspEngine;
class EditorCore;
class Parameters;
class PluginFactory;
class Program;
class Vst2Plugin;
struct PluginProperties;

class PluginCore : public EditorToPluginCoreInterface
{
  public:
    /** Who caused a value change; decides program storage and editor refresh. */
    enum ParamValueSource
    {
        kSourceHost = 0,
        kSourceInitial,
        kSourceHostChunk,
        kSourceEditorProgram,
        kSourceEditorParameter,
        kSourceMidiProgramChange,
        kSourceReload
    };

    /** Holds the preset library lock (recursive; never taken on the audio thread). On release it
     *  applies a MIDI program change that the audio thread could not apply meanwhile. */
    class LibraryLock
    {
      public:
        explicit LibraryLock(PluginCore& core);
        /** Takes the lock only if no other thread holds it (the editor's idle, which does not
         *  wait for a host thread's library work); ownsLock tells. */
        LibraryLock(PluginCore& core, std::try_to_lock_t);
        ~LibraryLock();
        LibraryLock(const LibraryLock&) = delete;
        LibraryLock& operator=(const LibraryLock&) = delete;
        bool ownsLock() const { return m_owns; }

      private:
        PluginCore& m_core;
        bool m_owns = true;
    };

    PluginCore(const PluginProperties& properties, const Parameters& parameters, DspEngine* engine,
               PluginFactory* factory);
    ~PluginCore() override;
    PluginCore(const PluginCore&) = delete;
    PluginCore& operator=(const PluginCore&) = delete;

    // --- EditorToPluginCoreInterface (editor's thread) ---
    void programChanged() override;
    void paramValueSetChanged() override;
    void paramValueChanged(unsigned long id, float value) override;
    /** Converts an old bank (".fxb", ".bnk") or program (".fxp") file into user presets, reporting
        every step into log. Editor's thread; takes the library lock per program. */
    void requestPresetsFileConversion(const std::string& path, Platform::Logger& log) override;
    void requestForFormattedParameterString(int id, char* text, unsigned long size) override;
    /** A LibraryLock. */
    std::shared_ptr<void> lockLibrary() override;
    /** A LibraryLock that took the lock, or null. */
    std::shared_ptr<void> tryLockLibrary() override;

    // --- product operations ---
    virtual EditorCore* createEditor(Vst2Plugin* plugin) = 0;
    virtual void defineParameterIdMappings() {}
    virtual void remapPresetParameters(Program*) {}

    // --- previous generation ---
    /** Converts count bytes of consecutive old program records: each becomes a program listed in
        the library (not selected), saved as a new user preset file when saveAsUser is set. A
        program whose name is already a user preset is skipped. Reports into log. */
    void convertPresets(const char* bytes, unsigned long count, bool saveAsUser, Platform::Logger& log);

    // --- host face ---
    /** Non-finite values are refused, others clamped to 0..1. Any thread. */
    void setParameterFromHost(unsigned int id, float value);
    void setProgramFromHost(unsigned int program);
    /** The current program as preset YAML; valid until the next call. Returns the byte count. */
    int32_t getChunk(void** data, bool isPreset);
    /** 1 when the text (starting with "---") was read as a preset and applied, else 0. */
    int32_t setChunk(void* data, int size, bool isPreset);
    /** Closes an editor window left open, detaches the editor and destroys the whole plug-in
     *  through the factory (this object included). */
    void shutdown();

    // --- start-up ---
    void connectVst2Plugin(Vst2Plugin* plugin);
    void init() { defineParameterIdMappings(); }

    // --- engine links ---
    /** Audio thread: never blocks (see the class comment). */
    void midiProgramChange(unsigned long program);
    void reloadCurrentProgram();
    void pushToGui(unsigned int id, int value);

    // --- routing ---
    void setActiveProgram(Program* program, ParamValueSource source);
    void notifyParameterChange(unsigned int id, float value, ParamValueSource source);

    // --- accessors ---
    const Parameters& getParameters() const { return m_parameters; }
    const PluginProperties& getProperties() const { return m_properties; }
    unsigned long getParameterCount() const { return m_parameterCount; }
    Platform::Logger& getLogger() { return m_log; }
    ProgramFactory& getProgramFactory() { return m_programFactory; }
    PresetManager& getPresetManager() { return m_presetManager; }
    ParameterIdMap& getParameterIdMap() { return m_parameterIdMap; }
    EditorCore* getEditor() const { return m_editor; }
    /** The program being played (never null after construction). Any thread. */
    Program* getActiveProgram() const { return m_activeProgram.load(std::memory_order_acquire); }
    /** A value of the program being played (its active set); 0 for an id out of range. */
    float getParameterValue(unsigned int id) const;

  protected:
    /** Applies a pending MIDI program change when the library lock is free; never blocks. */
    void applyPendingMidiProgramChange();

    const PluginProperties& m_properties;
    const Parameters& m_parameters;
    unsigned long m_parameterCount;
    Platform::Logger m_log;
    ProgramFactory m_programFactory;
    PresetManager m_presetManager;
    std::string m_chunk;
    EditorCore* m_editor = nullptr;
    ParameterIdMap m_parameterIdMap;
    DspToPlugin m_dspToPlugin;
    DspToEditor m_dspToEditor;
    DspEngine* m_engine;
    Vst2Plugin* m_vst2Plugin = nullptr;
    PluginFactory* m_factory;

  private:
    static constexpr long kNoPendingProgram = -1;

    std::recursive_mutex m_libraryMutex;
    int m_libraryLockDepth = 0; // LibraryLocks held by the mutex's owner; changed only under it
    std::atomic<long> m_pendingMidiProgram{kNoPendingProgram};
    std::atomic<Program*> m_activeProgram{nullptr};
};
