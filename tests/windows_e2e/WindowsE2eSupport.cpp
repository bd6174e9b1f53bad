/*
 * Provides the shared helpers and the fixture for the Windows end-to-end tests. SetUp reads the
 * wine loader, the Windows host and the built folder from the environment, and skips the test when
 * any of them is unset. It then copies the folder into a fresh temporary folder, and copies the
 * optional x86-64 reference folder under x64 there too. The run helpers put the host executable
 * before the arguments and start it through the matching wine loader. TearDown removes the whole
 * temporary folder.
 */
#include "WindowsE2eSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace wine2e
{

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    // getenv gives null for an unset variable, so unset and empty look the same to callers.
    return value ? value : "";
}

std::string windowsPath(const std::string& path)
{
    // lexically_normal drops "." and ".." parts, so "out/../a.wav" run from /tmp/x becomes
    // "Z:/tmp/x/a.wav", then "Z:\tmp\x\a.wav" after the slashes are turned.
    std::string result = "Z:" + fs::absolute(path).lexically_normal().string();
    std::replace(result.begin(), result.end(), '/', '\\');
    return result;
}

std::string readText(const std::string& path)
{
    // Binary mode keeps CR LF pairs as written, which the tests that count bare line ends rely on.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string withoutCarriageReturns(const std::string& text)
{
    std::string result;
    for (char c : text)
        if (c != '\r')
            result += c;
    return result;
}

namespace
{
/** The built TavoWin folder without what the library writes beside itself on first use: a run in
    place (tavo-host.exe by hand, say) may have left its user folders there. */
void copyBuiltFolder(const std::string& from, const std::string& to)
{
    fs::copy(from, to, fs::copy_options::recursive);
    for (const char* user : {"/Presets/User", "/Appearance/User"})
        fs::remove_all(to + user);
}
} // namespace

void WindowsLibrary::SetUp()
{
    m_wine = environment("TAVO_WINE");
    m_host = environment("TAVO_WIN_HOST");
    const std::string folder = environment("TAVO_WIN_FOLDER");
    if (m_wine.empty() || m_host.empty() || folder.empty())
        GTEST_SKIP() << "run by scripts/test-windows.sh (TAVO_WINE, TAVO_WIN_HOST, TAVO_WIN_FOLDER)";
    m_temp = hosttest::makeTempDir();
    ASSERT_FALSE(m_temp.empty());
    m_folder = m_temp + "/TavoWin";
    copyBuiltFolder(folder, m_folder);
    ASSERT_TRUE(fs::exists(m_folder + "/TavoWin.dll"));

    const std::string referenceFolder = environment("TAVO_WIN64_FOLDER");
    m_referenceWine = environment("TAVO_WIN64_WINE");
    m_referenceHost = environment("TAVO_WIN64_HOST");
    // A partly set reference counts as none: clearing the host makes hasReference() false.
    if (m_referenceWine.empty() || m_referenceHost.empty() || referenceFolder.empty())
    {
        m_referenceHost.clear();
        return;
    }
    m_referenceFolder = m_temp + "/x64/TavoWin";
    // fs::copy creates only the last folder of the target, so the x64 parent must exist first.
    fs::create_directories(m_temp + "/x64");
    copyBuiltFolder(referenceFolder, m_referenceFolder);
    ASSERT_TRUE(fs::exists(m_referenceFolder + "/TavoWin.dll"));
}

void WindowsLibrary::TearDown()
{
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing in TearDown; m_temp stays empty
    // when SetUp skipped early.
    if (!m_temp.empty())
        fs::remove_all(m_temp, error);
}

hosttest::ToolResult WindowsLibrary::reference(const std::vector<std::string>& args) const
{
    std::vector<std::string> all{m_referenceHost};
    all.insert(all.end(), args.begin(), args.end());
    return hosttest::runTool(m_referenceWine, all);
}

hosttest::ToolResult WindowsLibrary::windows(const std::vector<std::string>& args) const
{
    std::vector<std::string> all{m_host};
    all.insert(all.end(), args.begin(), args.end());
    return hosttest::runTool(m_wine, all);
}

hosttest::ToolResult WindowsLibrary::wine(const std::vector<std::string>& args) const
{
    return hosttest::runTool(m_wine, args);
}

hosttest::ToolResult WindowsLibrary::linux(const std::vector<std::string>& args)
{
    // The Linux host runs directly, without wine.
    return hosttest::runTool(TAVO_HOST_EXE, args);
}

} // namespace wine2e
