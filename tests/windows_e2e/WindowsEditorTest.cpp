// The Windows editor (x86-64 TavoWin.dll in the Windows tavo-host's window, under 64-bit wine
// and the X server that scripts/test-windows.sh starts) against the Linux editor in the Linux
// tavo-host's window: the same pointer events replayed in both give the same news to the host,
// and the screenshots show the same colours where the panel is flat (texts are left out: the
// fonts' rasterizers differ), at the design size and one zoom level up.
//
// The screenshots stay in this test's build folder: windows-editor-zoom1.png,
// linux-editor-zoom1.png, windows-editor-zoom2.png and linux-editor-zoom2.png.
#include "E2eScreenshot.h"
#include "WindowsE2eSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace wine2e;

namespace
{

/** The largest difference of one colour channel. */
int channelDistance(uint32_t a, uint32_t b)
{
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8)
        most = std::max(
            most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

std::string hex(uint32_t colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", colour);
    return text;
}

/** Flat places of the panel in design coordinates (840 x 568), away from texts and edges. */
struct Probe
{
    const char* what;
    double x, y;
};
constexpr Probe kProbes[] = {
    {"panel background", 420, 70}, {"toolbar strip", 300, 36},     {"left border", 10, 300},
    {"right border", 820, 450},    {"left cheek", 30, 450},        {"key bed", 300, 390},
    {"key bed, left", 150, 395},   {"white key", 65, 470},         {"white key, low", 120, 500},
    {"black key", 80, 420},        {"Volume knob", 763, 160},      {"Volume knob, low", 770, 175},
    {"Brighter1 knob", 230, 140},  {"Harmonics11 knob", 290, 215}, {"Rate knob", 75, 165},
    {"Mode knob", 75, 255},        {"Breath knob", 520, 320},      {"Keys knob", 600, 330},
};
// The default theme "wood red": the panel's background and a key's face.
constexpr uint32_t kPanelColour = 0x2E1D15, kWhiteKeyColour = 0xCBCBCB;
// Antialiasing and blending may round differently on the two back ends.
constexpr int kTolerance = 3;

/** One opening of both editors: the events replayed, what the hosts print, the window's size. */
struct EditorCase
{
    const char* name;
    const char* events;
    const char* printed; // by both hosts
    int width, height;
    std::vector<Probe> extraProbes; // places the events changed, with the same colour in both
};

class WindowsEditor : public WindowsLibrary, public ::testing::WithParamInterface<EditorCase>
{
  protected:
    void SetUp() override
    {
        WindowsLibrary::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        forgetWindowsPreferences(); // the editor opens at its design size, in the default theme
        fs::create_directories(temp("home"));
    }
    void TearDown() override
    {
        if (!m_wine.empty())
            forgetWindowsPreferences(); // the prefix serves the other tests too
        WindowsLibrary::TearDown();
    }

    /** Removes the editor's saved preferences (zoom, theme) from the prefix's registry (absent
        already is fine). */
    void forgetWindowsPreferences() const
    {
        wine({"reg", "delete", "HKCU\\Software\\Ombrelune\\TavoLX", "/f"});
    }

    /** The editor command's arguments with the events and the screenshot. */
    static std::vector<std::string> editorArguments(const std::string& plugin, const std::string& events,
                                                    const std::string& screenshot)
    {
        return {"editor", plugin, "--idle", "5", "--events", events, "--screenshot", screenshot};
    }

    /** The Linux editor, with a home folder of the test's own for its preferences. */
    hosttest::ToolResult linuxEditor(const std::string& events, const std::string& screenshot) const
    {
        std::vector<std::string> args{"HOME=" + temp("home"),
                                      "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", TAVO_HOST_EXE};
        for (const std::string& a : editorArguments(TAVOLX_SO, events, screenshot))
            args.push_back(a);
        return hosttest::runTool("/usr/bin/env", args);
    }
};

TEST_P(WindowsEditor, ShowsWhatTheLinuxEditorShows)
{
    const EditorCase& c = GetParam();
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X server (scripts/test-windows.sh starts one)";
    const std::string events = temp("editor.events");
    std::ofstream(events) << c.events;
    const std::string base = std::string(TAVO_E2E_OUTPUT_DIR) + "/";
    const std::string windowsShot = base + "windows-editor-" + c.name + ".png";
    const std::string linuxShot = base + "linux-editor-" + c.name + ".png";
    fs::remove(windowsShot);
    fs::remove(linuxShot);

    const hosttest::ToolResult win =
        windows(editorArguments(dll(), windowsPath(events), windowsPath(windowsShot)));
    ASSERT_EQ(win.exitCode, 0) << win.err;
    const hosttest::ToolResult lin = linuxEditor(events, linuxShot);
    ASSERT_EQ(lin.exitCode, 0) << lin.err;
    EXPECT_EQ(lin.out, c.printed);
    EXPECT_EQ(withoutCarriageReturns(win.out), c.printed);

    Screenshot winShot, linShot;
    ASSERT_TRUE(winShot.load(windowsShot)) << windowsShot;
    ASSERT_TRUE(linShot.load(linuxShot)) << linuxShot;
    EXPECT_EQ(winShot.width, c.width);
    EXPECT_EQ(winShot.height, c.height);
    ASSERT_EQ(linShot.width, c.width);
    ASSERT_EQ(linShot.height, c.height);

    const double sx = c.width / 840.0, sy = c.height / 568.0;
    std::vector<Probe> probes(std::begin(kProbes), std::end(kProbes));
    probes.insert(probes.end(), c.extraProbes.begin(), c.extraProbes.end());
    int matching = 0;
    for (const Probe& p : probes)
    {
        const int x = static_cast<int>(p.x * sx), y = static_cast<int>(p.y * sy);
        const uint32_t w = winShot.at(x, y), l = linShot.at(x, y);
        const bool same = channelDistance(w, l) <= kTolerance;
        matching += same ? 1 : 0;
        EXPECT_TRUE(same) << p.what << " at (" << x << ", " << y << "): Windows " << hex(w) << ", Linux "
                          << hex(l);
    }
    std::printf("%s: %d of %zu probes match (tolerance %d); screenshots %s and %s\n", c.name, matching,
                probes.size(), kTolerance, windowsShot.c_str(), linuxShot.c_str());
    // Both showed the panel, not an empty window.
    EXPECT_EQ(linShot.at(static_cast<int>(420 * sx), static_cast<int>(70 * sy)), kPanelColour);
    EXPECT_EQ(linShot.at(static_cast<int>(65 * sx), static_cast<int>(470 * sy)), kWhiteKeyColour);
}

// At the design size a click on the CC switch of the volume knob (tag 31) turns it on; one step
// up the zoom button's "+1" half gives zoom level 2 (scale 1.22) and the host's window follows.
INSTANTIATE_TEST_SUITE_P(
    Zooms, WindowsEditor,
    ::testing::Values(
        EditorCase{"zoom1",
                   "move 728 174\nclick 728 174\nidle 2\n",
                   "begin edit 31\nautomate 31 1.000\nend edit 31\n",
                   840,
                   568,
                   {{"CC switch of the volume knob, on", 724, 170}}},
        EditorCase{
            "zoom2", "move 826 18\nclick 826 18\nidle 3\n", "size window 1024 x 692\n", 1024, 692, {}}),
    [](const ::testing::TestParamInfo<EditorCase>& info) { return std::string(info.param.name); });

TEST_F(WindowsLibrary, EditorRefusesAWrongEventsFileBeforeLoading)
{
    const std::string events = temp("wrong.events");
    std::ofstream(events) << "jump 1 2\n";
    const hosttest::ToolResult win = windows({"editor", dll(), "--events", windowsPath(events)});
    EXPECT_EQ(win.exitCode, 1);
    EXPECT_NE(win.err.find(":1: cannot read \"jump 1 2\""), std::string::npos) << win.err;
}

} // namespace
