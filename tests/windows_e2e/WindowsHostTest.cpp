// The Windows plug-in library (the x86-64 build, and the i686 one) driven by the Windows tavo-host
// under wine and compared with the Linux plug-in driven by the Linux tavo-host: the same parameter
// table, the same sound within float tolerance (the i686 build's byte for byte the x86-64
// build's), and host chunks that travel between the two.
// scripts/test-windows.sh runs them (WindowsE2eSupport.h).
#include "WindowsE2eSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

using namespace wine2e;

namespace
{

/** Drops carriage returns (Windows standard output ends lines with CR LF) and the first line
    ("Plug-in <path>"), which names each plug-in's own file. */
std::string comparableTable(const std::string& text)
{
    std::string result = withoutCarriageReturns(text);
    if (result.rfind("Plug-in", 0) == 0)
        result.erase(0, result.find('\n') + 1);
    return result;
}

/** The demo phrase's options as arguments: every line of the file that is not a comment. */
std::vector<std::string> demoArguments()
{
    std::ifstream file(DEMO_PHRASE);
    std::vector<std::string> args;
    std::string line;
    while (std::getline(file, line))
        if (!line.empty() && line[0] != '#')
        {
            const size_t space = line.find(' ');
            args.push_back(line.substr(0, space));
            args.push_back(line.substr(space + 1));
        }
    return args;
}

TEST_F(WindowsLibrary, ShowsTheSameInfoTableAsTheLinuxPlugin)
{
    const hosttest::ToolResult win = windows({"info", dll()});
    ASSERT_EQ(win.exitCode, 0) << win.err;
    const hosttest::ToolResult lin = linux({"info", TAVOLX_SO});
    ASSERT_EQ(lin.exitCode, 0) << lin.err;
    EXPECT_EQ(comparableTable(win.out), comparableTable(lin.out));
    // The factory presets beside the library were found: the first one is current, not "Init".
    EXPECT_EQ(win.out.find("Program         Init"), std::string::npos) << win.out;
}

TEST_F(WindowsLibrary, RendersTheDemoPhraseAsTheLinuxPluginDoes)
{
    std::vector<std::string> winArgs{"render", dll(), windowsPath(temp("win.wav")), "--quiet"};
    std::vector<std::string> linArgs{"render", TAVOLX_SO, temp("linux.wav"), "--quiet"};
    for (const std::string& arg : demoArguments())
    {
        winArgs.push_back(arg);
        linArgs.push_back(arg);
    }
    const hosttest::ToolResult win = windows(winArgs);
    ASSERT_EQ(win.exitCode, 0) << win.err;
    const hosttest::ToolResult lin = linux(linArgs);
    ASSERT_EQ(lin.exitCode, 0) << lin.err;

    hosttest::Audio winAudio, linAudio;
    ASSERT_TRUE(hosttest::readAudio(temp("win.wav"), winAudio));
    ASSERT_TRUE(hosttest::readAudio(temp("linux.wav"), linAudio));
    EXPECT_EQ(winAudio.rate, linAudio.rate);
    EXPECT_EQ(winAudio.channels, 2);
    ASSERT_EQ(winAudio.samples.size(), linAudio.samples.size());
    double maxDifference = 0.0, peak = 0.0;
    for (size_t i = 0; i < winAudio.samples.size(); ++i)
    {
        maxDifference = std::max(maxDifference, double(std::fabs(winAudio.samples[i] - linAudio.samples[i])));
        peak = std::max(peak, double(std::fabs(linAudio.samples[i])));
    }
    std::printf("Windows render vs Linux render: %zu frames, peak %.6f, largest difference %.3g\n",
                linAudio.frames(), peak, maxDifference);
    RecordProperty("max_difference", std::to_string(maxDifference));
    EXPECT_GT(peak, 0.1);
    EXPECT_LT(maxDifference, 1e-4);

    // Another build of the same sources (i686 beside x86-64, both SSE2 arithmetic) plays the
    // same bytes.
    if (!hasReference())
        return;
    std::vector<std::string> refArgs = winArgs;
    refArgs[1] = referenceDll();
    refArgs[2] = windowsPath(temp("win64.wav"));
    const hosttest::ToolResult ref = reference(refArgs);
    ASSERT_EQ(ref.exitCode, 0) << ref.err;
    const std::string rendered = readText(temp("win.wav"));
    EXPECT_FALSE(rendered.empty());
    EXPECT_TRUE(rendered == readText(temp("win64.wav"))) << "the render differs from the x86-64 build's";
}

TEST_F(WindowsLibrary, ChunksTravelBetweenWindowsAndLinux)
{
    // Saved on Windows, loaded on Linux.
    const std::string fromWindows = temp("from-windows.yaml");
    hosttest::ToolResult r = windows(
        {"chunk", "save", dll(), windowsPath(fromWindows), "--set", "Volume=0.25", "--set", "ReverbMix=0.5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const hosttest::ToolResult onLinux = linux({"chunk", "load", TAVOLX_SO, fromWindows});
    ASSERT_EQ(onLinux.exitCode, 0) << onLinux.err;
    EXPECT_NE(onLinux.out.find(" 0  Volume          0.250"), std::string::npos) << onLinux.out;
    EXPECT_NE(onLinux.out.find("45  ReverbMix       0.500"), std::string::npos) << onLinux.out;

    // Changed on Linux and loaded back on Windows: both see the same program.
    const std::string fromLinux = temp("from-linux.yaml");
    r = linux({"chunk", "save", TAVOLX_SO, fromLinux, "--chunk", fromWindows, "--set", "Chorus=0.75"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const hosttest::ToolResult backOnWindows = windows({"chunk", "load", dll(), windowsPath(fromLinux)});
    ASSERT_EQ(backOnWindows.exitCode, 0) << backOnWindows.err;
    const hosttest::ToolResult againOnLinux = linux({"chunk", "load", TAVOLX_SO, fromLinux});
    ASSERT_EQ(againOnLinux.exitCode, 0) << againOnLinux.err;
    EXPECT_NE(backOnWindows.out.find("10  Chorus          0.750"), std::string::npos) << backOnWindows.out;
    EXPECT_NE(backOnWindows.out.find(" 0  Volume          0.250"), std::string::npos) << backOnWindows.out;
    EXPECT_EQ(comparableTable(backOnWindows.out), comparableTable(againOnLinux.out));
}

} // namespace
