// ombrivote-class run as a process of its own, in a mount namespace where
// the FUSE-served nodes stand at /sys and /dev, so that it finds the base
// exactly as on a machine; driven through its standard input, watched on
// its standard output, its lesson file read back afterwards. Also the
// demo's simulated base, and a kill in the middle of a burst of votes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/exit_status.h"
#include "lesson/lesson_store.h"
#include "program/no_base_text.h"
#include "program/remote_id_code.h"
#include "tests/classroom/integrity_check.h"
#include "tests/classroom/read_back.h"
#include "tests/support/base_frames.h"
#include "tests/support/child_program.h"
#include "tests/support/forked_child.h"
#include "tests/support/hidraw_nodes.h"

namespace ombrivote {
namespace {

using namespace std::chrono_literals;
using testing::BaseNode;
using testing::ChildProgram;
using testing::DeviceNode;
using testing::Finished;
using testing::FuseHidraw;
using testing::NoNamespace;
namespace fs = std::filesystem;

constexpr int Remotes = 40;

std::uint32_t RemoteOf(int k)
{
    return 0x100000u + static_cast<std::uint32_t>(k) * 0x1111u;
}

// The answer of remote k to question q: a to e.
char AnswerOf(int k, int q)
{
    return static_cast<char>('a' + (k + q) % 5);
}

// The votes that the output says were counted for question q (any round).
int CountedFor(const std::string& output, int q)
{
    static const std::regex line(R"(^question (\d+)(?: round \d+)?: (\d+) counted$)");
    int total = 0;
    std::istringstream lines(output);
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (std::regex_match(text, match, line) && std::stoi(match[1]) == q)
            total += std::stoi(match[2]);
    }
    return total;
}

testing::ChildSetup WithInput()
{
    testing::ChildSetup setup;
    setup.withInput = true;
    return setup;
}

class ClassProgram : public ::testing::Test {
protected:
    static constexpr std::size_t BaseIndex = 1;

