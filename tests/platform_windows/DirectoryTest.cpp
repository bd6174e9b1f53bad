// Directory reading on Windows and the common folder walk over it.
#include "Platform.h"
#include "WinTestSupport.h"

#include "posix/dirent.h" // our directory reading, not the toolchain's

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <set>

using WinTest::TempFolder;
using WinTest::writeFile;

namespace
{

// Reads the folder to its end with the opendir and readdir under test and checks each entry on the
// way: d_namlen must equal the name's length, and d_type must be DT_DIR or DT_REG, so any other
// type fails the test. When folders is given, DT_DIR names also go into it, and these include "."
// and "..". A failed open records the failure and returns an empty set, so the caller's comparison
// still runs and reports.
std::set<std::string> listNames(const std::string& folder, std::set<std::string>* folders = nullptr)
{
    std::set<std::string> names;
    DIR* dir = opendir(folder.c_str());
    EXPECT_NE(dir, nullptr) << folder;
    if (dir == nullptr)
        return names;
    while (const dirent* entry = readdir(dir))
    {
        names.insert(entry->d_name);
        EXPECT_EQ(entry->d_namlen, static_cast<int>(std::strlen(entry->d_name)));
        EXPECT_TRUE(entry->d_type == DT_DIR || entry->d_type == DT_REG) << entry->d_name;
        if (folders != nullptr && entry->d_type == DT_DIR)
            folders->insert(entry->d_name);
    }
    // Closing after readdir has returned null must still succeed with 0.
    EXPECT_EQ(closedir(dir), 0);
    return names;
}

} // namespace

TEST(WinDirectory, ListsEntriesWithTheirTypes)
{
    TempFolder temp;
    writeFile(temp / "a.yaml", "x");
    writeFile(temp / "sub\\b.yaml", "x");
    std::set<std::string> folders;
    // Only the top level is listed: b.yaml lies inside sub, so four names come back, and three of
    // them, the two dots and sub, are folders.
    EXPECT_EQ(listNames(temp.path(), &folders), (std::set<std::string>{".", "..", "a.yaml", "sub"}));
    EXPECT_EQ(folders, (std::set<std::string>{".", "..", "sub"}));
    // A name ending with a backslash gets no second one.
    EXPECT_EQ(listNames(temp.path() + "\\"), (std::set<std::string>{".", "..", "a.yaml", "sub"}));
}

// An empty folder still gives the two dot entries, in either order because they go into a set.
// After them the stream must end and stay ended.
TEST(WinDirectory, EmptyFolderListsDotsThenEnds)
{
    TempFolder temp;
    DIR* dir = opendir(temp.path().c_str());
    ASSERT_NE(dir, nullptr);
    std::set<std::string> names;
    for (int i = 0; i < 2; ++i)
    {
        const dirent* entry = readdir(dir);
        ASSERT_NE(entry, nullptr);
        names.insert(entry->d_name);
    }
    EXPECT_EQ(names, (std::set<std::string>{".", ".."}));
    // errno is cleared so the check below shows that reaching the end sets no error, unlike the
    // refusals in the next test.
    errno = 0;
    EXPECT_EQ(readdir(dir), nullptr);
    EXPECT_EQ(readdir(dir), nullptr); // stays ended
    EXPECT_EQ(errno, 0);
    EXPECT_EQ(closedir(dir), 0); // after the end: frees only
}

TEST(WinDirectory, RefusalsSetErrno)
{
    TempFolder temp;
    const struct
    {
        const char* what;
        std::string name;
        bool nullName;
        int error;
    } cases[] = {
        {"null", "", true, ENOENT},
        {"missing", temp / "missing", false, ENOENT},
        {"a file", temp / "file.txt", false, ENOENT},
        {"257 characters", std::string(257, 'n'), false, ENAMETOOLONG},
        // Short enough itself, but its full path does not fit the pattern (ENOMEM or ENAMETOOLONG).
        {"long relative", std::string(250, 'r'), false, -1},
    };
    // The table holds only this file's path. Opening a file as a folder must fail with ENOENT, the
    // same as a missing name.
    writeFile(temp / "file.txt", "x");
    // Each case clears errno first, so the check sees only what this opendir set. The error -1
    // marks the case where either of two codes is accepted.
    for (const auto& c : cases)
    {
        errno = 0;
        EXPECT_EQ(opendir(c.nullName ? nullptr : c.name.c_str()), nullptr) << c.what;
        if (c.error == -1)
            EXPECT_TRUE(errno == ENOMEM || errno == ENAMETOOLONG) << c.what << " errno " << errno;
        else
            EXPECT_EQ(errno, c.error) << c.what;
    }
    // A null stream is refused by both calls with EBADF, and closedir also returns -1.
    errno = 0;
    EXPECT_EQ(readdir(nullptr), nullptr);
    EXPECT_EQ(errno, EBADF);
    errno = 0;
    EXPECT_EQ(closedir(nullptr), -1);
    EXPECT_EQ(errno, EBADF);
}

