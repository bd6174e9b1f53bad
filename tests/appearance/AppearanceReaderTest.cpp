// The theme file reader: what it accepts, what it refuses and the exact reports it writes.
#include "Appearance.h"
#include "AppearanceFactory.h"
#include "AppearanceTestSupport.h"
#include "ColourItemId.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using AppearanceTest::themeHead;

namespace
{

// Each test writes documents into its own temporary folder and reads them through a factory that
// reports to m_log, with no manager involved.
class ThemeReader : public ::testing::Test
{
  protected:
    // The colour items are defined once, before any read, so item names in the documents resolve.
    ThemeReader() { AppearanceTest::defineEditorItems(m_factory); }

    /** Writes content as a theme file and reads it. */
    std::unique_ptr<Appearance> read(const std::string& content, const std::string& name = "theme.yaml")
    {
        // The path is kept so that reports can be compared with it. Reads under the same name
        // overwrite the same file.
        m_path = m_temp / name;
        PlatformTest::writeFile(m_path, content);
        // The factory hands the built theme to the caller, so the unique_ptr frees it. A refused
        // document gives null.
        return std::unique_ptr<Appearance>(m_factory.loadYamlRepresentation(m_path));
    }

    /** One format-error report of this file: head, position line (checked by its start), message. */
    void expectReport(std::size_t first, const std::string& message) const
    {
        const std::vector<std::string> lines = m_log.getLines();
        ASSERT_GE(lines.size(), first + 3);
        EXPECT_EQ(lines[first], "Appearance format error in " + m_path);
        // A prefix test, since the offset, line and column depend on the document.
        EXPECT_EQ(lines[first + 1].rfind("    near file offset ", 0), 0u) << lines[first + 1];
        EXPECT_EQ(lines[first + 2], "    " + message);
    }

    static AppearanceColourItem rgb(int r, int g, int b)
    {
        // The three components are narrowed to bytes, so callers pass values from 0 to 255 only.
        return {static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b)};
    }

    // Declared before the factory, so the log exists when the factory is built over it.
    PlatformTest::TempFolder m_temp;
    Platform::Logger m_log;
    AppearanceFactory m_factory{m_log};
    std::string m_path;
};

TEST_F(ThemeReader, ReadsNameColoursPathAndKeepsDefaultsOfItemsNotNamed)
{
    // Only two items are named; every other item should keep the default from kColourItems.
    const auto theme =
        read(themeHead("wood red") + "  knobRimRGB: [1, 2, 3]\n  graphClipRGB: [255, 0, 128]\n");
    ASSERT_NE(theme, nullptr);
    EXPECT_TRUE(m_log.empty());
    EXPECT_EQ(theme->getName(), "wood red");
    EXPECT_EQ(theme->getFilePath(), m_path);
    EXPECT_FALSE(theme->isFactory()); // the factory builds user themes until told otherwise
    // Every defined item is present in the theme, named or not.
    ASSERT_EQ(theme->getNumColourItems(), static_cast<unsigned long>(kNumColourItems));
    for (const ColourItemInfo& item : kColourItems)
    {
        const AppearanceColourItem expected = item.id == kKnobRim     ? rgb(1, 2, 3)
                                              : item.id == kGraphClip ? rgb(255, 0, 128)
                                                                      : item.defaultColour;
        EXPECT_EQ(theme->getColourItemValue(item.id), expected) << item.key;
    }
    EXPECT_EQ(m_factory.getAppearance(), nullptr); // handed over, no longer the factory's
}

TEST_F(ThemeReader, ListStylesAndDocumentStylesAreReadAlike)
{
    // The four forms are a flow list, a block sequence, a document wholly in flow style, and
    // explicit document markers where the text after "..." is a second document that is not read.
    const std::string documents[] = {
        themeHead() + "  knobRimRGB: [10, 20, 30]\n",
        themeHead() + "  knobRimRGB:\n    - 10\n    - 20\n    - 30\n",
        "{Theme: {format: 1, name: T}, Appearance: {knobRimRGB: [10, 20, 30]}}",
        "---\n" + themeHead() + "  knobRimRGB: [10, 20, 30]\n...\n--- second document, never read\n",
    };
    for (const std::string& document : documents)
    {
        const auto theme = read(document);
        ASSERT_NE(theme, nullptr) << document;
        EXPECT_EQ(theme->getColourItemValue(kKnobRim), rgb(10, 20, 30)) << document;
    }
    EXPECT_TRUE(m_log.empty());
}

