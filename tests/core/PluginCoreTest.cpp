/*
 * Drives the plug-in core over a fake factory, engine and editor that write into a shared call
 * log. The tests check where a parameter value or program goes depending on its source: stored in
 * the program, sent to the engine, refreshed in the editor, or shown as a program change. Each
 * fixture connects the core with no host face, clears the log and the engine's recorded sets, and
 * shuts the core down afterwards. Further tests cover preset-text chunks, the formatted parameter
 * string with its label and field size, and MIDI program changes held back while a library lock is
 * held.
 */
#include "CoreFakes.h"

#include <cmath>
#include "Program.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <thread>

namespace
{
// core and engine are references into the factory, so the factory member must be initialised
// before them, which the member order ensures.
struct CoreFixture : ::testing::Test
{
    CallLog log;
    FakeFactory* factory = new FakeFactory(log);
    TestCore& core = factory->core();
    FakeEngine& engine = factory->engine();

    void SetUp() override
    {
        // Connecting applies the initial program, which is four engine sets and editor refreshes.
        // reset then clears these so each test counts only its own calls.
        core.connectVst2Plugin(nullptr); // no host face: editor only
        reset();
    }
    void TearDown() override { core.shutdown(); }
    void reset()
    {
        log.entries.clear();
        engine.sets.clear();
    }
    Program& program() { return *core.getActiveProgram(); }
    size_t refreshes() const
    {
        size_t n = 0;
        for (const auto& e : log.entries)
            n += e.rfind("editor.refresh", 0) == 0;
        return n;
    }
    bool programChangeShown() const
    {
        for (const auto& e : log.entries)
            if (e.rfind("editor.programChanged", 0) == 0)
                return true;
        return false;
    }
};

using Source = PluginCore::ParamValueSource;

struct RouteCase
{
    Source source;
    bool stored;
    bool refreshed;
    bool programChangeShown;
};

// Each row gives, for one source, whether the value is kept in the program, whether the editor is
// refreshed and whether a program change is shown. Only host and editor-parameter store the value.
// Only host chunk and MIDI program change show a program change. Only editor-parameter and reload
// skip the refresh.
const RouteCase kRoutes[] = {
    {PluginCore::kSourceHost, true, true, false},
    {PluginCore::kSourceInitial, false, true, false},
    {PluginCore::kSourceHostChunk, false, true, true},
    {PluginCore::kSourceEditorProgram, false, true, false},
    {PluginCore::kSourceEditorParameter, true, false, false},
    {PluginCore::kSourceMidiProgramChange, false, true, true},
    {PluginCore::kSourceReload, false, false, false},
};
} // namespace

TEST_F(CoreFixture, StartUpAppliesTheInitialProgramToEngineAndEditor)
{
    CallLog startLog;
    FakeFactory* fresh = new FakeFactory(startLog);
    fresh->core().connectVst2Plugin(nullptr);
    // The test program has four parameters, so applying the initial program sends four sets to the
    // engine and refreshes editor id 0 exactly once.
    EXPECT_EQ(fresh->engine().sets.size(), 4u);
    EXPECT_EQ(startLog.count("editor.refresh 0"), 1u);
    EXPECT_EQ(fresh->core().getActiveProgram()->getName(), "Init");
    fresh->core().shutdown();
}

TEST_F(CoreFixture, NotifyParameterChangeRoutesBySource)
{
    for (const RouteCase& c : kRoutes)
    {
        reset();
        const float before = program().getParameterValue(1);
        // Every source reaches the engine exactly once with the same pair; only storing and
        // refreshing differ.
        core.notifyParameterChange(1, 0.77f, c.source);
        EXPECT_EQ(program().getParameterValue(1) == 0.77f, c.stored) << c.source;
        ASSERT_EQ(engine.sets.size(), 1u) << c.source;
        EXPECT_EQ(engine.sets[0], std::make_pair(1, 0.77f));
        EXPECT_EQ(log.has("editor.refresh 1"), c.refreshed) << c.source;
        // Restores the old value and clears the dirty flag, so the next source starts from the
        // same program state.
        program().setInitialParameterValue(1, before);
        program().markDirty(false);
    }
}

