// The preset YAML format: the text byte for byte, round trips, the bad-input table and saving.
#include "PresetTestSupport.h"
#include "PresetYamlHandlers.h"

#include <gtest/gtest.h>

#include "ParameterIdMap.h"

#include <clocale>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#ifdef _WIN32
#include "WinText.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{

using PlatformTest::readFile;
using PlatformTest::TempFolder;
using PlatformTest::writeFile;
using PresetTest::FactoryFixture;
using PresetTest::presetText;
using Lines = std::vector<std::string>;

/** The system's reason when a folder is missing, as the platform's file errors give it. */
#ifdef _WIN32
const std::string kNoSuchFolder = WinText::errorText(ERROR_PATH_NOT_FOUND);
#else
// The same reason ends the missing-folder line checked in FailedSavesLeaveTheOldFile, so that
// expectation follows each platform's wording.
const std::string kNoSuchFolder = "No such file or directory";
#endif

// The fixture owns every Program a test gets back: results pass through own() and are deleted in
// TearDown. factory, log, parameters and makeProgram come from FactoryFixture.
class PresetFormat : public ::testing::Test, public FactoryFixture
{
  protected:
    // Deletes each recorded program once, so no pointer may go through own() twice.
    void TearDown() override
    {
        for (Program* program : m_programs)
            delete program;
    }
    // Null results are not recorded, so a failed load can be checked against nullptr straight
    // through own(). The argument is returned unchanged so calls can be wrapped.
    Program* own(Program* program)
    {
        if (program)
            m_programs.push_back(program);
        return program;
    }
    // The values are given per parameter id in order; TextByteForByte shows them written in the
    // same order.
    Program* make(const std::string& name, const std::vector<float>& values)
    {
        return own(makeProgram(name, values));
    }
    // The length is passed explicitly, so the text needs no terminator. The result is null when
    // the chunk is refused.
    Program* readChunk(const std::string& text)
    {
        return own(factory.loadYamlChunk(text.data(), text.size()));
    }

    // Filled only by own(); emptied only by deletion in TearDown.
    std::vector<Program*> m_programs;
};

TEST_F(PresetFormat, TextByteForByte)
{
    // 1/9 has more digits than the format keeps, so it exercises the rounding to "0.111111". 1.0
    // and 0.0 are written without a decimal point.
    Program* program = make("Musette", {0.5f, 1.0f, 0.0f, 1.0f / 9.0f});
    EXPECT_EQ(factory.getYamlForProgram(program, false),
              presetText("Musette", {"0.5", "1", "0", "0.111111"}));
    // For this unedited program the second argument makes no difference to the text.
    EXPECT_EQ(factory.getYamlForProgram(program, true), factory.getYamlForProgram(program, false));
    // A null program gives empty text instead of failing.
    EXPECT_EQ(factory.getYamlForProgram(nullptr, true), "");
    // None of these calls logs anything.
    EXPECT_TRUE(log.empty());
}

TEST_F(PresetFormat, NumbersAndNamesAsWritten)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // Six significant digits, with exponent form for small magnitudes: 0.0001 stays plain but
    // 0.00001 becomes "1e-05". 0.123456789f, widened to double, still rounds to "0.123457".
    // Trailing zeros are dropped, as in "0.25".
    for (const Case& c : {Case{0.00001f, "1e-05"}, Case{0.0001f, "0.0001"}, Case{0.123456789f, "0.123457"},
                          Case{0.25f, "0.25"}, Case{1e-7f, "1e-07"}})
        EXPECT_EQ(formatPresetValue(static_cast<double>(c.value)), c.text);

    struct NameCase
    {
        const char* name;
        const char* written;
    };
    // Names YAML would misread are single-quoted: ": ", a leading '#', and a leading quote, which
    // is doubled inside the quotes ("'quoted" gives "'''quoted'"). UTF-8 text and "123" are
    // written bare.
    for (const NameCase& c : {NameCase{"Bass: deep", "'Bass: deep'"}, NameCase{"'quoted", "'''quoted'"},
                              NameCase{"Musette \xC3\xA0 trois", "Musette \xC3\xA0 trois"},
                              NameCase{"# hash", "'# hash'"}, NameCase{"123", "123"}})
    {
        Program* program = make(c.name, {0.5f, 0.5f, 0.5f, 0.5f});
        const std::string text = factory.getYamlForProgram(program, false);
        EXPECT_EQ(text, presetText(c.written, {"0.5", "0.5", "0.5", "0.5"})) << c.name;
        // Every written form, quoted or not, must read back to the exact original name, including
        // "123" as text.
        Program* back = readChunk(text);
        ASSERT_NE(back, nullptr) << c.name;
        EXPECT_EQ(back->getName(), c.name);
    }
}

