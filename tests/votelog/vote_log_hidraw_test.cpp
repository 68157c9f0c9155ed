// The road of votes from virtual remotes through the FUSE-served hidraw
// node, the Linux backend, the link and the protocol into the vote log's
// lines, run in this process on real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "console/exit_status.h"
#include "link/api_usb_linux.h"
#include "program/base_stack.h"
#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "protocol/monotonic_clock.h"
#include "tests/support/base_frames.h"
#include "tests/support/hidraw_nodes.h"
#include "tests/support/sim_rig.h"
#include "tests/votelog/scripted_console.h"
#include "votelog/output_file.h"
#include "votelog/vote_log.h"
#include "votelog/vote_record.h"

namespace ombrivote {

namespace ExitStatus = console::ExitStatus;

namespace {

using namespace votelog;
using testing::BaseNode;
using testing::DeviceNode;
using testing::FuseHidraw;

constexpr std::string_view Time = "2026-12-22T09:15:02.345+01:00";

struct Remote {
    std::uint32_t remoteID;
    char answer;
    std::string csv;  // the line the vote gives, without LF
    std::string json;
};

// Five remotes; the class presses these four times over, 20 votes.
const std::vector<Remote> Class = {
    {0x12ABCD, 'a', "2026-12-22T09:15:02.345+01:00,12ABCD74,A,1",
     R"({"time":"2026-12-22T09:15:02.345+01:00","id_code":"12ABCD74","name":null,"answer":"A","code":1})"},
    {0x0A1B2C, 'f', "2026-12-22T09:15:02.345+01:00,0A1B2C3D,F,6",
     R"({"time":"2026-12-22T09:15:02.345+01:00","id_code":"0A1B2C3D","name":null,"answer":"F","code":6})"},
    {0x010203, 'c', "2026-12-22T09:15:02.345+01:00,01020300,C,3",
     R"({"time":"2026-12-22T09:15:02.345+01:00","id_code":"01020300","name":null,"answer":"C","code":3})"},
    {0x00000F, 'e', "2026-12-22T09:15:02.345+01:00,00000F0F,E,5",
     R"({"time":"2026-12-22T09:15:02.345+01:00","id_code":"00000F0F","name":null,"answer":"E","code":5})"},
    {0xFFFFFF, 'b', "2026-12-22T09:15:02.345+01:00,FFFFFFFF,B,2",
     R"({"time":"2026-12-22T09:15:02.345+01:00","id_code":"FFFFFFFF","name":null,"answer":"B","code":2})"},
};
constexpr int Rounds = 4;

class VoteLogThroughHidraw : public ::testing::Test {
protected:
    static constexpr std::size_t BaseIndex = 1;

    void SetUp() override
    {
        MOUNT_HIDRAW_OR_SKIP(m_fixture, (std::vector{DeviceNode(0, 0x046D, 0xC31C), BaseNode(2, &m_base)}));
        m_backend = std::make_unique<API_USB::LinuxHidraw>(m_fixture->SysfsClassRoot(), m_fixture->DeviceRoot());
        m_stack = std::make_unique<BaseStack>(*m_backend, m_console);
    }

    // Runs the log; `onPolling` runs once, at the first delivery of events
    // after the first vote request reached the base, and `later` at every
    // delivery after that.
    int Run(const VotesOptions& options, std::function<void()> onPolling, const Roster* roster = nullptr,
            std::function<void()> later = nullptr, std::ostream* out = nullptr)
    {
        m_console.hook = [this, onPolling, later, polling = false]() mutable {
            if (polling) {
                if (later)
                    later();
            } else if (testing::VoteRequestsReceived(m_base) > 0) {
                polling = true;
                onPolling();
            }
        };
        StreamOutput streamOutput(out ? *out : m_out);
        VoteLog log(
            options, roster,
            {m_stack->link, m_stack->comms, m_stack->api, m_console, m_stack->clock, [] { return std::string(Time); }},
            streamOutput, m_err, true);
        const int status = log.Run();
        m_console.hook = nullptr;
        return status;
    }

    void PressClass()
    {
        for (int round = 0; round < Rounds; ++round) {
            for (const Remote& remote : Class)
                ASSERT_TRUE(m_base.Press(remote.remoteID, remote.answer));
        }
    }