TEST_F(CoreFixture, SetActiveProgramRoutesBySource)
{
    for (const RouteCase& c : kRoutes)
    {
        reset();
        core.setActiveProgram(&program(), c.source);
        EXPECT_EQ(engine.sets.size(), 4u) << c.source;
        // A refreshing source refreshes each of the four parameters, hence 4 or 0.
        EXPECT_EQ(refreshes(), c.refreshed ? 4u : 0u) << c.source;
        EXPECT_EQ(programChangeShown(), c.programChangeShown) << c.source;
    }
}

TEST_F(CoreFixture, HostValuesMarkTheProgramEditedOnlyWhenTheyDiffer)
{
    program().markDirty(false);
    // Sending the value already held must not mark the program dirty; only a different value such
    // as 0.7 does.
    core.setParameterFromHost(0, program().getParameterValue(0));
    EXPECT_FALSE(program().isDirty());
    core.setParameterFromHost(0, 0.7f);
    EXPECT_TRUE(program().isDirty());
    EXPECT_FLOAT_EQ(program().getParameterValue(0), 0.7f);
}

TEST_F(CoreFixture, HostValuesOutOfTheTableOrNotFiniteAreIgnored)
{
    const float before = program().getParameterValue(0);
    // Id 4 is one past the four-parameter table and 47 lies further out. These, like the NaN and
    // infinity below, must leave the engine, the log and the program untouched.
    core.setParameterFromHost(4, 0.5f);
    core.setParameterFromHost(47, 0.5f);
    core.setParameterFromHost(0, std::nanf(""));
    core.setParameterFromHost(0, INFINITY);
    EXPECT_TRUE(engine.sets.empty());
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(program().getParameterValue(0), before);
    // Finite out-of-range values are clamped, not refused: 1.5 becomes 1 and -0.5 becomes 0.
    core.setParameterFromHost(0, 1.5f);
    core.setParameterFromHost(1, -0.5f);
    EXPECT_EQ(program().getParameterValue(0), 1.0f);
    EXPECT_EQ(program().getParameterValue(1), 0.0f);
}

TEST_F(CoreFixture, EditorValueGoesToProgramAndEngineButIsNotEchoed)
{
    core.paramValueChanged(2, 0.4f);
    EXPECT_FLOAT_EQ(program().getParameterValue(2), 0.4f);
    ASSERT_EQ(engine.sets.size(), 1u);
    EXPECT_EQ(refreshes(), 0u);
    // An unknown id is dropped, so the engine count stays at one.
    core.paramValueChanged(99, 0.4f);
    EXPECT_EQ(engine.sets.size(), 1u);
}

TEST_F(CoreFixture, ValueSetSwitchReachesEngineAndEditorButNotTheProgram)
{
    core.paramValueChanged(0, 0.9f); // edited value; stored one is the default
    // The initial value set holds the default 0.3 for parameter 0, not the edited 0.9.
    program().selectValueSet(Program::VALUE_INITIAL);
    reset();
    // All four values of the selected set go to the engine and editor. The edited 0.9 survives in
    // the current set, as the check after switching back shows.
    core.paramValueSetChanged();
    EXPECT_EQ(engine.sets.size(), 4u);
    EXPECT_FLOAT_EQ(engine.sets[0].second, 0.3f);
    EXPECT_EQ(refreshes(), 4u);
    program().selectValueSet(Program::VALUE_CURRENT);
    EXPECT_FLOAT_EQ(program().getParameterValue(0), 0.9f);
}

// --- chunks ---

TEST_F(CoreFixture, GetChunkGivesPresetTextAndKeepsItUntilTheNextCall)
{
    void* first = nullptr;
    // The pointer from the first call stays valid only until the next call, so its bytes are
    // copied into text1 before asking again.
    const int32_t size1 = core.getChunk(&first, false);
    ASSERT_GT(size1, 3);
    const std::string text1(static_cast<const char*>(first), static_cast<size_t>(size1));
    // Preset text starts with the document marker "---", which setChunk also requires.
    EXPECT_EQ(text1.compare(0, 3, "---"), 0);
    void* second = nullptr;
    const int32_t size2 = core.getChunk(&second, true);
    EXPECT_EQ(std::string(static_cast<const char*>(second), static_cast<size_t>(size2)), text1);
}

