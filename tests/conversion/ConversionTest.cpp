// Old banks and programs converted through the product plug-in into user presets: the files
// written, the library, the values (old-id map and value conversions) and the report lines.
#include "OldFileWriter.h"
#include "TestSupport.h"

#include "Parameters.h"
#include "PluginCore.h"
#include "PresetManager.h"
#include "Program.h"
#include "Vst2Plugin.h"
#include "createEffectInstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <limits>
#include <thread>

namespace
{
using namespace OldFiles;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// The plug-in needs only the host's version from its callback; every other request is answered
// with 0.
intptr_t VSTCALLBACK fakeHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

/** Old values with no value conversion hiding the mapping: old id i holds (i + 1) / 64, except the
    converted ones, which hold the cases named in the test below. */
OldValues patternValues()
{
    OldValues values;
    // Each old id gets a distinct value: old id 23 holds 24/64 = 0.375. Where that value turns up
    // among the current ids shows where the id was mapped.
    for (size_t i = 0; i < kParameters; ++i)
        values[i] = static_cast<float>(i + 1) / 64.0f;
    // These ids go through a value conversion, so they hold inputs whose converted result is
    // known, rather than the pattern.
    values[3] = 0.5f;   // harmonic 5/11
    values[4] = 1.0f;   // harmonic 1
    values[6] = 0.0f;   // harmonic 0
    values[7] = 0.95f;  // harmonic 10/11
    values[11] = 0.75f; // Ratio 0.5
    values[24] = 0.5f;  // Coupler 1/3 (octave)
    return values;
}

/** The 47 current values expected from patternValues(), given the current defaults. */
std::vector<float> patternExpected(const Parameters& parameters)
{
    // Every current id starts at its default. An id that no old value reaches must keep it.
    std::vector<float> expected;
    for (size_t id = 0; id < parameters.size(); ++id)
        expected.push_back(parameters.getDefaultValue(id));
    const OldValues old = patternValues();
    // Old ids 0 to 16 keep their positions.
    for (size_t id = 0; id <= 16; ++id)
        expected[id] = old[id];
    // The old ids that are left out here (17 to 22, 26, 27 and 30) are dropped, so nothing moves
    // into their old places.
    const std::pair<size_t, size_t> moved[] = {{23, 17}, {24, 18}, {25, 19}, {28, 20}, {29, 21}, {31, 22}};
    for (const auto& m : moved)
        expected[m.second] = old[m.first];
    // Harmonics take step int(11 x v + 1), which stands for (step - 1) / 11. For v = 0.5, int(6.5)
    // = 6, so the value is 5/11. For v = 0.95, int(11.45) = 11, so the value is 10/11.
    expected[3] = 5.0f / 11.0f;
    expected[4] = 1.0f;
    expected[6] = 0.0f;
    expected[7] = 10.0f / 11.0f;
    expected[11] = 0.5f;
    // The Coupler moves from old id 24 to current id 18, and 0.5 converts to one third.
    expected[18] = 1.0f / 3.0f;
    return expected;
}

// Zero-padded to three digits, so the 128 names sort in record order from "Bank 000" to "Bank
// 127". "Bank " plus three digits fits the 16-byte buffer.
std::string bankName(size_t index)
{
    char name[16];
    std::snprintf(name, sizeof name, "Bank %03zu", index);
    return name;
}

// Every record carries the same values and differs only in name, so every converted preset must
// equal patternExpected().
std::vector<std::string> patternRecords()
{
    std::vector<std::string> records;
    for (size_t i = 0; i < kPrograms; ++i)
        records.push_back(record(bankName(i), patternValues()));
    return records;
}

class Conversion : public PlatformTest::IsolatedUser
{
  protected:
    // The plug-in is shut down before the isolated folders are torn down, so its core still finds
    // its folders while it closes.
    void TearDown() override
    {
        stop();
        IsolatedUser::TearDown();
    }

    /** Starts the plug-in (loading the user folder as it is now). */
    PluginCore& start()
    {
        // Only one instance lives at a time. Each start reads the user folder as it is at that
        // moment, which lets tests check what a restart loads.
        stop();
        Platform::MacTesting::resetFolders(); // a removed user folder is made again
        m_plugin = createEffectInstance(fakeHost);
        return m_plugin->getCore();
    }
    void stop()
    {
        delete m_plugin; // shuts the core down with everything it owns
        m_plugin = nullptr;
    }
    PluginCore& core() { return m_plugin->getCore(); }
    PresetManager& library() { return core().getPresetManager(); }

