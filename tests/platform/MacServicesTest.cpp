// The macOS services: workspace opener, message box, file identity and name ordering.
#include "Platform.h"
#include "MacUtils.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using PlatformTest::IsolatedUser;
using PlatformTest::writeFile;

class MacServices : public IsolatedUser
{
};

TEST_F(MacServices, OpenerReceivesFoldersAddressesAndFiles)
{
    // Each Platform entry point passes its target unchanged to the opener that IsolatedUser
    // installs. It tags the target with a kind that tells a folder, a web address and a local file
    // apart, and it returns whatever the recorder answers (m_openerAnswer).
    EXPECT_TRUE(Platform::exploreDirectory("/u/presets/"));
    EXPECT_TRUE(Platform::launchBrowser("https://example.org/tavo"));
    EXPECT_TRUE(Platform::launchBrowserWithLocalFile("/r/Tavo Help/Tavo_Help.html"));
    // ASSERT rather than EXPECT, because indexing m_opened[2] below would be out of range if fewer
    // than three requests were recorded.
    ASSERT_EQ(m_opened.size(), 3u);
    EXPECT_EQ(m_opened[0].kind, MacKit::OpenKind::Folder);
    EXPECT_EQ(m_opened[0].target, "/u/presets/");
    EXPECT_EQ(m_opened[1].kind, MacKit::OpenKind::URL);
    EXPECT_EQ(m_opened[1].target, "https://example.org/tavo");
    EXPECT_EQ(m_opened[2].kind, MacKit::OpenKind::File);
    EXPECT_EQ(m_opened[2].target, "/r/Tavo Help/Tavo_Help.html");

    // With the recorder answering false, the call must report failure rather than assume the
    // folder was opened.
    m_openerAnswer = false;
    EXPECT_FALSE(Platform::exploreDirectory("/u/presets/"));
}

// Every call here must be turned down before the opener is reached, which the final check confirms
// by finding m_opened still empty.
TEST_F(MacServices, OpenerRefusesWhatCouldBeReadAsAnOption)
{
    EXPECT_FALSE(Platform::exploreDirectory(nullptr));
    EXPECT_FALSE(Platform::exploreDirectory(""));
    // A leading dash could be read as an option by a command-line opener, so the path is refused
    // even though it is not empty.
    EXPECT_FALSE(Platform::exploreDirectory("--help"));
    // A local file must be given as an absolute path; a relative one is refused.
    EXPECT_FALSE(Platform::launchBrowserWithLocalFile("relative/help.html"));
    EXPECT_FALSE(Platform::launchBrowser(nullptr));
    EXPECT_FALSE(Platform::launchBrowser("--manual"));
    // A web target needs a scheme before its colon: a bare host name is refused, and so is a colon
    // with nothing in front of it.
    EXPECT_FALSE(Platform::launchBrowser("example.org"));
    EXPECT_FALSE(Platform::launchBrowser(":nothing"));
    EXPECT_TRUE(m_opened.empty());
}

// Type 0 shows no explicit buttons and returns 1. Type 1 shows Yes and No: a presenter answer of 0
// (the first button) returns 1, and an answer of 1 returns 0.
TEST_F(MacServices, MessageBoxButtonsAndAnswers)
{
    // answer is what the recording presenter returns, used as a button index; expected is what
    // MessageBox returns.
    const struct
    {
        int type;
        int answer;
        std::vector<std::string> buttons;
        int expected;
    } cases[] = {
        {0, 0, {}, 1},
        {1, 0, {"Yes", "No"}, 1},
        {1, 1, {"Yes", "No"}, 0},
    };
    for (const auto& c : cases)
    {
        // Cleared on each round so that the size check below sees only this case's alert.
        m_alerts.clear();
        m_alertAnswer = c.answer;
        // The caption becomes the alert's message text and the body becomes its informative text,
        // the reverse of the argument order.
        EXPECT_EQ(MessageBox(0, "Cannot create IPlatformFont", "Failure", c.type), c.expected);
        ASSERT_EQ(m_alerts.size(), 1u);
        EXPECT_EQ(m_alerts[0].messageText, "Failure");
        EXPECT_EQ(m_alerts[0].informativeText, "Cannot create IPlatformFont");
        EXPECT_EQ(m_alerts[0].buttons, c.buttons);
    }
    m_alerts.clear();
    // A null text and a null caption must still produce one alert, with an empty message text.
    MessageBox(0, nullptr, nullptr, 0);
    ASSERT_EQ(m_alerts.size(), 1u);
    EXPECT_EQ(m_alerts[0].messageText, "");

    // The platform-neutral form that the editor calls is this same box.
    m_alerts.clear();
    m_alertAnswer = 0;
    // Takes the same text, caption and type as MessageBox, without its leading handle argument.
    EXPECT_EQ(Platform::messageBox("Cannot create IPlatformFont", "Failure", 0), 1);
    ASSERT_EQ(m_alerts.size(), 1u);
    EXPECT_EQ(m_alerts[0].messageText, "Failure");
    EXPECT_EQ(m_alerts[0].informativeText, "Cannot create IPlatformFont");
}

