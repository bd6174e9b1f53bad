// The Windows file chooser's input and answer: the filter list handed to the common dialog
// and the paths read back from its buffer (the dialog itself needs a person).
#include "win32/win32fileselector.h"

#include <gtest/gtest.h>

using namespace VSTGUI;

namespace
{

/** The filter list split at its zeros ("a\0b\0\0" gives a, b). */
std::vector<std::wstring> parts(const std::wstring& list)
{
    // Parts are read until an empty one. For "a\0b\0\0", start 0 gives "a", start 2 gives "b", and
    // start 4 reaches a zero, which stops the loop.
    std::vector<std::wstring> out;
    size_t start = 0;
    while (start < list.size() && list[start] != L'\0')
    {
        const size_t end = list.find(L'\0', start);
        out.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

struct SelectorDeleter
{
    // The selector is reference counted, so the deleter releases it with forget rather than
    // deleting it.
    void operator()(CNewFileSelector* s) const { s->forget(); }
};
using Selector = std::unique_ptr<CNewFileSelector, SelectorDeleter>;

} // namespace

TEST(FileDialog, FilterPutsTheDefaultFirstOnceAndEndsWithAllFiles)
{
    // The default extension comes first and appears once, even though it was also added. A leading
    // dot is dropped, an empty description falls back to the pattern, and an extension with no
    // suffix is left out.
    Selector s(CNewFileSelector::create(nullptr, CNewFileSelector::kSelectSaveFile));
    s->addFileExtension(CFileExtension("Text", "txt"));
    s->addFileExtension(CFileExtension("Preset", ".yaml"));
    s->addFileExtension(CFileExtension("", "wav"));
    s->addFileExtension(CFileExtension("Nothing", ""));
    s->setDefaultExtension(CFileExtension("Preset", "yaml"));
    const std::wstring filter = fileDialogFilter(*s);
    ASSERT_GE(filter.size(), 2u);
    // A single zero ends each string and a second one ends the list, so the last two characters
    // must both be zero.
    EXPECT_EQ(filter.substr(filter.size() - 2), std::wstring(L"\0\0", 2)) << "two zeros end the list";
    const std::vector<std::wstring> want = {L"Preset (*.yaml)", L"*.yaml", L"Text (*.txt)",    L"*.txt",
                                            L"*.wav (*.wav)",   L"*.wav",  L"All files (*.*)", L"*.*"};
    EXPECT_EQ(parts(filter), want);
}

TEST(FileDialog, FilterWithoutExtensionsOffersAllFiles)
{
    Selector s(CNewFileSelector::create(nullptr, CNewFileSelector::kSelectFile));
    // Without extensions, only the all-files pair remains.
    EXPECT_EQ(parts(fileDialogFilter(*s)), (std::vector<std::wstring>{L"All files (*.*)", L"*.*"}));
}

TEST(FileDialog, AnswersGiveUtf8Paths)
{
    struct Case
    {
        const char* name;
        std::wstring answer; // as the dialog leaves it, zeros included
        bool multiple;
        std::vector<std::string> paths;
    };
    // Each answer is built with an explicit length so its inner zeros stay in the string.
    const Case cases[] = {
        {"one file", std::wstring(L"C:\\Presets\\Bank.yaml\0\0", 22), false, {"C:\\Presets\\Bank.yaml"}},
        {"one of several allowed", std::wstring(L"C:\\a.txt\0\0", 10), true, {"C:\\a.txt"}},
        {"several",
         std::wstring(L"C:\\Presets\0a.yaml\0b.yaml\0\0", 26),
         true,
         {"C:\\Presets\\a.yaml", "C:\\Presets\\b.yaml"}},
        {"several from a drive root", std::wstring(L"D:\\\0x\0y\0\0", 9), true, {"D:\\x", "D:\\y"}},
        // A shorter answer over a longer default name: only the first string counts.
        {"single with leftovers", std::wstring(L"C:\\b\0ongName.yaml\0\0", 19), false, {"C:\\b"}},
        {"non-ASCII",
         std::wstring(L"C:\\Pr\u00e9sets\\\u00c9t\u00e9.yaml\0\0", 20),
         false,
         {"C:\\Pr\xc3\xa9sets\\\xc3\x89t\xc3\xa9.yaml"}},
        {"cancelled", std::wstring(L"\0\0", 2), false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileDialogPaths(c.answer.c_str(), c.multiple), c.paths) << c.name;
    // Wide characters come back as UTF-8. A cancelled answer gives no paths, and so does a null
    // buffer.
    EXPECT_TRUE(fileDialogPaths(nullptr, true).empty());
}

TEST(FileDialog, PathsGoToTheDialogWithBackSlashes)
{
    // Forward slashes become backslashes and UTF-8 becomes UTF-16; an empty path stays empty.
    EXPECT_EQ(windowsPath("C:/Users/me/Presets/User"), L"C:\\Users\\me\\Presets\\User");
    EXPECT_EQ(windowsPath("\xc3\xa9t\xc3\xa9/x"), L"\u00e9t\u00e9\\x");
    EXPECT_EQ(windowsPath(""), L"");
}
