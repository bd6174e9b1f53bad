// The YAML reading layer: schema walk, key/value mappings and every report it writes, with the
// positions libyaml gives.
#include "Platform.h"
#include "YamlEventHandler.h"
#include "YamlEventParser.h"
#include "YamlSchema.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using Lines = std::vector<std::string>;

/** Keys "a" and "b" (defaults "A0", "B0"); validate fails when told to. */
class TestKeyValues : public YamlKeyValueHandler
{
  public:
    // The defaults are set at construction, and getValue returns them until a mapping assigns the
    // key.
    TestKeyValues()
    {
        defineKey("a", "A0");
        defineKey("b", "B0");
    }
    // Counts every call so a test can check how often validation ran. Returning accept as false
    // makes schema.parse fail the read.
    bool validate(const YamlEventParser&) override
    {
        ++validations;
        return accept;
    }
    // When false, validate rejects the mapping.
    bool accept = true;
    int validations = 0;
};

/** "Top" mapping of keys a and b, the way preset and theme readers are built. */
struct TopReader
{
    // Matches only the scalar key "Top"; any other key is reported as "Invalid keyword" (see the
    // table below).
    ScalarKeywordEventHandler keyword{"Top"};
    TestKeyValues values;
    bool read(YamlEventParser& parser)
    {
        // The schema is a fixed sequence of expected events that parse checks, in order, against
        // the parser's events. The loop stops at the first mapping end it meets, so only the first
        // document is ever read.
        YamlSchema schema;
        schema.startSchema();
        schema.expectDocumentStart();
        schema.expectMappingStart();
        schema.expectScalarKeyword(keyword);
        schema.expectMappingLoop(values);
        schema.expectMappingEnd();
        schema.expectDocumentEnd();
        return schema.parse(parser);
    }
};

struct Result
{
    bool ok;
    Lines lines;
    std::string a, b;
};

// Runs one read over text and returns whether it succeeded, every log line, and the final values
// of a and b, which are defaults where the text gave none. The parser lives in its own block and
// is destroyed before the log and values are collected.
Result readText(const std::string& text, const char* title = "Test error")
{
    Platform::Logger log;
    TopReader reader;
    bool ok;
    {
        YamlEventParser parser(text.data(), text.size(), log, "test text", title);
        ok = reader.read(parser);
    }
    return {ok, log.getLines(), reader.values.getValue("a"), reader.values.getValue("b")};
}

Lines formatError(const std::string& position, const std::string& message)
{
    return {"Test error in test text", "    near file offset " + position, "    " + message};
}

// Block style, flow style, and a reordered flow mapping with or without a "---" marker all give
// the same values and write no log lines.
TEST(YamlLayer, ReadsBlockAndFlowStylesAlike)
{
    for (const char* text : {"Top:\n  a: 1\n  b: 2\n", "---\nTop: {a: 1, b: 2}\n", "{Top: {b: 2, a: 1}}"})
    {
        Result result = readText(text);
        EXPECT_TRUE(result.ok) << text;
        EXPECT_TRUE(result.lines.empty()) << text;
        EXPECT_EQ(result.a, "1");
        EXPECT_EQ(result.b, "2");
    }
}

// A repeated key keeps its last value (3), and a key that never appears keeps its default.
TEST(YamlLayer, KeysKeepDefaultsAndTheLastValue)
{
    Result result = readText("Top:\n  a: 1\n  a: 3\n");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.a, "3");
    EXPECT_EQ(result.b, "B0");
}

// Only the given length is read, so the four X bytes after it never reach the parser and the read
// succeeds.
TEST(YamlLayer, MemoryInputNeedsNoTerminator)
{
    std::string text = "Top: {a: 1}XXXX";
    Platform::Logger log;
    TopReader reader;
    YamlEventParser parser(text.data(), text.size() - 4, log, "test text", "Test error");
    EXPECT_TRUE(reader.read(parser));
    EXPECT_EQ(reader.values.getValue("a"), "1");
}

// With a null source and title the report reads "Format error in chunk". Empty input fails the
// structure check at offset 0.
TEST(YamlLayer, DefaultSourceAndTitle)
{
    Platform::Logger log;
    TopReader reader;
    YamlEventParser parser("", 0, log, nullptr, nullptr);
    EXPECT_FALSE(reader.read(parser));
    EXPECT_EQ(log.getLines(), (Lines{"Format error in chunk", "    near file offset 0, line 1, col 1",
                                     "    Incorrect structure of the configuration data in the file"}));
}

// One table row: a label for failure messages, the input, the expected result of the read and the
// exact log it must write.
struct BadCase
{
    const char* name;
    std::string text;
    bool ok;
    Lines lines;
};

