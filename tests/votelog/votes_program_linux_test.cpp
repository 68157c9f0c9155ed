// ombrivote-votes as a process: run as a child in a mount namespace of its
// own, where the FUSE-served nodes stand at /sys and /dev, so that the
// program finds the base exactly as on a machine. Signals, exit statuses,
// and what happens before the base is touched. The output file's handling
// runs in this process through the same entry.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/exit_status.h"
#include "console/system_console.h"
#include "link/api_usb_linux.h"
#include "roster/roster_file.h"
#include "tests/support/base_frames.h"
#include "tests/support/child_program.h"
#include "tests/support/file_text.h"
#include "tests/support/forked_child.h"
#include "tests/support/hidraw_nodes.h"
#include "tests/votelog/scripted_console.h"
#include "votelog/vote_log.h"
#include "votelog/vote_log_tool.h"

namespace ombrivote {

using console::SystemConsoleKeys;
using roster::MaxRosterBytes;
using roster::RosterTooLarge;
namespace ExitStatus = console::ExitStatus;

namespace {

using namespace std::chrono_literals;
using namespace votelog;
using testing::BaseNode;
using testing::ChildProgram;
using testing::DeviceNode;
using testing::Finished;
using testing::FuseHidraw;
using testing::NoNamespace;
using testing::WaitsInOpen;
namespace fs = std::filesystem;

class VotesProgram : public ::testing::Test {
protected:
    static constexpr std::size_t BaseIndex = 1;

    void SetUp() override
    {
        MOUNT_HIDRAW_OR_SKIP(m_fixture, (std::vector{DeviceNode(0, 0x046D, 0xC31C), BaseNode(4, &m_base)}));
        m_dir = fs::temp_directory_path() / ("ombrivote-votes-test-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the program to its end (NoNamespace when none can be made).
    Finished RunToEnd(const std::vector<std::string>& arguments)
    {
        ChildProgram child(*m_fixture, OMBRIVOTE_VOTES_PATH, arguments, m_dir);
        return child.Wait();
    }

    // The system of a run through the program's entry in this process:
    // `console`, the fixture's base, a fixed time.
    ProgramSystem InProcess(ConsoleEvents& console) const
    {
        return {console,
                [this] {
                    return std::make_unique<API_USB::LinuxHidraw>(m_fixture->SysfsClassRoot(), m_fixture->DeviceRoot());
                },
                [] { return std::string("2026-12-22T09:15:02.345+01:00"); },
                SystemConsoleKeys(),
                {}};
    }

    std::size_t VoteRequests() const { return testing::VoteRequestsReceived(m_base); }

    // Waits until the base has received `count` vote requests.
    bool WaitForVoteRequests(std::size_t count, std::chrono::seconds limit = 20s) const
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (VoteRequests() < count) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    sim::SimulatedBase m_base;
    std::unique_ptr<FuseHidraw> m_fixture;
    fs::path m_dir;
};

#define SKIP_WITHOUT_NAMESPACE(finished)  \
    if ((finished).status == NoNamespace) \
    GTEST_SKIP() << "cannot make a mount namespace here (needs root)"

struct StopCase {
    const char* name;
    int signal;
};

class StopSignal : public VotesProgram, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopSignal, PrintsThePendingVotesClosesTheBaseAndExits0)
{
    ChildProgram child(*m_fixture, OMBRIVOTE_VOTES_PATH, {"--json"}, m_dir);
    if (!WaitForVoteRequests(1)) {
        Finished early = child.Wait(1s);
        SKIP_WITHOUT_NAMESPACE(early);
        FAIL() << "no vote request came: " << early.err;
    }
    // Right after a poll, so that the next is 200 ms away: the votes are
    // still at the base when the signal comes.
    const std::size_t polls = VoteRequests();
    ASSERT_TRUE(WaitForVoteRequests(polls + 1));
    ASSERT_TRUE(m_base.Press(0x12ABCD, 'a'));
    ASSERT_TRUE(m_base.Press(0x0A1B2C, 'f'));
    ASSERT_TRUE(m_base.Press(0x12ABCD, 'c'));
    child.Signal(GetParam().signal);
    const Finished finished = child.Wait();