    // The trailing slash matters: report lines and the starts-with checks compare against this
    // exact text.
    std::string userFolder() const { return dataHome() + "/Audio/Presets/TavoLX/"; }
    std::string oldFile(const std::string& name, const std::string& bytes)
    {
        // Old files go under old/ in the temporary folder, apart from the user preset folder that
        // the conversion writes to.
        const std::string path = m_temp / ("old/" + name);
        PlatformTest::writeFile(path, bytes);
        return path;
    }
    Lines convert(const std::string& path)
    {
        // A fresh logger for each call, so the returned lines belong to this conversion alone.
        Platform::Logger log;
        core().requestPresetsFileConversion(path, log);
        return log.getLines();
    }
    std::vector<std::string> userFiles() const
    {
        std::vector<std::string> names;
        // When the folder is missing, the error code leaves an end iterator and the list comes
        // back empty instead of throwing.
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(userFolder(), ignored))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified, so the names are sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<Program*> category(const char* name) { return library().getProgramsInCategory(name); }
    // This is a linear search of the user category by name, and it returns nullptr when no preset
    // has that name.
    Program* userPreset(const std::string& name)
    {
        for (Program* program : category(PresetManager::kUserCategory))
            if (program->getName() == name)
                return program;
        return nullptr;
    }
    static Lines head(const std::string& path)
    {
        return {"Converting presets from the selected file:", "    " + path};
    }

    Vst2Plugin* m_plugin = nullptr;
};

// Besides the stored values, every current value must equal its stored one and the program must
// not be dirty. A preset fresh from conversion carries no unsaved edits.
void expectValues(const Program* program, const std::vector<float>& expected, float tolerance)
{
    ASSERT_NE(program, nullptr);
    ASSERT_EQ(program->getNumValues(), expected.size());
    for (unsigned long id = 0; id < expected.size(); ++id)
    {
        EXPECT_NEAR(program->getParameterValue(id), expected[id], tolerance)
            << program->getName() << " id " << id;
        EXPECT_EQ(program->getParameterValue(id), program->getCurrentParameterValue(id));
    }
    EXPECT_FALSE(program->isDirty());
}

// --- the layouts ---

struct LayoutCase
{
    const char* fileName;
    std::string bytes;
    size_t programs;
};

TEST_F(Conversion, EveryLayoutConvertsItsRecordsAndSkipsHeadersAndParameterBlocks)
{
    const std::string records = bank(patternRecords(), false);
    const std::string program = record("Solo", patternValues());
    // The count field holds 0xFFFFFFFF and the last field -1. The bank still converts, so neither
    // value is used to size the read.
    HostHeader hugeCount{"CcnK", "FBCh", 0xFFFFFFFFu, -1};
    const LayoutCase cases[] = {
        {"plain.bnk", records, 128},
        {"withblock.bnk", bank(patternRecords(), true), 128},
        {"bank.fxb", fxb(bank(patternRecords(), true)), 128},
        {"count.fxb", fxb(bank(patternRecords(), true), hugeCount), 128}, // the count field is not used
        {"program.fxp", fxp(program), 1},
        {"nodotfxp", fxp(program), 1},
    };
    // 19456 is 128 records of 152 bytes. The parameter block adds 1152 bytes, and the bank header
    // adds 160 more. A program file is one 152-byte record after a 60-byte header.
    ASSERT_EQ(cases[0].bytes.size(), 19456u);
    ASSERT_EQ(cases[1].bytes.size(), 20608u);
    ASSERT_EQ(cases[2].bytes.size(), 20768u);
    ASSERT_EQ(cases[4].bytes.size(), 212u);
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.fileName);
        // The user folder is emptied before each case, so the file and preset counts belong to
        // that case alone.
        fs::remove_all(userFolder());
        start();
        const std::vector<float> expected = patternExpected(core().getParameters());
        const Lines lines = convert(oldFile(c.fileName, c.bytes));
        // The report has two head lines, one line per program, then the folder line and the total
        // line.
        ASSERT_EQ(lines.size(), 2 + c.programs + 2);
        EXPECT_EQ(lines[2], "Converting preset named: " + std::string(c.programs == 1 ? "Solo" : "Bank 000"));
        EXPECT_EQ(lines.back(), std::to_string(c.programs) +
                                    (c.programs == 1 ? " preset was converted and saved as a user preset."
                                                     : " presets were converted and saved as user presets."));
        EXPECT_EQ(userFiles().size(), c.programs);
        const std::vector<Program*> converted = category(PresetManager::kUserCategory);
        ASSERT_EQ(converted.size(), c.programs);
        for (const Program* p : converted)
        {
            expectValues(p, expected, 0.0f);
            EXPECT_FALSE(p->isFactoryPreset());
            // rfind with a position of 0 succeeds only for a match at the very start, so this
            // checks that the path begins with the user folder.
            EXPECT_EQ(p->getFilePath().rfind(userFolder(), 0), 0u) << p->getFilePath();
        }
    }
}