TEST_F(CoreFixture, SetChunkAcceptsOnlyPresetText)
{
    void* data = nullptr;
    const int32_t size = core.getChunk(&data, false);
    std::string text(static_cast<const char*>(data), static_cast<size_t>(size));
    // 10 is the length of "name: Init", so the whole entry is replaced.
    text.replace(text.find("name: Init"), 10, "name: FromHost");
    Program* before = core.getActiveProgram();

    struct Case
    {
        const char* what;
        std::string chunk;
    };
    // Refused cases are a blank before the marker, fewer than three bytes, empty input, text
    // without a Preset section, and a preset without a name. Each returns 0, keeps the active
    // program and sends nothing to the engine.
    const Case refused[] = {{"leading blank", " " + text},
                            {"too short", "--"},
                            {"empty", ""},
                            {"not a preset", "---\nfoo: bar\n"},
                            {"no name", "---\nPreset:\n  format: 1\nParams:\n"}};
    for (const Case& c : refused)
    {
        std::string chunk = c.chunk;
        // An empty chunk passes nullptr with size 0, so the null-pointer path is covered too.
        EXPECT_EQ(core.setChunk(chunk.empty() ? nullptr : &chunk[0], static_cast<int>(chunk.size()), false),
                  0)
            << c.what;
        EXPECT_EQ(core.getActiveProgram(), before) << c.what;
    }
    EXPECT_TRUE(engine.sets.empty());

    // The accepted chunk returns 1. It renames the program, files it under the project-presets
    // category, makes it the preset manager's current program, and applies it as a host chunk,
    // which shows a program change.
    EXPECT_EQ(core.setChunk(&text[0], static_cast<int>(text.size()), false), 1);
    EXPECT_EQ(program().getName(), "FromHost");
    EXPECT_EQ(program().getCategory(), "\xC2\xAB"
                                       "Project presets"
                                       "\xC2\xBB");
    EXPECT_EQ(core.getPresetManager().getCurrentProgram(), &program());
    EXPECT_TRUE(programChangeShown());
    EXPECT_EQ(engine.sets.size(), 4u);
}

TEST_F(CoreFixture, ChunkValuesAreClampedAndNonFiniteOnesRefused)
{
    std::string chunk =
        "---\nPreset:\n  product: TestKey\n  version: 1.0.0\n  format: 1\n  name: Wild\nParams:\n"
        "  Volume: nan\n  Keys: 7\n  BellowsRate: -2\n  AVeryLongParameterNameIndeed: inf\n";
    // Volume nan is refused, so its default 0.3 stays. Keys 7 clamps to 1 and BellowsRate -2
    // clamps to 0. inf is refused for the fourth parameter, which reads 0.
    ASSERT_EQ(core.setChunk(&chunk[0], static_cast<int>(chunk.size()), false), 1);
    EXPECT_FLOAT_EQ(program().getParameterValue(0), 0.3f) << "refused: the default stays";
    EXPECT_EQ(program().getParameterValue(1), 1.0f);
    EXPECT_EQ(program().getParameterValue(2), 0.0f);
    EXPECT_EQ(program().getParameterValue(3), 0.0f);
    for (const auto& set : engine.sets)
        EXPECT_TRUE(set.second >= 0.0f && set.second <= 1.0f);
}

// --- formatted parameter text ---