TEST_F(PresetFormat, Windows1252NamesAreWrittenAsUtf8)
{
    // Bytes that are not valid UTF-8 are taken as Windows-1252: 0xE9 becomes C3 A9 (é) and 0x80
    // becomes E2 82 AC (the euro sign).
    EXPECT_EQ(ProgramFactory::toValidUtf8("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
    // Text that is already valid UTF-8 passes unchanged, so converting twice is harmless.
    EXPECT_EQ(ProgramFactory::toValidUtf8("Caf\xC3\xA9"), "Caf\xC3\xA9");
    Program* program = make("Caf\xE9", {0.5f, 0.5f, 0.5f, 0.5f});
    // The converted name is what gets written, so the read-back name is the UTF-8 form and not the
    // original bytes.
    Program* back = readChunk(factory.getYamlForProgram(program, true));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getName(), "Caf\xC3\xA9");
}

TEST_F(PresetFormat, RoundTripKeepsSixSignificantDigits)
{
    // The fixed seed makes all 50 rounds repeatable.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int round = 0; round < 50; ++round)
    {
        // The second value is scaled by 1e-4 so that some values fall in the exponent-form range.
        std::vector<float> values = {unit(random), unit(random) * 1e-4f, unit(random), unit(random)};
        Program* program = make("Round " + std::to_string(round), values);
        Program* back = readChunk(factory.getYamlForProgram(program, true));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getName(), program->getName());
        // A program read from a chunk starts with no pending edits.
        EXPECT_FALSE(back->isDirty());
        for (unsigned long id = 0; id < 4; ++id)
        {
            // The expected value is whatever the six-digit text parses to, so the float comparison
            // checks the parse itself.
            const double expected = std::stod(formatPresetValue(values[id]));
            EXPECT_FLOAT_EQ(back->getParameterValue(id), static_cast<float>(expected));
            // The relative 1e-5 covers rounding in the sixth significant digit. The 1e-12 keeps
            // the bound above zero when a value is 0.
            EXPECT_NEAR(back->getParameterValue(id), values[id], std::fabs(values[id]) * 1e-5 + 1e-12);
        }
    }
}

TEST_F(PresetFormat, ChunkWritesTheEditsWhileComparing)
{
    Program* program = make("Compared", {0.5f, 0.5f, 0.5f, 0.5f});
    // After the edit, selecting the initial value set shows 0.5 for id 2. The chunk text with true
    // still carries the edited 0.75.
    program->changeParameterValue(2, 0.75f);
    program->selectValueSet(Program::VALUE_INITIAL);
    EXPECT_EQ(factory.getYamlForProgram(program, true),
              presetText("Compared", {"0.5", "0.5", "0.75", "0.5"}));
}

TEST_F(PresetFormat, ChunkReadsInFactoryModeAndRestoresTheMode)
{
    const std::string text = presetText("Chunk", {"0.1", "0.2", "0.3", "0.4"});
    // A chunk is read in factory mode, so its program is flagged as a factory preset. It is also
    // flagged as an unsaved chunk.
    Program* program = readChunk(text);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->isFactoryPreset());
    EXPECT_TRUE(program->isUnsavedChunk());
    // The factory's own mode is back to off once the read is done.
    EXPECT_FALSE(factory.buildsFactoryPresets());
    EXPECT_FLOAT_EQ(program->getParameterValue(3), 0.4f);
}