TEST_F(Conversion, BankIsSavedReportedAndLoadsBackAfterARestart)
{
    start();
    // The library's selection is captured before the conversion, so the test can show the
    // conversion leaves it alone.
    const Program* current = library().getCurrentProgram();
    const unsigned long categoryIndex = library().getCurrentCategoryIndex();
    const std::string path = oldFile("Accordion.bnk", bank(patternRecords(), false));
    const Lines lines = convert(path);

    Lines expected = head(path);
    for (size_t i = 0; i < kPrograms; ++i)
        expected.push_back("Converting preset named: " + bankName(i));
    expected.push_back("Presets saved to the user presets directory: " + userFolder());
    expected.push_back("128 presets were converted and saved as user presets.");
    EXPECT_EQ(lines, expected);

    // The conversion lists; it does not select or play anything.
    EXPECT_EQ(library().getCurrentProgram(), current);
    EXPECT_EQ(library().getCurrentCategoryIndex(), categoryIndex);
    EXPECT_EQ(core().getActiveProgram(), current);

    std::vector<std::string> files;
    for (size_t i = 0; i < kPrograms; ++i)
        files.push_back(bankName(i) + ".yaml");
    EXPECT_EQ(userFiles(), files);

    // Another start reads the same presets back from the user folder (six significant digits).
    start();
    const std::vector<float> values = patternExpected(core().getParameters());
    ASSERT_EQ(category(PresetManager::kUserCategory).size(), kPrograms);
    for (size_t i = 0; i < kPrograms; ++i)
        expectValues(userPreset(bankName(i)), values, 1e-6f);
}

TEST_F(Conversion, SecondConversionOfTheSameBankSkipsEveryProgram)
{
    start();
    const std::string path = oldFile("twice.fxb", fxb(bank(patternRecords(), true)));
    convert(path);
    const std::vector<std::string> files = userFiles();
    // All 128 names now exist as user presets, so every record is skipped and no file is written.
    const Lines lines = convert(path);
    ASSERT_EQ(lines.size(), 2 + kPrograms + 2);
    EXPECT_EQ(lines[2], "Skipping preset with existing user preset name: Bank 000");
    EXPECT_EQ(lines[2 + kPrograms - 1], "Skipping preset with existing user preset name: Bank 127");
    EXPECT_EQ(lines[lines.size() - 2], "128 presets were skipped.");
    EXPECT_EQ(lines.back(), "No presets were converted.");
    EXPECT_EQ(userFiles(), files);
    EXPECT_EQ(category(PresetManager::kUserCategory).size(), kPrograms);
}

TEST_F(Conversion, NameAlreadyUsedInsideTheBankIsSkippedOthersConverted)
{
    start();
    std::vector<std::string> records = patternRecords();
    // Record 5 takes record 2's name. Record 2 is saved first in the same run, so record 5 meets
    // an existing user preset and is the only one skipped.
    records[5] = record(bankName(2), patternValues());
    const std::string path = oldFile("dup.bnk", bank(records, false));
    const Lines lines = convert(path);
    EXPECT_EQ(lines[2 + 5], "Skipping preset with existing user preset name: Bank 002");
    // When anything is skipped, a skipped-count line comes before the folder line and the total
    // line, which puts it third from the end.
    EXPECT_EQ(lines[lines.size() - 3], "1 presets were skipped.");
    EXPECT_EQ(lines.back(), "127 presets were converted and saved as user presets.");
    EXPECT_EQ(userFiles().size(), 127u);
}

// --- value conversions ---

struct RemapCase
{
    size_t oldId;
    float oldValue;
    size_t currentId;
    float expected;
};

