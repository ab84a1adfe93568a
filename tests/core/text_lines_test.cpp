/*
 * Checks splitting text into lines, joining lines with CRLF, and reading and writing whole files
 * as raw bytes. CRLF, CR and LF each end a line, and a break at the very end opens no further one,
 * so text from JoinLinesCRLF splits back into the same lines. File errors surface as Exception,
 * with the path in the message.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/text_lines.h"
#include "tests/support/test_dir.h"

namespace qk {
namespace {

using Lines = std::vector<std::string>;

struct SplitCase {
    std::string text;
    Lines lines;
};

TEST(SplitLines, CrLfCrAndLfMixes)
{
    const SplitCase cases[] = {
        {"", {}},
        {"abc", {"abc"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n", {"a"}},                    // a final break adds no empty line
        {"a\r\n", {"a"}},
        {"a\r", {"a"}},
        {"a\n\n", {"a", ""}},
        {"\r\n", {""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},        // LF then CR are two breaks
        {"a\r\r\nb", {"a", "", "b"}},
        {" x \t\r\ny", {" x \t", "y"}},    // content kept as is
        {"a\rb\rc", {"a", "b", "c"}},        // CR alone throughout
        {"a\nb\nc\n", {"a", "b", "c"}},     // LF alone throughout
        {"a\rb\nc\r\nd\re", {"a", "b", "c", "d", "e"}},
        {"\n\r\n\r", {"", "", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitLines(c.text), c.lines) << ::testing::PrintToString(c.text);
        // The view variant must cut at the same places. The views are copied into strings for the
        // comparison while c.text, the text they refer to, is still alive.
        const std::vector<std::string_view> views = SplitLineViews(c.text);
        EXPECT_EQ(Lines(views.begin(), views.end()), c.lines) << ::testing::PrintToString(c.text);
    }
}

TEST(JoinLinesCRLF, BreakAfterEveryLine)
{
    EXPECT_EQ(JoinLinesCRLF({"a", "b"}), "a\r\nb\r\n");
    EXPECT_EQ(JoinLinesCRLF({""}), "\r\n");
    EXPECT_EQ(JoinLinesCRLF({}), "");
    EXPECT_EQ(SplitLines(JoinLinesCRLF({"x", "", "y"})), (Lines{"x", "", "y"}));
}

TEST(FileBytes, WriteThenReadKeepsEveryByte)
{
    const qk::testing::TestDir dir;
    const std::string path = dir.File("f.txt");
    // The explicit length 6 keeps the NUL and the z after it. 0xE7 is not valid UTF-8 here, and
    // the CRLF would change under any newline translation.
    const std::string bytes("A\xE7\r\n\0z", 6);
    WriteFileBytes(path, bytes);
    EXPECT_EQ(ReadFileBytes(path), bytes);
    // Writing an empty text must replace the six old bytes, not leave them in place.
    WriteFileBytes(path, "");
    EXPECT_EQ(ReadFileBytes(path), "");
}

TEST(FileBytes, AFileThatReportsNoSizeIsReadWhole)
{
    // /proc files report a size of 0 and have content all the same.
    const std::string versao = ReadFileBytes("/proc/version");
    EXPECT_EQ(versao.rfind("Linux version", 0), 0u) << versao;
    EXPECT_EQ(versao.back(), '\n');
}

TEST(FileBytes, FailuresNameTheFile)
{
    // The parent folder is not expected to exist, so the same path fails for reading and for
    // writing.
    const std::string missing = "/nonexistent-dir-qk/none.txt";
    try {
        ReadFileBytes(missing);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find(missing), std::string::npos);
    }
    const std::string dir = std::filesystem::temp_directory_path().string();
    EXPECT_THROW(ReadFileBytes(dir), Exception);   // a folder is not a file
    try {
        WriteFileBytes(missing, "x");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find(missing), std::string::npos);
    }
}

} // namespace
} // namespace qk
