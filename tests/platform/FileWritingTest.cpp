// The safe replace of a file's contents (POSIX form).
#include "TestSupport.h"

#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using PlatformTest::readFile;
using PlatformTest::TempFolder;
using PlatformTest::writeFile;

// Lists the names directly inside the folder in directory order, which is unspecified, so callers
// compare only against at most one name or against a count.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// The cases cover a new file, a shorter replacement, empty contents, and a multibyte file name
// with contents that contain a NUL (the string is built with length 11 so the NUL is kept).
TEST(FileWriting, ReplacesOrCreatesAndLeavesOnlyTheFile)
{
    const struct
    {
        const char* name;
        const char* before; // null: no file before
        std::string after;
    } cases[] = {
        {"new.yaml", nullptr, "fresh text\n"},
        {"old.yaml", "old text that is longer than the new\n", "new\n"},
        {"empty.yaml", "something\n", ""},
        {"\xE9\x9F\xB3\xE8\x89\xB2.yaml", "x", std::string("binary\0text", 11)},
    };
    for (const auto& c : cases)
    {
        // A fresh folder per case means the listing below can only hold this case's file.
        TempFolder folder;
        const std::string path = folder / c.name;
        if (c.before != nullptr)
            writeFile(path, c.before);
        // reason is preset so the test can see that success leaves it untouched.
        std::string reason = "unchanged";
        EXPECT_TRUE(Platform::replaceFileContents(path, c.after, reason)) << c.name;
        EXPECT_EQ(reason, "unchanged") << c.name;
        EXPECT_EQ(readFile(path), c.after) << c.name;
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{c.name}) << "no temporary file stays";
    }
}

TEST(FileWriting, FailureGivesTheReasonAndLeavesNothing)
{
    TempFolder temp;
    std::string reason;
    EXPECT_FALSE(Platform::replaceFileContents(temp / "missing/file.yaml", "text", reason));
    // The reason names the folder where the temporary file was to be made, followed by the system
    // error text.
    EXPECT_EQ(reason,
              "cannot create a temporary file in " + temp / "missing" + ": No such file or directory");
    EXPECT_TRUE(namesIn(temp.path()).empty());

    // A folder in the file's place cannot be replaced: the folder stays and no temporary file does.
    std::filesystem::create_directory(temp / "taken.yaml");
    reason.clear();
    EXPECT_FALSE(Platform::replaceFileContents(temp / "taken.yaml", "text", reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(namesIn(temp.path()), std::vector<std::string>{"taken.yaml"});
    EXPECT_TRUE(std::filesystem::is_directory(temp / "taken.yaml"));
}

TEST(FileWriting, TheReplacementKeepsTheFilesPermissions)
{
    TempFolder temp;
    const std::string path = temp / "private.yaml";
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0755)})
    {
        writeFile(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        std::string reason;
        ASSERT_TRUE(Platform::replaceFileContents(path, "new", reason)) << reason;
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The mask 07777 drops the file-type bits. The replacement must keep the old file's mode
        // rather than take the temporary file's own mode.
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(readFile(path), "new");
    }
}

TEST(FileWriting, AReadOnlyFolderRefusesTheSafeReplaceAndSaysWhy)
{
    // root can write into a 0555 folder, so the refusal cannot be produced and the test is
    // skipped.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the super-user writes into read-only folders";
    TempFolder temp;
    const std::string folder = temp / "locked";
    const std::string path = folder + "/Writable.yaml";
    writeFile(path, "old");
    // At 0555 the file inside stays writable, but no new entry can be made beside it, so the
    // replace has to refuse.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    std::string reason;
    EXPECT_FALSE(Platform::replaceFileContents(path, "new", reason));
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(reason, "the folder " + folder +
                          " does not allow a new file in it (Permission denied), and a file is only saved "
                          "safely through a temporary file beside it");
    EXPECT_EQ(readFile(path), "old");
}

