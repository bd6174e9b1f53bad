// The shared test helpers of the platform, preset and theme suites (tests/platform/TestSupport.h)
// for the Windows build: the same temporary folders and files (TestFiles.h), and an isolated user
// whose plug-in library lies in a temporary folder, so the preset and theme folders beside it are
// the test's own. The shell and the message box are recorders: no test starts a program or waits
// for a user.
#pragma once

#include "Platform.h"
#include "PlatformWinTesting.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>

namespace PlatformTest
{

/** A user whose plug-in library lies at <temp>\bundle\Resources\TavoWin.dll: the factory and user
    folders are beside it. The shell and the message box are recorders; the identity is set. */
class IsolatedUser : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Platform::init("Tavo LX", "TavoLX");
        std::filesystem::create_directories(m_temp / "bundle\\Resources");
        const std::string library = m_temp / "bundle\\Resources\\TavoWin.dll";
        Platform::WinTesting::setModuleFileNameSource(
            [library](char* buffer, unsigned long size) -> unsigned long
            {
                if (library.size() >= size)
                    return size;
                library.copy(buffer, library.size());
                buffer[library.size()] = '\0';
                return static_cast<unsigned long>(library.size());
            });
        Platform::WinTesting::setShellExecutor([](const char*, const char*) { return std::intptr_t(0); });
        Platform::WinTesting::setMessageBoxPresenter(
            [this](const char* text, const char*, unsigned)
            {
                m_messages.push_back(text ? text : "");
                return 1;
            });
        Platform::WinTesting::resetFolders();
    }

    void TearDown() override
    {
        Platform::WinTesting::setMessageBoxPresenter([](const char*, const char*, unsigned) { return 1; });
        Platform::WinTesting::setModuleFileNameSource(nullptr);
        Platform::WinTesting::resetFolders();
    }

    TempFolder m_temp;
    std::vector<std::string> m_messages;
};

} // namespace PlatformTest

namespace Platform
{
namespace MacTesting
{
/** The shared suites forget the folders found so far under this name. */
inline void resetFolders()
{
    WinTesting::resetFolders();
}
} // namespace MacTesting
} // namespace Platform
