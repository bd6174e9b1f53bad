// The panel's painted captions are whole in the Windows editor's screenshots at zoom levels 1, 2
// and 5, as in the Linux editor's: each caption's ink (its text colour) lies inside the window
// with the window's last pixel row free, and covers what the Linux editor's does, give or take a
// pixel of rasterizing. Both editors draw the same font file's outlines at the same places.
//
// The screenshots stay in this test's build folder: windows-captions-zoomN.png and
// linux-captions-zoomN.png. Zoom level 5 (1663 x 1124) needs a screen that large
// (scripts/test-windows.sh starts one).
#include "E2eScreenshot.h"
#include "PanelLayout.h"
#include "WindowsE2eSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace wine2e;

namespace
{

// The captions' colour in the default theme "wood red".
constexpr uint32_t kCaptionColour = 0xE8D6BE;
// A pixel is ink when each channel is this near the caption colour (antialiased edges are not).
constexpr int kInkTolerance = 40;
// Pixels the two editors' ink may differ by at each side.
constexpr int kEdgeTolerance = 2;

/** A pixel is ink when each channel is near the caption colour. */
bool isInk(const Screenshot& p, int x, int y)
{
    const uint32_t c = p.at(x, y);
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((c >> shift) & 0xFF) -
                     static_cast<int>((kCaptionColour >> shift) & 0xFF)) > kInkTolerance)
            return false;
    return true;
}

/** The box around a caption's ink; empty (right < left) when there is none. */
struct Ink
{
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // inclusive pixels
    int count = 0;
};

/** The ink found around a caption: its rectangle at the window's scale, widened by half its
 *  height each way (text may overflow the rectangle, and descenders pass it). */
Ink inkOf(const Screenshot& p, const PanelLayout::Caption& c, double sx, double sy)
{
    const double widen = c.widened ? 2 : 0;
    const double margin = (c.bottom - c.top) * sy / 2;
    const int x0 = std::max(0, static_cast<int>(std::floor(c.left * sx - widen - margin)));
    const int x1 = std::min(p.width, static_cast<int>(std::ceil(c.right * sx + widen + margin)));
    const int y0 = std::max(0, static_cast<int>(std::floor(c.top * sy - margin)));
    const int y1 = std::min(p.height, static_cast<int>(std::ceil(c.bottom * sy + margin)));
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (isInk(p, x, y))
            {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                ++ink.count;
            }
    return ink;
}

struct Zoom
{
    int level;
    const char* registryValue; // the zoom level as the editor stores it: a float's bytes
    int width, height;
};

class WindowsCaptions : public WindowsLibrary, public ::testing::WithParamInterface<Zoom>
{
  protected:
    void SetUp() override
    {
        WindowsLibrary::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server (scripts/test-windows.sh starts one)";
        forgetWindowsPreferences();
    }
    void TearDown() override
    {
        if (!m_wine.empty())
            forgetWindowsPreferences(); // the prefix serves the other tests too
        WindowsLibrary::TearDown();
    }
    void forgetWindowsPreferences() const
    {
        wine({"reg", "delete", "HKCU\\Software\\Ombrelune\\TavoLX", "/f"});
    }
};

TEST_P(WindowsCaptions, EveryCaptionIsWholeAsInTheLinuxEditor)
{
    const Zoom& z = GetParam();
    const std::string base = std::string(TAVO_E2E_OUTPUT_DIR) + "/";
    const std::string level = std::to_string(z.level);
    const std::string windowsShot = base + "windows-captions-zoom" + level + ".png";
    const std::string linuxShot = base + "linux-captions-zoom" + level + ".png";
    fs::remove(windowsShot);
    fs::remove(linuxShot);

    ASSERT_EQ(wine({"reg", "add", "HKCU\\Software\\Ombrelune\\TavoLX", "/v", "skin", "/t", "REG_BINARY", "/d",
                    z.registryValue, "/f"})
                  .exitCode,
              0);
    const hosttest::ToolResult win =
        windows({"editor", dll(), "--idle", "5", "--screenshot", windowsPath(windowsShot)});
    ASSERT_EQ(win.exitCode, 0) << win.err;
    // The Linux editor at the same level, from a preferences file of the test's own.
    const std::string config = temp("config");
    fs::create_directories(config);
    std::ofstream(config + "/com.ombrelune.TavoLX.defaults")
        << "MacKitDefaults 1\nf\tskin\t" << z.level << "\n";
    const hosttest::ToolResult lin = hosttest::runTool(
        "/usr/bin/env", {"HOME=" + temp("home"), "XDG_CONFIG_HOME=" + config, "XDG_DATA_HOME=", TAVO_HOST_EXE,
                         "editor", TAVOLX_SO, "--idle", "5", "--screenshot", linuxShot});
    ASSERT_EQ(lin.exitCode, 0) << lin.err;

    Screenshot winPicture, linPicture;
    ASSERT_TRUE(winPicture.load(windowsShot)) << windowsShot;
    ASSERT_TRUE(linPicture.load(linuxShot)) << linuxShot;
    ASSERT_EQ(winPicture.width, z.width) << "the screen is smaller than the editor";
    ASSERT_EQ(winPicture.height, z.height) << "the screen is smaller than the editor";
    ASSERT_EQ(linPicture.width, z.width);
    ASSERT_EQ(linPicture.height, z.height);

    const double sx = z.width / 840., sy = z.height / 568.;
    for (const PanelLayout::Caption& c : PanelLayout::kCaptions)
    {
        SCOPED_TRACE(c.text);
        const Ink w = inkOf(winPicture, c, sx, sy);
        const Ink l = inkOf(linPicture, c, sx, sy);
        ASSERT_GT(w.count, 0) << "no text on Windows";
        ASSERT_GT(l.count, 0) << "no text on Linux";
        EXPECT_LT(w.bottom, z.height - 1) << "the text reaches the window's last pixel row";
        EXPECT_NEAR(w.left, l.left, kEdgeTolerance);
        EXPECT_NEAR(w.right, l.right, kEdgeTolerance);
        EXPECT_NEAR(w.top, l.top, kEdgeTolerance);
        EXPECT_NEAR(w.bottom, l.bottom, kEdgeTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(ZoomLevels, WindowsCaptions,
                         ::testing::Values(Zoom{1, "0000803f", 840, 568}, Zoom{2, "00000040", 1024, 692},
                                           Zoom{5, "0000a040", 1663, 1124}),
                         [](const ::testing::TestParamInfo<Zoom>& info)
                         { return "zoom" + std::to_string(info.param.level); });

} // namespace