    void SetUp() override
    {
        std::signal(SIGPIPE, SIG_IGN);
        MOUNT_HIDRAW_OR_SKIP(m_fixture, (std::vector{DeviceNode(0, 0x046D, 0xC31C), BaseNode(4, &m_base)}));
        m_dir = fs::temp_directory_path() / ("ombrivote-class-test-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_lesson = m_dir / "lesson.lesson";
        std::ofstream roster(m_dir / "7B.csv");
        roster << "id_code,name,student_id\n";
        for (int k = 0; k < Remotes; ++k)
            roster << IdCodeText(static_cast<std::int32_t>(RemoteOf(k))) << ",Pupil " << k << ",S-" << 1000 + k << '\n';
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::unique_ptr<ChildProgram> StartRun(std::vector<std::string> more = {})
    {
        std::vector<std::string> arguments{"run", "--lesson", m_lesson.string(), "--roster",
                                           (m_dir / "7B.csv").string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return std::make_unique<ChildProgram>(*m_fixture, OMBRIVOTE_CLASS_PATH, arguments, m_dir, WithInput());
    }

    // Waits until the output says that `total` votes of question q were
    // counted.
    static bool WaitForCounted(ChildProgram& child, int q, int total, std::chrono::seconds limit = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (CountedFor(child.Output(), q) < total) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            child.WaitForOutput("\n", child.Output().size(), 200ms);
        }
        return CountedFor(child.Output(), q) == total;
    }

    sim::SimulatedBase m_base;
    std::unique_ptr<FuseHidraw> m_fixture;
    fs::path m_dir, m_lesson;
};

#define START_OR_SKIP(child)                                                   \
    if (!(child)->WaitForOutput("lesson file: ")) {                            \
        const Finished early = (child)->Wait(5s);                              \
        if (early.status == NoNamespace)                                       \
            GTEST_SKIP() << "cannot make a mount namespace here (needs root)"; \
        FAIL() << "the lesson did not start: " << early.err;                   \
    }

TEST_F(ClassProgram, ThreeQuestionsOfFortyRemotesEveryVoteInTheFileOnce)
{
    auto child = StartRun();
    START_OR_SKIP(child);
    for (int q = 1; q <= 3; ++q) {
        ASSERT_TRUE(child->Write("open\n"));
        ASSERT_TRUE(child->WaitForOutput("question " + std::to_string(q) + " open\n")) << child->Output();
        // Forty votes at once: packets of 14, 14 and 12; in question 2 one
        // of them is lost on the way and sent again.
        if (q == 2)
            m_base.LoseNextVotePackets(1);
        for (int k = 0; k < Remotes; ++k)
            ASSERT_TRUE(m_base.Press(RemoteOf(k), AnswerOf(k, q)));
        ASSERT_TRUE(WaitForCounted(*child, q, Remotes)) << child->Output();
        ASSERT_TRUE(child->Write(q == 1 ? "close\nkey B\n" : "close\n"));
        ASSERT_TRUE(child->WaitForOutput("question " + std::to_string(q) + " closed: 40 answered\n"))
            << child->Output();
    }
    ASSERT_TRUE(child->Write("quit\n"));
    const Finished finished = child->Wait();
    EXPECT_EQ(finished.status, console::ExitStatus::Ok) << finished.err;
    // Nothing on standard error but how the roster was read.
    std::istringstream errors(finished.err);
    for (std::string line; std::getline(errors, line);)
        EXPECT_EQ(line.rfind("ombrivote-class: roster '", 0), 0u) << line;
    EXPECT_NE(finished.out.find("question 1 key: B\n"), std::string::npos) << finished.out;
    EXPECT_TRUE(finished.out.ends_with("lesson ended: 3 questions\n")) << finished.out;

    std::string error;
    const std::optional<lesson::Lesson> lesson = lesson::LoadLessonFile(m_lesson, error);
    ASSERT_TRUE(lesson) << error;
    EXPECT_EQ(lesson->roster.size(), static_cast<std::size_t>(Remotes));
    ASSERT_EQ(lesson->questions.size(), 3u);
    for (const lesson::Question& question : lesson->questions) {
        ASSERT_EQ(question.rounds.size(), 1u);
        std::map<std::string, std::int16_t> votes;
        for (const lesson::Vote& vote : question.rounds[0].votes)
            EXPECT_TRUE(votes.emplace(vote.voter, vote.code).second) << "twice: " << vote.voter;
        ASSERT_EQ(votes.size(), static_cast<std::size_t>(Remotes)) << "question " << question.number;
        for (int k = 0; k < Remotes; ++k)
            EXPECT_EQ(votes[IdCodeText(static_cast<std::int32_t>(RemoteOf(k)))],
                      AnswerOf(k, question.number) - 'a' + 1);
    }
    EXPECT_EQ(lesson->questions[0].key.Text(), "B");
    struct stat info {};
    ASSERT_EQ(::stat(m_lesson.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ClassProgram, TheBaseUnpluggedAndBackIsOneLineEachAndTheQuestionGoesOn)
{
    auto child = StartRun();
    START_OR_SKIP(child);
    ASSERT_TRUE(child->Write("open\n"));
    ASSERT_TRUE(child->WaitForOutput("question 1 open\n"));
    for (int k = 0; k < 5; ++k)
        ASSERT_TRUE(m_base.Press(RemoteOf(k), 'c'));
    ASSERT_TRUE(WaitForCounted(*child, 1, 5)) << child->Output();

    m_fixture->Unplug(BaseIndex);
    const auto lost = child->WaitForOutput("looking for the base every second\n");
    ASSERT_TRUE(lost) << child->Output();
    m_fixture->Replug(BaseIndex);
    ASSERT_TRUE(child->WaitForOutput("the base is back; the lesson goes on\n", *lost)) << child->Output();
    // The replugged base polls again: the open question takes the rest.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!m_base.Polling() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(m_base.Polling()) << "the replugged base was not polled within 10 s; " << child->Output();
    for (int k = 5; k < 10; ++k)
        ASSERT_TRUE(m_base.Press(RemoteOf(k), 'd'));
    ASSERT_TRUE(WaitForCounted(*child, 1, 10)) << child->Output();
    ASSERT_TRUE(child->Write("close\nquit\n"));
    const Finished finished = child->Wait();
    EXPECT_EQ(finished.status, console::ExitStatus::Ok) << finished.err;
    EXPECT_NE(finished.out.find("question 1 closed: 10 answered\n"), std::string::npos) << finished.out;
    for (const char* line : {"looking for the base every second\n", "the base is back"}) {
        std::size_t count = 0;
        for (std::size_t at = 0; (at = finished.out.find(line, at)) != std::string::npos; ++at)
            ++count;
        EXPECT_EQ(count, 1u) << line << " in\n" << finished.out;
    }
}

TEST_F(ClassProgram, KilledRightAfterItSaidVotesWereCountedTheFileHoldsThemAll)
{
    auto child = StartRun();
    START_OR_SKIP(child);
    ASSERT_TRUE(child->Write("open\n"));
    const auto opened = child->WaitForOutput("question 1 open\n");
    ASSERT_TRUE(opened);

    // A burst: a vote every millisecond from the class, on and on.
    std::atomic<bool> pressing = true;
    std::thread burst([&] {
        for (int n = 0; pressing; ++n) {
            m_base.Press(RemoteOf(n % Remotes), static_cast<char>('a' + n % 6));
            std::this_thread::sleep_for(1ms);
        }
    });
    // Killed at once after its third report of counted votes.
    std::size_t at = *opened;
    for (int reports = 0; reports < 3; ++reports) {
        const auto next = child->WaitForOutput("question 1: ", at);
        if (!next)
            break;
        at = child->WaitForOutput(" counted\n", *next).value_or(*next);
    }
    child->Signal(SIGKILL);
    const Finished finished = child->Wait();
    pressing = false;
    burst.join();
    const std::string said = finished.out.substr(0, at);
    const int counted = CountedFor(said, 1);
    ASSERT_GT(counted, 0) << finished.out;

    // Every vote it said it counted is in the file; the file is sound.
    EXPECT_EQ(testing::IntegrityCheck(m_lesson), "ok");

    std::string error;
    const std::optional<lesson::Lesson> lesson = lesson::LoadLessonFile(m_lesson, error);
    ASSERT_TRUE(lesson) << error;
    ASSERT_EQ(lesson->questions.size(), 1u);
    ASSERT_EQ(lesson->questions[0].rounds.size(), 1u);
    EXPECT_GE(lesson->questions[0].rounds[0].votes.size(), static_cast<std::size_t>(counted)) << said;
}

// No base it can use: the no-base text, or, for a base that is plugged in
// but whose node refuses to open, one line that names it instead; status 2
// either way, and no lesson file left behind.
struct WithoutBaseCase {
    const char* name;
    bool basePlugged;
    std::string err;

    friend void PrintTo(const WithoutBaseCase& c, std::ostream* os) { *os << c.name; }
};

class ClassProgramWithoutBase : public ::testing::TestWithParam<WithoutBaseCase> {};

TEST_P(ClassProgramWithoutBase, SaysWhyAndLeavesNoLessonFile)
{
    sim::SimulatedBase base;
    std::unique_ptr<FuseHidraw> fixture;
    MOUNT_HIDRAW_OR_SKIP(fixture, testing::NodesWithoutUsableBase(base, GetParam().basePlugged));
    const fs::path dir = fs::temp_directory_path() / ("ombrivote-class-no-base-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ChildProgram child(*fixture, OMBRIVOTE_CLASS_PATH, {"run", "--lesson", (dir / "lesson.lesson").string()}, dir,
                       WithInput());
    const Finished finished = child.Wait();
    const bool fileLeft = fs::exists(dir / "lesson.lesson");
    fs::remove_all(dir);
    if (finished.status == NoNamespace)
        GTEST_SKIP() << "cannot make a mount namespace here (needs root)";
    EXPECT_EQ(finished.status, console::ExitStatus::NoBase);
    EXPECT_EQ(finished.err, GetParam().err);
    EXPECT_FALSE(fileLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClassProgramWithoutBase,
    ::testing::Values(WithoutBaseCase{"no_base", false, NoBaseText},
                      WithoutBaseCase{"base_without_access", true,
                                      "ombrivote-class: the base at /dev/hidraw1 cannot be opened: permission denied "
                                      "(install the udev rule 70-ombrivote-base.rules, see step 3 of the Getting "
                                      "Started Guide)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The teacher's window without a base: its box ends on a stop signal (a
// log-off's SIGTERM) as the window does, and the program goes on to its end:
// the no-base status, no lesson file left behind.
TEST(ClassProgramWindowWithoutBase, TheNoBaseBoxEndsOnAStopSignal)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    sim::SimulatedBase base;
    std::unique_ptr<FuseHidraw> fixture;
    MOUNT_HIDRAW_OR_SKIP(fixture, testing::NodesWithoutUsableBase(base, false));
    const fs::path dir = fs::temp_directory_path() / ("ombrivote-class-no-base-box-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ChildProgram child(*fixture, OMBRIVOTE_CLASS_PATH, {"--folder", dir.string(), "--class", "7B"}, dir);
    // Said on standard error just before the box is shown.
    if (!child.WaitForError(NoBaseText)) {
        const Finished early = child.Wait(5s);
        fs::remove_all(dir);
        if (early.status == NoNamespace)
            GTEST_SKIP() << "cannot make a mount namespace here (needs root)";
        FAIL() << "awaited the no-base text for 20 s; the program said: " << early.err;
    }
    child.Signal(SIGTERM);
    const Finished finished = child.Wait(10s);
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        files += entry.path().extension() == ".lesson";
    fs::remove_all(dir);
    EXPECT_EQ(finished.status, console::ExitStatus::NoBase) << finished.err;
    EXPECT_EQ(files, 0u) << "a lesson file was left behind";
}

// The teacher's window's own box at a stop: its lesson folder deleted while
// it runs, a log-off's SIGTERM ends the lesson, which says in a box that
// what could not be saved is lost. The box closes on the stop as well, and
// the program ends with status 1 instead of waiting for its OK.
TEST_F(ClassProgram, TheTeachersWindowsBoxEndsOnAStopSignal)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const fs::path folder = m_dir / "lessons";
    ChildProgram child(*m_fixture, OMBRIVOTE_CLASS_PATH,
                       {"--folder", folder.string(), "--class", "7B", "--roster", (m_dir / "7B.csv").string()}, m_dir);
    // The window polls the base once its lesson runs.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (testing::VoteRequestsReceived(m_base) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    if (testing::VoteRequestsReceived(m_base) == 0) {
        const Finished early = child.Wait(5s);
        if (early.status == NoNamespace)
            GTEST_SKIP() << "cannot make a mount namespace here (needs root)";
        FAIL() << "awaited the window's first poll for 20 s; the program said: " << early.err;
    }
    fs::remove_all(folder);
    child.Signal(SIGTERM);
    const Finished finished = child.Wait(10s);
    EXPECT_EQ(finished.status, console::ExitStatus::FileError) << finished.err;
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(ClassProgram, TheDemoRunsALessonThatExportsAsScores)
{
    // No base is touched: the demo's own simulated one votes.
    auto child = std::make_unique<ChildProgram>(
        *m_fixture, OMBRIVOTE_CLASS_PATH,
        std::vector<std::string>{"run", "--demo", "--folder", m_dir.string(), "--class", "Demo"}, m_dir, WithInput());
    START_OR_SKIP(child);
    ASSERT_TRUE(child->Write("open Warm-up\n"));
    const auto opened = child->WaitForOutput("question 1 open\n");
    ASSERT_TRUE(opened);
    ASSERT_TRUE(child->WaitForOutput("question 1: ", *opened)) << child->Output();
    ASSERT_TRUE(child->Write("close\nkey A\n"));
    ASSERT_TRUE(child->WaitForOutput("question 1 key: A\n")) << child->Output();
    child->CloseInput();  // the end of the input ends the lesson
    const Finished finished = child->Wait();
    EXPECT_EQ(finished.status, console::ExitStatus::Ok) << finished.err;
    EXPECT_EQ(testing::VoteRequestsReceived(m_base), 0u);

    const std::string fileLine = finished.out.substr(0, finished.out.find('\n'));
    const fs::path file = fileLine.substr(std::string("lesson file: ").size());
    EXPECT_EQ(file.parent_path(), m_dir);
    EXPECT_NE(file.filename().string().find("_Demo.lesson"), std::string::npos) << file;

    ChildProgram exporter(*m_fixture, OMBRIVOTE_CLASS_PATH, {"export", file.string(), "--format", "scores"}, m_dir);
    const Finished exported = exporter.Wait();
    ASSERT_EQ(exported.status, console::ExitStatus::Ok) << exported.err;
    const testing::CsvRows rows = testing::ReadCsvBack(exported.out);
    ASSERT_GE(rows.size(), 2u) << exported.out;
    EXPECT_EQ(rows[0], (std::vector<std::string>{"name", "student_id", "email", "id_code", "Q1", "Q1 points", "total",
                                                 "answered", "attendance"}));
    for (std::size_t k = 1; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k][0], "(unknown)");
        EXPECT_EQ(rows[k][5], rows[k][4] == "A" ? "1" : "0") << rows[k][4];
        EXPECT_EQ(rows[k][8], "present");
    }
}

// The lesson folder deleted during a run: said at the next poll, never
// "lesson ended", status 1 with the one line on standard error.
TEST_F(ClassProgram, ALessonFolderDeletedDuringTheRunIsSaidAndEndsWithStatus1)
{
    const fs::path folder = m_dir / "lessons";
    auto child = std::make_unique<ChildProgram>(
        *m_fixture, OMBRIVOTE_CLASS_PATH,
        std::vector<std::string>{"run", "--demo", "--folder", folder.string(), "--class", "Demo"}, m_dir, WithInput());
    START_OR_SKIP(child);
    ASSERT_TRUE(child->Write("open\n"));
    ASSERT_TRUE(child->WaitForOutput("question 1 open\n")) << child->Output();
    fs::remove_all(folder);
    const auto gone = child->WaitForOutput("': it is no longer there (deleted or moved away while the lesson ran)");
    ASSERT_TRUE(gone) << child->Output();
    ASSERT_TRUE(child->Write("close\n"));
    child->CloseInput();
    const Finished finished = child->Wait();
    EXPECT_EQ(finished.status, console::ExitStatus::FileError) << finished.out;
    EXPECT_EQ(finished.out.find("lesson ended"), std::string::npos) << finished.out;
    EXPECT_EQ(finished.err.rfind("ombrivote-class: cannot ", 0), 0u) << finished.err;
    EXPECT_NE(finished.err.find("; the lesson ends without what was not saved\n"), std::string::npos) << finished.err;
    EXPECT_EQ(std::count(finished.err.begin(), finished.err.end(), '\n'), 1) << finished.err;
    EXPECT_FALSE(fs::exists(folder));
}

// A reader that does not read (a pipe to a program that is stuck) fills the
// output; Ctrl-C must still end the lesson as it does otherwise: at once,
// status 0, the lesson file closed whole.
TEST_F(ClassProgram, CtrlCEndsALessonWhoseOutputNobodyReads)
{
    auto child = std::make_unique<ChildProgram>(
        *m_fixture, OMBRIVOTE_CLASS_PATH,
        std::vector<std::string>{"run", "--demo", "--folder", m_dir.string(), "--class", "Stuck"}, m_dir, WithInput());
    START_OR_SKIP(child);
    ASSERT_TRUE(child->WaitForOutput("lesson file: ")) << child->Output();
    // One page of pipe, then far more lines than it holds, none read.
    ASSERT_GE(::fcntl(child->OutputDescriptor(), F_SETPIPE_SZ, 4096), 0) << std::strerror(errno);
    std::string rules;
    for (int k = 0; k < 400; ++k)
        rules += "rule last\n";
    ASSERT_TRUE(child->Write(rules));
    std::this_thread::sleep_for(500ms);
    child->Signal(SIGINT);
    const Finished finished = child->Wait(10s);
    EXPECT_EQ(finished.status, console::ExitStatus::Ok) << "the stop did not end the lesson: " << finished.err;
    std::size_t files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_dir)) {
        if (entry.path().extension() != ".lesson")
            continue;
        ++files;
        EXPECT_FALSE(fs::exists(entry.path().string() + "-wal")) << "the lesson file was not closed";
        EXPECT_EQ(testing::IntegrityCheck(entry.path()), "ok") << entry.path();
    }
    EXPECT_EQ(files, 1u);
}

// The teacher's window ended by the system (a log-off's SIGTERM, Ctrl-C or
// a closed terminal) ends the lesson as its close does: at once, status 0,
// the lesson file closed whole.
TEST_F(ClassProgram, TheWindowEndsTheLessonOnAStopSignal)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const fs::path folder = m_dir / ("window-" + std::to_string(signal));
        fs::create_directories(folder);
        auto child = std::make_unique<ChildProgram>(
            *m_fixture, OMBRIVOTE_CLASS_PATH,
            std::vector<std::string>{"--demo", "--folder", folder.string(), "--class", "Window"}, m_dir);
        // The stop handlers are in place before the lesson file is made, and
        // a stop that comes before the window runs is taken as soon as it
        // does: the file is all there is to await.
        fs::path file;
        for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             file.empty() && std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (entry.path().extension() == ".lesson")
                    file = entry.path();
            }
        }
        if (file.empty()) {
            const Finished early = child->Wait(5s);
            if (early.status == NoNamespace)
                GTEST_SKIP() << "cannot make a mount namespace here (needs root)";
            FAIL() << "no lesson file within 20 s: " << early.err;
        }
        child->Signal(signal);
        const Finished finished = child->Wait(std::chrono::seconds(10));
        EXPECT_EQ(finished.status, console::ExitStatus::Ok) << finished.err;
        EXPECT_FALSE(fs::exists(file.string() + "-wal")) << "the lesson file was left open";
        // Ended before any question, the lesson made for the run is gone
        // whole, so that no lesson of nothing is offered to go on with.
        EXPECT_FALSE(fs::exists(file)) << "a lesson of no question was left";
        EXPECT_FALSE(fs::exists(file.string() + "-shm"));
    }
}