// An unknown key with a scalar value only warns, and the read still succeeds. Errors found by
// libyaml itself carry its problem text and, where it gives one, its context line. Their positions
// are those libyaml reports, which can sit past the last character of the text.
TEST(YamlLayer, ReportsTable)
{
    const std::string structure = "Incorrect structure of the configuration data in the file";
    const std::vector<BadCase> cases = {
        {"empty text", "", false, formatError("0, line 1, col 1", structure)},
        {"top level is a list", "- a\n- b\n", false, formatError("1, line 1, col 2", structure)},
        {"wrong keyword", "Other:\n  a: 1\n", false, formatError("6, line 1, col 7", "Invalid keyword")},
        {"keyword with a scalar value", "Top: 3\n", false, formatError("7, line 2, col 1", structure)},
        {"unknown key with a scalar", "Top:\n  c: 5\n  a: 1\n", true,
         formatError("9, line 2, col 5", "Warning: unrecognised key")},
        {"unknown key with a list",
         "Top:\n  c: [1, 2]\n  a: 1\n",
         false,
         // Only one event after an unknown key is skipped: the list's "1" reads as a second
         // unknown key, its "2" is skipped, and the list end is no key.
         {"Test error in test text", "    near file offset 9, line 2, col 5", "    Warning: unrecognised key",
          "Test error in test text", "    near file offset 13, line 2, col 9",
          "    Warning: unrecognised key", "Test error in test text",
          "    near file offset 16, line 2, col 12", "    Expected a key name for a key / value pair"}},
        {"list as a value", "Top:\n  a: [1]\n", false,
         formatError("11, line 2, col 7", "Expected a value for a key / value pair")},
        {"second document is not read", "Top: {a: 1}\n---\nnot: [valid\n", true, {}},
        {"tab in indentation",
         "Top:\n\ta: 1\n",
         false,
         {"Parser error #3 in test text", "    near file offset 5, line 2, col 1",
          "    found character that cannot start any token", "    while scanning for the next token"}},
        {"bad UTF-8",
         std::string("Top: {a: \"\xC3\x28\"}"),
         false,
         {"Parser error #2 in test text", "    near file offset 0, line 1, col 1",
          "    invalid trailing UTF-8 octet"}},
        {"unclosed flow mapping",
         "Top: {a: 1",
         false,
         {"Parser error #4 in test text", "    near file offset 10, line 2, col 1",
          "    did not find expected ',' or '}'", "    while parsing a flow mapping"}},
    };
    // Every case reads into a new logger and reader, so no report carries over from one row to the
    // next.
    for (const BadCase& c : cases)
    {
        Result result = readText(c.text);
        EXPECT_EQ(result.ok, c.ok) << c.name;
        EXPECT_EQ(result.lines, c.lines) << c.name;
    }
}

// With accept false, the single mapping is validated exactly once and that refusal fails the read.
TEST(YamlLayer, ValidateIsCalledOnceAndCanStopTheRead)
{
    Platform::Logger log;
    TopReader reader;
    reader.values.accept = false;
    std::string text = "Top: {a: 1}";
    YamlEventParser parser(text.data(), text.size(), log, "x", nullptr);
    EXPECT_FALSE(reader.read(parser));
    EXPECT_EQ(reader.values.validations, 1);
}

// Inside the nested mapping, the scalar "x" becomes the value of a.
TEST(YamlLayer, NestedMappingEndsTheLoopEarly)
{
    // The first mapping end completes the loop; the outer reader then sees "b" where it expects
    // the end of the top mapping.
    Result result = readText("Top:\n  a: {x: y}\n  b: 2\n");
    // The read fails once the loop has ended early.
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.a, "x");
}

// Giving a path opens the file when the parser is constructed, and isReady tells whether that
// worked. After the file is removed, the same path fails to open: the system's reason is logged
// and a read on that parser fails.
TEST(YamlLayer, FileInput)
{
    std::string path = (std::filesystem::temp_directory_path() / "tavo-yaml-layer-test.yaml").string();
    {
        // The temporary stream is flushed and closed at the end of this statement, before the
        // parser opens the file.
        std::ofstream(path) << "Top:\n  b: 7\n";
    }
    Platform::Logger log;
    TopReader reader;
    {
        YamlEventParser parser(path, log, "File error");
        EXPECT_TRUE(parser.isReady());
        EXPECT_TRUE(reader.read(parser));
    }
    EXPECT_EQ(reader.values.getValue("b"), "7");
    // The file is removed here so the second parser below meets a missing file.
    std::remove(path.c_str());

    TopReader missing;
    YamlEventParser parser(path, log, "File error");
    EXPECT_FALSE(parser.isReady());
    EXPECT_FALSE(missing.read(parser));
    EXPECT_EQ(log.getLines(), (Lines{"Failed to open file " + path + ": No such file or directory"}));
}

// A document holding one anchored scalar. After the schema matches the document start,
// parseNextEvent is driven by hand, handing the scalar to the capture handler until it completes.
TEST(YamlLayer, CaptureAndAccessors)
{
    Platform::Logger log;
    std::string text = "&anchor hello";
    YamlEventParser parser(text.data(), text.size(), log, "x", nullptr);
    CaptureScalarEventHandler capture;
    YamlSchema schema;
    schema.startSchema();
    schema.expectDocumentStart();
    // No scalar event has been parsed yet, so there is no scalar value.
    EXPECT_EQ(parser.getScalarEventValue(), nullptr);
    ASSERT_TRUE(schema.parse(parser));
    ASSERT_EQ(parser.parseNextEvent(YAML_SCALAR_EVENT, &capture, YAML_NO_EVENT), YamlEventParser::kComplete);
    EXPECT_EQ(capture.getValue(), "hello");
    // After the scalar event, the parser still holds its value and anchor and reports its event
    // type.
    EXPECT_STREQ(parser.getScalarEventValue(), "hello");
    EXPECT_STREQ(parser.getAnchor(), "anchor");
    EXPECT_TRUE(parser.eventTypeMatches(YAML_SCALAR_EVENT));
}

} // namespace
