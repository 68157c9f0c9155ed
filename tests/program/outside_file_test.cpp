// The outside files' reader on every system: the encodings it finds, the
// text it makes of them, the quoting of names, and what it reads or refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "program/outside_file.h"
#include "tests/support/sized_files.h"

namespace ombrivote {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct EncodingCase {
    const char* name;
    std::string bytes;
    OutsideEncoding encoding;
    std::string text;   // as UTF-8
    StrayByte stray{};  // Windows1252 only
};

class FoundEncodingOf : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(FoundEncodingOf, AText)
{
    const EncodingCase& c = GetParam();
    const FoundEncoding found = FindEncoding(c.bytes);
    EXPECT_EQ(found.encoding, c.encoding);
    EXPECT_EQ(Utf8TextOf(c.bytes, found), c.text);
    if (c.encoding == OutsideEncoding::Windows1252) {
        EXPECT_EQ(found.stray.line, c.stray.line);
        EXPECT_EQ(found.stray.byte, c.stray.byte);
        EXPECT_EQ(found.stray.value, c.stray.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FoundEncodingOf,
    ::testing::Values(
        EncodingCase{"utf8", "open Zo\xC3\xAB\n", OutsideEncoding::Utf8, "open Zo\xC3\xAB\n"},
        EncodingCase{"utf8_bom", "\xEF\xBB\xBFopen\n", OutsideEncoding::Utf8, "open\n"},
        EncodingCase{"empty", "", OutsideEncoding::Utf8, ""},
        // A U+FFFD written out is UTF-8, not a stray byte.
        EncodingCase{"replacement_character", "a\xEF\xBF\xBD\n", OutsideEncoding::Utf8, "a\xEF\xBF\xBD\n"},
        // PowerShell's `>`, Excel's "Unicode Text".
        EncodingCase{"utf16le_bom", "\xFF\xFEo\0p\0\xE9\0\n\0"s, OutsideEncoding::Utf16LE, "op\xC3\xA9\n"},
        EncodingCase{"utf16be_bom", "\xFE\xFF\0o\0p\0\n"s, OutsideEncoding::Utf16BE, "op\n"},
        EncodingCase{"utf16le_without_bom", "n\0e\0x\0t\0\r\0\n\0"s, OutsideEncoding::Utf16LE, "next\r\n"},
        EncodingCase{"utf16be_without_bom", "\0n\0e\0x\0t"s, OutsideEncoding::Utf16BE, "next"},
        // A pair of surrogates is one character; one alone is U+FFFD; an
        // odd last byte is dropped.
        EncodingCase{"utf16_surrogates", "\xFF\xFE=\xD8\x00\xDE\x00\xD8x\0!"s, OutsideEncoding::Utf16LE,
                     "\xF0\x9F\x98\x80\xEF\xBF\xBDx"},
        // Zero bytes on both sides are no UTF-16: /dev/zero's text.
        EncodingCase{"zeros", std::string(64, '\0'), OutsideEncoding::Utf8, std::string(64, '\0')},
        EncodingCase{"windows1252_first_line",
                     "Caf\xE9 au lait\n",
                     OutsideEncoding::Windows1252,
                     "Caf\xC3\xA9 au lait\n",
                     {1, 4, 0xE9}},
        // The place counts from the line's start, after a byte order mark.
        EncodingCase{"windows1252_later_line",
                     "\xEF\xBB\xBFok \xC3\xA9\nRen\xE9\x80\n",
                     OutsideEncoding::Windows1252,
                     "ok \xC3\x83\xC2\xA9\nRen\xC3\xA9\xE2\x82\xAC\n",
                     {2, 4, 0xE9}},
        // A sequence cut off at the end is a stray byte too.
        EncodingCase{
            "cut_off", "ab\n\xE2\x82", OutsideEncoding::Windows1252, "ab\n\xC3\xA2\xE2\x80\x9A", {2, 1, 0xE2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OutsideTextNotes, SayWhereAndWhat)
{
    EXPECT_EQ(Windows1252Note({3, 17, 0xE9}), "not UTF-8 (byte 17 of line 3 is 0xE9), read as Windows-1252");
    EXPECT_EQ(Utf16Cause(FindEncoding("\xFF\xFEI\0"s), "the roster", "CSV"),
              "the roster is UTF-16 (\"Unicode Text\"); save it as CSV");
    EXPECT_EQ(Utf16Cause(FindEncoding("\0I\0D\0\t"s), "the roster", "CSV"),
              "the roster is UTF-16 big-endian without a byte order mark (\"Unicode Text\"); save it as CSV");
}

TEST(QuotedFileName, KeepsAMessageOnOneLineAndFreeOfEscapes)
{
    const struct {
        std::string path;
        std::string quoted;
    } cases[] = {
        {"class 7B.csv", "'class 7B.csv'"},
        {"r\xC3\xA9sum\xC3\xA9.csv", "'r\xC3\xA9sum\xC3\xA9.csv'"},
        {"a\nb.csv", "'a\\x0ab.csv'"},
        {"\x1b]0;owned\x07\x1b[2J.csv", "'\\x1b]0;owned\\x07\\x1b[2J.csv'"},
        {"\xC2\x9B"
         "31m",
         "'\\x9b31m'"},  // the C1 CSI
        // A Linux name is bytes: one that is not UTF-8 is shown by its value.
        {"caf\xE9.csv", "'caf\\xe9.csv'"},
        {std::string(1000, 'a'), "'" + std::string(1000, 'a') + "'"},
        {std::string(1001, 'a'), "'" + std::string(1000, 'a') + "...'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuotedFileName(c.path), c.quoted) << c.quoted;
}

class OutsideFiles : public testing::SizedFiles {
protected:
    OutsideFiles() : SizedFiles("ombrivote-outside-file-", "open\n", ".txt") {}
};

TEST_F(OutsideFiles, TakesARegularFileWithinItsBoundAndRefusesTheRest)
{
    OutsideFileLimits small;
    small.maxBytes = 100;
    small.tooLarge = "too large";
    const struct {
        std::string path;
        OutsideFileLimits limits;
        std::optional<std::string> bytes;
        std::string error;
    } cases[] = {
        {FileOf(5), {}, "open\n", ""},
        {FileOf(0, ""), {}, "", ""},
        {FileOf(100), small, "open\n" + std::string(95, '\0'), ""},
        {FileOf(101), small, std::nullopt, "too large"},
        {FileOf(MaxOutsideFileBytes + 1), {}, std::nullopt, OutsideFileLimits{}.tooLarge},
        {m_dir.string(), {}, std::nullopt, OutsideFileIsAFolder},
        {(m_dir / "none.txt").string(), {}, std::nullopt, "No such file or directory"},
        {(m_dir / "none" / "file.txt").string(), {}, std::nullopt, "No such file or directory"},
    };
    for (const auto& c : cases) {
        const OutsideFileRead read = ReadOutsideFile(c.path, c.limits);
        EXPECT_EQ(read.bytes, c.bytes) << c.path;
        EXPECT_EQ(read.error, c.error) << c.path;
    }
}

// A stop that comes while a large file is read ends the read; one that came
// before it began does not (a program reads what it needs for its end).
TEST_F(OutsideFiles, EndsOnAStopThatComesWhileItReads)
{
    const std::string path = FileOf(MaxOutsideFileBytes);
    OutsideFileLimits limits;
    int asked = 0;
    limits.stopped = [&asked] { return ++asked > 2; };
    const OutsideFileRead stopped = ReadOutsideFile(path, limits);
    EXPECT_FALSE(stopped.bytes);
    EXPECT_EQ(stopped.error, StoppedReading);
    EXPECT_EQ(asked, 3);

    limits.stopped = [] { return true; };
    const OutsideFileRead read = ReadOutsideFile(path, limits);
    ASSERT_TRUE(read.bytes) << read.error;
    EXPECT_EQ(read.bytes->size(), MaxOutsideFileBytes);
}

TEST_F(OutsideFiles, OpensARegularFileToHoldAndRead)
{
    const std::string path = FileOf(5);
    std::string why;
    const std::unique_ptr<OutsideFile> file = OutsideFile::Open(path, why);
    ASSERT_TRUE(file) << why;
    EXPECT_EQ(file->Size(), 5u);
    char bytes[16];
    EXPECT_EQ(file->Read(bytes, sizeof bytes, why), 5);
    EXPECT_EQ(std::string(bytes, 5), "open\n");
    EXPECT_EQ(file->Read(bytes, sizeof bytes, why), 0);
    EXPECT_EQ(NotARegularFile(path), "");

    EXPECT_FALSE(OutsideFile::Open(m_dir.string(), why));
    EXPECT_EQ(why, OutsideFileIsAFolder);
    EXPECT_EQ(NotARegularFile(m_dir.string()), OutsideFileIsAFolder);
}

}  // namespace
}  // namespace ombrivote
