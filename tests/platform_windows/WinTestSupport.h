// Shared helpers of the Windows platform tests: temporary folders and files (TestFiles.h, shared
// with the other suites), and a fixture whose library lies in a folder of the test's choosing,
// with the shell and the message box replaced by recorders (no test starts a program or waits
// for a user).
#pragma once

#include "Platform.h"
#include "PlatformWinTesting.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

namespace WinTest
{

using PlatformTest::readFile;
using PlatformTest::TempFolder;
using PlatformTest::writeFile;

inline bool isFolder(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

inline bool exists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

/** The plug-in library "TavoWin.dll" lies in a temporary folder (libraryFolder(), ending with a
    backslash); the shell and message box are recorders; the folders are looked up afresh. */
class WinServices : public ::testing::Test
{
  protected:
    struct ShellCall
    {
        std::string verb;
        std::string file;
    };
    struct Box
    {
        std::string text;
        std::string caption;
        unsigned type;
    };

    void SetUp() override
    {
        Platform::init("Tavo LX", "TavoLX");
        setLibraryFileName(m_temp / "TavoWin.dll");
        Platform::WinTesting::setShellExecutor(
            [this](const char* verb, const char* file)
            {
                m_shell.push_back({verb != nullptr ? verb : "(null)", file});
                return m_shellAnswer;
            });
        Platform::WinTesting::setMessageBoxPresenter(
            [this](const char* text, const char* caption, unsigned type)
            {
                m_boxes.push_back({text, caption, type});
                return IDOK;
            });
        Platform::WinTesting::resetFolders();
    }

    void TearDown() override
    {
        // Refusing stand-ins: nothing after this test may start a program or wait for a user.
        Platform::WinTesting::setShellExecutor([](const char*, const char*) { return std::intptr_t(2); });
        Platform::WinTesting::setMessageBoxPresenter([](const char*, const char*, unsigned) { return IDOK; });
        Platform::WinTesting::setModuleFileNameSource(nullptr);
        Platform::WinTesting::resetFolders();
    }

    /** The library's full file name as the system would report it. */
    void setLibraryFileName(const std::string& name)
    {
        Platform::WinTesting::setModuleFileNameSource(
            [name](char* buffer, unsigned long size) -> unsigned long
            {
                if (size == 0)
                    return 0;
                const std::size_t copied = name.size() < size ? name.size() : size - 1;
                std::memcpy(buffer, name.data(), copied);
                buffer[copied] = '\0';
                return name.size() < size ? static_cast<unsigned long>(copied) : size; // size: cut
            });
        Platform::WinTesting::resetFolders();
    }

    std::string libraryFolder() const { return m_temp.path() + "\\"; }

    TempFolder m_temp;
    std::vector<ShellCall> m_shell;
    std::intptr_t m_shellAnswer = 42;
    std::vector<Box> m_boxes;
};

} // namespace WinTest