struct FifoStopCase {
    const char* name;
    int signal;
};

class ClassProgramOnAFifo : public ClassProgram, public ::testing::WithParamInterface<FifoStopCase> {
protected:
    fs::path MakeFifo()
    {
        const fs::path fifo = m_dir / "fifo";
        EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
        return fifo;
    }
};

// An export to a FIFO nobody reads holds its open; a stop ends the program
// all the same, at once, with the status of a stopped program.
TEST_P(ClassProgramOnAFifo, AStopEndsAnExportThatWaitsInItsOpen)
{
    const fs::path fifo = MakeFifo();
    lesson::Lesson lesson;
    lesson.started = 1798104600000;
    lesson.className = "7B";
    ASSERT_TRUE(lesson::LessonStore::Create(m_lesson, lesson).store);
    ChildProgram child(*m_fixture, OMBRIVOTE_CLASS_PATH,
                       {"export", m_lesson.string(), "--format", "scores", "--output", fifo.string()}, m_dir);
    // Until it waits in the opening (or, where the kernel does not say, a
    // while after its start).
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!testing::WaitsInOpen(child.Pid()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(50ms);
    child.Signal(GetParam().signal);
    const Finished finished = child.Wait(10s);
    if (finished.status == NoNamespace)
        GTEST_SKIP() << "cannot make a mount namespace here (needs root)";
    EXPECT_EQ(finished.status, console::ExitStatus::Stopped) << "the stop did not end the program: " << finished.err;
    EXPECT_EQ(finished.out, "");
}

INSTANTIATE_TEST_SUITE_P(Signals, ClassProgramOnAFifo,
                         ::testing::Values(FifoStopCase{"sigint", SIGINT}, FifoStopCase{"sigterm", SIGTERM},
                                           FifoStopCase{"sighup", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// A FIFO given as the lesson (to run or to export) or as the roster is
// refused in one line, never opened to wait for a writer.
TEST_F(ClassProgram, AFifoAsALessonOrARosterIsRefusedWithoutWaiting)
{
    const fs::path fifo = m_dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"run", "--demo", "--lesson", fifo.string()},
         "ombrivote-class: cannot open the lesson file '" + fifo.string() + "': not a regular file (a FIFO)\n"},
        {{"export", fifo.string(), "--format", "json"},
         "ombrivote-class: cannot open the lesson file '" + fifo.string() + "': not a regular file (a FIFO)\n"},
        {{"run", "--demo", "--folder", m_dir.string(), "--roster", fifo.string()},
         "ombrivote-class: cannot read the roster '" + fifo.string() + "': not a regular file (a FIFO)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        ChildProgram child(*m_fixture, OMBRIVOTE_CLASS_PATH, c.arguments, m_dir, WithInput());
        const Finished finished = child.Wait(10s);
        if (finished.status == NoNamespace)
            GTEST_SKIP() << "cannot make a mount namespace here (needs root)";
        EXPECT_EQ(finished.status, console::ExitStatus::FileError);
        EXPECT_EQ(finished.err, c.err);
        EXPECT_EQ(finished.out, "");
    }
}

}  // namespace
}  // namespace ombrivote