// A component is taken only when its whole text is a decimal integer. A component that is not is
// warned about, the item keeps its default, and the read goes on.
TEST_F(ThemeReader, ComponentsAreTakenOnlyWhenWhollyDecimalIntegers)
{
    const AppearanceColourItem kDefault = rgb(5, 5, 7); // knobRimRGB's default
    const struct
    {
        const char* list;
        AppearanceColourItem colour;
        const char* refused; // the first component that is not a number, or null
    } cases[] = {
        {"[0, 255, 7]", rgb(0, 255, 7), nullptr}, {"['-0', 0255, '+56']", rgb(0, 255, 56), nullptr},
        {"[red, green, blue]", kDefault, "red"},  {"[12abc, 34, 56]", kDefault, "12abc"},
        {"[1, ' 34', 56]", kDefault, " 34"},      {"[1, 2, '']", kDefault, ""},
        {"[1.9, 2, 3]", kDefault, "1.9"},         {"[1, 2e2, 3]", kDefault, "2e2"},
        {"[1, 2, 0x10]", kDefault, "0x10"},
    };
    for (const auto& c : cases)
    {
        const std::size_t before = m_log.size();
        // labelFontRGB follows the tested item to show the read continues after a warning.
        const auto theme = read(themeHead() + "  knobRimRGB: " + c.list + "\n  labelFontRGB: [1, 2, 3]\n");
        ASSERT_NE(theme, nullptr) << c.list;
        EXPECT_EQ(theme->getColourItemValue(kKnobRim), c.colour) << c.list;
        EXPECT_EQ(theme->getColourItemValue(kLabelFont), rgb(1, 2, 3)) << "the read goes on";
        const std::vector<std::string> lines = m_log.getLines();
        if (c.refused == nullptr)
            EXPECT_EQ(lines.size(), before) << c.list;
        else
        {
            // A refused component adds exactly one three-line warning report, whose message quotes
            // the text as written.
            ASSERT_EQ(lines.size(), before + 3) << c.list;
            EXPECT_EQ(lines[before + 2],
                      std::string("    Warning: colour component of knobRimRGB is not a number: \"") +
                          c.refused + "\"; the item keeps its default colour")
                << c.list;
        }
    }
}

TEST_F(ThemeReader, FilesAboveOneMebibyteAreRefusedUnread)
{
    // A theme padded with a comment to one byte over 1 MiB is refused; at 1 MiB it reads.
    const std::string theme = themeHead() + "  knobRimRGB: [1, 2, 3]\n#";
    // The limit is 1048576 bytes. The '#' opens a YAML comment, so the padding 'c's change nothing
    // in the theme.
    const std::size_t limit = 1u << 20;
    EXPECT_NE(read(theme + std::string(limit - theme.size(), 'c')), nullptr);
    EXPECT_TRUE(m_log.empty());
    // One byte more gives 1048577 bytes, which is refused before any parsing, with a single line
    // naming both sizes.
    EXPECT_EQ(read(theme + std::string(limit + 1 - theme.size(), 'c')), nullptr);
    EXPECT_EQ(m_log.getLines(),
              std::vector<std::string>{"Refused to read file " + m_path +
                                       ": it holds 1048577 bytes, more than any preset or theme "
                                       "(1048576)"});
}

TEST_F(ThemeReader, AnItemNamedTwiceTakesTheLaterColourAndAnEmptyMappingKeepsEveryDefault)
{
    // A repeated item name raises no report, and the later value replaces the earlier one.
    auto theme = read(themeHead() + "  knobRimRGB: [1, 1, 1]\n  knobRimRGB: [2, 2, 2]\n");
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->getColourItemValue(kKnobRim), rgb(2, 2, 2));

    // An empty Appearance mapping is valid: the theme is built with every item at its default.
    theme = read("Theme: {format: 1, name: Empty}\nAppearance: {}\n");
    ASSERT_NE(theme, nullptr);
    for (const ColourItemInfo& item : kColourItems)
        EXPECT_EQ(theme->getColourItemValue(item.id), item.defaultColour) << item.key;
    EXPECT_TRUE(m_log.empty());
}

