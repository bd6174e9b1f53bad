// Host chunks end to end: the real plug-in in the headless host saves its program as preset YAML
// and restores it from a chunk, refusing what is not a preset.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

using PlatformTest::readFile;
using PlatformTest::TempFolder;
using PlatformTest::writeFile;

// Each test points HOME and the XDG data and config folders into its own temporary folder.
class PresetChunkE2E : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The plug-in reads and creates its user folders under this user's data home.
        ::setenv("HOME", (m_temp / "home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_temp / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_temp / "config").c_str(), 1);
    }

    /** Runs tavo-host with the arguments; its standard output and error, and the exit status. */
    int host(const std::string& arguments, std::string& output)
    {
        // Arguments go into a shell command line, so paths quoted with single quotes must not
        // contain one; 2>&1 adds the error output to the captured text.
        const std::string command = std::string("'") + TAVO_HOST_EXE + "' " + arguments + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe)
            return -1;
        char buffer[4096];
        output.clear();
        size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, count);
        const int status = ::pclose(pipe);
        // -1 both for a failed popen and for a host ended by a signal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string save(const std::string& name, const std::string& options)
    {
        // save writes the chunk to m_temp/name and returns that path even when the host fails; the
        // failure shows only through the EXPECT.
        const std::string path = m_temp / name;
        std::string output;
        EXPECT_EQ(host("chunk save '" + std::string(TAVOLX_SO) + "' '" + path + "' " + options, output), 0)
            << output;
        return path;
    }

    TempFolder m_temp;
};

TEST_F(PresetChunkE2E, TheChunkIsPresetYamlAndRestoresTheProgram)
{
    // Parameter 1 appears in the file as Brighter1, written to six significant digits: 0.123456789
    // becomes 0.123457.
    const std::string first = save("first.yaml", "--set Volume=0.7 --set 1=0.123456789");
    const std::string text = readFile(first);
    ASSERT_EQ(text.compare(0, 12, "---\nPreset:\n"), 0) << text;
    EXPECT_NE(text.find("\n  product: TavoLX\n  version: 1.0.0\n  format: 1\n  name: "), std::string::npos);
    EXPECT_NE(text.find("\n  Volume: 0.7\n"), std::string::npos);
    EXPECT_NE(text.find("\n  Brighter1: 0.123457\n"), std::string::npos);

    // A fresh instance given the chunk hands back the same text.
    const std::string second = save("second.yaml", "--chunk '" + first + "'");
    // A byte-for-byte equal text shows the round trip loses nothing.
    EXPECT_EQ(readFile(second), text);

    std::string output;
    ASSERT_EQ(host("chunk load '" + std::string(TAVOLX_SO) + "' '" + first + "'", output), 0) << output;
    // chunk load prints the parameters as a table with three decimals.
    EXPECT_NE(output.find(" 0  Volume          0.700"), std::string::npos) << output;
}

TEST_F(PresetChunkE2E, ValuesFromAChunkAreClampedOrRefused)
{
    // Saved with no options: the default values, the starting point for the edits.
    const std::string original = readFile(save("defaults.yaml", ""));
    std::string edited = original;
    const auto replaceValue = [&edited](const std::string& key, const std::string& value)
    {
        const size_t at = edited.find("\n  " + key + ": ");
        ASSERT_NE(at, std::string::npos) << key;
        // Skips "\n", two spaces, the key and ": ": the value starts at at + key.size() + 5. The
        // ASSERT above leaves only this lambda.
        const size_t start = at + key.size() + 5;
        edited.replace(start, edited.find('\n', start) - start, value);
    };
    replaceValue("Volume", "nan");
    replaceValue("Brighter1", "7");
    replaceValue("Brighter2", "-1e300");
    const std::string input = m_temp / "edited.yaml";
    writeFile(input, edited);
    const std::string text = readFile(save("out.yaml", "--chunk '" + input + "'"));

    replaceValue("Volume", "0.3"); // refused: the parameter's default
    // 7 is clamped to the top of the range, 1, and -1e300 to the bottom, 0.
    replaceValue("Brighter1", "1");
    replaceValue("Brighter2", "0");
    // Comparing with the re-edited text also checks that every other line comes back unchanged.
    EXPECT_EQ(text, edited);
}

TEST_F(PresetChunkE2E, WhatIsNotAPresetIsRefused)
{
    // A space before "---", a sequence instead of a map, empty text, and a Preset section holding
    // only a name.
    for (const std::string& content :
         {std::string(" ---\nPreset: {}\n"), std::string("--- [a, b]\n"), std::string(""),
          std::string("---\nPreset:\n  name: X\nParams:\n  Volume: 1\n")})
    {
        const std::string path = m_temp / "bad.yaml";
        writeFile(path, content);
        std::string output;
        EXPECT_NE(host("chunk load '" + std::string(TAVOLX_SO) + "' '" + path + "'", output), 0) << content;
        // The host's text when the plug-in turns a chunk down.
        EXPECT_NE(output.find("refused the chunk"), std::string::npos) << output;
    }
}

} // namespace
