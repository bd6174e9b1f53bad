/*
 * Routes every value and program switch between host, editor, engine and preset library: single
 * values go through notifyParameterChange, and whole programs through setActiveProgram, which
 * calls it once per parameter. LibraryLock pairs the recursive library mutex with a depth count. A
 * MIDI program change left pending by the audio thread is applied when the outermost holder
 * releases, or at once when the mutex is free.
 */
#include "PluginCore.h"

#include "DspEngine.h"
#include "EditorCore.h"
#include "Parameters.h"
#include "PluginFactory.h"
#include "PluginProperties.h"
#include "Program.h"
#include "Vst2Plugin.h"

#include <climits>
#include <cstring>

// --- LibraryLock ---

PluginCore::LibraryLock::LibraryLock(PluginCore& core) : m_core(core)
{
    m_core.m_libraryMutex.lock();
    ++m_core.m_libraryLockDepth;
}

PluginCore::LibraryLock::LibraryLock(PluginCore& core, std::try_to_lock_t) : m_core(core)
{
    // A recursive try_lock succeeds on the owning thread, so only another thread's hold makes it
    // fail; the destructor then does nothing.
    m_owns = m_core.m_libraryMutex.try_lock();
    if (m_owns)
        ++m_core.m_libraryLockDepth;
}

PluginCore::LibraryLock::~LibraryLock()
{
    if (!m_owns)
        return;
    // The mutex is released before the pending change is tried, because
    // applyPendingMidiProgramChange try-locks it itself and refuses while the depth is above zero.
    const bool outermost = --m_core.m_libraryLockDepth == 0;
    m_core.m_libraryMutex.unlock();
    if (outermost)
        m_core.applyPendingMidiProgramChange();
}

std::shared_ptr<void> PluginCore::lockLibrary()
{
    return std::make_shared<LibraryLock>(*this);
}

std::shared_ptr<void> PluginCore::tryLockLibrary()
{
    auto lock = std::make_shared<LibraryLock>(*this, std::try_to_lock);
    // A failed try-lock is dropped here; its destructor sees m_owns false and touches nothing.
    return lock->ownsLock() ? std::shared_ptr<void>(std::move(lock)) : nullptr;
}

// --- construction and shut-down ---

PluginCore::PluginCore(const PluginProperties& properties, const Parameters& parameters, DspEngine* engine,
                       PluginFactory* factory)
    : m_properties(properties), m_parameters(parameters),
      m_parameterCount(
          static_cast<unsigned long>(properties.numParameters > 0 ? properties.numParameters : 0)),
      m_programFactory(parameters, properties.key, properties.version, m_log),
      m_presetManager(m_programFactory), m_dspToPlugin(*this), m_dspToEditor(*this), m_engine(engine),
      m_factory(factory)
{
    // The table may hold fewer definitions than announced only in a broken build; never read past it.
    if (m_parameterCount > parameters.size())
        m_parameterCount = static_cast<unsigned long>(parameters.size());
    // The engine gets its links to the core before it initialises, and presets load only after
    // that. Selecting program 0 of category 0 decides the first program played.
    m_engine->connectToCore(m_dspToPlugin, m_dspToEditor);
    m_engine->globalInit();
    m_engine->initProcess();
    m_presetManager.loadPresets();
    m_presetManager.selectProgram(0, 0);
    m_activeProgram.store(m_presetManager.getCurrentProgram(), std::memory_order_release);
}

PluginCore::~PluginCore() = default;

void PluginCore::connectVst2Plugin(Vst2Plugin* plugin)
{
    // The editor is created first so that the initial program pass below refreshes each of its
    // controls.
    m_editor = createEditor(plugin);
    if (plugin)
        plugin->setEditor(m_editor);
    {
        LibraryLock lock(*this);
        setActiveProgram(m_presetManager.getCurrentProgram(), kSourceInitial);
    }
    m_vst2Plugin = plugin;
}