TEST_F(Conversion, CouplerHarmonicsAndRatioTakeTheirNewSteps)
{
    // The Coupler cases fit a cut to thirds: 3 x 0.34 = 1.02 gives 1/3, 3 x 0.99 = 2.97 gives 2/3,
    // and only 1.0 reaches 1. The Ratio cases need exactly 1.0 for 1, and 0.5 or less for 0.
    const float third = 1.0f / 3.0f;
    const RemapCase cases[] = {
        {24, 0.0f, 18, 0.0f},
        {24, 0.3f, 18, 0.0f},
        {24, 0.34f, 18, third},
        {24, 0.5f, 18, third},
        {24, 0.7f, 18, 2 * third},
        {24, 0.99f, 18, 2 * third},
        {24, 1.0f, 18, 1.0f},
        {11, 1.0f, 11, 1.0f},
        {11, 0.99f, 11, 0.5f},
        {11, 0.75f, 11, 0.5f},
        {11, 0.5f, 11, 0.0f},
        {11, 0.0f, 11, 0.0f},
        {3, 0.0f, 3, 0.0f},
        {4, 0.5f, 4, 5.0f / 11},
        {6, 0.95f, 6, 10.0f / 11},
        {7, 1.0f, 7, 1.0f},
        {3, 0.1f, 3, 1.0f / 11}, // 11 x 0.1 + 1 = 2.1: cut down to the step below
        {23, 0.3f, 17, 0.3f},
        {31, 0.6f, 22, 0.6f},
        {16, 0.9f, 16, 0.9f},
        // Outside 0..1: taken as the nearest end before the conversion.
        {24, 7.5f, 18, 1.0f},
        {24, -3.0f, 18, 0.0f},
        {3, 1e30f, 3, 1.0f},
        {11, -0.5f, 11, 0.0f},
        {0, 2.0f, 0, 1.0f},
    };
    // One plug-in serves all cases. Each conversion adds one program to the converted category, so
    // programs.back() is the latest case.
    start();
    int number = 0;
    for (const RemapCase& c : cases)
    {
        // Each case has its own name, so none is skipped for a name already used.
        const std::string name = "Case " + std::to_string(++number);
        OldValues values = patternValues();
        values[c.oldId] = c.oldValue;
        const std::string bytes = record(name, values);
        Platform::Logger log;
        // With false, the presets are only listed in the converted category, which userFiles()
        // confirms at the end.
        core().convertPresets(bytes.data(), static_cast<unsigned long>(bytes.size()), false, log);
        EXPECT_EQ(log.getLines(), (Lines{"Converting preset named: " + name, "1 preset was converted."}));
        const std::vector<Program*> programs = category(PresetManager::kConvertedCategory);
        ASSERT_EQ(programs.size(), static_cast<size_t>(number));
        EXPECT_FLOAT_EQ(programs.back()->getParameterValue(c.currentId), c.expected)
            << name << ": old id " << c.oldId << " = " << c.oldValue;
    }
    EXPECT_TRUE(userFiles().empty()); // not saved as user presets
}

TEST_F(Conversion, DroppedOldParametersLeaveNoTrace)
{
    start();
    OldValues values = patternValues();
    for (size_t dropped : {17, 18, 19, 20, 21, 22, 26, 27, 30})
        values[dropped] = std::numeric_limits<float>::quiet_NaN(); // not even reported: never read
    const std::string bytes = record("Dropped", values);
    Platform::Logger log;
    core().convertPresets(bytes.data(), static_cast<unsigned long>(bytes.size()), false, log);
    EXPECT_EQ(log.getLines(), (Lines{"Converting preset named: Dropped", "1 preset was converted."}));
    expectValues(category(PresetManager::kConvertedCategory).at(0), patternExpected(core().getParameters()),
                 0.0f);
}