    EXPECT_EQ(finished.status, ExitStatus::Ok) << finished.err;
    EXPECT_EQ(finished.err, "");
    // Each line carries its own time; the rest is exact.
    std::vector<std::string> tails;
    std::istringstream lines(finished.out);
    for (std::string line; std::getline(lines, line);)
        tails.push_back(line.substr(line.find("\"id_code\"")));
    EXPECT_EQ(tails, (std::vector<std::string>{R"("id_code":"12ABCD74","name":null,"answer":"A","code":1})",
                                               R"("id_code":"0A1B2C3D","name":null,"answer":"F","code":6})",
                                               R"("id_code":"12ABCD74","name":null,"answer":"C","code":3})"}));

    // The end: stop, the votes fetched, the closing text, the reset.
    const auto frames = testing::FramesReceived(m_base, 0, 18);
    std::vector<std::vector<std::uint8_t>> closing;
    for (auto frame = frames.rbegin(); frame != frames.rend() && closing.size() < 3; ++frame)
        closing.insert(closing.begin(), *frame);
    ASSERT_EQ(closing.size(), 3u);
    EXPECT_EQ(std::string(closing[0].begin() + 2, closing[0].end()), "Ombrivote System");
    EXPECT_EQ(std::string(closing[1].begin() + 2, closing[1].end()), "    USB Base    ");
    EXPECT_EQ(std::vector(closing[2].begin(), closing[2].begin() + 3), (std::vector<std::uint8_t>{0x01, 0x17, 0x03}));
    EXPECT_FALSE(m_base.Polling());
    EXPECT_EQ(m_base.PendingVotes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal,
                         ::testing::Values(StopCase{"SIGINT", SIGINT}, StopCase{"SIGTERM", SIGTERM},
                                           StopCase{"SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VotesProgram, CountOnSigusr1AndAtTheEndWithUnique)
{
    ChildProgram child(*m_fixture, OMBRIVOTE_VOTES_PATH, {"--unique"}, m_dir);
    if (!WaitForVoteRequests(1)) {
        Finished early = child.Wait(1s);
        SKIP_WITHOUT_NAMESPACE(early);
        FAIL() << "no vote request came: " << early.err;
    }
    ASSERT_TRUE(m_base.Press(0x12ABCD, 'a'));
    ASSERT_TRUE(m_base.Press(0x12ABCD, 'b'));
    ASSERT_TRUE(m_base.Press(0x0A1B2C, 'c'));
    // Two polls later the votes have been printed.
    ASSERT_TRUE(WaitForVoteRequests(VoteRequests() + 2));
    child.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForVoteRequests(VoteRequests() + 2));
    child.Signal(SIGINT);
    const Finished finished = child.Wait();
    EXPECT_EQ(finished.status, ExitStatus::Ok);
    EXPECT_EQ(finished.err, "remotes seen: 2\nremotes seen: 2\n");
    EXPECT_EQ(std::count(finished.out.begin(), finished.out.end(), '\n'), 3);
}

// The last three frames the base received: the closing lines and the reset.
void ExpectTheBaseClosed(const sim::SimulatedBase& base)
{
    const auto frames = testing::FramesReceived(base, 0, 18);
    ASSERT_GE(frames.size(), 3u);
    const auto text = [](const std::vector<std::uint8_t>& frame) {
        return std::string(frame.begin() + 2, frame.end());
    };
    EXPECT_EQ(text(frames[frames.size() - 3]), "Ombrivote System");
    EXPECT_EQ(text(frames[frames.size() - 2]), "    USB Base    ");
    EXPECT_EQ(std::vector(frames.back().begin(), frames.back().begin() + 3),
              (std::vector<std::uint8_t>{0x01, 0x17, 0x03}));
    EXPECT_FALSE(base.Polling());
}

// `| head -2`: the reader takes two lines and goes. The next vote's write
// finds the pipe closed, and the run ends as at Ctrl-C, without a word.
TEST_F(VotesProgram, AClosedPipeEndsTheRunQuietlyAsCtrlCDoes)
{
    ChildProgram child(*m_fixture, OMBRIVOTE_VOTES_PATH, {}, m_dir);
    if (!WaitForVoteRequests(1)) {
        Finished early = child.Wait(1s);
        SKIP_WITHOUT_NAMESPACE(early);
        FAIL() << "no vote request came: " << early.err;
    }
    ASSERT_TRUE(m_base.Press(0x12ABCD, 'a'));
    const std::string head = child.ReadLinesAndClose(2);
    EXPECT_EQ(head.substr(0, 25), "time,id_code,answer,code\n");
    ASSERT_TRUE(m_base.Press(0x0A1B2C, 'b'));
    const Finished finished = child.Wait();
    EXPECT_EQ(finished.status, ExitStatus::Ok) << finished.err;
    EXPECT_EQ(finished.err, "");
    ExpectTheBaseClosed(m_base);
}

struct FifoCase {
    const char* name;
    const char* option;
    int signal;
};

class OpeningAFifo : public VotesProgram, public ::testing::WithParamInterface<FifoCase> {};

// A FIFO with nobody at the other end holds its opening as an output (as a
// roster it is refused unopened); a stop request must end the program all
// the same, before the base is touched.
TEST_P(OpeningAFifo, DoesNotHoldAStop)
{
    const fs::path fifo = m_dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ChildProgram child(*m_fixture, OMBRIVOTE_VOTES_PATH, {GetParam().option, "fifo"}, m_dir);
    // Until it waits in the opening (or, where the kernel does not say, a
    // while after its start).
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!WaitsInOpen(child.Pid()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(50ms);
    child.Signal(GetParam().signal);
    const Finished finished = child.Wait(10s);
    SKIP_WITHOUT_NAMESPACE(finished);
    EXPECT_EQ(finished.status, ExitStatus::Ok) << "the stop did not end the program: " << finished.err;
    EXPECT_EQ(finished.out, "");
    EXPECT_EQ(m_fixture->CountsOf(BaseIndex).opens, 0u);
}

// A FIFO as the output whose reader does not read (here the test, which
// holds it open and has filled it): Ctrl-C and the other stop signals still
// end the run, with the base closed and status 0, the lines it could not
// write dropped. The same wait serves standard output.
TEST_P(OpeningAFifo, AFullOneDoesNotHoldAStopEither)
{
    const fs::path fifo = m_dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int held = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(held, 0) << std::strerror(errno);
    ASSERT_GE(::fcntl(held, F_SETPIPE_SZ, 4096), 0) << std::strerror(errno);
    ChildProgram child(*m_fixture, OMBRIVOTE_VOTES_PATH, {GetParam().option, "fifo"}, m_dir);
    if (!WaitForVoteRequests(1)) {
        ::close(held);
        Finished early = child.Wait(1s);
        SKIP_WITHOUT_NAMESPACE(early);
        FAIL() << "no vote request came: " << early.err;
    }
    // Byte by byte: a larger write is refused whole once it does not fit.
    while (::write(held, "x", 1) > 0)
        ;
    ASSERT_EQ(errno, EAGAIN) << std::strerror(errno);
    ASSERT_TRUE(m_base.Press(0x12ABCD, 'a'));
    // The poll that takes the vote writes its line, which waits.
    const std::size_t polls = VoteRequests();
    ASSERT_TRUE(WaitForVoteRequests(polls + 1));
    std::this_thread::sleep_for(500ms);
    child.Signal(GetParam().signal);
    const Finished finished = child.Wait(10s);
    ::close(held);
    EXPECT_EQ(finished.status, ExitStatus::Ok) << "the stop did not end the program: " << finished.err;
    ExpectTheBaseClosed(m_base);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpeningAFifo,
                         ::testing::Values(FifoCase{"output_sigint", "--output", SIGINT},
                                           FifoCase{"output_sigterm", "--output", SIGTERM},
                                           FifoCase{"output_sighup", "--output", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether `pid` has ended (a zombie waiting to be reaped) or is gone.
bool HasEnded(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;
    const std::size_t name = line.rfind(')');
    return name == std::string::npos || line.substr(name + 2, 1) == "Z";
}

struct FloodCase {
    const char* name;
    int signal;
    std::vector<std::string> arguments;
};

class SignalFlood : public VotesProgram, public ::testing::WithParamInterface<FloodCase> {};

// Signals sent as fast as they go, from the start of the run until the
// program has ended: count requests hold neither the polls nor the end of
// --duration, and neither they nor stop requests during the end kill the
// finished run or change its status.
TEST_P(SignalFlood, NeitherHoldsTheRunNorKillsItsEnd)
{
    ChildProgram child(*m_fixture, OMBRIVOTE_VOTES_PATH, GetParam().arguments, m_dir);
    if (!WaitForVoteRequests(1)) {
        Finished early = child.Wait(1s);
        SKIP_WITHOUT_NAMESPACE(early);
        FAIL() << "no vote request came: " << early.err;
    }
    const std::size_t before = VoteRequests();
    std::thread flood([&] {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline && !HasEnded(child.Pid())) {
            for (int k = 0; k < 200; ++k)
                child.Signal(GetParam().signal);
        }
    });
    flood.join();
    const Finished finished = child.Wait(5s);
    EXPECT_EQ(finished.status, ExitStatus::Ok)
        << "killed or held (status -1) or failed: " << finished.err.substr(0, 200);
    EXPECT_EQ(finished.out, "time,id_code,answer,code\n");
    std::istringstream lines(finished.err);
    std::size_t answers = 0;
    for (std::string line; std::getline(lines, line); ++answers)
        EXPECT_EQ(line, "remotes seen: 0");
    // At most one answer a poll, and the end's.
    EXPECT_LE(answers, VoteRequests() - before + 3);
    ExpectTheBaseClosed(m_base);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalFlood,
    ::testing::Values(FloodCase{"count_requests_until_the_duration", SIGUSR1, {"--unique", "--duration", "1"}},
                      FloodCase{"stop_requests", SIGINT, {"--unique"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VotesProgram, UnplugEndsWithStatus3AndSaysSoOnce)
{
    ChildProgram child(*m_fixture, OMBRIVOTE_VOTES_PATH, {}, m_dir);
    if (!WaitForVoteRequests(1)) {
        Finished early = child.Wait(1s);
        SKIP_WITHOUT_NAMESPACE(early);
        FAIL() << "no vote request came: " << early.err;
    }
    ASSERT_TRUE(m_base.Press(0x12ABCD, 'e'));
    ASSERT_TRUE(WaitForVoteRequests(VoteRequests() + 2));
    m_fixture->Unplug(BaseIndex);
    const Finished finished = child.Wait();
    EXPECT_EQ(finished.status, ExitStatus::Unplugged);
    EXPECT_EQ(finished.err, "ombrivote-votes: the base was unplugged (1 vote printed)\n");
    EXPECT_EQ(finished.out.substr(0, 25), "time,id_code,answer,code\n");
    EXPECT_EQ(finished.out.substr(finished.out.size() - 14), ",12ABCD74,E,5\n");
}

// No base: the no-base text and status 2. A base whose node refuses to
// open: status 2 and one line that names it and says why, instead of the
// no-base text.
struct WithoutBaseCase {
    const char* name;
    bool basePlugged;
    int openError;  // of the base's node
    std::string err;

    friend void PrintTo(const WithoutBaseCase& c, std::ostream* os) { *os << c.name; }
};

class VotesProgramWithoutBase : public ::testing::TestWithParam<WithoutBaseCase> {};

TEST_P(VotesProgramWithoutBase, PrintsTheMessageAndExits2)
{
    sim::SimulatedBase base;
    std::unique_ptr<FuseHidraw> fixture;
    MOUNT_HIDRAW_OR_SKIP(fixture, testing::NodesWithoutUsableBase(base, GetParam().basePlugged, GetParam().openError));
    ChildProgram child(*fixture, OMBRIVOTE_VOTES_PATH, {"--json"}, fs::temp_directory_path());
    const Finished finished = child.Wait();
    SKIP_WITHOUT_NAMESPACE(finished);
    EXPECT_EQ(finished.status, ExitStatus::NoBase);
    EXPECT_EQ(finished.out, "");
    EXPECT_EQ(finished.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VotesProgramWithoutBase,
    ::testing::Values(WithoutBaseCase{"no_base", false, 0, NoBaseText},
                      WithoutBaseCase{"base_without_access", true, EACCES,
                                      "ombrivote-votes: the base at /dev/hidraw1 cannot be opened: permission denied "
                                      "(install the udev rule 70-ombrivote-base.rules, see step 3 of the Getting "
                                      "Started Guide)\n"},
                      WithoutBaseCase{"base_busy", true, EBUSY,
                                      "ombrivote-votes: the base at /dev/hidraw1 cannot be opened: Device or resource "
                                      "busy\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct EarlyCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string err;
};

class BeforeTheBase : public VotesProgram, public ::testing::WithParamInterface<EarlyCase> {};

TEST_P(BeforeTheBase, FailsWithOneLineAndTouchesNothing)
{
    const auto put = [this](const char* name, const char* text) {
        std::ofstream file(m_dir / name, std::ios::binary);
        file << text;
    };
    put("roster.csv", "id_code,name\n12ABCD74,Ann\n0A1B2C3D\n");
    put("spreadsheet.csv", "Name;ID Code\nAnn;1.2345E+82\n");
    put("pupils.csv", "12ABCD74,Ann\n");
    put("lines.jsonl", "{\"time\":\"2026-12-22T09:15:02.345+01:00\",\"id_code\":\"12ABCD74\"}\n");
    fs::create_directory(m_dir / "a-folder");
    // What is no roster: a FIFO nobody writes to (opening it must not
    // wait), an endless device like /dev/zero, a file beyond the bound.
    ASSERT_EQ(::mkfifo((m_dir / "fifo").c_str(), 0600), 0) << std::strerror(errno);
    ASSERT_EQ(::mknod((m_dir / "zero").c_str(), S_IFCHR | 0600, ::makedev(1, 5)), 0) << std::strerror(errno);
    std::ofstream(m_dir / "large.csv") << "12ABCD74,Ann\n";
    fs::resize_file(m_dir / "large.csv", MaxRosterBytes + 1);
    // Every regular file as it was (a large one by its size), and no new one.
    const auto files = [this] {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::directory_iterator(m_dir)) {
            if (!entry.is_regular_file())
                continue;
            std::string& text = found[entry.path().filename().string()];
            if (entry.file_size() > (1u << 20)) {
                text = "size " + std::to_string(entry.file_size());
                continue;
            }
            text = testing::FileText(entry.path());
        }
        return found;
    };
    const auto before = files();
    const Finished finished = RunToEnd(GetParam().arguments);
    SKIP_WITHOUT_NAMESPACE(finished);
    EXPECT_EQ(finished.status, GetParam().status);
    EXPECT_EQ(finished.err, GetParam().err);
    EXPECT_EQ(finished.out, "");
    EXPECT_EQ(m_fixture->CountsOf(BaseIndex).opens, 0u);
    EXPECT_TRUE(m_base.OutputReports().empty());
    EXPECT_FALSE(fs::exists(m_dir / "votes.csv"));
    EXPECT_EQ(files(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BeforeTheBase,
    ::testing::Values(
        EarlyCase{"usage",
                  {"--count", "x"},
                  ExitStatus::Usage,
                  "ombrivote-votes: --count needs a whole number of votes from 1, not 'x' (see --help)\n"},
        EarlyCase{"output_not_openable",
                  {"--output", "a-folder"},
                  ExitStatus::FileError,
                  "ombrivote-votes: cannot open the output file 'a-folder': Is a directory\n"},
        EarlyCase{"output_in_no_folder",
                  {"--output", "none/votes.csv"},
                  ExitStatus::FileError,
                  "ombrivote-votes: cannot open the output file 'none/votes.csv': No such file or directory\n"},
        EarlyCase{"roster_malformed",
                  {"--roster", "roster.csv", "--output", "votes.csv"},
                  ExitStatus::FileError,
                  "ombrivote-votes: roster 'roster.csv' line 3: fewer fields than the header names\n"},
        EarlyCase{"roster_missing",
                  {"--roster", "class.csv"},
                  ExitStatus::FileError,
                  "ombrivote-votes: cannot read the roster 'class.csv': No such file or directory\n"},
        EarlyCase{"output_of_another_kind",
                  {"--output", "lines.jsonl"},
                  ExitStatus::FileError,
                  "ombrivote-votes: the output file 'lines.jsonl' holds JSON lines, and this run writes CSV: give "
                  "--new for a new file beside it, or --overwrite to replace it\n"},
        EarlyCase{"output_is_the_roster",
                  {"--roster", "pupils.csv", "--output", "./pupils.csv", "--overwrite"},
                  ExitStatus::FileError,
                  "ombrivote-votes: the output file './pupils.csv' is the roster; give --output another file\n"},
        EarlyCase{"new_without_output",
                  {"--new"},
                  ExitStatus::Usage,
                  "ombrivote-votes: --new goes with --output (see --help)\n"},
        EarlyCase{"roster_mangled_by_a_spreadsheet",
                  {"--roster", "spreadsheet.csv"},
                  ExitStatus::FileError,
                  "ombrivote-votes: roster 'spreadsheet.csv' line 2: '1.2345E+82' is not an ID code: a spreadsheet "
                  "took the ID code 12345E78 for a number and wrote it in scientific notation; import the ID code "
                  "column as text (LibreOffice: column type Text in the import dialog; Excel: Data > From Text/CSV, "
                  "Transform Data, data type Text) and save the roster again\n"},
        EarlyCase{"roster_folder",
                  {"--roster", "a-folder"},
                  ExitStatus::FileError,
                  "ombrivote-votes: cannot read the roster 'a-folder': it is a folder, not a file\n"},
        EarlyCase{"roster_fifo",
                  {"--roster", "fifo"},
                  ExitStatus::FileError,
                  "ombrivote-votes: cannot read the roster 'fifo': not a regular file (a FIFO)\n"},
        EarlyCase{"roster_endless_device",
                  {"--roster", "zero", "--output", "votes.csv"},
                  ExitStatus::FileError,
                  "ombrivote-votes: cannot read the roster 'zero': not a regular file (a character device)\n"},
        EarlyCase{"roster_too_large",
                  {"--roster", "large.csv"},
                  ExitStatus::FileError,
                  "ombrivote-votes: cannot read the roster 'large.csv': " + std::string(RosterTooLarge) + "\n"},
        // A regular file whose read fails: the child's own memory from 0.
        EarlyCase{"roster_read_error",
                  {"--roster", "/proc/self/mem"},
                  ExitStatus::FileError,
                  "ombrivote-votes: cannot read the roster '/proc/self/mem': Input/output error\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A standard descriptor closed at start is opened on the null device, so
// that neither the lines nor the tally go into what the program opens
// next: the base's node, or the output file.
struct ClosedCase {
    const char* name;
    std::vector<int> closed;
    std::vector<std::string> arguments;
    std::string file;  // what votes.csv holds after the run
};

class ClosedStandardDescriptors : public VotesProgram, public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(ClosedStandardDescriptors, AreOpenedOnTheNullDevice)
{
    ChildProgram child(*m_fixture, OMBRIVOTE_VOTES_PATH, GetParam().arguments, m_dir,
                       {.withNullDevice = true, .closed = GetParam().closed});
    if (!WaitForVoteRequests(1)) {
        Finished early = child.Wait(1s);
        SKIP_WITHOUT_NAMESPACE(early);
        FAIL() << "no vote request came: " << early.err;
    }
    ASSERT_TRUE(m_base.Press(0x12ABCD, 'a'));
    const Finished finished = child.Wait();
    EXPECT_EQ(finished.status, ExitStatus::Ok) << finished.err;
    // Only command frames reached the base, never text.
    for (const auto& frame : testing::FramesReceived(m_base, 0, 3))
        ASSERT_EQ(frame[0], 0x01) << std::string(frame.begin(), frame.end());
    const std::string text = testing::FileText(m_dir / "votes.csv");
    EXPECT_EQ(std::regex_replace(text, std::regex("\\d{4}-\\d\\d-\\d\\dT[^,]+"), "TIME"), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosedStandardDescriptors,
                         ::testing::Values(ClosedCase{"input_and_output", {0, 1}, {"--count", "1"}, ""},
                                           ClosedCase{"output_and_error_with_a_file",
                                                      {1, 2},
                                                      {"--count", "1", "--tally", "--unique", "--output", "votes.csv"},
                                                      "\xEF\xBB\xBFtime,id_code,answer,code\n"
                                                      "TIME,12ABCD74,A,1\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// What cannot seek is written to as standard output is: the header always,
// no byte order mark, no check of what it held.
TEST_F(VotesProgram, OutputThatCannotSeekIsWrittenAsAStream)
{
    // Standard output (a pipe here) by its name.
    Finished finished = RunToEnd({"--demo", "--count", "2", "--output", "/proc/self/fd/1"});
    SKIP_WITHOUT_NAMESPACE(finished);
    EXPECT_EQ(finished.status, ExitStatus::Ok) << finished.err;
    EXPECT_EQ(finished.out.rfind("time,id_code,answer,code\n", 0), 0u) << finished.out;
    EXPECT_EQ(std::count(finished.out.begin(), finished.out.end(), '\n'), 3) << finished.out;

    // A FIFO with a reader.
    const fs::path fifo = m_dir / "votes.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string read;
    std::thread reader([&] { read = testing::FileText(fifo); });
    finished = RunToEnd({"--demo", "--count", "2", "--json", "--output", "votes.fifo"});
    // A reader still waiting for a writer (the program did not get so far)
    // is let go.
    if (const int release = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); release >= 0)
        ::close(release);
    reader.join();
    EXPECT_EQ(finished.status, ExitStatus::Ok) << finished.err;
    EXPECT_EQ(finished.out, "");
    EXPECT_EQ(std::count(read.begin(), read.end(), '\n'), 2) << read;
    EXPECT_EQ(read.rfind("{\"time\":", 0), 0u) << read;
}

// Through the program's entry in this process: two runs into one file.
TEST_F(VotesProgram, OutputFileIsAppendedToWithOneHeader)
{
    const std::string path = (m_dir / "votes.csv").string();
    for (char answer : {'a', 'b'}) {
        testing::ScriptedConsole console;
        console.awaited = "the one vote of --count 1";
        console.hook = [&, pressed = false]() mutable {
            if (!pressed && m_base.Polling()) {
                pressed = m_base.Press(0x12ABCD, answer);
            }
        };
        const ProgramSystem system = InProcess(console);
        const std::vector<std::string_view> arguments = {"--output", path, "--count", "1"};
        std::ostringstream out, err;
        ASSERT_EQ(RunVotesProgram(arguments, system, out, err), ExitStatus::Ok) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    const std::string text = testing::FileText(path);
    EXPECT_EQ(text,
              "\xEF\xBB\xBFtime,id_code,answer,code\n"
              "2026-12-22T09:15:02.345+01:00,12ABCD74,A,1\n"
              "2026-12-22T09:15:02.345+01:00,12ABCD74,B,2\n");
}

// A roster as a spreadsheet on Windows saves it: Windows-1252, `;`, a
// header; the names come out as UTF-8 and the program says how it read it.
TEST_F(VotesProgram, RosterFromASpreadsheetIsReadAndSaysHow)
{
    const std::string roster = (m_dir / "class.csv").string();
    std::ofstream(roster, std::ios::binary) << "Name;ID Code;Student number\r\nZo\xEB M\xFCller;12abcd74;1001\r\n";
    testing::ScriptedConsole console;
    console.hook = [&, pressed = false]() mutable {
        if (!pressed && m_base.Polling())
            pressed = m_base.Press(0x12ABCD, 'b');
    };
    const ProgramSystem system = InProcess(console);
    const std::vector<std::string_view> arguments = {"--roster", roster, "--json", "--count", "1"};
    std::ostringstream out, err;
    ASSERT_EQ(RunVotesProgram(arguments, system, out, err), ExitStatus::Ok) << err.str();
    EXPECT_EQ(out.str(),
              "{\"time\":\"2026-12-22T09:15:02.345+01:00\",\"id_code\":\"12ABCD74\","
              "\"name\":\"Zo\xC3\xAB M\xC3\xBCller\",\"answer\":\"B\",\"code\":2}\n");
    EXPECT_EQ(err.str(), "ombrivote-votes: roster '" + roster + "': not UTF-8 (byte 3 of line 2 is 0xEB), read as Windows-1252\n"
                         "ombrivote-votes: roster '" + roster + "': columns taken from the header: \"ID Code\" as "
                         "id_code, \"Name\" as name, \"Student number\" as student_id\n");
}

}  // namespace
}  // namespace ombrivote
