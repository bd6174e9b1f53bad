// tavo-host editor: the plug-in's editor opened in a window of the host's own, a click
// replayed through the X server toggles the editor's switch, and the screenshot shows it.
#include "vstgui/cbitmap.h"
#include "x11helpers.h"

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
    std::string printed;
    ASSERT_EQ(openEditor("editor-before", "", printed), 0) << printed;
    EXPECT_EQ(printed, "");
    EXPECT_EQ(shotPixel("editor-before", 420, 300), 0x353535u); // the panel's background
    EXPECT_EQ(shotPixel("editor-before", 45, 64), 0x7A7A7Au);   // the switch, off

    ASSERT_EQ(openEditor("editor-click", "move 100 78\nclick 100 78\nidle 2\n", printed), 0) << printed;
    EXPECT_EQ(printed, "begin edit 31\nautomate 31 1.000\nend edit 31\n");
    EXPECT_EQ(shotPixel("editor-click", 45, 64), 0xC9C9C9u); // the switch, on
    EXPECT_EQ(shotPixel("editor-click", 420, 300), 0x353535u);
}

TEST_F(HostEditor, WrongEventsFileIsRefusedBeforeLoading)
{
    std::string printed;
    EXPECT_EQ(openEditor("editor-bad", "jump 1 2\n", printed), 1);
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