TEST_F(Conversion, ValuesThatAreNotNumbersKeepTheirDefaultsAndAreReported)
{
    start();
    OldValues values = patternValues();
    // These NaN and infinity values sit at old ids 0, 24 and 3, which become Volume, Coupler and
    // Harmonics11 in the report.
    values[0] = std::numeric_limits<float>::quiet_NaN();
    values[24] = std::numeric_limits<float>::infinity();
    values[3] = -std::numeric_limits<float>::infinity();
    const std::string path = oldFile("nan.fxp", fxp(record("Broken", values)));
    const Lines lines = convert(path);
    Lines expected = head(path);
    expected.insert(expected.end(),
                    {"Converting preset named: Broken",
                     "Value of Volume in preset Broken is not a finite number; the default is kept.",
                     "Value of Harmonics11 in preset Broken is not a finite number; the default is kept.",
                     "Value of Coupler in preset Broken is not a finite number; the default is kept.",
                     "Presets saved to the user presets directory: " + userFolder(),
                     "1 preset was converted and saved as a user preset."});
    EXPECT_EQ(lines, expected);
    const Program* program = userPreset("Broken");
    ASSERT_NE(program, nullptr);
    const Parameters& parameters = core().getParameters();
    EXPECT_FLOAT_EQ(program->getParameterValue(0), parameters.getDefaultValue(0));
    // Defaults of converted parameters go through the conversion too: Coupler 0 stays off,
    // Harmonics11 0.396 becomes step int(11 x 0.396 + 1) = 5, that is 4/11.
    EXPECT_FLOAT_EQ(program->getParameterValue(18), 0.0f);
    EXPECT_FLOAT_EQ(program->getParameterValue(3), 4.0f / 11.0f);
}

// --- names ---

struct NameCase
{
    std::string bytes; // the 24-byte field as written (shorter: zero-padded)
    std::string name;  // the preset's name (UTF-8)
};

TEST_F(Conversion, NamesBecomeValidUtf8AndLoadBack)
{
    // The numbered names count records from one. The empty name is the eleventh record and the
    // blank one the twelfth.
    const NameCase cases[] = {
        {"Musette", "Musette"},
        {"ABCDEFGHIJKLMNOPQRSTUVWX", "ABCDEFGHIJKLMNOPQRSTUVWX"}, // no terminator: all 24 bytes
        {std::string("Cut\0Hidden text", 15), "Cut"},             // bytes after the terminator are not read
        {"Caf\xE9 \x80 \x93", "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9C"}, // Windows-1252
        {"Bad \x81 byte", "Bad \xEF\xBF\xBD byte"},                     // unassigned in Windows-1252
        {"Acc\xC3\xB6rdion", "Acc\xC3\xB6rdion"},                       // already UTF-8
        {"Trailing \xC3", "Trailing \xC3\x83"},                         // cut UTF-8: taken as Windows-1252
        {"a: b #c", "a: b #c"},                                         // YAML syntax in the name
        {"Tab\tand\x01", "Tab\tand\x01"},
        {"../../escape", "../../escape"}, // the file name is made safe
        {"", "Converted preset 11"},      // no name: numbered
        {"   ", "Converted preset 12"},
    };
    std::vector<std::string> records;
    for (const NameCase& c : cases)
        records.push_back(record(c.bytes, patternValues()));
    // The list is filled up to a full bank so the bytes have a plain bank's exact size.
    while (records.size() < kPrograms)
        records.push_back(record(bankName(records.size()), patternValues()));
    start();
    const Lines lines = convert(oldFile("names.bnk", bank(records, false)));
    ASSERT_EQ(lines.size(), 2 + kPrograms + 2);
    EXPECT_EQ(userFiles().size(), kPrograms);
    // No file name contains '/', so "../../escape" becomes a file inside the user folder.
    for (const auto& file : userFiles())
        EXPECT_EQ(file.find('/'), std::string::npos);

    // After a restart the presets come from their files, so each name must survive being written
    // and read back.
    start(); // read back from the files
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(lines[2 + i], "Converting preset named: " + cases[i].name);
        const Program* program = userPreset(cases[i].name);
        ASSERT_NE(program, nullptr) << cases[i].name;
        EXPECT_EQ(program->getFilePath().rfind(userFolder(), 0), 0u) << program->getFilePath();
    }
    // Every file written by the conversion was read back at start, none refused.
    EXPECT_TRUE(library().allPresetFilesLoaded());
}

// --- what is refused ---

struct RefusedCase
{
    const char* fileName;
    std::string bytes;
    const char* line;
};

