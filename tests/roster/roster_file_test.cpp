// The roster's file: read whole when it is a regular file within the bound,
// refused with the reason otherwise, on either system.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "roster/roster_file.h"
#include "tests/support/sized_files.h"

namespace ombrivote::roster {
namespace {

namespace fs = std::filesystem;

// Hands SizedFiles the start of its files and their ending. The text is 13 bytes long (8 for the
// code, a comma, 3 for the name, a line end), the number the sizes below rely on.
class RosterFile : public testing::SizedFiles {
protected:
    RosterFile() : SizedFiles("ombrivote-roster-file-", "12ABCD74,Ann\n", ".csv") {}
};

TEST_F(RosterFile, ReadsARegularFileWholeUpToTheBound)
{
    // 13 bytes are exactly the one line, with no filling after it.
    const RosterFileRead small = ReadRosterFile(FileOf(13));
    ASSERT_TRUE(small.bytes) << small.error;
    EXPECT_EQ(*small.bytes, "12ABCD74,Ann\n");

    // The bound itself is still accepted; the refusals below begin one byte above it.
    const RosterFileRead largest = ReadRosterFile(FileOf(MaxRosterBytes));
    ASSERT_TRUE(largest.bytes) << largest.error;
    EXPECT_EQ(largest.bytes->size(), MaxRosterBytes);
    EXPECT_EQ(largest.bytes->substr(0, 13), "12ABCD74,Ann\n");

    // An empty file is a successful read: bytes holds an empty string, which is not the same as
    // holding nothing.
    const RosterFileRead empty = ReadRosterFile(FileOf(0, ""));
    ASSERT_TRUE(empty.bytes) << empty.error;
    EXPECT_EQ(*empty.bytes, "");
}

#ifdef _WIN32
// A path that opens on its system but is no regular file. Its name and the reason given differ by
// system, so both are chosen here.
constexpr const char* Device = "NUL";
constexpr const char* DeviceReason = "not a regular file (a device)";
#else
constexpr const char* Device = "/dev/null";
constexpr const char* DeviceReason = "not a regular file (a character device)";
#endif

TEST_F(RosterFile, RefusesWhatIsNoRosterWithTheReason)
{
    // A missing file and a missing folder give the same reason, while a folder in the file's place
    // has one of its own.
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {FileOf(MaxRosterBytes + 1), RosterTooLarge},
        {m_dir.string(), RosterIsAFolder},
        {(m_dir / "none.csv").string(), "No such file or directory"},
        {(m_dir / "none" / "roster.csv").string(), "No such file or directory"},
        {Device, DeviceReason},
    };
    for (const auto& c : cases) {
        const RosterFileRead read = ReadRosterFile(c.path);
        // The result has either bytes or an error, so a refusal is checked on both members.
        EXPECT_FALSE(read.bytes) << c.path;
        EXPECT_EQ(read.error, c.error) << c.path;
    }
}

// What a program says of the roster it was given: one line for a roster it
// cannot take, notes for one it takes, the file's name quoted.
TEST_F(RosterFile, LoadSaysWhatItMadeOfTheFileWithItsNameQuoted)
{
    using namespace std::string_literals;
    // Puts a zero byte after each character, which is little-endian UTF-16 for ASCII text: "An"
    // becomes 41 00 6E 00. No byte order mark is put in front.
    const auto utf16 = [](const std::string& ascii) {
        std::string bytes;
        for (const char c : ascii)
            bytes += std::string{c, '\0'};
        return bytes;
    };
    // One run of LoadRosterFile() per row. A row without bytes leaves the file missing, while one
    // with "" creates an empty file, which is taken as a roster without pupils.
    const struct {
        const char* name;
        std::string file;
        std::optional<std::string> bytes;  // nothing: no file
        bool taken;
        std::string said;  // after "test: " and the quoted name
    } cases[] = {
        {"missing", "none.csv", std::nullopt, false, "cannot read the roster {file}: No such file or directory\n"},
        {"line_end_in_name", "7B\n\x1b[2J.csv", std::nullopt, false,
         "cannot read the roster {file}: No such file or directory\n"},
        {"empty", "empty.csv", "", true, "roster {file}: it lists no pupils\n"},
        {"header_only", "header.csv", "id_code,name\r\n", true,
         "roster {file}: columns taken from the header: \"id_code\" as id_code, \"name\" as name\n"
         "roster {file}: it lists no pupils\n"},
        // Notepad's "Unicode" without its mark, as some tools save it.
        {"utf16_without_bom", "unicode.csv", utf16("12ABCD74\tAnn\r\n"), false,
         "roster {file} line 1: the roster is UTF-16 without a byte order mark (\"Unicode Text\"); save it as CSV "
         "(\"CSV UTF-8\" where offered)\n"},
        {"stray_byte", "1252.csv", "12ABCD74,Ann\n0A1B2C3D,Ren\xE9\n", true,
         "roster {file}: not UTF-8 (byte 13 of line 2 is 0xE9), read as Windows-1252\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = m_dir / c.file;
        // The stream is a temporary, so the file is written and closed before it is loaded. Binary
        // mode keeps Windows from changing the line ends under test.
        if (c.bytes)
            std::ofstream(path, std::ios::binary) << *c.bytes;
        std::string said = c.said;
        // Builds the name as the messages show it: a line end in it becomes the four characters
        // \x0a and an escape character becomes \x1b. The replacements hold no control character,
        // so the loops come to an end.
        std::string quoted = "'" + path.string() + "'";
        for (std::size_t at; (at = quoted.find('\n')) != std::string::npos;)
            quoted.replace(at, 1, "\\x0a");
        for (std::size_t at; (at = quoted.find('\x1b')) != std::string::npos;)
            quoted.replace(at, 1, "\\x1b");
        // The name goes in after its own escaping. Escaping the finished text instead would also
        // change the line ends that separate the messages.
        for (std::size_t at; (at = said.find("{file}")) != std::string::npos;)
            said.replace(at, 6, quoted);
        std::ostringstream err;
        const std::optional<Roster> roster = LoadRosterFile(path.string(), "test", err);
        EXPECT_EQ(roster.has_value(), c.taken);
        std::string expected;
        // Puts "test: " before each line, so the two lines of "header_only" get it twice. A text
        // in the table has to end in a line end: without one, find() gives npos, end + 1 wraps to
        // 0 and the loop starts over.
        for (std::size_t start = 0, end; start < said.size(); start = end + 1) {
            end = said.find('\n', start);
            expected += "test: " + said.substr(start, end - start + 1);
        }
        EXPECT_EQ(err.str(), expected);
    }
}

}  // namespace
}  // namespace ombrivote::roster