void PluginCore::shutdown()
{
    if (m_editor && m_editor->isOpen())
        m_editor->close(); // the host left the window open
    if (m_vst2Plugin)
        m_vst2Plugin->setEditor(nullptr); // the editor is ours to delete, not the host face's
    m_editor = nullptr;
    m_vst2Plugin = nullptr;
    PluginFactory::destroy(m_factory); // destroys this object: touch nothing afterwards
}

// --- routing ---

void PluginCore::notifyParameterChange(unsigned int id, float value, ParamValueSource source)
{
    if (id >= m_parameterCount)
        return;
    // Only moves by the host or the editor change the stored program; loads and reloads take their
    // values from it, so they do not write back.
    if (source == kSourceHost || source == kSourceEditorParameter)
        if (Program* program = getActiveProgram())
            program->changeParameterValue(id, value);
    m_engine->setParameter(static_cast<int>(id), value);
    // The editor already shows its own moves, and a reload sends values it already shows.
    if (source != kSourceEditorParameter && source != kSourceReload && m_editor)
        m_editor->refreshParameter(static_cast<int>(id), value);
}

void PluginCore::setActiveProgram(Program* program, ParamValueSource source)
{
    if (!program)
        return;
    m_activeProgram.store(program, std::memory_order_release);
    // The loop is bounded by both counts: a program with fewer values than parameters leaves the
    // remaining engine values untouched.
    for (unsigned int id = 0; id < m_parameterCount && id < program->getNumValues(); ++id)
        notifyParameterChange(id, program->getParameterValue(id), source);
    // The editor is told of the new selection only when it did not cause it, that is for host
    // chunks and MIDI program changes.
    if ((source == kSourceHostChunk || source == kSourceMidiProgramChange) && m_editor)
        m_editor->programChanged(m_presetManager.getCurrentCategoryIndex(),
                                 m_presetManager.getCurrentProgramIndex());
}

float PluginCore::getParameterValue(unsigned int id) const
{
    const Program* program = getActiveProgram();
    if (!program || id >= m_parameterCount || id >= program->getNumValues())
        return 0.0f;
    return program->getParameterValue(id);
}

// --- editor ---

void PluginCore::programChanged()
{
    {
        LibraryLock lock(*this);
        setActiveProgram(m_presetManager.getCurrentProgram(), kSourceEditorProgram);
    }
    if (m_vst2Plugin)
        m_vst2Plugin->updateDisplay();
}

void PluginCore::paramValueSetChanged()
{
    const Program* program = getActiveProgram();
    if (!program)
        return;
    // Values go to the engine and the editor but not back into the program, since they were read
    // from it.
    for (unsigned int id = 0; id < m_parameterCount && id < program->getNumValues(); ++id)
    {
        const float value = program->getParameterValue(id);
        m_engine->setParameter(static_cast<int>(id), value);
        if (m_editor)
            m_editor->refreshParameter(static_cast<int>(id), value);
    }
}

void PluginCore::paramValueChanged(unsigned long id, float value)
{
    if (id >= m_parameterCount)
        return;
    if (m_vst2Plugin)
        m_vst2Plugin->setParameterAutomated(static_cast<int32_t>(id), value);
    notifyParameterChange(static_cast<unsigned int>(id), value, kSourceEditorParameter);
}

void PluginCore::requestForFormattedParameterString(int id, char* text, unsigned long size)
{
    if (!text || size == 0)
        return;
    text[0] = '\0';
    if (id < 0 || static_cast<unsigned long>(id) >= m_parameterCount)
        return;
    m_engine->getParameterDisplay(id, text, size);
    text[size - 1] = '\0';
    const size_t length = std::strlen(text);
    // Appending goes on only if the space, at least one label byte and a terminator fit after the
    // value.
    if (!m_parameters.hasLabel(static_cast<size_t>(id)) || length + 2 >= size)
        return;
    text[length] = ' ';
    text[length + 1] = '\0';
    char* label = text + length + 1;
    // Example: size 16 and value "12.5" (length 4) put the space at index 4 and the label at index
    // 5, with room 16 - 4 - 1 = 11, the bytes up to index 15.
    const unsigned long room = size - static_cast<unsigned long>(length) - 1;
    if (m_parameters.labelIsDynamic(static_cast<size_t>(id)))
    {
        m_engine->getParameterLabel(id, label, room);
        text[size - 1] = '\0';
        return;
    }
    const std::string& fixed = m_parameters.getLabel(static_cast<size_t>(id));
    // A fixed label is copied whole or not at all: size 16, length 4 and label "dB" give 2 + 4 + 2
    // = 8 < 16, so the text becomes "12.5 dB"; a label that is too long leaves "12.5 ".
    if (fixed.size() + length + 2 < size)
        std::memcpy(label, fixed.c_str(), fixed.size() + 1);
}