TEST_F(Conversion, BadFilesAreRefusedWithOneLineAndChangeNothing)
{
    const char* const unreadable = "Could not read anything from the selected file.";
    const char* const unknown = "Could not recognise the format of the data in the file.";
    const std::string records = bank(patternRecords(), false);
    const std::string fullBank = fxb(bank(patternRecords(), true));
    const std::string program = record("Solo", patternValues());
    const RefusedCase cases[] = {
        {"empty.fxb", "", unreadable},
        {"program.FXP", fxp(program), unknown}, // endings are lower case only
        {"program.fxb", fxp(program), unknown},
        {"bank.fxp", fullBank, unknown},
        {"bank.txt", records, unknown},
        {"odd.bnk", records + std::string(544, 'x'), unknown}, // 20,000 bytes
        {"short.bnk", records.substr(0, records.size() - 1), unknown},
        {"truncated.fxb", fullBank.substr(0, fullBank.size() - 1), unknown},
        {"longer.fxb", fullBank + '\0', unknown},
        {"truncated.fxp", fxp(program).substr(0, 211), unknown},
        {"longer.bnk", records + records, unknown},
        {"header.fxp", fxp(program).substr(0, 60), unknown},
        {"magic.fxb", fxb(bank(patternRecords(), true), {"CcnX", "FBCh", 128, -1}), unknown},
        {"params.fxb", fxb(bank(patternRecords(), true), {"CcnK", "FxBk", 128, -1}),
         unknown}, // not a chunk bank
        {"chunk.fxb", fxb(bank(patternRecords(), true), {"CcnK", "FBCh", 128, 0x7FFFFFFF}), unknown},
        {"chunk0.fxb", fxb(bank(patternRecords(), true), {"CcnK", "FBCh", 128, 0}), unknown},
        {"magic.fxp", fxp(program, {"CcnK", "FxCk", 32, -1}), unknown},
        {"chunk.fxp", fxp(program, {"CcnK", "FPCh", 32, 151}), unknown},
    };
    // An existing user preset is written before start, so the test can show that no refused file
    // changes the folder or the preset count.
    PlatformTest::writeFile(
        userFolder() + "Existing.yaml",
        "---\nPreset:\n  product: TavoLX\n  version: 1.0.0\n  format: 1\n  name: Existing\n"
        "Params:\n  Volume: 0.5\n");
    start();
    const unsigned long presets = library().numPresets();
    for (const RefusedCase& c : cases)
    {
        const std::string path = oldFile(c.fileName, c.bytes);
        // Each refusal gives exactly three lines: the two head lines and one reason.
        EXPECT_EQ(convert(path), (Lines{head(path)[0], head(path)[1], c.line})) << c.fileName;
    }
    // A file that cannot be read is named with the system's reason.
    const struct
    {
        std::string path;
        const char* reason;
    } unreadableFiles[] = {
        {m_temp / "old/missing.fxb", "No such file or directory"},
        {m_temp / "old", "Is a directory"},
    };
    for (const auto& u : unreadableFiles)
        EXPECT_EQ(convert(u.path), (Lines{head(u.path)[0], head(u.path)[1],
                                          "Could not read the selected file " + u.path + ": " + u.reason}))
            << u.path;
    EXPECT_EQ(library().numPresets(), presets);
    EXPECT_EQ(userFiles(), std::vector<std::string>{"Existing.yaml"});
}

TEST_F(Conversion, HugeFileIsRefusedWithoutReadingItAll)
{
    start();
    const std::string path = m_temp / "old/huge.bnk";
    PlatformTest::writeFile(path, "");
    // resize_file makes a sparse file, so the 4 GiB cost no disk space. Its size fits no layout,
    // and it gets the same line as any other wrong size.
    fs::resize_file(path, std::uintmax_t(1) << 32); // 4 GiB, sparse
    EXPECT_EQ(convert(path), (Lines{head(path)[0], head(path)[1],
                                    "Could not recognise the format of the data in the file."}));
}

TEST_F(Conversion, PathOfFewerThanThreeCharactersIsNotRecognised)
{
    start();
    const fs::path previous = fs::current_path();
    fs::create_directories(m_temp / "cwd");
    // Working in a folder of its own lets the conversion get the relative path "nk".
    fs::current_path(m_temp / "cwd");
    // The bytes form a valid plain bank, and the name is the last two letters of ".bnk". Only the
    // path's length decides, and a partial ending must not count as ".bnk".
    std::ofstream("nk", std::ios::binary) << bank(patternRecords(), false);
    const Lines lines = convert("nk");
    // The working folder is restored straight after the conversion, before any check runs.
    fs::current_path(previous);
    EXPECT_EQ(lines, (Lines{head("nk")[0], head("nk")[1],
                            "Could not recognise the format of the data in the file."}));
}

