// Shared helpers of the platform tests: an isolated user, and temporary folders and files
// (TestFiles.h, shared with the Windows build's suites).
#pragma once

#include "MacKit.h"
#include "Platform.h"
#include "PlatformMacTesting.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace PlatformTest
{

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
