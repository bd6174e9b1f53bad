// The folder walk: which files reach the callback, depth limits, and sub-folder calls.
#include "Platform.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <set>
#include <unistd.h>

using PlatformTest::TempFolder;
using PlatformTest::writeFile;

namespace
{

// Records what the walk reports, relative to the walked folder, and checks that every sub-folder
// is left with the token it was entered with, after its contents, while its name is still valid.
class RecordingCallback : public Platform::DirTreeCallback
{
  public:
    // The root is removed from each reported path, so recorded names start with "/" followed by
    // the relative path.
    explicit RecordingCallback(std::string root) : m_root(std::move(root)) {}

    // Each file must lie under the root and inside the folder currently entered, which proves that
    // run is called between a folder's enter and its leave.
    void run(const std::string& path) override
    {
        EXPECT_EQ(path.compare(0, m_root.size(), m_root), 0) << path;
        files.insert(path.substr(m_root.size()));
        const std::string where = currentFolder();
        EXPECT_EQ(path.compare(m_root.size(), where.size(), where), 0)
            << path << " reported outside " << where;
    }

    // Keeps the name pointer the walk passed and a copy of its text. The returned token lives in a
    // deque, whose elements keep their addresses as more are added.
    const char* enterSubdir(const char* name) override
    {
        m_open.push_back({name, name, &m_tokens.emplace_back(name)});
        entered.insert(currentFolder());
        return m_open.back().token->c_str();
    }

    // The token must be the one returned by the most recent unmatched enterSubdir, so leaves
    // happen in reverse order of entries. The memory behind the name must still hold the same
    // text.
    void leaveSubdir(const char* token) override
    {
        ASSERT_FALSE(m_open.empty());
        EXPECT_EQ(token, m_open.back().token->c_str());
        EXPECT_STREQ(m_open.back().namePointer, m_open.back().nameCopy.c_str())
            << "name changed before leave";
        m_open.pop_back();
        ++leaves;
    }

    // True once every folder that was entered has also been left.
    bool balanced() const { return m_open.empty(); }

    std::set<std::string> files;
    std::set<std::string> entered;
    int leaves = 0;

  private:
    struct Open
    {
        const char* namePointer;
        std::string nameCopy;
        const std::string* token;
    };
    // Builds the path of the folders open now from the stack, for example "/sub/deep/".
    std::string currentFolder() const
    {
        std::string folder = "/";
        for (const Open& open : m_open)
            folder += open.nameCopy + "/";
        return folder;
    }
    std::string m_root;
    std::vector<Open> m_open;
    std::deque<std::string> m_tokens; // stable addresses
};

// The tree holds hidden files, an upper-case suffix, a file that does not match, three levels of
// nesting, hidden folders, symbolic links to a file and to a folder, and a FIFO.
class FolderWalk : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        for (const char* file :
             {"a.yaml", ".hidden.yaml", ".yaml", "b.YAML", "notes.txt", "sub/c.yaml", "sub/deep/d.yaml",
              "sub/deep/deeper/e.yaml", ".git/f.yaml", "sub/.cache/g.yaml", "other/h.yaml"})
            writeFile(m_temp / file, "x");
        // None of the links or the FIFO appears in any expected set, and linkdir is never entered.
        ASSERT_EQ(::symlink("a.yaml", (m_temp / "link.yaml").c_str()), 0);
        ASSERT_EQ(::symlink("sub", (m_temp / "linkdir").c_str()), 0);
        ASSERT_EQ(::mkfifo((m_temp / "pipe.yaml").c_str(), 0600), 0);
    }

    TempFolder m_temp;
};

} // namespace

// A limit of 1 reads only the top folder, 2 enters one level below it, and 0 means no limit.
// Hidden folders are never entered, though hidden files are reported. The suffix match is
// case-sensitive, and a file named just ".yaml" matches.
TEST_F(FolderWalk, DepthLimits)
{
    const struct
    {
        unsigned long limit;
        std::set<std::string> files;
        std::set<std::string> entered;
    } cases[] = {
        {1, {"/a.yaml", "/.hidden.yaml", "/.yaml"}, {}},
        {2, {"/a.yaml", "/.hidden.yaml", "/.yaml", "/sub/c.yaml", "/other/h.yaml"}, {"/sub/", "/other/"}},
        {3,
         {"/a.yaml", "/.hidden.yaml", "/.yaml", "/sub/c.yaml", "/other/h.yaml", "/sub/deep/d.yaml"},
         {"/sub/", "/other/", "/sub/deep/"}},
        {0,
         {"/a.yaml", "/.hidden.yaml", "/.yaml", "/sub/c.yaml", "/other/h.yaml", "/sub/deep/d.yaml",
          "/sub/deep/deeper/e.yaml"},
         {"/sub/", "/other/", "/sub/deep/", "/sub/deep/deeper/"}},
    };
    for (const auto& c : cases)
    {
        RecordingCallback callback(m_temp.path());
        Platform::forEachFileInDir(m_temp.path(), callback, ".yaml", c.limit);
        EXPECT_EQ(callback.files, c.files) << "limit " << c.limit;
        EXPECT_EQ(callback.entered, c.entered) << "limit " << c.limit;
        // Every folder entered is left exactly once.
        EXPECT_EQ(callback.leaves, static_cast<int>(c.entered.size()));
        EXPECT_TRUE(callback.balanced());
    }
}

// A null suffix reports every regular file in the folder, including b.YAML and notes.txt, but not
// the links or the FIFO.
TEST_F(FolderWalk, NullSuffixMatchesEveryRegularFile)
{
    RecordingCallback callback(m_temp.path());
    Platform::forEachFileInDir(m_temp.path(), callback, nullptr, 1);
    EXPECT_EQ(callback.files,
              (std::set<std::string>{"/a.yaml", "/.hidden.yaml", "/.yaml", "/b.YAML", "/notes.txt"}));
}

// With a trailing separator on the folder, reported paths still start with the bare root followed
// by a single "/", which run checks through the root prefix.
TEST_F(FolderWalk, FolderEndingWithSeparatorGetsNoSecondOne)
{
    RecordingCallback callback(m_temp.path());
    Platform::forEachFileInDir(m_temp.path() + "/", callback, ".txt", 0);
    EXPECT_EQ(callback.files, std::set<std::string>{"/notes.txt"});
}

// A missing folder and an empty path both return without calling run or enterSubdir.
TEST(FolderWalkFailure, MissingFolderCallsNothing)
{
    TempFolder temp;
    RecordingCallback callback(temp.path());
    Platform::forEachFileInDir(temp / "missing", callback, ".yaml", 0);
    Platform::forEachFileInDir("", callback, ".yaml", 0);
    EXPECT_TRUE(callback.files.empty());
    EXPECT_TRUE(callback.entered.empty());
}
