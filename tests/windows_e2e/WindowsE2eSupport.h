#pragma once
// What the end-to-end tests of the Windows library share: the Windows tavo-host under wine on a
// copy of the built TavoWin folder, and this tree's Linux tavo-host beside it.
//
// scripts/test-windows.sh sets TAVO_WINE (the wine loader), TAVO_WIN_HOST (tavo-host.exe) and
// TAVO_WIN_FOLDER (the built TavoWin folder): once for the x86-64 build under 64-bit wine, and
// once for the i686 build under 32-bit wine, with TAVO_WIN64_WINE, TAVO_WIN64_HOST and
// TAVO_WIN64_FOLDER naming the x86-64 build, whose renders the i686 one must equal byte for byte.
// Each test plays its own copy of the folders in a temporary folder, removed after the test, and
// the copy leaves out the user folders (Presets\User, Appearance\User): those that the library
// creates beside itself never land in the build output nor reach the next test, and those that a
// run in the build folder left behind do not reach any test.
#include "HostTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wine2e
{

/** The variable's value; empty when unset. */
std::string environment(const char* name);

/** The Windows name of a Linux path under wine's drive Z: (the root folder). */
std::string windowsPath(const std::string& path);

/** The file's bytes; empty when it cannot be read. */
std::string readText(const std::string& path);

/** Drops the carriage returns of Windows' standard output (lines end with CR LF). */
std::string withoutCarriageReturns(const std::string& text);

class WindowsLibrary : public ::testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    /** tavo-host.exe under wine with the arguments; paths among them are given in Windows form. */
    hosttest::ToolResult windows(const std::vector<std::string>& args) const;
    /** The x86-64 build's tavo-host.exe under 64-bit wine, on its own copy of its folder (only when
        hasReference()). */
    hosttest::ToolResult reference(const std::vector<std::string>& args) const;
    bool hasReference() const { return !m_referenceHost.empty(); }
    std::string referenceDll() const { return windowsPath(m_referenceFolder + "/TavoWin.dll"); }
    /** wine with the arguments (for example its "reg" command). */
    hosttest::ToolResult wine(const std::vector<std::string>& args) const;
    /** This tree's tavo-host with the arguments. */
    static hosttest::ToolResult linux(const std::vector<std::string>& args);

    std::string dll() const { return windowsPath(m_folder + "/TavoWin.dll"); }
    std::string temp(const std::string& name) const { return m_temp + "/" + name; }

    std::string m_wine;
    std::string m_host;
    std::string m_temp;
    std::string m_folder;
    std::string m_referenceWine;
    std::string m_referenceHost;
    std::string m_referenceFolder;
};

} // namespace wine2e
