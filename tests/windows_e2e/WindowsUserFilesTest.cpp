// What the Windows library keeps for the musician, end to end under wine through the Windows
// tavo-host's editor (the user preset also for the i686 build under 32-bit wine): user presets
// saved from the editor's toolbar into the folder Presets\User beside the library (CR LF lines,
// readable by the Linux plug-in) and known to a fresh instance, and the editor's preferences in
// the registry under the key HKEY_CURRENT_USER\Software\Ombrelune\TavoLX (checked with wine's
// reg command), read back by a fresh instance.
//
// The screenshots stay in this test's build folder: windows-user-preset-saved.png,
// windows-user-preset-refused.png, windows-preferences-changed.png and
// windows-preferences-read-back.png.
#include "WindowsE2eSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace wine2e;

namespace
{

const char kPreferencesKey[] = "HKCU\\Software\\Ombrelune\\TavoLX";

// Pointer events at the editor's design size (840 x 568).
// The toolbar's "save", then the save dialog's "Save new user preset" under the proposed name
// "<current preset> user edit".
const char kSaveNewUserPreset[] = "move 151 18\nclick 151 18\nidle 3\nmove 280 190\nclick 280 190\nidle 3\n";
// The help box's close box, the "show less" switch, then the zoom button's "+1" half (zoom
// level 2, 1024 x 692).
const char kChangePreferences[] = "move 162 377\nclick 162 377\nidle 2\nmove 10 95\nclick 10 95\nidle "
                                  "2\nmove 826 18\nclick 826 18\nidle 3\n";

/** A PNG file's width and height from its header; 0 x 0 when it is not one. */
std::pair<int, int> pngSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[1] != 'P' || header[12] != 'I')
        return {0, 0};
    auto number = [&](int at)
    { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
    return {number(16), number(20)};
}

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    return names;
}

class WindowsUserFiles : public WindowsLibrary
{
  protected:
    void SetUp() override
    {
        WindowsLibrary::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server (scripts/test-windows.sh starts one)";
        forgetPreferences(); // the editor opens at its design size
    }
    void TearDown() override
    {
        if (!m_wine.empty())
            forgetPreferences(); // the prefix serves the other tests too
        WindowsLibrary::TearDown();
    }

    void forgetPreferences() const { wine({"reg", "delete", kPreferencesKey, "/f"}); }

    /** The Windows editor with the events replayed and a screenshot in the build folder. */
    hosttest::ToolResult editor(const std::string& events, const std::string& screenshot) const
    {
        const std::string eventsFile = temp("editor.events");
        std::ofstream(eventsFile) << events;
        const std::string shot = std::string(TAVO_E2E_OUTPUT_DIR) + "/" + screenshot;
        fs::remove(shot);
        return windows({"editor", dll(), "--idle", "5", "--events", windowsPath(eventsFile), "--screenshot",
                        windowsPath(shot)});
    }

    /** The values under the preferences key as wine's reg command lists them: name -> "TYPE data". */
    std::map<std::string, std::string> preferences(int& exitCode) const
    {
        const hosttest::ToolResult r = wine({"reg", "query", kPreferencesKey});
        exitCode = r.exitCode;
        std::map<std::string, std::string> values;
        std::istringstream lines(withoutCarriageReturns(r.out));
        std::string line;
        while (std::getline(lines, line))
        {
            std::istringstream fields(line);
            std::string name, type;
            if (!(fields >> name >> type) || type.rfind("REG_", 0) != 0)
                continue;
            std::string data;
            std::getline(fields >> std::ws, data);
            values[name] = type + " " + data;
        }
        return values;
    }

    std::string userFolder() const { return m_folder + "/Presets/User"; }
};

TEST_F(WindowsUserFiles, UserPresetSavedBesideTheLibraryIsKnownToAFreshInstance)
{
    ASSERT_FALSE(fs::exists(userFolder()));
    const hosttest::ToolResult saved = editor(kSaveNewUserPreset, "windows-user-preset-saved.png");
    ASSERT_EQ(saved.exitCode, 0) << saved.err;

    // One complete file (no temporary file left), named after the preset, with CR LF lines.
    const std::string name = "Bassoon Register user edit";
    ASSERT_EQ(filesIn(userFolder()), std::vector<std::string>{name + ".yaml"});
    const std::string path = userFolder() + "/" + name + ".yaml";
    const std::string text = readText(path);
    EXPECT_EQ(text.rfind("---\r\nPreset:\r\n  product: TavoLX\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("\r\n  name: " + name + "\r\nParams:\r\n"), std::string::npos) << text;
    size_t bareLineEnds = 0;
    for (size_t i = 0; i < text.size(); ++i)
        bareLineEnds += text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
    EXPECT_EQ(bareLineEnds, 0u);

    // The Linux plug-in reads it as it is.
    const hosttest::ToolResult onLinux = linux({"chunk", "load", TAVOLX_SO, path});
    ASSERT_EQ(onLinux.exitCode, 0) << onLinux.err;
    // (The host's program name field holds 23 characters and the terminator.)
    EXPECT_NE(onLinux.out.find("Program         " + name.substr(0, 23) + "\n"), std::string::npos)
        << onLinux.out;

    // A fresh instance read it from the folder: saving a new user preset under the same proposed
    // name is refused ("Name already used for different user preset"), where a library without
    // it would have saved a second file under a free file name.
    const hosttest::ToolResult again = editor(kSaveNewUserPreset, "windows-user-preset-refused.png");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(filesIn(userFolder()), std::vector<std::string>{name + ".yaml"});
    EXPECT_EQ(readText(path), text);
}

TEST_F(WindowsUserFiles, PreferencesAreKeptInTheRegistryAndReadBack)
{
    int exitCode = 0;
    // Loading the library and showing its information write no preference.
    const hosttest::ToolResult info = windows({"info", dll()});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_TRUE(preferences(exitCode).empty());
    EXPECT_NE(exitCode, 0) << "the key exists";

    const hosttest::ToolResult changed = editor(kChangePreferences, "windows-preferences-changed.png");
    ASSERT_EQ(changed.exitCode, 0) << changed.err;
    EXPECT_EQ(withoutCarriageReturns(changed.out), "size window 1024 x 692\n");

    // Each value with the type the store writes: the zoom level a float in 4 bytes (2.0f, little
    // endian), the switches 32-bit numbers, the theme its name and file (beside the library).
    const std::map<std::string, std::string> expected = {
        {"skin", "REG_BINARY 00000040"},
        {"tooltipViewState", "REG_DWORD 0x0"},
        {"multiControlsViewState", "REG_DWORD 0x0"},
        {"appearanceName", "REG_SZ wood red"},
        {"appearanceFileName", "REG_SZ " + windowsPath(m_folder) + "\\Appearance\\Factory\\wood-red.yaml"},
    };
    EXPECT_EQ(preferences(exitCode), expected);
    EXPECT_EQ(exitCode, 0);

    // A fresh instance opens its editor at the stored zoom level.
    const std::string shot = "windows-preferences-read-back.png";
    const hosttest::ToolResult fresh = editor("idle 2\n", shot);
    ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
    EXPECT_EQ(withoutCarriageReturns(fresh.out), "");
    EXPECT_EQ(pngSize(std::string(TAVO_E2E_OUTPUT_DIR) + "/" + shot), std::make_pair(1024, 692));
}

} // namespace
