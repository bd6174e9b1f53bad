// What a musician's preset files survive: a host killed while saving, values that are not numbers,
// overlong names, permissions, unreadable and huge files, blank names.
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using PlatformTest::readFile;
using PlatformTest::writeFile;
using PresetTest::presetFile;
using Lines = std::vector<std::string>;

// Fixture built on IsolatedUser: a factory Presets folder beside the library, a user folder, and a
// PresetManager on a factory that logs to log.
class PresetFileSafety : public PlatformTest::IsolatedUser
{
  protected:
    void SetUp() override
    {
        IsolatedUser::SetUp();
        std::filesystem::create_directories(m_temp / "bundle/Resources/Presets");
        // Forgets the folders found in the base SetUp, so the new factory folder is found.
        Platform::MacTesting::resetFolders();
        // The tests append file names straight to m_userFolder, so it ends with a separator.
        m_userFolder = Platform::getPresetsDirectory(true);
    }
    /** The names in the user folder, split into presets and anything else. */
    void userFiles(Lines& presets, Lines& others) const
    {
        presets.clear();
        others.clear();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_userFolder))
        {
            if (!entry.is_regular_file())
                continue;
            const std::string name = entry.path().filename().string();
            (entry.path().extension() == ".yaml" ? presets : others).push_back(entry.path().string());
        }
    }
    /** Runs body in a child process as an ordinary user (the super-user ignores permissions) and
        gives what it returned. */
    static std::string asOrdinaryUser(const std::function<std::string()>& body)
    {
        // A user other than the super-user is already bound by permissions, so body runs right
        // here.
        if (::geteuid() != 0)
            return body();
        int fds[2];
        // A forked child's memory is its own, so the result comes back through this pipe.
        if (::pipe(fds) != 0)
            return "pipe failed";
        const pid_t child = ::fork();
        if (child == 0)
        {
            ::close(fds[0]);
            std::string result = "could not become an ordinary user";
            // Group first: once the user is changed, the process may no longer change its group.
            if (::setgid(65534) == 0 && ::setuid(65534) == 0)
                result = body();
            // _exit ends the forked copy without running destructors or exit handlers that belong
            // to the parent.
            const ssize_t ignored = ::write(fds[1], result.data(), result.size());
            (void)ignored;
            ::_exit(0);
        }
        ::close(fds[1]);
        std::string result;
        char buffer[512];
        ssize_t got;
        // Reads until end of file, which comes when the child exits and closes the last write end.
        while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0)
            result.append(buffer, static_cast<size_t>(got));
        ::close(fds[0]);
        ::waitpid(child, nullptr, 0);
        return result;
    }

    std::string m_userFolder;
    PresetTest::TestParameters parameters;
    Platform::Logger log;
    // Built from parameters and log, so those members must stay declared before it; library in
    // turn needs factory.
    ProgramFactory factory{parameters, "TavoLX", "1.0.0", log};
    PresetManager library{factory};
};

