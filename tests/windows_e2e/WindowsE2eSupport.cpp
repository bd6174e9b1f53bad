#include "WindowsE2eSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace wine2e
{

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string windowsPath(const std::string& path)
{
    std::string result = "Z:" + fs::absolute(path).lexically_normal().string();
    std::replace(result.begin(), result.end(), '/', '\\');
    return result;
}

std::string withoutCarriageReturns(const std::string& text)
{
    std::string result;
    for (char c : text)
        if (c != '\r')
            result += c;
    return result;
}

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
    fs::copy(folder, m_folder, fs::copy_options::recursive);
    ASSERT_TRUE(fs::exists(m_folder + "/TavoWin.dll"));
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
    return hosttest::runTool(TAVO_HOST_EXE, args);
}

} // namespace wine2e