// getFileId maps a preset name to a file name in the user presets folder and returns that file's
// inode. As traced here, "My:Sound*" becomes "My;Soundx.yaml": ':' turns into ';', '*' turns into
// 'x', and ".yaml" is appended.
TEST_F(MacServices, FileIdIsTheInodeOfTheSafelyNamedUserPreset)
{
    // The folder path is used with a file name appended directly, so it ends with a separator.
    const std::string presets = Platform::getPresetsDirectory(true);
    writeFile(presets + "My;Soundx.yaml", "x");
    struct stat info;
    ASSERT_EQ(::stat((presets + "My;Soundx.yaml").c_str(), &info), 0);
    EXPECT_EQ(Platform::getFileId("My:Sound*"), static_cast<std::uint64_t>(info.st_ino));
    // All bits set is the failure value, returned here for a name that climbs out of the folder,
    // for a missing file and for a null name.
    EXPECT_EQ(Platform::getFileId("../../escape"), ~std::uint64_t(0));
    EXPECT_EQ(Platform::getFileId("missing"), ~std::uint64_t(0));
    EXPECT_EQ(Platform::getFileId(static_cast<const char*>(nullptr)), ~std::uint64_t(0));

    // The FILE* overload must report the same inode as the name overload does for the same file.
    FILE* file = std::fopen((presets + "My;Soundx.yaml").c_str(), "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Platform::getFileId(file), static_cast<std::uint64_t>(info.st_ino));
    std::fclose(file);
    EXPECT_EQ(Platform::getFileId(static_cast<FILE*>(nullptr)), ~std::uint64_t(0));
}

// The comparison ignores case for ASCII and for the accented letters tested. It returns exactly
// -1, 0 or 1, compares by length when one string is a prefix of the other, and continues past an
// embedded zero byte.
TEST(NameOrder, CaseInsensitiveUtf8)
{
    const struct
    {
        std::string a;
        std::string b;
        int expected;
    } cases[] = {
        {"Musette", "musette", 0},
        {"\xC3\x89"
         "cho",
         "\xC3\xA9"
         "cho",
         0}, // "Écho" and "écho"
        {"\xC3\x80"
         "B \xC3\x87",
         "\xC3\xA0"
         "b \xC3\xA7",
         0}, // "ÀB Ç" and "àb ç"
        {"accordion", "Bandoneon", -1},
        {"Harmonium", "bandoneon", 1},
        {"", "", 0},
        {"", "a", -1},
        {"abc", "ab", 1},
        {"\xFF\xFE", "\xFF\xFE", 0}, // not UTF-8: still ordered, never a failure
        {"x\xC3", "x\xC3", 0},       // cut-off sequence
        {std::string("a\0b", 3), std::string("a\0c", 3), -1},
    };
    for (const auto& c : cases)
    {
        // Reversing the arguments must negate the result, so the ordering is antisymmetric for
        // every case, including the invalid byte sequences.
        EXPECT_EQ(Platform::utf8CaseInsensitiveCompare(c.a, c.b), c.expected) << c.a << " / " << c.b;
        EXPECT_EQ(Platform::utf8CaseInsensitiveCompare(c.b, c.a), -c.expected) << c.b << " / " << c.a;
    }
    // Different invalid bytes must still compare as unequal, and a complete character must differ
    // from its own cut-off lead byte, so invalid input is not all folded into one value.
    EXPECT_NE(Platform::utf8CaseInsensitiveCompare("\xFF", "\xFE"), 0);
    EXPECT_NE(Platform::utf8CaseInsensitiveCompare("\xC3\xA9", "\xC3"), 0);
}

namespace
{
/** An open editor as the platform sees it: records the notices it is given. */
struct RecordingBoard : Platform::NoticeBoard
{
    // Stores the title and then each line as separate entries, so tests can compare one flat
    // vector.
    void showNotice(const std::string& title, const std::vector<std::string>& lines) override
    {
        notices.push_back(title);
        notices.insert(notices.end(), lines.begin(), lines.end());
    }
    std::vector<std::string> notices;
};
} // namespace

// Inside a host nobody reads standard error: an open editor shows the message box itself; without
// one, the desktop's dialog program does (started with an argument vector, no shell); standard
// error only when neither can.
TEST_F(MacServices, MessageBoxGoesToTheEditorThenToADialogProgramThenToStandardError)
{
    // For this test, PATH names only an empty folder of its own and DISPLAY and WAYLAND_DISPLAY
    // are unset; all three are restored when this object is destroyed.
    PlatformTest::StandInPrograms programs;
    // Null drops the recorder installed by IsolatedUser, so the kit's own routes are used: an
    // editor board, then a dialog program, then standard error.
    MacKit::setAlertPresenter(nullptr); // the kit's own presenters
    const std::string text = "Cannot create IPlatformFont";
    struct Case
    {
        const char* what;
        std::vector<std::string> installed;
        const char* display; // DISPLAY, null: unset
        const char* wayland; // WAYLAND_DISPLAY, null: unset
        const char* shownBy; // the program that shows it; null: standard error
        std::vector<std::string> arguments;
    };
    // zenity is tried before kdialog, and kdialog before xmessage, and only when a display is set.
    // xmessage also needs DISPLAY, so a session with only WAYLAND_DISPLAY falls back to standard
    // error. With neither variable set, no installed program is started.
    const Case cases[] = {
        {"zenity first",
         {"zenity", "kdialog", "xmessage"},
         ":7",
         nullptr,
         "zenity",
         {"--info", "--no-markup", "--title=Failure", "--text=" + text}},
        {"kdialog without zenity",
         {"kdialog", "xmessage"},
         ":7",
         nullptr,
         "kdialog",
         {"--title", "Failure", "--msgbox", text}},
        {"xmessage as the last dialog program",
         {"xmessage"},
         ":7",
         nullptr,
         "xmessage",
         {"-center", "-buttons", "OK:0", "-default", "OK", "Failure", "", text}},
        {"a Wayland desktop takes zenity",
         {"zenity"},
         nullptr,
         "wayland-0",
         "zenity",
         {"--info", "--no-markup", "--title=Failure", "--text=" + text}},
        {"xmessage needs X11", {"xmessage"}, nullptr, "wayland-0", nullptr, {}},
        {"no display", {"zenity", "kdialog", "xmessage"}, nullptr, nullptr, nullptr, {}},
        {"no dialog program", {}, ":7", nullptr, nullptr, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const char* name : {"zenity", "kdialog", "xmessage"})
            programs.remove(name);
        for (const std::string& name : c.installed)
            programs.install(name);
        // The conditional operator is used as a statement here, either setting or unsetting each
        // variable for the case.
        c.display ? ::setenv("DISPLAY", c.display, 1) : ::unsetenv("DISPLAY");
        c.wayland ? ::setenv("WAYLAND_DISPLAY", c.wayland, 1) : ::unsetenv("WAYLAND_DISPLAY");

        // An open editor comes first, whatever the desktop has.
        RecordingBoard editor;
        // The board is registered only around this one call, so the second messageBox below finds
        // no editor and goes to the desktop.
        Platform::addNoticeBoard(&editor);
        EXPECT_EQ(Platform::messageBox(text.c_str(), "Failure", 0), 1);
        Platform::removeNoticeBoard(&editor);
        EXPECT_EQ(editor.notices, (std::vector<std::string>{"Failure", text}));
        for (const std::string& name : c.installed)
            EXPECT_FALSE(programs.started(name)) << name;

        ::testing::internal::CaptureStderr();
        // Returns 1, the OK answer, whichever route shows the box, standard error included.
        EXPECT_EQ(Platform::messageBox(text.c_str(), "Failure", 0), 1);
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (c.shownBy)
        {
            // arguments() polls for up to 20 seconds, because the dialog program may be started
            // without being waited for.
            EXPECT_EQ(programs.arguments(c.shownBy), c.arguments);
            EXPECT_EQ(err, "");
        }
        else
            EXPECT_EQ(err, "[alert] Failure: " + text + " [OK] -> default button\n");
    }
}

// A question waits for the dialog program's answer; an editor's notice cannot be answered and
// counts as "No". Of two open editors, the one opened last shows the message; the text's lines
// become the notice's lines.
TEST_F(MacServices, QuestionsAndSeveralEditors)
{
    PlatformTest::StandInPrograms programs;
    MacKit::setAlertPresenter(nullptr);
    ::setenv("DISPLAY", ":7", 1);
    for (const auto& [status, answer] : {std::pair<int, int>{0, 1}, {1, 0}})
    {
        programs.install("zenity", status);
        EXPECT_EQ(MessageBox(0, "Replace it?", "Question", 1), answer);
        // A question uses --question and relabels its buttons Yes and No, instead of the --info
        // form used for a plain message.
        EXPECT_EQ(programs.arguments("zenity"),
                  (std::vector<std::string>{"--question", "--no-markup", "--title=Question",
                                            "--text=Replace it?", "--ok-label=Yes", "--cancel-label=No"}));
        programs.remove("zenity");
    }

    RecordingBoard first, second;
    Platform::addNoticeBoard(&first);
    // Boards stack up: the one added last receives every notice until it is removed, and then the
    // earlier one is used again.
    Platform::addNoticeBoard(&second);
    // A question shown as a notice cannot be answered, so it returns 0, the No answer.
    EXPECT_EQ(Platform::messageBox("Replace it?", "Question", 1), 0);
    // The text is split at newlines into separate notice lines, here "one" and "two".
    EXPECT_EQ(Platform::messageBox("one\ntwo", "Lines", 0), 1);
    Platform::removeNoticeBoard(&second);
    EXPECT_EQ(Platform::messageBox("back", "First", 0), 1);
    Platform::removeNoticeBoard(&first);
    EXPECT_EQ(first.notices, (std::vector<std::string>{"First", "back"}));
    EXPECT_EQ(second.notices, (std::vector<std::string>{"Question", "Replace it?", "Lines", "one", "two"}));
    // Returns false once no board is registered.
    EXPECT_FALSE(Platform::showNoticeOnBoard("nobody", "left"));
}

// Without xdg-open the folders and web pages cannot be opened, and the platform says what to
// install; with it, the target goes to xdg-open as one argument.
TEST_F(MacServices, WithoutXdgOpenTheProblemNamesThePackage)
{
    PlatformTest::StandInPrograms programs;
    // Before the opener is cleared, the IsolatedUser recorder counts as an installed opener, so no
    // problem is reported.
    EXPECT_EQ(Platform::desktopOpenerProblem(), "") << "an opener of the tests' own is installed";
    // A null opener makes the kit look for xdg-open on PATH, which StandInPrograms has pointed at
    // an empty folder.
    MacKit::setOpener(nullptr);
    EXPECT_FALSE(Platform::launchBrowser("https://example.org/tavo"));
    EXPECT_FALSE(Platform::exploreDirectory("/u/presets/"));
    EXPECT_EQ(Platform::desktopOpenerProblem(), "xdg-open was not found: please install xdg-utils.");

    programs.install("xdg-open");
    EXPECT_EQ(Platform::desktopOpenerProblem(), "");
    // The space in the path shows that the target reaches xdg-open as one argument, without being
    // split by a shell.
    EXPECT_TRUE(Platform::exploreDirectory("/u/my presets/"));
    EXPECT_EQ(programs.arguments("xdg-open"), std::vector<std::string>{"/u/my presets/"});
}
