// The common part: identity, safe file names, the saved-log name, the log and its entries.
#include "Platform.h"
#include "SafeName.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using PlatformTest::readFile;
using PlatformTest::TempFolder;
using PlatformTest::writeFile;

// --- safe file names ---

TEST(SafeFileName, MapsEveryByte)
{
    // Byte b is placed at index b, so safe[b] is the mapping of b, provided the output keeps one
    // byte per input byte (size 256).
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    const std::string safe = Platform::safeFileNamePart(all);
    ASSERT_EQ(safe.size(), 256u);
    // These replacements are applied after the range rules, which is why 0x7F, above the control
    // range, still becomes '^'.
    const struct
    {
        unsigned char byte;
        char expected;
    } replaced[] = {{'"', '\''}, {'*', 'x'}, {'/', '%'}, {'\\', '%'}, {':', ';'},
                    {'<', '['},  {'>', ']'}, {'?', '!'}, {'|', '!'},  {0x7F, '^'}};
    for (int byte = 0; byte < 256; ++byte)
    {
        char expected = static_cast<char>(byte);
        // Bytes below 0x20 become '^', bytes from 0x80 up become '@', and all others stay as they
        // are unless the table names them.
        if (byte < 0x20)
            expected = '^';
        else if (byte >= 0x80)
            expected = '@';
        for (const auto& r : replaced)
            if (r.byte == byte)
                expected = r.expected;
        EXPECT_EQ(safe[byte], expected) << "byte " << byte;
    }
}

class SafeFileNameInFolder : public ::testing::Test
{
  protected:
    TempFolder m_temp;
    // The expected paths add a second "/" after this one, so buildSafeFileName always inserts its
    // own separator.
    std::string folder() const { return m_temp.path() + "/"; } // ends with a separator, as the user folder
};

// Every call must create the file, regular and empty. An empty name gives just ".yaml", and the
// slashes in "a/../b" become '%' so the name stays a single entry in the folder.
TEST_F(SafeFileNameInFolder, BuildsPathsAndCreatesTheFile)
{
    const struct
    {
        std::string name;
        std::string expectedFile;
    } cases[] = {
        {"My:Sound*", "My;Soundx.yaml"},
        {"\xC3\xA9t\xC3\xA9", "@@t@@.yaml"}, // each byte of a two-byte character becomes "@"
        {"line\nfeed", "line^feed.yaml"},
        {"", ".yaml"},
        {"a/../b", "a%..%b.yaml"},
    };
    for (const auto& c : cases)
    {
        const std::string path = Platform::buildSafeFileName(folder(), c.name, "yaml");
        EXPECT_EQ(path, folder() + "/" + c.expectedFile) << c.name;
        struct stat info;
        ASSERT_EQ(::stat(path.c_str(), &info), 0) << path;
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_size, 0);
    }
}

// The base name, "1" and "2" (a dangling link) are all taken, so the first free number is 3, and 4
// after that. The old files keep their contents and the link target is never created.
TEST_F(SafeFileNameInFolder, NumbersTakenNamesWithoutReplacingThem)
{
    writeFile(m_temp / "My;Soundx.yaml", "first");
    writeFile(m_temp / "My;Soundx1.yaml", "second");
    ASSERT_EQ(::symlink("nowhere", (m_temp / "My;Soundx2.yaml").c_str()), 0); // a dangling link is taken too
    EXPECT_EQ(Platform::buildSafeFileName(folder(), "My:Sound*", "yaml"), folder() + "/My;Soundx3.yaml");
    EXPECT_EQ(Platform::buildSafeFileName(folder(), "My:Sound*", "yaml"), folder() + "/My;Soundx4.yaml");
    EXPECT_EQ(readFile(m_temp / "My;Soundx.yaml"), "first");
    EXPECT_EQ(readFile(m_temp / "My;Soundx1.yaml"), "second");
    EXPECT_FALSE(std::filesystem::exists(m_temp / "nowhere"));
}

TEST_F(SafeFileNameInFolder, GivesEmptyPathWhenNothingCanBeCreated)
{
    // A folder that does not exist lets nothing be created, and the result is "" rather than a
    // path.
    EXPECT_EQ(Platform::buildSafeFileName(m_temp / "missing", "name", "yaml"), "");
}

TEST_F(SafeFileNameInFolder, OverlongNamesAreCutAtACharacterBoundaryToFit)
{
    // 300 ASCII bytes: cut to 250 so that ".yaml" fits 255; the numbered ones lose one byte more
    // per digit. Japanese characters (3 bytes each, each byte an "@") are never split.
    const std::string ascii(300, 'n');
    EXPECT_EQ(Platform::buildSafeFileName(folder(), ascii, "yaml"),
              folder() + "/" + std::string(250, 'n') + ".yaml");
    EXPECT_EQ(Platform::buildSafeFileName(folder(), ascii, "yaml"),
              folder() + "/" + std::string(249, 'n') + "1.yaml");
    std::string japanese;
    for (int i = 0; i < 100; ++i)
        japanese += "\xE9\x9F\xB3"; // 300 bytes
    // Number 0 means no numeric suffix. 249 is the largest multiple of 3 that fits in 250, so no
    // character is split. With "ab", 248 bytes remain, giving 246; with suffix "12", 248 bytes
    // remain as well, giving 246. safeFileNameCandidate creates no file, so "/f" need not exist.
    EXPECT_EQ(Platform::safeFileNameCandidate("/f", japanese, "yaml", 0),
              "/f/" + std::string(249, '@') + ".yaml");
    EXPECT_EQ(Platform::safeFileNameCandidate("/f", "ab" + japanese, "yaml", 0),
              "/f/ab" + std::string(246, '@') + ".yaml");
    EXPECT_EQ(Platform::safeFileNameCandidate("/f", japanese, "yaml", 12),
              "/f/" + std::string(246, '@') + "12.yaml");
    EXPECT_EQ(Platform::safeFileNameCandidate("/f", "short", "yaml", 3), "/f/short3.yaml");
    // "é" takes two bytes, so a 2-byte limit keeps only "a" rather than half of the character.
    EXPECT_EQ(Platform::shortenUtf8("a\xC3\xA9", 2), "a");
    EXPECT_EQ(Platform::shortenUtf8("a\xC3\xA9", 3), "a\xC3\xA9");
}