TEST_F(ThemeReader, FactoryFlagFollowsTheBuildMode)
{
    // The build mode lasts across reads until it is switched back.
    m_factory.createFactoryAppearances();
    auto theme = read(themeHead() + "  knobRimRGB: [1, 2, 3]\n");
    ASSERT_NE(theme, nullptr);
    EXPECT_TRUE(theme->isFactory());
    m_factory.createUserAppearances();
    theme = read(themeHead() + "  knobRimRGB: [1, 2, 3]\n");
    ASSERT_NE(theme, nullptr);
    EXPECT_FALSE(theme->isFactory());
}

TEST_F(ThemeReader, UnknownNamesAreWarningsAndTheReadGoesOn)
{
    // bellowsRGB is not a defined item, so it earns a warning and knobRimRGB after it is still
    // read.
    const auto theme = read(themeHead() + "  bellowsRGB: [1, 2, 3]\n  knobRimRGB: [4, 5, 6]\n");
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->getColourItemValue(kKnobRim), rgb(4, 5, 6));
    ASSERT_EQ(m_log.size(), 3u);
    expectReport(0, "Warning: unrecognised colour item name");
    // The position is where libyaml stands after the item's closing bracket.
    EXPECT_EQ(m_log.getLines()[1], "    near file offset 99, line 7, col 24");

    // A separator line, so the second read's report begins at index 4 (three report lines plus
    // this one).
    m_log.addLine("--");
    // "author" is not a known preamble key, so it is warned about while the theme is still built.
    const auto second = read("Theme:\n  author: me\n  format: 1\n  name: T\nAppearance: {}\n");
    ASSERT_NE(second, nullptr);
    // Seven lines: the first report, the separator and the second report.
    ASSERT_EQ(m_log.size(), 7u);
    expectReport(4, "Warning: unrecognised key");
}

