// Line ends of preset files: the Windows build writes CR LF (as text files there end their lines),
// the other builds LF, and both read either form, so presets travel between the two.
#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using PresetTest::withCrLf;

TEST(PresetLineEnds, SavedFilesEndTheirLinesAsThePlatformDoes)
{
    PresetTest::FactoryFixture fixture;
    PlatformTest::TempFolder folder;
    std::unique_ptr<Program> program(fixture.makeProgram("Lines", {0.5f, 1.0f, 0.0f, 0.25f}));
    const std::string path = folder / "Lines.yaml";
    ASSERT_TRUE(fixture.factory.saveProgramToYamlFile(program.get(), path));
    const std::string text = PresetTest::presetText("Lines", {"0.5", "1", "0", "0.25"});
#ifdef _WIN32
    EXPECT_EQ(PlatformTest::readFile(path), withCrLf(text));
#else
    EXPECT_EQ(PlatformTest::readFile(path), text);
#endif
    // The host chunk is the same text with LF alone on every platform.
    EXPECT_EQ(fixture.factory.getYamlForProgram(program.get(), false), text);
}

TEST(PresetLineEnds, BothFormsLoadTheSameValues)
{
    PresetTest::FactoryFixture fixture;
    PlatformTest::TempFolder folder;
    const std::string text = PresetTest::presetText("Reed \xC3\xA9", {"0.1", "0.2", "0.3", "1e-005"});
    for (const std::string& form : {text, withCrLf(text)})
    {
        const std::string path = folder / "Reed.yaml";
        PlatformTest::writeFile(path, form);
        std::unique_ptr<Program> program(fixture.factory.loadYamlPreset(path));
        ASSERT_NE(program, nullptr) << form;
        EXPECT_EQ(program->getName(), "Reed \xC3\xA9");
        EXPECT_FLOAT_EQ(program->getParameterValue(0), 0.1f);
        EXPECT_FLOAT_EQ(program->getParameterValue(3), 1e-5f); // three exponent digits read too
    }
    EXPECT_TRUE(fixture.log.empty());
}

} // namespace