// --- host face ---

void PluginCore::setParameterFromHost(unsigned int id, float value)
{
    if (!sanitizeNormalisedValue(value))
        return;
    notifyParameterChange(id, value, kSourceHost);
}

void PluginCore::setProgramFromHost(unsigned int)
{
    // The host sees a single program; presets are chosen in the editor.
}

int32_t PluginCore::getChunk(void** data, bool)
{
    if (!data)
        return 0;
    *data = nullptr;
    LibraryLock lock(*this);
    // The YAML is kept in m_chunk because the host reads it through the returned pointer after
    // this call returns.
    m_chunk = m_programFactory.getYamlForProgram(m_presetManager.getCurrentProgram(), true);
    // Text longer than the int32 result can express is replaced by an empty chunk of size 0.
    if (m_chunk.size() > static_cast<size_t>(INT32_MAX))
        m_chunk.clear();
    *data = const_cast<char*>(m_chunk.data());
    return static_cast<int32_t>(m_chunk.size());
}

int32_t PluginCore::setChunk(void* data, int size, bool)
{
    // Only text that starts with the YAML document marker is parsed; anything else is refused
    // before the lock is taken.
    if (!data || size < 3 || std::memcmp(data, "---", 3) != 0)
        return 0;
    LibraryLock lock(*this);
    Program* program =
        m_presetManager.loadYamlChunk(static_cast<const char*>(data), static_cast<unsigned long>(size));
    if (!program)
        return 0;
    setActiveProgram(program, kSourceHostChunk);
    return 1;
}

// --- engine links ---

void PluginCore::midiProgramChange(unsigned long program)
{
    // Clamping to LONG_MAX keeps huge numbers from wrapping to negative values, which could match
    // the -1 no-pending marker.
    const long pending =
        program > static_cast<unsigned long>(LONG_MAX) ? LONG_MAX : static_cast<long>(program);
    m_pendingMidiProgram.store(pending, std::memory_order_release);
    applyPendingMidiProgramChange();
}

void PluginCore::applyPendingMidiProgramChange()
{
    if (m_pendingMidiProgram.load(std::memory_order_acquire) == kNoPendingProgram)
        return;
    std::unique_lock<std::recursive_mutex> lock(m_libraryMutex, std::try_to_lock);
    if (!lock.owns_lock() || m_libraryLockDepth > 0)
        return; // the holder (maybe this thread, inside a library operation) applies it on release
    // Reading and clearing in one step means a number the audio thread stores meanwhile is either
    // applied now or stays pending, never lost.
    const long program = m_pendingMidiProgram.exchange(kNoPendingProgram, std::memory_order_acq_rel);
    if (program == kNoPendingProgram)
        return;
    m_presetManager.selectProgram(m_presetManager.getCurrentCategoryIndex(),
                                  static_cast<unsigned long>(program));
    setActiveProgram(m_presetManager.getCurrentProgram(), kSourceMidiProgramChange);
}

void PluginCore::reloadCurrentProgram()
{
    // Reapplies the same program, so its values reach the engine again without being stored back
    // or sent to the editor.
    setActiveProgram(getActiveProgram(), kSourceReload);
}

void PluginCore::pushToGui(unsigned int id, int value)
{
    if (m_editor)
        m_editor->setDisplayParameterInt(static_cast<int>(id), value);
}
