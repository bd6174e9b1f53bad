// The safe replace of a file's contents (POSIX form).
#include "TestSupport.h"

#include <filesystem>

namespace
{

using PlatformTest::readFile;
using PlatformTest::TempFolder;
using PlatformTest::writeFile;

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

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
        TempFolder folder;
        const std::string path = folder / c.name;
        if (c.before != nullptr)
            writeFile(path, c.before);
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
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_TRUE(namesIn(temp.path()).empty());

    // A folder in the file's place cannot be replaced: the folder stays and no temporary file does.
    std::filesystem::create_directory(temp / "taken.yaml");
    reason.clear();
    EXPECT_FALSE(Platform::replaceFileContents(temp / "taken.yaml", "text", reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(namesIn(temp.path()), std::vector<std::string>{"taken.yaml"});
    EXPECT_TRUE(std::filesystem::is_directory(temp / "taken.yaml"));
}

} // namespace