// Each document fails with exactly these reports, in this order, and gives no theme.
TEST_F(ThemeReader, RefusedDocumentsAndTheirReports)
{
    // Out-of-range components include 512 and 2^32, which would wrap to 0 as a byte or a 32-bit
    // int, and the reader refuses them rather than taking the wrapped value.
    const struct
    {
        const char* what;
        std::string document;
        // Expected messages in report order; one document can yield several reports.
        std::vector<std::string> messages;
    } cases[] = {
        {"component 256", themeHead() + "  knobRimRGB: [1, 256, 3]\n", {"Invalid colour component value"}},
        {"component -1", themeHead() + "  knobRimRGB: [-1, 2, 3]\n", {"Invalid colour component value"}},
        {"component 512 (0 as a byte)",
         themeHead() + "  knobRimRGB: [512, 2, 3]\n",
         {"Invalid colour component value"}},
        {"component 2^32 (0 as a 32-bit int)",
         themeHead() + "  knobRimRGB: [1, 2, 4294967296]\n",
         {"Invalid colour component value"}},
        {"component beyond any integer",
         themeHead() + "  knobRimRGB: [99999999999999999999999, 2, 3]\n",
         {"Invalid colour component value"}},
        {"two components", themeHead() + "  knobRimRGB: [1, 2]\n", {"Invalid colour item"}},
        {"four components", themeHead() + "  knobRimRGB: [1, 2, 3, 4]\n", {"Invalid colour item"}},
        {"a scalar for a list", themeHead() + "  knobRimRGB: 12\n", {"Invalid colour item"}},
        {"a nested list", themeHead() + "  knobRimRGB: [[1, 2, 3]]\n", {"Invalid colour item"}},
        {"a list for an item name", themeHead() + "  [knobRimRGB]: [1, 2, 3]\n", {"Invalid colour item"}},
        {"no name", "Theme:\n  format: 1\nAppearance: {}\n", {"Missing name for appearance theme"}},
        {"empty name",
         "Theme:\n  format: 1\n  name: ''\nAppearance: {}\n",
         {"Missing name for appearance theme"}},
        {"no format", "Theme:\n  name: T\nAppearance: {}\n", {"Missing format for appearance theme"}},
        {"neither name nor format",
         "Theme: {}\nAppearance: {}\n",
         {"Missing name for appearance theme", "Missing format for appearance theme"}},
        {"a list for a preamble value", "Theme:\n  name: [T]\n", {"Expected a value for a key / value pair"}},
        // Only the opening bracket is skipped as the unknown key's value; "1" is then read as a key.
        {"a list under an unknown preamble key",
         "Theme:\n  colours: [1, 2]\n  name: T\n",
         {"Warning: unrecognised key", "Warning: unrecognised key",
          "Expected a key name for a key / value pair"}},
        {"no Appearance key",
         "Theme:\n  format: 1\n  name: T\n",
         {"Incorrect structure of the configuration data in the file"}},
        {"another second keyword", "Theme:\n  format: 1\n  name: T\nColours: {}\n", {"Invalid keyword"}},
        {"another first keyword", "Appearance: {}\n", {"Invalid keyword"}},
        {"something after the colours",
         themeHead() + "  knobRimRGB: [1, 2, 3]\nExtra: 1\n",
         {"Incorrect structure of the configuration data in the file"}},
        {"an empty file", "", {"Incorrect structure of the configuration data in the file"}},
        {"a list at the top", "- Theme\n", {"Incorrect structure of the configuration data in the file"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::size_t first = m_log.size();
        EXPECT_EQ(read(c.document), nullptr);
        // Each message is one three-line report, and the document adds no other line.
        ASSERT_EQ(m_log.size() - first, 3 * c.messages.size());
        for (std::size_t i = 0; i < c.messages.size(); ++i)
            expectReport(first + 3 * i, c.messages[i]);
        EXPECT_EQ(m_factory.getAppearance(), nullptr); // nothing half-built is kept
    }
}

TEST_F(ThemeReader, ReportsOfTheReadingLayerNameTheFile)
{
    const std::string missing = m_temp / "missing.yaml";
    // The file is never written, so the open fails before any parsing.
    EXPECT_EQ(m_factory.loadYamlRepresentation(missing), nullptr);
    // An open failure is one line with the system's error text and no position.
    EXPECT_EQ(m_log.getLines(),
              std::vector<std::string>{"Failed to open file " + missing + ": No such file or directory"});

    // The flow list is never closed, so libyaml stops at the end of the file.
    EXPECT_EQ(read(themeHead() + "  knobRimRGB: [1, 2, 3\n"), nullptr);
    const std::vector<std::string> lines = m_log.getLines();
    // Five lines: the earlier open failure, then a four-line parser report.
    ASSERT_EQ(lines.size(), 5u);
    // Index 1, because index 0 still holds the open failure.
    EXPECT_EQ(lines[1], "Parser error #4 in " + m_path);
    EXPECT_EQ(lines[2], "    near file offset 99, line 8, col 1");
    EXPECT_EQ(lines[3], "    did not find expected ',' or ']'");
    EXPECT_EQ(lines[4], "    while parsing a flow sequence");
}

TEST_F(ThemeReader, AFailedReadLeavesTheFactoryReadyForTheNext)
{
    // 300 is out of range, so this read fails.
    EXPECT_EQ(read(themeHead() + "  knobRimRGB: [1, 2, 300]\n"), nullptr);
    const auto theme = read(themeHead("next") + "  plainLineRGB: [9, 9, 9]\n");
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->getName(), "next");
    // The failed read's colours do not reach the next theme: knobRim is back at its default.
    // kColourItems is indexed here by item id.
    EXPECT_EQ(theme->getColourItemValue(kKnobRim), kColourItems[kKnobRim].defaultColour);
    EXPECT_EQ(theme->getColourItemValue(kPlainLine), rgb(9, 9, 9));
}

TEST(Appearance, CopyHasNoPathAndAssignmentKeepsTheTargetsPath)
{
    // Two colour items and the factory flag set.
    Appearance original(2, true);
    original.setName("a");
    original.setFilePath("/a.yaml");
    original.setColourItemValue(1, {1, 2, 3});
    // Copy construction takes name, flag and colours but not the file path.
    const Appearance copy(original);
    EXPECT_EQ(copy.getName(), "a");
    EXPECT_TRUE(copy.isFactory());
    EXPECT_EQ(copy.getFilePath(), "");
    EXPECT_EQ(copy.getColourItemValue(1), (AppearanceColourItem{1, 2, 3}));

    Appearance target(5, false);
    target.setFilePath("/b.yaml");
    // Assignment takes name, item count, flag and colours from the source and keeps the target's
    // own path.
    target = original;
    EXPECT_EQ(target.getName(), "a");
    EXPECT_EQ(target.getNumColourItems(), 2u);
    EXPECT_TRUE(target.isFactory());
    EXPECT_EQ(target.getFilePath(), "/b.yaml");

    // A null name is stored as an empty one.
    target.setName(static_cast<const char*>(nullptr));
    EXPECT_EQ(target.getName(), "");
}

} // namespace
