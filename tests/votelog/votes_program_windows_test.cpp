// ombrivote-votes.exe as a process of its own: a demo run in both formats,
// the run without a base, and what fails before the base is touched.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/votelog/windows_child.h"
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

TEST(VotesProgramOnWindows, WithoutABaseSaysSoAndExits2)
{
    const Finished finished = RunProgram("");
    EXPECT_EQ(finished.status, static_cast<DWORD>(ExitStatus::NoBase));
    EXPECT_EQ(finished.out, "");
    EXPECT_EQ(finished.err, NoBaseText);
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
                                "or directory\n"}));

}  // namespace
}  // namespace ombrivote::votelog
