#pragma once
// What the end-to-end tests of the Windows library share: the Windows tavo-host under 64-bit
// wine on a copy of the built TavoWin folder, and this tree's Linux tavo-host beside it.
//
// scripts/test-windows.sh sets TAVO_WINE (the 64-bit wine loader), TAVO_WIN_HOST (tavo-host.exe)
// and TAVO_WIN_FOLDER (the built TavoWin folder). Each test plays a copy of the folder, so the
// user folders that the library creates beside itself never land in the build output.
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

/** Drops the carriage returns of Windows' standard output (lines end with CR LF). */
std::string withoutCarriageReturns(const std::string& text);

class WindowsLibrary : public ::testing::Test
{
  protected:
    void SetUp() override;

    /** tavo-host.exe under wine with the arguments; paths among them are given in Windows form. */
    hosttest::ToolResult windows(const std::vector<std::string>& args) const;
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
};

} // namespace wine2e