TEST(FileWriting, NewFilesTakeTheFirstFreeNameAndReplaceNothing)
{
    TempFolder temp;
    writeFile(temp / "Reed.yaml", "taken");
    writeFile(temp / "Reed2.yaml", "taken too");
    const struct
    {
        const char* name;
        const char* contents;
        const char* expected;
    } cases[] = {
        {"Reed", "a", "Reed1.yaml"},  {"Reed", "b", "Reed3.yaml"},   {"My:Sound*", "c", "My;Soundx.yaml"},
        {"Fresh", "d", "Fresh.yaml"}, {"Fresh", "e", "Fresh1.yaml"},
    };
    for (const auto& c : cases)
    {
        std::string path;
        std::string reason;
        ASSERT_TRUE(Platform::writeNewFile(temp.path(), c.name, "yaml", c.contents, path, reason)) << reason;
        EXPECT_EQ(path, temp.path() + "/" + c.expected);
        EXPECT_EQ(readFile(path), c.contents);
    }
    EXPECT_EQ(readFile(temp / "Reed.yaml"), "taken");
    EXPECT_EQ(readFile(temp / "Reed2.yaml"), "taken too");
    // 2 files written before plus 5 new ones make 7, so any leftover temporary file would change
    // the count.
    EXPECT_EQ(namesIn(temp.path()).size(), 7u) << "no temporary file stays";

    // path is preset so the test can see that a failure clears it to "".
    std::string path = "unchanged";
    std::string reason;
    EXPECT_FALSE(Platform::writeNewFile(temp / "missing", "Reed", "yaml", "x", path, reason));
    EXPECT_EQ(path, "");
    EXPECT_EQ(reason,
              "cannot create a temporary file in " + temp / "missing" + ": No such file or directory");
}

TEST(FileWriting, TemporaryNamesAreShortAndOnlyStaleOnesAreRemoved)
{
    // The name is ".tavo-", then eight lowercase hex digits, then ".tmp". Each rejected name below
    // breaks one part of that: uppercase hex, seven digits, no leading dot, an extra suffix,
    // another pattern, or empty.
    const std::string name = Platform::temporaryFileName(0x1234abcdu);
    EXPECT_EQ(name, ".tavo-1234abcd.tmp");
    EXPECT_EQ(name.size(), Platform::kTemporaryFileNameLength);
    for (const char* other : {".tavo-1234ABCD.tmp", ".tavo-1234abc.tmp", "tavo-1234abcd.tmp",
                              ".tavo-1234abcd.tmp~", "x.yaml.tmp123-0", ""})
        EXPECT_FALSE(Platform::isTemporaryFileName(other)) << other;
    EXPECT_TRUE(
        Platform::isTemporaryFileName(Platform::temporaryFileName(Platform::temporaryFileRandom()).c_str()));

    TempFolder temp;
    // Sets both access and modification times the given number of seconds in the past.
    const auto age = [](const std::string& path, long seconds)
    {
        const struct timespec times[2] = {{std::time(nullptr) - seconds, 0},
                                          {std::time(nullptr) - seconds, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    };
    writeFile(temp / ".tavo-00000001.tmp", "stale");
    age(temp / ".tavo-00000001.tmp", 3600);
    writeFile(temp / "Strings/.tavo-00000002.tmp", "stale in a sub-folder");
    age(temp / "Strings/.tavo-00000002.tmp", 3600);
    writeFile(temp / ".tavo-00000003.tmp", "young: another instance may be saving");
    writeFile(temp / "Old.yaml", "a preset, however old");
    age(temp / "Old.yaml", 3600);
    writeFile(temp / ".hidden/.tavo-00000004.tmp", "not ours to walk");
    age(temp / ".hidden/.tavo-00000004.tmp", 3600);
    // With a 600 s limit, only the two hour-old temporary files are removed. The young one stays,
    // as does "Old.yaml" whose name is not a temporary name, and files under the dot-folder are
    // not searched.
    EXPECT_EQ(Platform::removeStaleTemporaryFiles(temp.path() + "/", 600), 2u);
    EXPECT_FALSE(std::filesystem::exists(temp / ".tavo-00000001.tmp"));
    EXPECT_FALSE(std::filesystem::exists(temp / "Strings/.tavo-00000002.tmp"));
    EXPECT_TRUE(std::filesystem::exists(temp / ".tavo-00000003.tmp"));
    EXPECT_TRUE(std::filesystem::exists(temp / "Old.yaml"));
    EXPECT_TRUE(std::filesystem::exists(temp / ".hidden/.tavo-00000004.tmp"));
    // A missing folder removes nothing and returns 0.
    EXPECT_EQ(Platform::removeStaleTemporaryFiles(temp / "missing", 600), 0u);
}

} // namespace
