// ombrivote-votes.exe as a process of its own: a demo run in both formats
// and with a spreadsheet's roster, the run without a base, and what fails
// before the base is touched.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "program/remote_id_code.h"
#include "tests/votelog/windows_child.h"
#include "votelog/demo_remotes.h"
#include "votelog/exit_status.h"
#include "votelog/vote_log.h"

namespace ombrivote::votelog {
namespace {

using testing::Finished;
using testing::RunProgram;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(VotesProgramOnWindows, DemoRunPrintsCsvLines)
{
    const Finished finished = RunProgram("--demo --count 3");
    EXPECT_EQ(finished.status, static_cast<DWORD>(ExitStatus::Ok)) << finished.err;
    const std::vector<std::string> lines = Lines(finished.out);
    ASSERT_EQ(lines.size(), 4u) << finished.out;
    EXPECT_EQ(lines[0], "time,id_code,answer,code");
    for (std::size_t k = 1; k < lines.size(); ++k) {
        // 2026-12-22T09:15:02.345+01:00,12ABCD74,A,1 : the time, an ID code, a letter and its code.
        const std::string& line = lines[k];
        ASSERT_GE(line.size(), 41u) << line;
        EXPECT_EQ(line[10], 'T') << line;
        EXPECT_EQ(line[19], '.') << line;
        EXPECT_EQ(line.substr(29, 1), ",") << line;
        EXPECT_EQ(line.substr(38, 1), ",") << line;
        const std::string tail = line.substr(39);
        EXPECT_TRUE(tail == "A,1" || tail == "B,2" || tail == "C,3" || tail == "D,4" || tail == "E,5" || tail == "F,6")
            << line;
    }
    // LF only, as on Linux.
    EXPECT_EQ(finished.out.find('\r'), std::string::npos);
}

TEST(VotesProgramOnWindows, DemoRunPrintsJsonLinesAndTheTally)
{
    const Finished finished = RunProgram("--demo --json --count 2 --tally");
    EXPECT_EQ(finished.status, static_cast<DWORD>(ExitStatus::Ok)) << finished.err;
    const std::vector<std::string> lines = Lines(finished.out);
    ASSERT_EQ(lines.size(), 3u) << finished.out;
    EXPECT_EQ(lines[0].rfind("{\"time\":\"", 0), 0u) << lines[0];
    EXPECT_NE(lines[1].find("\",\"id_code\":\""), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind("{\"type\":\"tally\",\"rule\":\"last\",\"tally\":{\"A\":", 0), 0u) << lines[2];
    EXPECT_NE(lines[2].find("\"remotes\":"), std::string::npos) << lines[2];
    EXPECT_EQ(finished.err.rfind("tally of each remote's last vote\nanswer     count\n", 0), 0u) << finished.err;
}

// The output file as on Linux: a new CSV file starts with the byte order
// mark, a second run appends without a second header, a run of another
// kind is refused.
TEST(VotesProgramOnWindows, OutputFileStartsWithTheMarkAndTakesOnlyItsKind)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "ombrivote-votes-windows-test.csv";
    std::filesystem::remove(path);
    const std::string output = " --output \"" + path.string() + "\"";
    for (int run = 0; run < 2; ++run) {
        const Finished finished = RunProgram("--demo --count 2" + output);
        ASSERT_EQ(finished.status, static_cast<DWORD>(ExitStatus::Ok)) << finished.err;
        EXPECT_EQ(finished.out, "");
    }
    std::ifstream file(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();
    EXPECT_EQ(text.rfind("\xEF\xBB\xBFtime,id_code,answer,code\n", 0), 0u) << text;
    EXPECT_EQ(text.find("time", 4), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos);

    const Finished refused = RunProgram("--demo --count 1 --json" + output);
    EXPECT_EQ(refused.status, static_cast<DWORD>(ExitStatus::FileError));
    EXPECT_EQ(refused.err, "ombrivote-votes: the output file '" + path.string() +
                               "' does not hold JSON lines, and this run writes JSON lines: give --new for a new file "
                               "beside it, or --overwrite to replace it\n");
    std::filesystem::remove(path);
}

TEST(VotesProgramOnWindows, WithoutABaseSaysSoAndExits2)
{
    const Finished finished = RunProgram("");
    EXPECT_EQ(finished.status, static_cast<DWORD>(ExitStatus::NoBase));
    EXPECT_EQ(finished.out, "");
    EXPECT_EQ(finished.err, NoBaseText);
}

// A roster as Excel saves "CSV" on Windows: Windows-1252, `;`, a header.
// The names come out as UTF-8 and the program says how it read the file.
TEST(VotesProgramOnWindows, RosterFromASpreadsheetGivesUtf8Names)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "ombrivote-roster-1252.csv";
    {
        std::ofstream roster(path, std::ios::binary);
        roster << "Name;ID Code\r\n";
        for (const std::uint32_t remoteID : DemoRemotes::RemoteIDs())
            roster << "Zo\xEB " << remoteID << ";" << IdCodeText(static_cast<std::int32_t>(remoteID)) << "\r\n";
    }
    const std::string file = path.string();
    const Finished finished = RunProgram("--demo --json --count 2 --roster \"" + file + "\"");
    std::filesystem::remove(path);
    EXPECT_EQ(finished.status, static_cast<DWORD>(ExitStatus::Ok)) << finished.err;
    const std::vector<std::string> lines = Lines(finished.out);
    ASSERT_EQ(lines.size(), 2u) << finished.out;
    for (const std::string& line : lines)
        EXPECT_NE(line.find("\"name\":\"Zo\xC3\xAB "), std::string::npos) << line;
    EXPECT_EQ(finished.err, "ombrivote-votes: roster '" + file + "': not UTF-8, read as Windows-1252\n"
                            "ombrivote-votes: roster '" + file + "': columns taken from the header: \"ID Code\" as "
                            "id_code, \"Name\" as name\n");
}

struct EarlyCase {
    const char* arguments;
    int status;
    const char* err;
};

class BeforeTheBaseOnWindows : public ::testing::TestWithParam<EarlyCase> {};

TEST_P(BeforeTheBaseOnWindows, FailsWithOneLine)
{
    const Finished finished = RunProgram(GetParam().arguments);
    EXPECT_EQ(finished.status, static_cast<DWORD>(GetParam().status));
    EXPECT_EQ(finished.err, GetParam().err);
    EXPECT_EQ(finished.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BeforeTheBaseOnWindows,
    ::testing::Values(EarlyCase{"--bogus", ExitStatus::Usage, "ombrivote-votes: unknown option '--bogus' (see --help)\n"},
                      EarlyCase{"--demo --output no-such-folder\\votes.csv", ExitStatus::FileError,
                                "ombrivote-votes: cannot open the output file 'no-such-folder\\votes.csv': No such file "
                                "or directory\n"},
                      EarlyCase{"--demo --roster no-such-roster.csv", ExitStatus::FileError,
                                "ombrivote-votes: cannot read the roster 'no-such-roster.csv': No such file or "
                                "directory\n"},
                      EarlyCase{"--demo --roster C:\\windows", ExitStatus::FileError,
                                "ombrivote-votes: cannot read the roster 'C:\\windows': Is a directory\n"},
                      EarlyCase{"--demo --roster NUL", ExitStatus::FileError,
                                "ombrivote-votes: cannot read the roster 'NUL': not a regular file\n"}));

}  // namespace
}  // namespace ombrivote::votelog
