// The output file: which files are appended to, what a new file starts
// with, --new and --overwrite, the roster's own file, and what a cut last
// line gets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "console/csv.h"
#include "program/windows_device_names.h"
#include "tests/support/file_text.h"
#include "votelog/output_file.h"
#include "votelog/vote_record.h"

namespace ombrivote::votelog {

using console::ByteOrderMark;

namespace {

namespace fs = std::filesystem;

// A string of its own, so that the expected texts below can be put together with +.
const std::string Bom(ByteOrderMark);
// The columns without a name, ending in LF; one case below takes off that last character to add
// another column.
const std::string Header = std::string(CsvHeader(false));
// The same with the name column, which makes it a foreign header for the runs here.
const std::string RosterHeader = std::string(CsvHeader(true));
const std::string Line = "2026-12-22T09:15:02.345+01:00,12ABCD74,A,1\n";
const std::string JsonLine =
    R"({"time":"2026-12-22T09:15:02.345+01:00","id_code":"12ABCD74","name":null,"answer":"A","code":1})"
    "\n";
// The time that Open is given for each run; being fixed, it makes the names of dated files known
// beforehand.
constexpr std::string_view Stamp = "2026-12-22T09:15:02.345+01:00";

// Gives each test an empty folder and the helpers to put a file there, run the program's steps on
// it and read it back. Texts are compared whole, so a byte too many or too few shows.
class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is named after the test, so tests do not meet each other's files. A
        // parameterised test's name has a slash in it, as in "SaysWhy.../csv_foreign_text", which
        // makes its folder a nested one; that is why create_directories is needed below.
        m_dir =
            fs::temp_directory_path()
            / ("ombrivote-output-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that broke off may have left; otherwise a case for a file that does
        // not exist yet could find one.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    void Put(const std::string& name, const std::string& text) const
    {
        // Binary, so that Windows does not turn LF into CR LF: the cases with CR LF and with a cut
        // last line depend on the exact bytes.
        std::ofstream file(m_dir / name, std::ios::binary);
        file << text;
    }

    std::string Get(const std::string& name) const { return testing::FileText(m_dir / name); }

    // Opens as the program does and, when that works, writes what a run
    // writes: the header if it is still needed, then one poll's line.
    std::string Run(const std::string& name, OutputMode mode, bool json,
                    std::optional<output_system::FileIdentity> roster = std::nullopt, std::string* path = nullptr)
    {
        const OutputFile::Opened opened =
            OutputFile::Open({PathOf(name), mode, {json, Header}, roster, std::string(Stamp)});
        // The message is the result, and an empty string means that the run worked; tests for
        // success therefore compare with "".
        if (!opened.file)
            return opened.error;
        // Under OutputMode::New the file written is not the one asked for, so the caller can have
        // its real path.
        if (path)
            *path = opened.file->Path();
        // Only the header is written here, never the byte order mark; as new CSV files are
        // expected to start with the mark, it has to come from OutputFile. For JSON lines
        // NeedsHeader must be false, or Header would end up in a file expected to hold JsonLine
        // alone.
        if (opened.file->NeedsHeader()) {
            EXPECT_TRUE(opened.file->Write(Header));
        }
        EXPECT_TRUE(opened.file->Write(json ? JsonLine : Line));
        return "";
    }

    fs::path m_dir;
};

struct AppendCase {
    const char* name;
    std::optional<std::string> before;  // none: no such file yet
    bool json;
    std::string after;  // the file's text after the run
};

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in Test a second time.
class AppendTo : public OutputFileTest, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(AppendTo, AFileOfTheSameKindOrANewOne)
{
    // No text means that no file is made, while an empty text makes an empty file; both are cases
    // of their own and must end the same.
    if (GetParam().before)
        Put("votes", *GetParam().before);
    EXPECT_EQ(Run("votes", OutputMode::Append, GetParam().json), "");
    EXPECT_EQ(Get("votes"), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Files, AppendTo,
    ::testing::Values(
        // A new CSV file starts with the byte order mark, then the header.
        AppendCase{"csv_new", std::nullopt, false, Bom + Header + Line},
        AppendCase{"csv_empty", "", false, Bom + Header + Line},
        AppendCase{"csv_only_the_mark", Bom, false, Bom + Header + Line},
        AppendCase{"csv_same_header", Bom + Header + Line, false, Bom + Header + Line + Line},
        // Made before the mark was written, or saved again by a spreadsheet
        // with CR LF.
        AppendCase{"csv_same_header_unmarked", Header + Line, false, Header + Line + Line},
        AppendCase{"csv_same_header_crlf", "time,id_code,answer,code\r\nx\r\n", false,
                   "time,id_code,answer,code\r\nx\r\n" + Line},
        // A last line without its LF: the new lines start on a line of their own.
        AppendCase{"csv_cut_last_line", Bom + Header + "2026-12-22T09:15", false,
                   Bom + Header + "2026-12-22T09:15\n" + Line},
        AppendCase{"csv_header_only_uncut", Bom + "time,id_code,answer,code", false,
                   Bom + "time,id_code,answer,code\n" + Line},
        // JSON Lines carry no mark.
        AppendCase{"json_new", std::nullopt, true, JsonLine}, AppendCase{"json_empty", "", true, JsonLine},
        AppendCase{"json_lines", JsonLine, true, JsonLine + JsonLine},
        AppendCase{"json_cut_last_line", JsonLine + "{\"time\":\"20", true, JsonLine + "{\"time\":\"20\n" + JsonLine}),
    [](const auto& info) { return std::string(info.param.name); });

// `text` written `count` times over.
std::string Times(const std::string& text, int count)
{
    std::string all;
    for (int k = 0; k < count; ++k)
        all += text;
    return all;
}

struct RefusedCase {
    const char* name;
    std::string before;
    bool json;
    std::string why;  // between the file's name and the advice
};

class RefusedAppend : public OutputFileTest, public ::testing::WithParamInterface<RefusedCase> {};

// A refusal has to come before anything is written: the message is compared whole, and the file
// must hold afterwards just what was put there.
TEST_P(RefusedAppend, SaysWhyInOneLineAndLeavesTheFileAlone)
{
    Put("votes", GetParam().before);
    EXPECT_EQ(Run("votes", OutputMode::Append, GetParam().json),
              "the output file '" + PathOf("votes") + "' " + GetParam().why
                  + ": give --new for a new file beside it, or --overwrite to replace it");
    EXPECT_EQ(Get("votes"), GetParam().before);
}

// The 80 characters are counted before escaping: the escape character is 1, "[31mred" is 7, and 72
// of the 100 x fill up the rest, though the escape is shown as four characters. The accented text
// is cut after 80 characters, which are 160 bytes in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedAppend,
    ::testing::Values(
        RefusedCase{"csv_other_columns", Bom + RosterHeader + "x\n", false,
                    "starts with 'time,id_code,name,answer,code', and this run writes CSV with the columns "
                    "time,id_code,answer,code"},
        RefusedCase{"csv_into_json_lines", JsonLine, false, "holds JSON lines, and this run writes CSV"},
        RefusedCase{"json_into_csv", Bom + Header + Line, true,
                    "does not hold JSON lines, and this run writes JSON lines"},
        // What a message shows of a foreign first line: control characters
        // escaped, cut at 80 characters.
        RefusedCase{"csv_foreign_text", "\x1b[31mred" + std::string(100, 'x') + "\n", false,
                    "starts with '\\x1b[31mred" + std::string(72, 'x')
                        + "...', and this run writes CSV with the columns time,id_code,answer,code"},
        // Characters are counted, not bytes, so the cut never splits one.
        RefusedCase{"csv_foreign_accents", Times("\u00FC", 100) + "\n", false,
                    "starts with '" + Times("\u00FC", 80)
                        + "...', and this run writes CSV with the columns time,id_code,answer,code"},
        // The header with more after it on its line is not the header.
        RefusedCase{"csv_header_and_more", Header.substr(0, Header.size() - 1) + ",extra\n", false,
                    "starts with 'time,id_code,answer,code,extra', and this run writes CSV with the columns "
                    "time,id_code,answer,code"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutputFileTest, OverwriteReplacesAnyFileWithANewOne)
{
    // Lines of the other kind, which an append of CSV would refuse; Overwrite does not ask what
    // the file holds. The second run goes the other way, and no mark or header of the CSV may be
    // left in front of the JSON line.
    Put("votes", JsonLine + JsonLine);
    EXPECT_EQ(Run("votes", OutputMode::Overwrite, false), "");
    EXPECT_EQ(Get("votes"), Bom + Header + Line);
    EXPECT_EQ(Run("votes", OutputMode::Overwrite, true), "");
    EXPECT_EQ(Get("votes"), JsonLine);
}

TEST_F(OutputFileTest, NewWritesBesideTheFileUnderTheDateAndTime)
{
    // JSON lines again, though the run writes CSV: the file named only lends its name to the new
    // one and must come out unchanged.
    Put("class.csv", JsonLine);
    std::string first, second;
    EXPECT_EQ(Run("class.csv", OutputMode::New, false, std::nullopt, &first), "");
    // The same stamp as the first run, so the dated name is already taken; the second file gets
    // "-2" and the first is not appended to.
    EXPECT_EQ(Run("class.csv", OutputMode::New, false, std::nullopt, &second), "");
    EXPECT_EQ(first, PathOf("class-2026-12-22_09-15-02.csv"));
    EXPECT_EQ(second, PathOf("class-2026-12-22_09-15-02-2.csv"));
    EXPECT_EQ(Get("class-2026-12-22_09-15-02.csv"), Bom + Header + Line);
    EXPECT_EQ(Get("class-2026-12-22_09-15-02-2.csv"), Bom + Header + Line);
    EXPECT_EQ(Get("class.csv"), JsonLine);
}

// The stamp is cut to whole seconds without its offset, "T" becomes "_" and the colons become
// dashes, which Windows allows in a file name. The last argument is the number of the try and is
// added from 2 on. Only a dot inside the last part of the path starts an extension: not the one in
// "lesson.d/", and not the leading one of ".votes". A backslash ends a folder as a slash does.
TEST(DatedFileName, KeepsTheFolderAndTheExtension)
{
    EXPECT_EQ(DatedFileName("votes.csv", Stamp, 1), "votes-2026-12-22_09-15-02.csv");
    EXPECT_EQ(DatedFileName("votes.csv", Stamp, 3), "votes-2026-12-22_09-15-02-3.csv");
    EXPECT_EQ(DatedFileName("lesson.d/votes", Stamp, 1), "lesson.d/votes-2026-12-22_09-15-02");
    EXPECT_EQ(DatedFileName("C:\\Lessons\\5a.jsonl", Stamp, 1), "C:\\Lessons\\5a-2026-12-22_09-15-02.jsonl");
    EXPECT_EQ(DatedFileName(".votes", Stamp, 1), ".votes-2026-12-22_09-15-02");
}

TEST(WindowsDeviceName, IsFoundWhateverTheCaseFolderAndExtension)
{
    // Only the last part of the path counts, up to its first dot and without spaces before that:
    // "aux.tar.gz" gives AUX, "con .csv" gives CON. A drive as in "C:prn" and a colon at the end
    // are dropped. The rest must match as a whole, so "COM10" is a file. The device comes back in
    // capitals, and an empty string means that it is none.
    const std::pair<const char*, const char*> cases[] = {
        {"NUL", "NUL"},
        {"nul.csv", "NUL"},
        {"C:\\Marks\\Com1.txt", "COM1"},
        {"marks/lpt9", "LPT9"},
        {"con .csv", "CON"},
        {"aux.tar.gz", "AUX"},
        {"C:prn", "PRN"},
        {"CONOUT$", "CONOUT$"},
        {"com1:", "COM1"},
        {"clock$", "CLOCK$"},
        {"\\\\.\\PhysicalDrive0", "PHYSICALDRIVE0"},
        // Files, though they look alike:
        {"nul-votes.csv", ""},
        {"COM10", ""},
        {"LPT", ""},
        {"console.csv", ""},
        {"nul\\votes.csv", ""},
        {"votes.nul", ""},
        {"", ""},
    };
    for (const auto& [path, device] : cases)
        EXPECT_EQ(WindowsDeviceName(path), device) << path;
}

TEST_F(OutputFileTest, TheRostersOwnFileIsRefusedEvenToOverwrite)
{
    const std::string roster = "id_code,name\n12ABCD74,Ann\n";
    Put("roster.csv", roster);
    // The roster is known by the file's identity and not by its path, and the identity can only be
    // taken once the file is there.
    const auto identity = output_system::IdentityOf(PathOf("roster.csv"));
    ASSERT_TRUE(identity);
    // Overwrite is the mode that could destroy the roster, so its text is read back after each
    // refusal to show that the file was not emptied first.
    for (const OutputMode mode : {OutputMode::Append, OutputMode::Overwrite}) {
        EXPECT_EQ(Run("roster.csv", mode, false, identity),
                  "the output file '" + PathOf("roster.csv") + "' is the roster; give --output another file");
        EXPECT_EQ(Get("roster.csv"), roster);
    }
    // Another file is another file.
    EXPECT_EQ(Run("votes.csv", OutputMode::Append, false, identity), "");
}

TEST_F(OutputFileTest, AFileThatCannotBeOpenedIsNamedWithTheReason)
{
    // A folder in the file's place makes the open fail without any change of permissions, which
    // would not stop a test run as root.
    fs::create_directory(m_dir / "folder");
    const std::string error = Run("folder", OutputMode::Append, false);
    // The reason after the colon is the system's and differs between systems, so only the start is
    // compared; the next check asks that some reason follows.
    EXPECT_EQ(error.rfind("cannot open the output file '" + PathOf("folder") + "': ", 0), 0u) << error;
    EXPECT_GT(error.size(), ("cannot open the output file '" + PathOf("folder") + "': ").size());
}

}  // namespace
}  // namespace ombrivote::votelog
