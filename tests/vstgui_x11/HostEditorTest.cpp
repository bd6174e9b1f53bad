// tavo-host editor: the plug-in's editor opened in a window of the host's own, a click
// replayed through the X server toggles the panel's CC switch of the volume knob, and the
// screenshot shows it.
#include "vstgui/cbitmap.h"
#include "X11TestSupport.h"

#include <fstream>
#include <sstream>

using namespace x11test;

namespace
{

class HostEditor : public X11Test
{
  protected:
    std::string host = std::getenv("TAVO_HOST") ? std::getenv("TAVO_HOST") : "";
    std::string plugin = std::getenv("TAVO_PLUGIN") ? std::getenv("TAVO_PLUGIN") : "";

    /** Runs the editor command with `events` (may be empty); answers its exit status and
     *  fills `printed` with its standard output. */
    int openEditor(const std::string& name, const std::string& events, std::string& printed)
    {
        std::vector<std::string> args{
            host, "editor", plugin, "--idle", "5", "--screenshot", outputPath(name + ".png")};
        if (!events.empty())
        {
            const std::string path = outputPath(name + ".events");
            std::ofstream(path) << events;
            args.push_back("--events");
            args.push_back(path);
        }
        const int status = run(args, outputPath(name + ".out"));
        std::ifstream in(outputPath(name + ".out"));
        std::stringstream s;
        s << in.rdbuf();
        printed = s.str();
        return status;
    }
    /** The screenshot's pixel as 0xRRGGBB. */
    unsigned long shotPixel(const std::string& name, int x, int y)
    {
        auto bitmap = VSTGUI::IPlatformBitmap::createFromPath(outputPath(name + ".png").c_str());
        VSTGUI::CColor c;
        if (!bitmap || !bitmap->getPixel(x, y, c))
            return ~0ul;
        return (static_cast<unsigned long>(c.red) << 16) | (c.green << 8) | c.blue;
    }
};

TEST_F(HostEditor, ClickOnTheSwitchReachesTheHostAndTheScreen)
{
    ASSERT_FALSE(host.empty());
    // The default theme "wood red": panel background, switch off (the panel colour) and on.
    const unsigned long panel = 0x2E1D15u, switchOn = 0xEC624Au;
    std::string printed;
    ASSERT_EQ(openEditor("editor-before", "", printed), 0) << printed;
    EXPECT_EQ(printed, "");
    EXPECT_EQ(shotPixel("editor-before", 420, 70), panel);
    EXPECT_EQ(shotPixel("editor-before", 724, 170), panel); // CC2Volume, off

    ASSERT_EQ(openEditor("editor-click", "move 728 174\nclick 728 174\nidle 2\n", printed), 0) << printed;
    EXPECT_EQ(printed, "begin edit 31\nautomate 31 1.000\nend edit 31\n");
    EXPECT_EQ(shotPixel("editor-click", 724, 170), switchOn);
    EXPECT_EQ(shotPixel("editor-click", 420, 70), panel);
}

TEST_F(HostEditor, WrongEventsFileIsRefusedBeforeLoading)
{
    std::string printed;
    EXPECT_EQ(openEditor("editor-bad", "jump 1 2\n", printed), 1);
}

TEST_F(HostEditor, AWindowLargerThanTheScreenIsAClearFailure)
{
    // The saved zoom is the largest (1663 x 1124), larger than the test server's screen.
    if (DisplayWidth(display, DefaultScreen(display)) >= 1663 &&
        DisplayHeight(display, DefaultScreen(display)) >= 1124)
        GTEST_SKIP() << "the screen holds the largest editor";
    const std::string config = outputPath("editor-too-large-config");
    ::mkdir(config.c_str(), 0755);
    std::ofstream(config + "/com.ombrelune.TavoLX.defaults") << "MacKitDefaults 1\nf\tskin\t5\n";
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const std::string errors = outputPath("editor-too-large.err");
    const int status =
        run({host, "editor", plugin, "--idle", "3", "--screenshot", outputPath("editor-too-large.png")},
            outputPath("editor-too-large.out"), errors);
    if (saved)
        ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    std::stringstream said;
    said << std::ifstream(errors).rdbuf();
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.str().find("the window (1663 x 1124"), std::string::npos) << said.str();
    EXPECT_NE(said.str().find("does not fit on the X screen"), std::string::npos) << said.str();
    EXPECT_NE(said.str().find("cannot save the screenshot"), std::string::npos) << said.str();
}

TEST(HostEditorNoDisplay, ClearFailureWithoutADisplay)
{
    const char* host = std::getenv("TAVO_HOST");
    ASSERT_NE(host, nullptr);
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ::setenv("DISPLAY", ":9999", 1); // nothing listens there
    const int status = run({host, "editor", std::getenv("TAVO_PLUGIN")});
    if (display.empty())
        ::unsetenv("DISPLAY");
    else
        ::setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(status, 1);
}

} // namespace