TEST_F(PresetFormat, NumbersAreReadWhateverTheLocale)
{
    // Passing nullptr only queries the locale. The name is copied because the next setlocale call
    // may overwrite the returned buffer.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    bool switched = false;
    // Tries each candidate until one is installed and really uses a decimal comma. If none is, the
    // test runs in the current locale and is skipped at the end.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
        if (std::setlocale(LC_ALL, name) != nullptr && *std::localeconv()->decimal_point == ',')
        {
            switched = true;
            break;
        }
    Program* program = make("Locale", {0.5f, 0.125f, 0.0f, 1.0f});
    const std::string text = factory.getYamlForProgram(program, true);
    Program* back = readChunk(text);
    // The locale is restored before any assertion, so a failing ASSERT cannot leave the process in
    // the comma locale.
    std::setlocale(LC_ALL, saved.c_str());
    // Even under a comma locale the text uses '.' as the decimal point.
    EXPECT_EQ(text, presetText("Locale", {"0.5", "0.125", "0", "1"}));
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getParameterValue(1), 0.125f);
    // The checks above have already run when the skip is reported.
    if (!switched)
        GTEST_SKIP() << "no locale with a decimal comma installed; checked in the C locale only";
}

// --- the bad-input table ---

struct ReadCase
{
    // The label added to each failure message.
    const char* name;
    std::string text;
    // Whether a program must come back non-null.
    bool ok;
    // The exact log lines expected, in order; empty means nothing may be logged.
    Lines lines;
    std::vector<float> values; // when ok: ids 0..3
};

// Builds the three lines a chunk error logs: a header, the position as "offset, line, col", and
// the message, each indented by four spaces.
Lines chunkError(const std::string& position, const std::string& message)
{
    return {"Preset format error in host chunk", "    near file offset " + position, "    " + message};
}

const std::string kHead = "---\nPreset:\n  format: 1\n  name: X\nParams:\n";

