/*
 * Fakes that record what the core does. They all append to one CallLog held by reference, so the
 * log must outlive them. FakeFactory holds the engine by value and creates one TestCore on first
 * request. That core creates a FakeEditor and deletes it in its destructor. Deleting the factory
 * therefore logs "editor.deleted", "core.deleted", "factory.deleted", then "engine.deleted" when
 * the engine member is destroyed after the factory's destructor body. FakeEngine also keeps its
 * parameter calls, the MIDI events it applied with the sample each came before, and a count of
 * rate changes.
 */
#pragma once
// Recording stand-ins for the engine, the editor, the product core and the factory, so the core's
// routing, chunks and shut-down can be watched from the outside.
#include "DspEngine.h"
#include "EditorCore.h"
#include "Parameters.h"
#include "PluginCore.h"
#include "PluginFactory.h"
#include "Vst2Plugin.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

/** Everything the fakes saw, in order ("engine.set 5", "editor.deleted", ...). */
struct CallLog
{
    std::vector<std::string> entries;
    void add(const std::string& entry) { entries.push_back(entry); }
    size_t count(const std::string& entry) const
    {
        size_t n = 0;
        for (const auto& e : entries)
            n += e == entry;
        return n;
    }
    bool has(const std::string& entry) const { return count(entry) > 0; }
};

class FakeEngine : public DspEngine
{
  public:
    explicit FakeEngine(CallLog& log) : m_log(log) {}
    ~FakeEngine() override { m_log.add("engine.deleted"); }

    void defineParameters(Parameters& p) override
    {
        // The last entry's name and label are both longer than 23 characters.
        p.define(0, "Volume", 0.3f, false);
        p.define(1, "Keys", 0.5f, "click");
        p.define(2, "BellowsRate", 0.21f, true);
        p.define(3, "AVeryLongParameterNameIndeed", 0.0f, "alabelthatislongerthan23");
    }
    void initProcess() override { m_log.add("engine.initProcess"); }
    void resume() override {}
    void suspend() override {}
    void handleNewProgram() override {}
    void setParameter(int id, float value) override
    {
        sets.emplace_back(id, value);
        // Every call is kept in sets, but only ids 0 to 3 are stored in values.
        if (id >= 0 && id < 4)
            values[id] = value;
    }
    void getParameterLabel(int, char* text, unsigned long size) override
    {
        // snprintf cuts the text to size - 1 characters and ends it with a terminator.
        std::snprintf(text, size, "%s", label.c_str());
    }
    void getParameterDisplay(int, char* text, unsigned long size) override
    {
        std::snprintf(text, size, "%s", display.c_str());
    }
    void DoProcess(float**, float**, int frames) override
    {
        for (int j = 0; j < frames; ++j)
        {
            // Events applied during EventsTick(j + 1) are recorded with sample j, so an event at
            // offset 5 is recorded as 4.
            m_sample = j;
            EventsTick(j + 1);
        }
        // Events applied after the loop are recorded with sample -1.
        m_sample = -1; // after the block
    }
    void onStartRenderingNextBlock() override {}
    void EventsTickSynth() override
    {
        const VstMidiEvent* e = currentMidiEvent();
        // Converting through unsigned char keeps data bytes 128 to 255 positive.
        applied.emplace_back(static_cast<int>(static_cast<unsigned char>(e->midiData[1])), m_sample);
        appliedEvents.push_back(*e);
    }
    void setNote(int, int, bool) override {}
    // Ids outside 0 to 3 read as 0.
    float DmVal(long id) override { return id >= 0 && id < 4 ? values[id] : 0.0f; }
    void handleSampleRateChanged() override { ++rateChanges; }

    using DspEngine::getSampleRate;

    std::vector<std::pair<int, float>> sets;
    std::vector<std::pair<int, int>> applied; // (note, sample it was applied before; -1 after the block)
    std::vector<VstMidiEvent> appliedEvents;  // the same, whole
    float values[4] = {};
    int rateChanges = 0;
    std::string display = "0.5";
    std::string label = "Hz";

  private:
    CallLog& m_log;
    int m_sample = -1;
};

class FakeEditor : public EditorCore
{
  public:
    FakeEditor(AudioEffect* effect, CallLog& log) : EditorCore(effect), m_log(log) {}
    ~FakeEditor() override { m_log.add("editor.deleted"); }
    void close() override
    {
        m_log.add("editor.close");
        // Logs first, then lets the base class do the real close.
        EditorCore::close();
    }
    void refreshParameter(int id, float) override { m_log.add("editor.refresh " + std::to_string(id)); }
    void programChanged(unsigned long category, unsigned long program) override
    {
        m_log.add("editor.programChanged " + std::to_string(category) + " " + std::to_string(program));
    }
    void setDisplayParameterInt(int id, int value) override
    {
        m_log.add("editor.int " + std::to_string(id) + " " + std::to_string(value));
    }
    void displayStaticMessage(const char*) override {}

  private:
    CallLog& m_log;
};

class TestCore : public PluginCore
{
  public:
    TestCore(const PluginProperties& properties, const Parameters& parameters, DspEngine* engine,
             PluginFactory* factory, CallLog& log)
        : PluginCore(properties, parameters, engine, factory), m_log(log)
    {
    }
    ~TestCore() override
    {
        // The editor is deleted before "core.deleted" is logged, so the log shows the editor going
        // first.
        delete m_editorObject;
        m_log.add("core.deleted");
    }
    void changedDisplayParameterInt(int, int) override {}
    EditorCore* createEditor(Vst2Plugin* plugin) override
    {
        // The core keeps the editor pointer so that its destructor can delete it.
        m_editorObject = new FakeEditor(plugin, m_log);
        return m_editorObject;
    }

    using PluginCore::applyPendingMidiProgramChange;

  private:
    FakeEditor* m_editorObject = nullptr;
    CallLog& m_log;
};

inline PluginProperties testProperties()
{
    PluginProperties p;
    p.numPrograms = 1;
    p.numParameters = 4;
    p.numInputs = 0;
    p.numOutputs = 2;
    p.uniqueId = vstFourCC('T', 'e', 's', 't');
    p.name = "Test";
    p.key = "TestKey";
    p.version = "1.0.0";
    p.productCode = "ZRM";
    p.isSynth = true;
    return p;
}

/** Owns engine, table and core like the product factory; destroyed by the core's shut-down. */
class FakeFactory : public PluginFactory
{
  public:
    FakeFactory(CallLog& log, const PluginProperties& properties = testProperties())
        : m_log(log), m_engine(log)
    {
        m_properties = properties;
        // The engine fills the parameter table before any core is created, so the core receives
        // every definition.
        m_engine.defineParameters(m_parameters);
    }
    ~FakeFactory() override
    {
        // Deletes the core. The engine member is destroyed only after this body, so
        // "engine.deleted" comes after "factory.deleted".
        delete m_core;
        m_log.add("factory.deleted");
    }
    DspEngine* getDspEngine() override { return &m_engine; }
    PluginCore* getPluginInstance() override
    {
        // The core is created once, and every later call returns the same one.
        if (!m_core)
            m_core = new TestCore(m_properties, m_parameters, &m_engine, this, m_log);
        return m_core;
    }
    FakeEngine& engine() { return m_engine; }
    // The cast holds because getPluginInstance only ever creates a TestCore.
    TestCore& core() { return *static_cast<TestCore*>(getPluginInstance()); }

  private:
    CallLog& m_log;
    FakeEngine m_engine;
    TestCore* m_core = nullptr;
};
