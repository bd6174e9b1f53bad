// The safe replace of a file's contents and the message box, on the Win32 API.
#include "WinTestSupport.h"

namespace
{

using WinTest::TempFolder;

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
        std::string reason = "unchanged";
        EXPECT_TRUE(Platform::replaceFileContents(folder / c.name, c.after, reason)) << c.name;
        EXPECT_EQ(reason, "unchanged") << c.name;
        EXPECT_EQ(readWide(widePath), c.after) << c.name;
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::wstring>{c.wide}) << "no temporary file stays";
    }
}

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

class WinMessageBox : public WinTest::WinServices
{
};

TEST_F(WinMessageBox, TheEditorsBoxIsTheSystemsOwn)
{
    EXPECT_EQ(Platform::messageBox("Cannot create IPlatformFont", "Failure", 0), IDOK);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "Cannot create IPlatformFont");
    EXPECT_EQ(m_boxes[0].caption, "Failure");
    EXPECT_EQ(m_boxes[0].type, unsigned(MB_OK));
}

} // namespace
