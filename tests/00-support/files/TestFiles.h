// Temporary folders and whole files for the tests, the same on Linux and in the Windows build
// (where paths are joined with backslashes).
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

namespace PlatformTest
{

/** A fresh folder under the system's temporary folder (no trailing separator), removed with
    everything in it at the end. */
class TempFolder
{
  public:
    TempFolder()
    {
        // A random name, claimed by creating the folder (which fails if it exists), as mkdtemp does.
        std::random_device entropy;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            const std::filesystem::path candidate =
                base / ("tavo-test-" + std::to_string(entropy()) + "-" + std::to_string(entropy()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error))
            {
                m_path = candidate.string();
                return;
            }
            if (error)
                break;
        }
        throw std::runtime_error("cannot create a temporary folder in " + base.string());
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    /** The path of `name` in the folder, joined with the system's separator. */
    std::string operator/(const std::string& name) const
    {
        return m_path + static_cast<char>(std::filesystem::path::preferred_separator) + name;
    }

  private:
    std::string m_path;
};

/** Writes a file, creating the missing folders on its way. */
inline void writeFile(const std::string& path, const std::string& content)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace PlatformTest