// A host killed at any moment of "save as new" leaves no empty or partial preset under a preset
// name: each child saves new presets in a loop until it is killed at a random moment.
TEST_F(PresetFileSafety, KillingTheHostDuringSaveAsNewNeverLeavesAnEmptyOrPartialPreset)
{
    constexpr int kKills = 150;
    // A fixed seed keeps the kill moments the same on every run.
    std::mt19937 random(20261214);                      // fixed seed: the same kill moments every run
    std::uniform_int_distribution<int> delay(0, 30000); // microseconds after the child's first save
    // The test owns program after takeProgram and deletes it at the end.
    Program* program = factory.startNewProgram();
    factory.takeProgram();
    program->setName("Bellows");
    for (int kill = 0; kill < kKills; ++kill)
    {
        // The child says when its first save is done, so the kill falls among saves however slowly
        // the child starts (a sanitizer build can take longer to start than the longest delay).
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // Child: a PresetManager of its own, one save, one byte to the parent, then saves until
        // killed; it never returns.
        if (child == 0)
        {
            ::close(started[0]);
            PresetManager childLibrary(factory);
            childLibrary.saveNew(program, "");
            const ssize_t ignored = ::write(started[1], "s", 1);
            (void)ignored;
            for (;;)
                childLibrary.saveNew(program, "");
        }
        ::close(started[1]);
        char signal = 0;
        // Blocks until the first save is done, or until end of file if the child died first.
        const ssize_t got = ::read(started[0], &signal, 1);
        (void)got;
        ::close(started[0]);
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        // Reaping each child before the next fork leaves no zombie behind.
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    Lines presets, others;
    userFiles(presets, others);
    int empty = 0, unreadable = 0;
    for (const std::string& path : presets)
    {
        // Each preset is also loaded with a fresh factory and log, so the fixture's log stays
        // untouched.
        if (std::filesystem::file_size(path) == 0)
            ++empty;
        Platform::Logger readLog;
        ProgramFactory reader(parameters, "TavoLX", "1.0.0", readLog);
        Program* back = reader.loadYamlPreset(path);
        if (back == nullptr)
            ++unreadable;
        delete back;
    }
    // Figures only; the checks below use the counts.
    std::cout << "[ figures  ] " << kKills << " kills: " << presets.size() << " presets saved, " << empty
              << " empty, " << unreadable << " unreadable, " << others.size() << " temporary files left\n";
    EXPECT_GT(presets.size(), 0u);
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(unreadable, 0);

    // Temporary files left by the kills are young: another instance could be saving. Once stale
    // they are removed at start-up, and every preset loads.
    for (const std::string& path : others)
    {
        // Each leftover must carry a temporary-file name; its times are then set an hour back so
        // it counts as stale.
        EXPECT_TRUE(Platform::isTemporaryFileName(std::filesystem::path(path).filename().c_str())) << path;
        const std::time_t old = std::time(nullptr) - 3600;
        const struct timespec times[2] = {{old, 0}, {old, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    // A file with the current time counts as young and must survive the load.
    writeFile(m_userFolder + ".tavo-0000abcd.tmp", "young"); // a save in progress elsewhere
    library.loadPresets();
    EXPECT_TRUE(library.allPresetFilesLoaded());
    // Every preset left by the kills loads into the user category.
    EXPECT_EQ(library.getProgramsInCategory(PresetManager::kUserCategory).size(), presets.size());
    Lines after, leftovers;
    userFiles(after, leftovers);
    // Only the young file remains; the stale ones are gone.
    EXPECT_EQ(leftovers, Lines{m_userFolder + ".tavo-0000abcd.tmp"});
    delete program;
}

TEST_F(PresetFileSafety, ValuesAreTakenOnlyWhenTheWholeScalarIsADecimalNumber)
{
    const struct
    {
        const char* text;
        // Volume's default is 0.75; a refused scalar leaves it there.
        float value;       // the default 0.75 when refused
        // The quoted case shows without quotes: the scalar's content, trailing space included.
        const char* shown; // the text in the warning, null when taken
    } cases[] = {
        {"0.5", 0.5f, nullptr},
        {"-0", 0.0f, nullptr},
        {"+.25", 0.25f, nullptr},
        {"5e-1", 0.5f, nullptr},
        {"1e-005", 1e-5f, nullptr},
        {"abc", 0.75f, "abc"},
        {"", 0.75f, ""},
        {".nan", 0.75f, ".nan"},
        {"0x10", 0.75f, "0x10"},
        {"0.5abc", 0.75f, "0.5abc"},
        {"'0.5 '", 0.75f, "0.5 "},
        {"1.2.3", 0.75f, "1.2.3"},
    };
    for (const auto& c : cases)
    {
        // Volume is parameter 0 and Tremolo parameter 2; Tremolo coming after the tested value
        // checks that reading goes on.
        const std::string text =
            "---\nPreset:\n  format: 1\n  name: X\nParams:\n  Volume: " + std::string(c.text) +
            "\n  Tremolo: 1\n";
        // Log size before the load, so only the new lines are counted.
        const std::size_t before = log.size();
        std::unique_ptr<Program> program(factory.loadYamlChunk(text.data(), text.size()));
        ASSERT_NE(program, nullptr) << c.text;
        EXPECT_FLOAT_EQ(program->getParameterValue(0), c.value) << c.text;
        EXPECT_FLOAT_EQ(program->getParameterValue(2), 1.0f) << "the read goes on after " << c.text;
        const Lines lines = log.getLines();
        if (c.shown == nullptr)
            EXPECT_EQ(lines.size(), before) << c.text;
        else
        {
            // A refused value adds three log lines, the warning last.
            ASSERT_EQ(lines.size(), before + 3) << c.text;
            EXPECT_EQ(lines.back(), std::string("    Warning: value of Volume is not a number: \"") +
                                        c.shown + "\"; the parameter keeps its default");
        }
    }
}

TEST_F(PresetFileSafety, OverlongNamesSaveUnderAShortenedFileNameAndKeepTheWholeName)
{
    library.loadPresets();
    std::string japanese;
    for (int i = 0; i < 100; ++i)
        japanese += "\xE9\x9F\xB3"; // 300 bytes
    // The same name twice must give two different shortened file names: three presets and no
    // temporary file are expected.
    for (const std::string& name : {japanese, japanese, std::string(400, 'x')})
    {
        Program* program = library.copyCurrentProgram(name.c_str());
        ASSERT_TRUE(library.saveNew(program, "")) << (log.empty() ? "" : log.getLines().back());
        const std::string fileName = std::filesystem::path(program->getFilePath()).filename().string();
        // 255 bytes is the usual limit on a file name.
        EXPECT_LE(fileName.size(), 255u);
        std::unique_ptr<Program> back(factory.loadYamlPreset(program->getFilePath()));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getName(), name);
        delete program;
    }
    Lines presets, others;
    userFiles(presets, others);
    EXPECT_EQ(presets.size(), 3u);
    EXPECT_TRUE(others.empty());
}

TEST_F(PresetFileSafety, OverwriteKeepsTheModeAndAReadOnlyFolderSaysWhy)
{
    writeFile(m_userFolder + "Private.yaml", presetFile("Private", 0.5f));
    // Mode 0600; overwriting must keep it instead of the mode a new file would get.
    ASSERT_EQ(::chmod((m_userFolder + "Private.yaml").c_str(), 0600), 0);
    library.loadPresets();
    library.selectProgram(0, 0);
    Program* program = library.getCurrentProgram();
    program->changeParameterValue(1, 0.9f);
    ASSERT_TRUE(library.overwrite(program));
    struct stat st;
    ASSERT_EQ(::stat((m_userFolder + "Private.yaml").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    // A writable preset in a folder that allows no new file: the save fails and says why.
    const std::string folder = m_temp / "locked";
    // The folder allows no new file (0555) but the file is writable (0666); the temporary folder
    // is opened to others so the ordinary user can reach it.
    writeFile(folder + "/Shared.yaml", presetFile("Shared", 0.5f));
    ::chmod(m_temp.path().c_str(), 0755);
    ::chmod(folder.c_str(), 0555);
    ::chmod((folder + "/Shared.yaml").c_str(), 0666);
    // The super-user could create files anyway, so the save runs as an ordinary user.
    const std::string line = asOrdinaryUser(
        [&]()
        {
            Platform::Logger childLog;
            ProgramFactory childFactory(parameters, "TavoLX", "1.0.0", childLog);
            Program* shared = childFactory.loadYamlPreset(folder + "/Shared.yaml");
            if (shared == nullptr)
                return std::string("could not read");
            const bool saved = childFactory.saveProgramToYamlFile(shared, folder + "/Shared.yaml");
            delete shared;
            // The child's last log line comes back for comparison.
            return saved ? std::string("saved") : childLog.getLines().back();
        });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(line,
              "Failed to create preset file " + folder + "/Shared.yaml for program Shared: the folder " +
                  folder +
                  " does not allow a new file in it (Permission denied), and a file is only saved safely "
                  "through a temporary file beside it");
    // The failed save leaves the original content untouched.
    EXPECT_EQ(readFile(folder + "/Shared.yaml"), presetFile("Shared", 0.5f));
}

TEST_F(PresetFileSafety, FileErrorsNameTheFileAndTheReason)
{
    library.loadPresets();
    Program* program = library.copyCurrentProgram("Lost");
    // A folder that does not exist; the failure message names it and the system's reason.
    const std::string missing = m_userFolder + "missing";
    EXPECT_FALSE(library.saveNew(program, missing));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.getLines().back(), "Failed to create preset file in " + missing +
                                         " for program Lost: cannot create a temporary file in " + missing +
                                         ": No such file or directory");
    delete program;
    // A missing file reads as null and logs its path with the reason.
    EXPECT_EQ(factory.loadYamlPreset(m_userFolder + "none.yaml"), nullptr);
    EXPECT_EQ(log.getLines().back(),
              "Failed to open file " + m_userFolder + "none.yaml: No such file or directory");
}

TEST_F(PresetFileSafety, FilesAboveOneMebibyteAreRefusedUnread)
{
    // A preset whose name alone is 1 MiB: refused without reading; one byte less is read.
    const std::string head = "---\nPreset:\n  format: 1\n  name: ";
    const std::string tail = "\nParams:\n  Volume: 0.5\n";
    // 1 MiB = 1048576 bytes: Huge is one byte longer than that, Large exactly that size.
    const std::size_t limit = 1u << 20;
    writeFile(m_userFolder + "Huge.yaml",
              head + std::string(limit + 1 - head.size() - tail.size(), 'n') + tail);
    writeFile(m_userFolder + "Large.yaml", head + std::string(limit - head.size() - tail.size(), 'n') + tail);
    library.loadPresets();
    EXPECT_FALSE(library.allPresetFilesLoaded());
    // Large loads and Huge is refused, so not every file loaded and the user category holds one
    // preset.
    EXPECT_EQ(library.getProgramsInCategory(PresetManager::kUserCategory).size(), 1u);
    const Lines lines = log.getLines();
    // A single log line: the refusal comes before any reading, so no further warnings.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Refused to read file " + m_userFolder +
                            "Huge.yaml: it holds 1048577 bytes, more than any preset or theme (1048576)");
}

TEST_F(PresetFileSafety, ABlankNameLoadsAsUnnamedAndSavesAgain)
{
    // A quoted name of three spaces counts as blank.
    writeFile(m_userFolder + "Blank.yaml", PresetTest::presetText("'   '", {"0.5", "0.5", "0.5", "0.5"}));
    library.loadPresets();
    ASSERT_TRUE(library.allPresetFilesLoaded());
    library.selectProgram(0, 0);
    Program* program = library.getCurrentProgram();
    EXPECT_EQ(program->getName(), "Unnamed");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.getLines().back(), "    Warning: blank name; the preset is named Unnamed");
    program->changeParameterValue(1, 0.25f);
    // Overwriting writes back to Blank.yaml under the name Unnamed, with parameter 1 now 0.25.
    ASSERT_TRUE(library.overwrite(program));
    std::unique_ptr<Program> back(factory.loadYamlPreset(m_userFolder + "Blank.yaml"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getName(), "Unnamed");
    EXPECT_FLOAT_EQ(back->getParameterValue(1), 0.25f);
}

} // namespace