    std::vector<std::string> OutputLines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(m_out.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    sim::SimulatedBase m_base;
    std::unique_ptr<FuseHidraw> m_fixture;
    std::unique_ptr<API_USB::LinuxHidraw> m_backend;
    testing::ScriptedConsole m_console;
    std::unique_ptr<BaseStack> m_stack;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

struct FormatCase {
    const char* name;
    bool json;
};

class EveryVoteOnce : public VoteLogThroughHidraw, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(EveryVoteOnce, InTheOrderOfTheStore)
{
    VotesOptions options;
    options.json = GetParam().json;
    options.count = static_cast<std::int64_t>(Class.size()) * Rounds;
    m_console.awaited = "the 20 votes of the class";
    const int status = Run(options, [this] {
        // Stray reports first: an answer to no command, and a vote packet
        // with a number that is not the one expected, whose votes must not
        // appear. Then the first packet of the answer is lost: 20 votes go
        // as 14 + 6, the second is ignored for its number, and both are
        // sent again for the next request.
        m_base.QueueRawReport({0x00, 0x02, 0x42, 0x00});
        m_base.QueueRawReport(testing::VotePacketReport(0, 0x77, 0x78, {{'d', 0x5A5A5A}}));
        m_base.LoseNextVotePackets(1);
        PressClass();
    });
    ASSERT_EQ(status, ExitStatus::Ok) << m_err.str();

    std::vector<std::string> expected;
    if (!GetParam().json)
        expected.push_back("time,id_code,answer,code");
    for (int round = 0; round < Rounds; ++round) {
        for (const Remote& remote : Class)
            expected.push_back(GetParam().json ? remote.json : remote.csv);
    }
    EXPECT_EQ(OutputLines(), expected);
    EXPECT_EQ(m_err.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryVoteOnce, ::testing::Values(FormatCase{"csv", false}, FormatCase{"json", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VoteLogThroughHidraw, PendingVotesArePrintedOnStopAndTheBaseIsClosed)
{
    VotesOptions options;
    const int status = Run(options, [this] {
        PressClass();
        m_console.stop = true;
    });
    ASSERT_EQ(status, ExitStatus::Ok) << m_err.str();
    const std::vector<std::string> lines = OutputLines();
    ASSERT_EQ(lines.size(), 1 + Class.size() * Rounds);
    EXPECT_EQ(lines[1], Class[0].csv);
    EXPECT_EQ(lines.back(), Class.back().csv);

    // After the last vote request: the two closing lines, then the reset.
    const auto frames = testing::FramesReceived(m_base, 0, 18);
    ASSERT_GE(frames.size(), 3u);
    const auto text = [](const std::vector<std::uint8_t>& frame) {
        return std::string(frame.begin() + 2, frame.end());
    };
    EXPECT_EQ(frames[frames.size() - 3][1], 0x13);
    EXPECT_EQ(text(frames[frames.size() - 3]), "Ombrivote System");
    EXPECT_EQ(frames[frames.size() - 2][1], 0x14);
    EXPECT_EQ(text(frames[frames.size() - 2]), "    USB Base    ");
    EXPECT_EQ(std::vector(frames.back().begin(), frames.back().begin() + 3),
              (std::vector<std::uint8_t>{0x01, 0x17, 0x03}));
    EXPECT_EQ(m_base.LcdLines()[0], "Ombrivote System");
}

// The tally counts the votes that the lines show: with --unique each
// remote's first, else each remote's last.
struct TallyCase {
    const char* name;
    bool unique;
    std::vector<std::string> lines;  // after the votes' own
    std::string err;
};

class TallyRule : public VoteLogThroughHidraw, public ::testing::WithParamInterface<TallyCase> {};

TEST_P(TallyRule, FollowsTheLinesAndSaysWhichItUsed)
{
    VotesOptions options;
    options.unique = GetParam().unique;
    options.tally = true;
    options.json = true;
    const int status = Run(options, [this] {
        ASSERT_TRUE(m_base.Press(0x12ABCD, 'a'));
        ASSERT_TRUE(m_base.Press(0x010203, 'c'));
        ASSERT_TRUE(m_base.Press(0x12ABCD, 'b'));  // changes its mind
        ASSERT_TRUE(m_base.Press(0x0A1B2C, 'f'));
        ASSERT_TRUE(m_base.Press(0x010203, 'c'));
        m_console.countRequests = 1;
        m_console.stop = true;
    });
    ASSERT_EQ(status, ExitStatus::Ok) << m_err.str();
    const std::string c =
        R"({"time":"2026-12-22T09:15:02.345+01:00","id_code":"01020300","name":null,"answer":"C","code":3})";
    const std::string b =
        R"({"time":"2026-12-22T09:15:02.345+01:00","id_code":"12ABCD74","name":null,"answer":"B","code":2})";
    std::vector<std::string> expected = GetParam().unique
                                            ? std::vector<std::string>{Class[0].json, c, Class[1].json}
                                            : std::vector<std::string>{Class[0].json, c, b, Class[1].json, c};
    expected.insert(expected.end(), GetParam().lines.begin(), GetParam().lines.end());
    EXPECT_EQ(OutputLines(), expected);
    // The count asked for before any vote came, then the end's.
    EXPECT_EQ(m_err.str(), GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TallyRule,
    ::testing::Values(
        TallyCase{"unique_first_votes",
                  true,
                  {R"({"type":"tally","rule":"first","tally":{"A":1,"B":0,"C":1,"D":0,"E":0,"F":1},"remotes":3})"},
                  "remotes seen: 0\n"
                  "remotes seen: 3\n"
                  "tally of each remote's first vote (--unique)\n"
                  "answer     count\n"
                  "A              1\n"
                  "B              0\n"
                  "C              1\n"
                  "D              0\n"
                  "E              0\n"
                  "F              1\n"
                  "total          3\n"},
        TallyCase{"every_vote_last_votes",
                  false,
                  {R"({"type":"tally","rule":"last","tally":{"A":0,"B":1,"C":1,"D":0,"E":0,"F":1},"remotes":3})"},
                  "remotes seen: 0\n"
                  "tally of each remote's last vote\n"
                  "answer     count\n"
                  "A              0\n"
                  "B              1\n"
                  "C              1\n"
                  "D              0\n"
                  "E              0\n"
                  "F              1\n"
                  "total          3\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VoteLogThroughHidraw, RosterNamesKnownRemotesAndMarksOthers)
{
    const Roster::ParseResult parsed = Roster::Parse("id_code,name\n12ABCD74,\"Smith, Ann\"\n01020300,Bo \"B\" Li\n");
    ASSERT_TRUE(parsed.roster) << parsed.error;
    VotesOptions options;
    options.count = 3;
    m_console.awaited = "3 votes";
    const int status = Run(
        options,
        [this] {
            ASSERT_TRUE(m_base.Press(0x12ABCD, 'a'));
            ASSERT_TRUE(m_base.Press(0x4A3F21, 'd'));
            ASSERT_TRUE(m_base.Press(0x010203, 'c'));
        },
        &*parsed.roster);
    ASSERT_EQ(status, ExitStatus::Ok) << m_err.str();
    EXPECT_EQ(m_out.str(),
              "time,id_code,name,answer,code\n"
              "2026-12-22T09:15:02.345+01:00,12ABCD74,\"Smith, Ann\",A,1\n"
              "2026-12-22T09:15:02.345+01:00,4A3F2154,(unknown),D,4\n"
              "2026-12-22T09:15:02.345+01:00,01020300,\"Bo \"\"B\"\" Li\",C,3\n");
}

// An output that takes nothing, as a full disk or a closed pipe.
class RefusingBuffer final : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST_F(VoteLogThroughHidraw, OutputThatFailsEndsTheRunWithStatus1AndTheBaseClosed)
{
    RefusingBuffer refusing;
    std::ostream failingStream(&refusing);
    StreamOutput failing(failingStream);
    VotesOptions options;
    VoteLog log(
        options, nullptr,
        {m_stack->link, m_stack->comms, m_stack->api, m_console, m_stack->clock, [] { return std::string(Time); }},
        failing, m_err, true);
    EXPECT_EQ(log.Run(), ExitStatus::FileError);
    EXPECT_EQ(m_err.str(), "ombrivote-votes: cannot write to standard output; the run ends\n");
    EXPECT_EQ(m_base.LcdLines()[0], "Ombrivote System");
    EXPECT_EQ(m_base.LcdLines()[1], "    USB Base    ");
    EXPECT_FALSE(m_base.Polling());
}

// A full disk, as /dev/full is: the line names the file and the cause.
TEST_F(VoteLogThroughHidraw, AFullOutputFileIsNamedWithTheCause)
{
    OutputFile::Opened full = OutputFile::Open({"/dev/full", OutputMode::Append, {false, CsvHeader(false)}, {}, ""});
    ASSERT_TRUE(full.file) << full.error;
    VotesOptions options;
    VoteLog log(
        options, nullptr,
        {m_stack->link, m_stack->comms, m_stack->api, m_console, m_stack->clock, [] { return std::string(Time); }},
        *full.file, m_err, full.file->NeedsHeader());
    EXPECT_EQ(log.Run(), ExitStatus::FileError);
    EXPECT_EQ(m_err.str(),
              "ombrivote-votes: cannot write to the output file '/dev/full': No space left on device; the run ends\n");
    EXPECT_FALSE(m_base.Polling());
}

TEST_F(VoteLogThroughHidraw, UnplugEndsTheRunWithStatus3AfterWhatWasPrinted)
{
    VotesOptions options;
    options.lcd = true;
    m_console.awaited = "the echo \"ID = 12ABCD74\" on the LCD, at which the base is unplugged";
    bool unplugged = false;
    const int status = Run(
        options, [this] { ASSERT_TRUE(m_base.Press(0x12ABCD, 'a')); }, nullptr,
        [&] {
            // Once the vote is printed and echoed on the LCD.
            if (!unplugged && m_base.LcdLines()[1] == "ID = 12ABCD74   ") {
                unplugged = true;
                EXPECT_TRUE(m_fixture->WaitUntilReadersDrained(BaseIndex, std::chrono::seconds(10)));
                m_fixture->Unplug(BaseIndex);
                m_fixture->ResetCounts();
            }
        });
    ASSERT_TRUE(unplugged);
    EXPECT_EQ(status, ExitStatus::Unplugged);
    EXPECT_EQ(m_out.str(), "time,id_code,answer,code\n" + Class[0].csv + "\n");
    EXPECT_EQ(m_err.str(), "ombrivote-votes: the base was unplugged (1 vote printed)\n");
    EXPECT_EQ(m_base.LcdLines()[0], "Vote = A        ");
    // Nothing more went to the node: no closing text, no reset.
    EXPECT_EQ(m_fixture->CountsOf(BaseIndex).writes, 0u);
}

// A count request at every delivery of events, as a flood of SIGUSR1 gives:
// answered once a poll at most, while the polls and the deadline go on.
TEST_F(VoteLogThroughHidraw, AFloodOfCountRequestsIsAnsweredOnceAPoll)
{
    VotesOptions options;
    options.unique = true;
    options.durationSeconds = 1.0;
    const int status = Run(
        options, [this] { ASSERT_TRUE(m_base.Press(0x12ABCD, 'a')); }, nullptr,
        [this] { m_console.countRequests = 1000; });
    ASSERT_EQ(status, ExitStatus::Ok) << m_err.str();
    const std::string err = m_err.str();
    const auto answers = std::count(err.begin(), err.end(), '\n');
    // Five polls in a second, and the end's line.
    EXPECT_GE(answers, 3);
    EXPECT_LE(answers, 8) << err;
    EXPECT_GE(testing::VoteRequestsReceived(m_base), 4u);
    EXPECT_EQ(err.substr(err.size() - 16), "remotes seen: 1\n");
    EXPECT_EQ(OutputLines().size(), 2u);
}

// After Ctrl-C in a terminal, which leaves "^C" on its line, the end's
// lines start on a line of their own; elsewhere nothing is added.
TEST_F(VoteLogThroughHidraw, TheEndsLinesStartOnANewLineAfterCtrlCInATerminal)
{
    for (const bool midLine : {false, true}) {
        m_err.str("");
        m_console.stop = false;
        m_console.midLine = midLine;
        VotesOptions options;
        options.tally = true;
        const int status = Run(options, [this] { m_console.stop = true; });
        ASSERT_EQ(status, ExitStatus::Ok) << m_err.str();
        // One LF before the tally's first line, or none.
        const std::string err = m_err.str();
        ASSERT_GE(err.size(), 2u);
        EXPECT_EQ(err[0] == '\n', midLine) << err;
        EXPECT_NE(err[midLine ? 1 : 0], '\n') << err;
    }
}

// An output whose every write fails with `error`, after taking nothing.
class FailingOutput : public std::streambuf {
public:
    explicit FailingOutput(int error) : m_error(error) {}

protected:
    int_type overflow(int_type) override { return Fail(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return Fail(), 0; }

private:
    int_type Fail()
    {
        errno = m_error;
        return traits_type::eof();
    }
    int m_error;
};

struct OutputGoneCase {
    const char* name;
    int error;
    int status;
    std::string err;
};

class WhenTheOutputFails : public VoteLogThroughHidraw, public ::testing::WithParamInterface<OutputGoneCase> {};

// A reader that has gone (a closed pipe) ends the run as Ctrl-C does, without
// a word; any other failure is said and is status 1. The base is closed
// either way.
TEST_P(WhenTheOutputFails, TheRunEndsAndTheBaseIsClosed)
{
    FailingOutput failing(GetParam().error);
    std::ostream out(&failing);
    VotesOptions options;
    // The header's write fails already.
    const int status = Run(
        options, [] {}, nullptr, nullptr, &out);
    EXPECT_EQ(status, GetParam().status);
    EXPECT_EQ(m_err.str(), GetParam().err);
    EXPECT_FALSE(m_base.Polling());
    EXPECT_EQ(m_base.LcdLines()[0], "Ombrivote System");
}

INSTANTIATE_TEST_SUITE_P(Errors, WhenTheOutputFails,
                         ::testing::Values(OutputGoneCase{"closed_pipe", EPIPE, ExitStatus::Ok, ""},
                                           OutputGoneCase{"disk_full", ENOSPC, ExitStatus::FileError,
                                                          "ombrivote-votes: cannot write to standard output: No space "
                                                          "left on device; the run ends\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ombrivote