// Each case runs on a fresh factory and log, so log lines and the program being built never carry
// over from one case to the next.
TEST_F(PresetFormat, BadInputTable)
{
    const std::string structure = "Incorrect structure of the configuration data in the file";
    // Defaults for ids 0..3 are 0.75, 0.5, 0.0 and 0.25, as the partial cases show. Out-of-range
    // numbers are clamped: 1e300 becomes 1 and -7 becomes 0. 1e-999 underflows to 0 and is kept,
    // while -1e999 overflows and is refused as not finite. Unknown parameters are skipped
    // silently, while an unknown Preset key only warns. Flow style is read and the broken second
    // document is ignored.
    const std::vector<ReadCase> cases = {
        {"empty text", "", false, chunkError("0, line 1, col 1", structure), {}},
        {"top level is a list", "---\n- Preset\n", false, chunkError("5, line 2, col 2", structure), {}},
        {"Params before Preset",
         "---\nParams:\n  Volume: 1\nPreset:\n  name: X\n",
         false,
         chunkError("11, line 2, col 8", "Invalid keyword"),
         {}},
        {"no Params",
         "---\nPreset:\n  format: 1\n  name: X\n",
         false,
         chunkError("34, line 5, col 1", structure),
         {}},
        {"empty Params",
         "---\nPreset:\n  format: 1\n  name: X\nParams:\n",
         false,
         chunkError("42, line 6, col 1", structure),
         {}},
        {"key after Params",
         kHead + "  Volume: 0.5\nExtra: 1\n",
         false,
         chunkError("62, line 7, col 7", structure),
         {}},
        {"missing name",
         "---\nPreset:\n  format: 1\nParams:\n  Volume: 1\n",
         false,
         chunkError("30, line 4, col 7", "Missing name for Program theme"),
         {}},
        {"empty name and format",
         "---\nPreset:\n  name: ''\nParams:\n  Volume: 1\n",
         false,
         {"Preset format error in host chunk", "    near file offset 29, line 4, col 7",
          "    Missing name for Program theme", "Preset format error in host chunk",
          "    near file offset 29, line 4, col 7", "    Missing format for Program theme"},
         {}},
        {"unknown Preset key",
         "---\nPreset:\n  colour: red\n  format: 1\n  name: X\nParams:\n  Volume: 0.5\n",
         true,
         chunkError("21, line 3, col 10", "Warning: unrecognised key"),
         {0.5f, 0.5f, 0.0f, 0.25f}},
        {"unknown parameter",
         kHead + "  Nothing: 0.3\n  Tremolo: 0.3\n",
         true,
         {},
         {0.75f, 0.5f, 0.3f, 0.25f}},
        {"list as a name",
         "---\nPreset:\n  name: [a]\n  format: 1\nParams:\n  Volume: 1\n",
         false,
         chunkError("21, line 3, col 10", "Expected a value for a key / value pair"),
         {}},
        {"list as a value",
         kHead + "  Volume: [1]\n",
         false,
         chunkError("53, line 6, col 12", "Expected a scalar value"),
         {}},
        {"mapping as a key",
         kHead + "  {a: b}: 1\n",
         false,
         chunkError("51, line 6, col 10", "Expected a scalar key"),
         {}},
        {"bad UTF-8",
         "---\nPreset:\n  format: 1\n  name: \xFF\xFE\nParams:\n",
         false,
         {"Parser error #2 in host chunk", "    near file offset 0, line 1, col 1",
          "    invalid leading UTF-8 octet"},
         {}},
        {"letters, huge and tiny values",
         kHead + "  Volume: loud\n  Tone Colour: 1e300\n  Tremolo: -7\n  Attack Time: 1e-999\n",
         true,
         {"Preset format error in host chunk", "    near file offset 59, line 7, col 3",
          "    Warning: value of Volume is not a number: \"loud\"; the parameter keeps its default"},
         {0.75f, 1.0f, 0.0f, 0.0f}},
        {"locale comma is not a decimal point",
         kHead + "  Volume: 0,5\n",
         true,
         {"Preset format error in host chunk", "    near file offset 56, line 7, col 1",
          "    Warning: value of Volume is not a number: \"0,5\"; the parameter keeps its default"},
         {0.75f, 0.5f, 0.0f, 0.25f}},
        {"NaN and infinities are refused",
         kHead + "  Volume: nan\n  Tone Colour: inf\n  Tremolo: -1e999\n",
         true,
         {"Preset format error in host chunk", "    near file offset 58, line 7, col 3",
          "    Warning: value of Volume is not a number: \"nan\"; the parameter keeps its default",
          "Preset format error in host chunk", "    near file offset 77, line 8, col 3",
          "    Warning: value of Tone Colour is not a number: \"inf\"; the parameter keeps its default",
          "Preset format error in host chunk", "    near file offset 93, line 9, col 1",
          "    Warning: value of Tremolo is not a finite number; the parameter keeps its default"},
         {0.75f, 0.5f, 0.0f, 0.25f}},
        {"flow style and a second document",
         "--- {Preset: {name: F, format: 2}, Params: {Tremolo: 1}}\n--- [\n",
         true,
         {},
         {0.75f, 0.5f, 1.0f, 0.25f}},
    };
    for (const ReadCase& c : cases)
    {
        Platform::Logger caseLog;
        ProgramFactory caseFactory(parameters, "TavoLX", "1.0.0", caseLog);
        // Each result stays owned by the fixture after caseFactory goes out of scope at the end of
        // the iteration.
        Program* program = own(caseFactory.loadYamlChunk(c.text.data(), c.text.size()));
        EXPECT_EQ(program != nullptr, c.ok) << c.name;
        EXPECT_EQ(caseLog.getLines(), c.lines) << c.name;
        // Values are compared only for reads that produced a program.
        if (program && c.ok)
        {
            for (unsigned long id = 0; id < c.values.size(); ++id)
                EXPECT_FLOAT_EQ(program->getParameterValue(id), c.values[id]) << c.name << " id " << id;
        }
        if (!c.ok)
        {
            // After a refused read the factory has no program under construction.
            EXPECT_EQ(caseFactory.getProgram(), nullptr) << c.name;
        }
    }
}