TEST_F(CoreFixture, FormattedParameterString)
{
    struct Case
    {
        int id;
        const char* display;
        const char* label; // what the engine gives for a dynamic label
        unsigned long size;
        const char* expected;
    };
    // Worked example with size 6: "0.5 " plus the terminator take 5 bytes, leaving one character.
    // "click" does not fit whole and is dropped, but the dynamic "Hz" is cut to "H". With size 5
    // only "0.5" and the terminator fit, so the blank goes too.
    const Case cases[] = {
        {1, "0.5", "", 24, "0.5 click"},    // fixed label
        {2, "0.5", "Hz", 24, "0.5 Hz"},     // dynamic label
        {0, "0.5", "", 24, "0.5"},          // no label
        {1, "0.5", "", 6, "0.5 "},          // fixed label does not fit: ends with the blank
        {1, "0.5", "", 5, "0.5"},           // no room for blank and label
        {2, "0.5", "Hz", 6, "0.5 H"},       // dynamic label cut to the room left
        {0, "123456789", "", 8, "1234567"}, // display cut to the field
        {4, "0.5", "", 24, ""},             // id out of the table
        {-1, "0.5", "", 24, ""},
    };
    for (const Case& c : cases)
    {
        engine.display = c.display;
        engine.label = c.label;
        char text[32];
        // The buffer is filled with 'x', so a missing terminator would let EXPECT_STREQ read the
        // leftovers and fail.
        std::memset(text, 'x', sizeof(text));
        core.requestForFormattedParameterString(c.id, text, c.size);
        EXPECT_STREQ(text, c.expected) << c.id << " size " << c.size;
    }
    char one = 'x';
    // A one-byte field gets only the terminator.
    core.requestForFormattedParameterString(0, &one, 1);
    EXPECT_EQ(one, '\0');
}

// --- MIDI program change ---

TEST_F(CoreFixture, MidiProgramChangeBeyondTheCategoryReappliesTheCurrentProgram)
{
    Program* current = core.getActiveProgram();
    // Program 5 lies beyond the category's programs, so the active program stays and is applied
    // again with a program change shown.
    core.midiProgramChange(5);
    EXPECT_EQ(core.getActiveProgram(), current);
    EXPECT_EQ(engine.sets.size(), 4u);
    EXPECT_TRUE(programChangeShown());
}

TEST_F(CoreFixture, MidiProgramChangeWaitsForABusyLibraryWithoutBlocking)
{
    std::promise<void> locked;
    std::promise<void> release;
    // The helper thread takes the library lock and holds it until released, so the MIDI change
    // from this thread has to be deferred.
    std::thread holder(
        [&]
        {
            PluginCore::LibraryLock lock(core);
            locked.set_value();
            release.get_future().wait();
        });
    locked.get_future().wait();
    core.midiProgramChange(0); // the audio thread's call returns at once
    EXPECT_TRUE(engine.sets.empty());
    release.set_value();
    holder.join(); // releasing the lock applied the pending change
    EXPECT_EQ(engine.sets.size(), 4u);
    EXPECT_TRUE(programChangeShown());
    reset();
    // The pending change was cleared when it was applied, so asking again does nothing.
    core.applyPendingMidiProgramChange();
    EXPECT_TRUE(engine.sets.empty()) << "applied once only";
}

TEST_F(CoreFixture, MidiProgramChangeWaitsForTheOutermostLibraryLock)
{
    // A library operation that takes the lock again inside itself (nested calls on one thread)
    // must not see the program change in its middle: it comes when the whole operation ends.
    PluginCore::LibraryLock outer(core);
    {
        PluginCore::LibraryLock inner(core);
        core.midiProgramChange(0); // the same thread holds the lock: kept pending
    }
    EXPECT_TRUE(engine.sets.empty()) << "applied when an inner lock was released";
    // This thread still holds the outer lock, so even the explicit call must leave the change
    // pending.
    core.applyPendingMidiProgramChange();
    EXPECT_TRUE(engine.sets.empty()) << "applied while the thread still holds the lock";
}

TEST_F(CoreFixture, MidiProgramChangeAppliedWhenTheOutermostLibraryLockIsReleased)
{
    {
        PluginCore::LibraryLock outer(core);
        PluginCore::LibraryLock inner(core);
        core.midiProgramChange(0);
    }
    // Leaving the block releases the inner lock and then the outer one; only the outer release
    // applies the pending change.
    EXPECT_EQ(engine.sets.size(), 4u);
    EXPECT_TRUE(programChangeShown());
}

TEST_F(CoreFixture, ReloadReachesOnlyTheEngine)
{
    // Reloading sends the program to the engine only, with no editor refresh and no program-change
    // notice, as the reload row says.
    core.reloadCurrentProgram();
    EXPECT_EQ(engine.sets.size(), 4u);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(CoreFixture, EngineKeysReachTheEditor)
{
    // Key state from the engine is passed to the editor as an integer display parameter, logged
    // with its id and value.
    core.pushToGui(63, 60);
    EXPECT_TRUE(log.has("editor.int 63 60"));
}
