// The safe replace of a file's contents and the message box, on the Win32 API.
#include "WinTestSupport.h"

namespace
{

using WinTest::TempFolder;

// Lists with FindFirstFileW and FindNextFileW, skipping the dots, in the order the system gives.
// The folder name is widened one byte per character, which holds only for ASCII. A folder that
// cannot be searched gives an empty list.
std::vector<std::wstring> namesIn(const std::string& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    std::wstring pattern(folder.begin(), folder.end()); // the temporary folder's name is ASCII
    HANDLE search = ::FindFirstFileW((pattern + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
    {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

// Reads in 256-byte chunks until ReadFile fails or returns no bytes. A file that cannot be opened
// reads as "(missing)", so the comparison fails with a plain message.
std::string readWide(const std::wstring& path)
{
    HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "(missing)";
    std::string text;
    char buffer[256];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    ::CloseHandle(file);
    return text;
}

TEST(WinFileWriting, ReplacesOrCreatesAndLeavesOnlyTheFile)
{
    const struct
    {
        std::string name;   // UTF-8
        std::wstring wide;  // the same name as the system stores it
        const char* before; // null: no file before
        std::string after;
    } cases[] = {
        {"new.yaml", L"new.yaml", nullptr, "fresh text\n"},
        {"old.yaml", L"old.yaml", "old text that is longer than the new\n", "new\n"},
        {"empty.yaml", L"empty.yaml", "something\n", ""},
        {"\xE9\x9F\xB3\xE8\x89\xB2.yaml", L"\u97F3\u8272.yaml", "x", std::string("binary\0text", 11)},
    };
    // Each case gets its own folder, so the last check sees only this file. The cases cover a new
    // file, a longer file replaced by a shorter one, empty contents, and a non-ASCII name whose
    // contents hold a NUL; the explicit length 11 keeps that NUL in the string.
    for (const auto& c : cases)
    {
        TempFolder folder;
        const std::wstring widePath =
            std::wstring(folder.path().begin(), folder.path().end()) + L"\\" + c.wide;
        if (c.before != nullptr)
        {
            HANDLE file = ::CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            DWORD written = 0;
            ::WriteFile(file, c.before, static_cast<DWORD>(std::strlen(c.before)), &written, nullptr);
            ::CloseHandle(file);
        }
        // The reason is preset to a marker, and a success must leave it untouched.
        std::string reason = "unchanged";
        EXPECT_TRUE(Platform::replaceFileContents(folder / c.name, c.after, reason)) << c.name;
        EXPECT_EQ(reason, "unchanged") << c.name;
        EXPECT_EQ(readWide(widePath), c.after) << c.name;
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::wstring>{c.wide}) << "no temporary file stays";
    }
}

// A missing parent folder and a name that is not UTF-8 must each give a reason and leave no file
// behind, temporary or final.
TEST(WinFileWriting, FailureGivesTheReasonAndLeavesNothing)
{
    TempFolder temp;
    std::string reason;
    EXPECT_FALSE(Platform::replaceFileContents(temp / "missing\\file.yaml", "text", reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(namesIn(temp.path()).empty());
    reason.clear();
    EXPECT_FALSE(Platform::replaceFileContents(temp / "bad\xFF.yaml", "text", reason)); // not UTF-8
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(namesIn(temp.path()).empty());
}

// Reed.yaml is taken, so the first "Reed" becomes Reed1 and the later one Reed2. The four names at
// the end are Reed.yaml plus the three new files.
TEST(WinFileWriting, NewFilesTakeTheFirstFreeNameAndOnlyStaleTemporaryFilesGo)
{
    TempFolder temp;
    WinTest::writeFile(temp / "Reed.yaml", "taken");
    const struct
    {
        const char* name;
        const char* contents;
        const char* expected;
    } cases[] = {
        {"Reed", "a", "/Reed1.yaml"}, {"My:Sound*", "b", "/My;Soundx.yaml"}, {"Reed", "c", "/Reed2.yaml"}};
    for (const auto& c : cases)
    {
        std::string path;
        std::string reason;
        ASSERT_TRUE(Platform::writeNewFile(temp.path(), c.name, "yaml", c.contents, path, reason)) << reason;
        EXPECT_EQ(path, temp.path() + c.expected);
        EXPECT_EQ(WinTest::readFile(path), c.contents);
    }
    EXPECT_EQ(WinTest::readFile(temp / "Reed.yaml"), "taken");
    EXPECT_EQ(namesIn(temp.path()).size(), 4u) << "no temporary file stays";

    // A stale temporary file (an hour old) goes, a young one and a preset stay.
    WinTest::writeFile(temp / "Sub\\.tavo-00000001.tmp", "stale");
    WinTest::writeFile(temp / ".tavo-00000002.tmp", "young");
    HANDLE file = ::CreateFileA((temp / "Sub\\.tavo-00000001.tmp").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER old;
    old.LowPart = now.dwLowDateTime;
    old.HighPart = now.dwHighDateTime;
    // FILETIME counts 100-nanosecond units, so 3600 × 10,000,000 moves the last-write time one
    // hour back.
    old.QuadPart -= 3600ULL * 10000000ULL;
    FILETIME then{old.LowPart, old.HighPart};
    ::SetFileTime(file, nullptr, nullptr, &then);
    ::CloseHandle(file);
    // The stale file lies in a subfolder, so the removal searches below the given folder. With the
    // limit 600 only the hour-old file goes, and the count returned is 1.
    EXPECT_EQ(Platform::removeStaleTemporaryFiles(temp.path() + "\\", 600), 1u);
    EXPECT_FALSE(WinTest::exists(temp / "Sub\\.tavo-00000001.tmp"));
    EXPECT_TRUE(WinTest::exists(temp / ".tavo-00000002.tmp"));
}

class WinMessageBox : public WinTest::WinServices
{
};

TEST_F(WinMessageBox, TheEditorsBoxIsTheSystemsOwn)
{
    // Type 0 is MB_OK. The fixture records the box, and the call returns IDOK.
    EXPECT_EQ(Platform::messageBox("Cannot create IPlatformFont", "Failure", 0), IDOK);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "Cannot create IPlatformFont");
    EXPECT_EQ(m_boxes[0].caption, "Failure");
    EXPECT_EQ(m_boxes[0].type, unsigned(MB_OK));
}

} // namespace