TEST_F(PresetFormat, AFailedReadLeavesEarlierProgramsAlone)
{
    // A program read first is used to show that later failures do not touch it.
    Program* first = readChunk(presetText("First", {"0.1", "0.2", "0.3", "0.4"}));
    ASSERT_NE(first, nullptr);
    // Fails before the preamble starts a program, then after it did.
    EXPECT_EQ(readChunk("---\n[]\n"), nullptr);
    EXPECT_EQ(readChunk(kHead + "  Volume: [1]\n"), nullptr);
    EXPECT_EQ(first->getName(), "First"); // still alive (the sanitizer build checks)
    // The parameter values of the first program are also intact.
    EXPECT_FLOAT_EQ(first->getParameterValue(0), 0.1f);
}

TEST_F(PresetFormat, FileReadsSetThePathAndMissingFilesSayOneLine)
{
    TempFolder folder;
    const std::string path = folder / "Reed.yaml";
    writeFile(path, presetText("Reed", {"0.1", "0.2", "0.3", "0.4"}));
    // Reading from a file records the path and does not mark the program as a factory preset,
    // unlike reading a chunk.
    Program* program = own(factory.loadYamlPreset(path));
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getFilePath(), path);
    EXPECT_FALSE(program->isFactoryPreset());

    // A missing file logs a single line with the system's reason.
    EXPECT_EQ(own(factory.loadYamlPreset(folder / "none.yaml")), nullptr);
    writeFile(folder / "empty.yaml", "");
    // An empty file fails like an empty chunk, but the header names the path instead of "host
    // chunk".
    EXPECT_EQ(own(factory.loadYamlPreset(folder / "empty.yaml")), nullptr);
    EXPECT_EQ(
        log.getLines(),
        (Lines{"Failed to open file " + (folder / "none.yaml") + ": No such file or directory",
               "Preset format error in " + (folder / "empty.yaml"), "    near file offset 0, line 1, col 1",
               "    Incorrect structure of the configuration data in the file"}));
}

// --- saving ---