TEST(WinDirectory, NameOf256CharactersIsAccepted)
{
    // A folder whose full path is exactly 256 characters: C:\ then nested parts, under the
    // temporary folder when it is short enough.
    TempFolder temp;
    std::string path = temp.path();
    // Appends parts of at most 100 characters, each sized so the total never passes 256. For a
    // 40-character start: 40+101 gives 141, then 242, and then a part of 256-242-1=13 gives 256. A
    // part of 0 means the path is 255 long, and the assert below then fails.
    while (path.size() < 256)
    {
        const std::size_t part = std::min<std::size_t>(100, 256 - path.size() - 1);
        if (part == 0)
            break;
        path += "\\" + std::string(part, 'd');
        ASSERT_TRUE(::CreateDirectoryA(path.c_str(), nullptr)) << path;
    }
    ASSERT_EQ(path.size(), 256u);
    DIR* dir = opendir(path.c_str());
    ASSERT_NE(dir, nullptr);
    EXPECT_EQ(closedir(dir), 0);
    errno = 0;
    // With the backslash added the name is 257 characters, one past the accepted length.
    EXPECT_EQ(opendir((path + "\\").c_str()), nullptr);
    EXPECT_EQ(errno, ENAMETOOLONG);
}

// --- the common walk over it ---

namespace
{

// Records the walk's calls. enterSubdir keeps each name in a deque so the pointers already handed
// out stay valid as more are added. m_open is the stack of folders currently entered, and entered
// holds each folder as a backslash-joined path from the root.
class RecordingCallback : public Platform::DirTreeCallback
{
  public:
    explicit RecordingCallback(std::string root) : m_root(std::move(root)) {}
    void run(const std::string& path) override
    {
        // Every file path must start with the root. The rest is stored, so a root C:\t and a path
        // C:\t\sub\c.yaml give \sub\c.yaml.
        EXPECT_EQ(path.compare(0, m_root.size(), m_root), 0) << path;
        files.insert(path.substr(m_root.size()));
    }
    const char* enterSubdir(const char* name) override
    {
        m_open.push_back(&m_tokens.emplace_back(name));
        std::string folder;
        for (const std::string* open : m_open)
            folder += "\\" + *open;
        entered.insert(folder);
        return m_open.back()->c_str();
    }
    void leaveSubdir(const char* token) override
    {
        ASSERT_FALSE(m_open.empty());
        // Pointers are compared, so leaveSubdir must get back the very token the latest
        // enterSubdir returned, in last-in-first-out order.
        EXPECT_EQ(token, m_open.back()->c_str());
        m_open.pop_back();
    }
    bool balanced() const { return m_open.empty(); }

    std::set<std::string> files;
    std::set<std::string> entered;

  private:
    std::string m_root;
    std::vector<const std::string*> m_open;
    std::deque<std::string> m_tokens;
};

} // namespace

TEST(WinFolderWalk, DepthDotsAndSuffix)
{
    TempFolder temp;
    for (const char* file : {"a.yaml", ".hidden.yaml", ".yaml", "b.YAML", "notes.txt", "sub\\c.yaml",
                             "sub\\deep\\d.yaml", ".git\\f.yaml", "sub\\.cache\\g.yaml"})
        writeFile(temp / file, "x");
    const struct
    {
        unsigned long limit;
        std::set<std::string> files;
        std::set<std::string> entered;
    } cases[] = {
        {1, {"\\a.yaml", "\\.hidden.yaml", "\\.yaml"}, {}},
        {2, {"\\a.yaml", "\\.hidden.yaml", "\\.yaml", "\\sub\\c.yaml"}, {"\\sub"}},
        {0,
         {"\\a.yaml", "\\.hidden.yaml", "\\.yaml", "\\sub\\c.yaml", "\\sub\\deep\\d.yaml"},
         {"\\sub", "\\sub\\deep"}},
    };
    // A limit of 1 walks the top level only, 2 adds one level of subfolders, and 0 has no limit.
    // In every case names starting with a dot still match, ".yaml" itself matches, and b.YAML does
    // not, so the suffix match is case-sensitive. .git and sub\.cache are never entered.
    for (const auto& c : cases)
    {
        RecordingCallback callback(temp.path());
        Platform::forEachFileInDir(temp.path(), callback, ".yaml", c.limit);
        EXPECT_EQ(callback.files, c.files) << "limit " << c.limit;
        EXPECT_EQ(callback.entered, c.entered) << "limit " << c.limit;
        EXPECT_TRUE(callback.balanced());
    }
    RecordingCallback all(temp.path() + "\\");
    // The root here ends with a backslash, so the recorded names have no leading one. A null
    // suffix reports every file at that level.
    Platform::forEachFileInDir(temp.path() + "\\", all, nullptr, 1);
    EXPECT_EQ(all.files, (std::set<std::string>{"a.yaml", ".hidden.yaml", ".yaml", "b.YAML", "notes.txt"}));

    RecordingCallback none(temp.path());
    // A missing folder gives no calls at all.
    Platform::forEachFileInDir(temp / "missing", none, ".yaml", 0);
    EXPECT_TRUE(none.files.empty());
}