TEST_F(Conversion, UnwritableUserFolderReportsEveryProgramAsNotSavedAndListsNone)
{
    // A file where the user preset folder belongs: nothing can be created there (even by root).
    PlatformTest::writeFile(dataHome() + "/Audio/Presets/TavoLX", "not a folder");
    start();
    const unsigned long presets = library().numPresets();
    std::vector<std::string> records = {record("First", patternValues()), record("Second", patternValues())};
    const std::string bytes = records[0] + records[1];
    Platform::Logger log;
    // With true, each converted preset is saved to the user folder. Each one fails, so it is
    // reported, not listed, and the total counts none as converted.
    core().convertPresets(bytes.data(), static_cast<unsigned long>(bytes.size()), true, log);
    EXPECT_EQ(log.getLines(),
              (Lines{"Converting preset named: First", "Could not save preset named: First",
                     "Converting preset named: Second", "Could not save preset named: Second",
                     "2 presets could not be saved to the user presets directory: " + userFolder(),
                     "No presets were converted."}));
    EXPECT_EQ(library().numPresets(), presets);
    EXPECT_FALSE(library().userPresetNameExists("First"));
    // The file blocking the folder's place is left byte for byte as it was.
    EXPECT_EQ(PlatformTest::readFile(dataHome() + "/Audio/Presets/TavoLX"), "not a folder");
}

TEST_F(Conversion, BytesThatHoldNoWholeRecordAreReported)
{
    start();
    const std::string bytes = record("Whole", patternValues()) + std::string(100, 'x');
    Platform::Logger log;
    // 100 trailing bytes fall short of one 152-byte record, so they are reported and the whole
    // record before them still converts.
    core().convertPresets(bytes.data(), static_cast<unsigned long>(bytes.size()), false, log);
    EXPECT_EQ(log.getLines(),
              (Lines{"Converting preset named: Whole",
                     "Ignoring the last 100 bytes, which hold no whole preset.", "1 preset was converted."}));
    Platform::Logger none;
    // A null pointer, and a length of zero, each give only the "none converted" line and add
    // nothing to any category.
    core().convertPresets(nullptr, 152, true, none);
    core().convertPresets(bytes.data(), 0, true, none);
    EXPECT_EQ(none.getLines(), (Lines{"No presets were converted.", "No presets were converted."}));
    EXPECT_EQ(category(PresetManager::kConvertedCategory).size(), 1u);
}

// --- threads ---

TEST_F(Conversion, HostChunksAndMidiProgramChangesMeanwhileFindAConsistentLibrary)
{
    start();
    void* data = nullptr;
    // The chunk is taken once before the thread starts and replayed each round, so every round
    // sets the same state.
    const int32_t size = core().getChunk(&data, false);
    ASSERT_GT(size, 0);
    const std::string chunk(static_cast<const char*>(data), static_cast<size_t>(size));
    std::atomic<bool> done{false};
    int chunks = 0;
    // This thread acts as a host calling in while the conversion runs on this thread. It sets and
    // reads chunks and cycles MIDI program changes through 0, 1 and 2.
    std::thread host(
        [&]
        {
            // Bounded: at most 2,000 rounds, fewer when the conversion ends first.
            for (int round = 0; round < 2000 && !done.load(); ++round, ++chunks)
            {
                // setChunk takes a non-const pointer, so each round passes its own copy of the
                // chunk.
                std::string copy = chunk;
                EXPECT_EQ(core().setChunk(&copy[0], static_cast<int>(copy.size()), false), 1);
                void* out = nullptr;
                EXPECT_GT(core().getChunk(&out, false), 0);
                core().midiProgramChange(static_cast<unsigned long>(round % 3));
            }
        });
    const Lines lines = convert(oldFile("busy.bnk", bank(patternRecords(), false)));
    // The flag is raised only after the conversion returns, so the host keeps calling for the
    // whole conversion unless it reaches 2,000 rounds first.
    done = true;
    host.join();
    EXPECT_EQ(lines.back(), "128 presets were converted and saved as user presets.");
    EXPECT_EQ(category(PresetManager::kUserCategory).size(), kPrograms);
    // chunks counts only the rounds whose body ran. Each setChunk adds one program to the project
    // category, so the sizes must match exactly.
    EXPECT_EQ(category(PresetManager::kProjectCategory).size(), static_cast<size_t>(chunks));
}

} // namespace