// --- identity and the saved-log name ---

TEST(Identity, KeepsThePointersGivenToInit)
{
    // The names are static because init keeps the pointers it is given, and they must stay valid
    // after this test ends.
    static const char name[] = "Tavo LX";
    static const char key[] = "TavoLX";
    Platform::init(name, key);
    EXPECT_EQ(Platform::getPluginName(), name);
    EXPECT_EQ(Platform::getPluginKey(), key);
}

TEST(MessagesFileName, IsKeyAndLocalTime)
{
    Platform::init("Tavo LX", "TavoLX");
    // Taking a stamp before and after the call means a second that ticks over during the call
    // still matches one of them.
    auto stamp = []
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char text[80];
        std::strftime(text, sizeof text, "%Y-%m-%d-%H-%M-%S", &local);
        return std::string(text);
    };
    const std::string before = stamp();
    const std::string name = Platform::buildMessagesFileName();
    const std::string after = stamp();
    EXPECT_TRUE(name == "TavoLX-Messages-" + before + ".txt" || name == "TavoLX-Messages-" + after + ".txt")
        << name;
}

TEST(MessagesFileName, IsEmptyWithoutKey)
{
    Platform::init(nullptr, nullptr);
    EXPECT_EQ(Platform::buildMessagesFileName(), "");
    // init sets shared state, so the key is restored for the tests that follow.
    Platform::init("Tavo LX", "TavoLX");
}

// --- log entries ---

TEST(LogLine, BecomesOneLineAtTheEndOfTheStatement)
{
    Platform::Logger log;
    // Each LogLine adds its entry when the full statement ends. A null const char* ends that
    // entry's text, so "lost 42" is dropped. An empty LogLine still adds an empty line. Floating
    // values print with six significant digits, as 0.333333 shows.
    Platform::LogLine(log) << "Failed to create preset file " << std::string("/p/x.yaml") << " for program "
                           << 7;
    Platform::LogLine(log) << "first " << static_cast<const char*>(nullptr) << "lost " << 42;
    {
        Platform::LogLine line(log);
    }
    Platform::LogLine(log) << 0.1f << ' ' << 1.0 / 3.0 << ' ' << -12;
    EXPECT_EQ(log.getLines(),
              (std::vector<std::string>{"Failed to create preset file /p/x.yaml for program 7", "first ", "",
                                        "0.1 0.333333 -12"}));
}

TEST(Logger, KeepsEveryLineWrittenFromSeveralThreads)
{
    Platform::Logger log;
    std::vector<std::thread> writers;
    // 4 writers times 500 lines must give 2000, with no line lost when writes overlap.
    for (int t = 0; t < 4; ++t)
        writers.emplace_back(
            [&log, t]
            {
                for (int i = 0; i < 500; ++i)
                    Platform::LogLine(log) << t << ':' << i;
            });
    std::size_t seen = 0;
    for (int read = 0; read < 200; ++read) // read while they write: the count never goes back
    {
        const std::size_t counted = log.getLines().size();
        EXPECT_GE(counted, seen);
        seen = counted;
    }
    for (auto& writer : writers)
        writer.join();
    EXPECT_EQ(log.size(), 2000u);
}

// --- saving the log ---

TEST(LoggerSave, AppendsAfterOldContent)
{
    TempFolder temp;
    const std::string path = temp / "log.txt";
    writeFile(path, "old line\n");
    Platform::Logger log;
    Platform::LogLine(log) << "one";
    Platform::LogLine(log) << "two";
    Platform::LogLine(log) << "three";
    // saveFile appends each line with its own newline after the existing content.
    EXPECT_TRUE(log.saveFile(path));
    EXPECT_EQ(readFile(path), "old line\none\ntwo\nthree\n");
}

TEST(LoggerSave, EmptyLogLeavesTheFileAsItWas)
{
    TempFolder temp;
    const std::string path = temp / "log.txt";
    writeFile(path, "old");
    Platform::Logger log;
    // An empty log still reports success and leaves the old content as it was.
    EXPECT_TRUE(log.saveFile(path));
    EXPECT_EQ(readFile(path), "old");
}

TEST(LoggerSave, ReportsFailure)
{
    TempFolder temp;
    Platform::Logger log;
    Platform::LogLine(log) << "line";
    EXPECT_FALSE(log.saveFile(temp / "missing/log.txt")); // cannot open
    EXPECT_FALSE(log.saveFile(temp.path()));              // a folder
    // /dev/full opens but refuses data, so this case only runs where that device is writable.
    if (::access("/dev/full", W_OK) == 0)
    {
        EXPECT_FALSE(log.saveFile("/dev/full")); // opens, but the data cannot be written
    }
}
