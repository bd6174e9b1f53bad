// Reading a whole file up to a limit, as the host reads chunk and MIDI files: exactly the bytes
// of a file within the limit, and one byte past the limit at most from any larger file or stream.
#include "HostFiles.h"
#include "HostTestSupport.h"

#include <gtest/gtest.h>

using namespace vsthost;

namespace
{

TEST(ReadingFiles, StopsOneBytePastTheLimit)
{
    const std::string dir = hosttest::makeTempDir();
    // Bytes that differ from block to block, so a block read twice or skipped shows.
    std::string pattern(200000, '\0');
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<char>(i * 7 + i / 65536);
    ASSERT_TRUE(hosttest::writeBytes(dir + "/empty", ""));
    ASSERT_TRUE(hosttest::writeBytes(dir + "/pattern", pattern));
    const struct
    {
        std::string path;
        size_t limit;
        ReadResult result;
        size_t bytesRead; // what `data` holds afterwards
        const char* reason;
    } cases[] = {
        {dir + "/empty", 16, ReadResult::Read, 0, ""},
        {dir + "/empty", 0, ReadResult::Read, 0, ""},
        {dir + "/pattern", pattern.size(), ReadResult::Read, pattern.size(), ""},
        {dir + "/pattern", 1u << 20, ReadResult::Read, pattern.size(), ""},
        {dir + "/pattern", pattern.size() - 1, ReadResult::TooLarge, pattern.size(),
         "larger than 199999 bytes"},
        {dir + "/pattern", 65536, ReadResult::TooLarge, 65537, "larger than 65536 bytes"},
        {dir + "/pattern", 0, ReadResult::TooLarge, 1, "larger than 0 bytes"},
        {"/dev/zero", 1u << 20, ReadResult::TooLarge, (1u << 20) + 1, "larger than 1 MiB"},
        {dir + "/missing", 16, ReadResult::Failed, 0, "cannot open (No such file or directory)"},
        {dir, 16, ReadResult::Failed, 0, "cannot read (Is a directory)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path + " up to " + std::to_string(c.limit));
        std::vector<uint8_t> data = {1, 2, 3}; // replaced, not appended to
        std::string reason;
        EXPECT_EQ(readFile(c.path, c.limit, data, reason), c.result);
        EXPECT_EQ(reason, c.reason);
        ASSERT_EQ(data.size(), c.bytesRead);
        if (c.path != "/dev/zero" && c.result != ReadResult::Failed)
        {
            EXPECT_EQ(std::string(data.begin(), data.end()), pattern.substr(0, c.bytesRead));
        }
    }
}

} // namespace