TEST_F(PresetFormat, SaveWritesTheTextAndLeavesNoTemporaryFile)
{
    TempFolder folder;
    const std::string path = folder / "Saved.yaml";
    // The file already exists, so the save must replace this content.
    writeFile(path, "old text");
    Program* program = make("Saved", {0.5f, 1.0f, 0.0f, 0.25f});
    ASSERT_TRUE(factory.saveProgramToYamlFile(program, path));
    // The file on disk holds the chunk text in the form PresetTest::asSavedFile gives.
    EXPECT_EQ(readFile(path), PresetTest::asSavedFile(presetText("Saved", {"0.5", "1", "0", "0.25"})));
    // Exactly one entry is left in the folder: the saved file, with no leftover temporary.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST_F(PresetFormat, FailedSavesLeaveTheOldFile)
{
    TempFolder folder;
    const std::string path = folder / "Kept.yaml";
    writeFile(path, "old text");
    // A name of only spaces counts as no name, just like an empty one.
    Program* blank = make("  ", {0.5f, 0.5f, 0.5f, 0.5f});
    Program* empty = make("", {0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_FALSE(factory.saveProgramToYamlFile(blank, path));
    EXPECT_FALSE(factory.saveProgramToYamlFile(empty, path));
    EXPECT_FALSE(factory.saveProgramToYamlFile(nullptr, path));
    // None of the three refusals touched the existing file.
    EXPECT_EQ(readFile(path), "old text");

    Program* good = make("Good", {0.5f, 0.5f, 0.5f, 0.5f});
    // The save goes through a temporary file in the target folder, so a missing folder fails
    // before anything is written.
    EXPECT_FALSE(factory.saveProgramToYamlFile(good, folder / "missing/sub/Good.yaml"));
    // An empty path fails with "the program has no file" (lines[3]).
    EXPECT_FALSE(factory.saveProgramToYamlFile(good, ""));
#ifndef _WIN32 // a folder's read-only flag does not stop new files on Windows
    // Permission bits do not stop root, so the read-only check runs only for other users.
    if (::geteuid() != 0)
    {
        ::chmod(folder.path().c_str(), 0555); // no new files in the folder
        // With no new files allowed in the folder, replacing the existing file fails too.
        EXPECT_FALSE(factory.saveProgramToYamlFile(good, path));
        ::chmod(folder.path().c_str(), 0755);
        EXPECT_EQ(readFile(path), "old text");
    }
#endif
    const Lines lines = log.getLines();
    // Guards the indexing below. lines[1] is left unchecked.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Failed to save preset file " + path + ": the program has no name");
    EXPECT_EQ(lines[2], "Failed to create preset file " + (folder / "missing/sub/Good.yaml") +
                            " for program Good: cannot create a temporary file in " +
                            (folder / "missing/sub") + ": " + kNoSuchFolder);
    // The empty path shows up as the double space after "file".
    EXPECT_EQ(lines[3], "Failed to create preset file  for program Good: the program has no file");
    // None of the failed saves left a file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST_F(PresetFormat, OldStyleRecords)
{
    ParameterIdMap map;
    // Record slot 0 feeds parameter id 2 and slot 1 is skipped. Slot 2 feeds id 0, as the value
    // checks below show.
    map.define(0, 2);
    map.ignore(1);
    map.define(2, 0);
    // 36 bytes = a 24-byte name field plus 3 floats of 4 bytes each.
    ASSERT_EQ(ProgramFactory::oldStyleRecordSize(map), 36u);
    // The name is in Windows-1252. The rest of the array is zero-filled, so the name ends at the
    // first zero byte.
    char record[36] = "Old \xE9t\xE9";
    const float values[3] = {0.3f, 0.9f, std::numeric_limits<float>::quiet_NaN()};
    std::memcpy(record + 24, values, sizeof values);

    // With no program started the call consumes nothing and returns 0.
    EXPECT_EQ(factory.loadOldStyleProgramChunk(record, sizeof record, map), 0u); // nothing being built
    Program* program = factory.startNewProgram();
    // One byte short of the record size is refused whole, and the name stays empty.
    EXPECT_EQ(factory.loadOldStyleProgramChunk(record, 35, map), 0u); // too short
    EXPECT_EQ(program->getName(), "");
    // The return value is the number of bytes consumed.
    EXPECT_EQ(factory.loadOldStyleProgramChunk(record, sizeof record, map), 36u);
    EXPECT_EQ(program->getName(), "Old \xC3\xA9t\xC3\xA9");
    EXPECT_FLOAT_EQ(program->getParameterValue(2), 0.3f);
    // Slot 1's 0.9 goes nowhere because it is ignored. The NaN in slot 2 is refused, so id 0 keeps
    // 0.75.
    EXPECT_FLOAT_EQ(program->getParameterValue(0), 0.75f); // NaN refused: default kept
    // Exactly one line is logged across all three calls.
    EXPECT_EQ(log.size(), 1u);

    char full[36];
    // No zero byte ends the name field here, so all 24 bytes become the name.
    std::memset(full, 'A', 24);
    std::memcpy(full + 24, values, sizeof values);
    EXPECT_EQ(factory.loadOldStyleProgramChunk(full, sizeof full, map), 36u);
    EXPECT_EQ(program->getName(), std::string(24, 'A'));
    // The program from startNewProgram was never passed to own(), so it is released through the
    // factory here.
    factory.abandonProgram();
}

} // namespace
