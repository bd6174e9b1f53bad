// Shared helpers of the platform tests: an isolated user, stand-ins for the desktop's programs,
// and temporary folders and files (TestFiles.h, shared with the Windows build's suites).
#pragma once

#include "MacKit.h"
#include "Platform.h"
#include "PlatformMacTesting.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace PlatformTest
{

/** While it lives, $PATH names only a folder of its own, so the desktop's helper programs (xdg-open,
    zenity, kdialog, xmessage) are missing unless a stand-in is installed, and no display is set.
    A stand-in records its arguments, one per line, and ends with the status given. */
class StandInPrograms
{
  public:
    StandInPrograms()
    {
        for (const char* name : {"PATH", "DISPLAY", "WAYLAND_DISPLAY"})
        {
            const char* value = std::getenv(name);
            m_saved.push_back({name, value != nullptr, value ? value : ""});
        }
        ::setenv("PATH", m_folder.path().c_str(), 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
    }
    ~StandInPrograms()
    {
        for (const Saved& saved : m_saved)
        {
            if (saved.set)
                ::setenv(saved.name, saved.value.c_str(), 1);
            else
                ::unsetenv(saved.name);
        }
    }
    StandInPrograms(const StandInPrograms&) = delete;
    StandInPrograms& operator=(const StandInPrograms&) = delete;

    void install(const std::string& name, int status = 0)
    {
        const std::string record = m_folder / (name + ".args");
        writeFile(m_folder / name, "#!/bin/sh\n: > '" + record +
                                       ".tmp'\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record +
                                       ".tmp'; done\n/bin/mv '" + record + ".tmp' '" + record + "'\nexit " +
                                       std::to_string(status) + "\n");
        std::filesystem::permissions(m_folder / name, std::filesystem::perms::owner_all);
    }
    void remove(const std::string& name)
    {
        std::filesystem::remove(m_folder / name);
        std::filesystem::remove(m_folder / (name + ".args"));
    }
    bool started(const std::string& name) const
    {
        return std::filesystem::exists(m_folder / (name + ".args"));
    }
    /** The arguments the stand-in was started with; waits for a stand-in started without waiting
        for it (up to 20 s, then empty). */
    std::vector<std::string> arguments(const std::string& name) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!started(name) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::vector<std::string> lines;
        std::ifstream in(m_folder / (name + ".args"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    const std::string& folder() const { return m_folder.path(); }

  private:
    struct Saved
    {
        const char* name;
        bool set;
        std::string value;
    };
    TempFolder m_folder;
    std::vector<Saved> m_saved;
};

/** A user whose home, data and configuration folders lie in a temporary folder; the opener, the
    alert presenter and the system log are recorders; the plug-in identity is set. */
class IsolatedUser : public ::testing::Test
{
  protected:
    struct OpenRequest
    {
        MacKit::OpenKind kind;
        std::string target;
    };

    void SetUp() override
    {
        ::setenv("HOME", (m_temp / "home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", dataHome().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", configHome().c_str(), 1);
        Platform::init("Tavo LX", "TavoLX");
        MacKit::setBundleResourcePathOverride(m_temp / "bundle/Resources");
        Platform::MacTesting::resetFolders();
        MacKit::setOpener(
            [this](MacKit::OpenKind kind, const std::string& target)
            {
                m_opened.push_back({kind, target});
                return m_openerAnswer;
            });
        MacKit::setAlertPresenter(
            [this](const MacKit::Alert& alert)
            {
                m_alerts.push_back(alert);
                return m_alertAnswer;
            });
        MacKit::setSystemLogSink([this](const std::string& line) { m_systemLog.push_back(line); });
    }

    void TearDown() override
    {
        // Refusing stand-ins: nothing after this test may start a program or wait for a user.
        MacKit::setOpener([](MacKit::OpenKind, const std::string&) { return false; });
        MacKit::setAlertPresenter([](const MacKit::Alert&) { return 0; });
        MacKit::setSystemLogSink([](const std::string&) {});
        MacKit::setBundleResourcePathOverride(std::string());
        Platform::MacTesting::resetFolders();
    }

    std::string dataHome() const { return m_temp / "data"; }
    std::string configHome() const { return m_temp / "config"; }

    TempFolder m_temp;
    std::vector<OpenRequest> m_opened;
    bool m_openerAnswer = true;
    std::vector<MacKit::Alert> m_alerts;
    int m_alertAnswer = 0;
    std::vector<std::string> m_systemLog;
};

} // namespace PlatformTest
