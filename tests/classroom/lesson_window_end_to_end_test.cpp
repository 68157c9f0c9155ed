// The teacher's window of ombrivote-class as a teacher runs it: the real
// program started with lesson options in a mount namespace where a
// FUSE-served base stands at /sys and /dev, its window on an Xvfb display of
// the test's own, driven by real key events and closed as a window manager
// closes it; then the lesson file and what the base received are read back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "console/exit_status.h"
#include "lesson/lesson_store.h"
#include "tests/classroom/window_lesson_script.h"
#include "tests/support/child_program.h"
#include "tests/support/file_text.h"
#include "tests/support/hidraw_nodes.h"
#include "tests/support/x_display.h"

namespace ombrivote {
namespace {

using namespace std::chrono_literals;
using testing::BaseNode;
using testing::ChildProgram;
using testing::DeviceNode;
using testing::Finished;
using testing::FuseHidraw;
using testing::NoNamespace;
using testing::WindowLesson;
namespace fs = std::filesystem;

class LessonWindowEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        MOUNT_HIDRAW_OR_SKIP(m_fixture, (std::vector{DeviceNode(0, 0x046D, 0xC31C), BaseNode(3, &m_base)}));
        m_dir = fs::temp_directory_path() / ("ombrivote-window-e2e-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "runtime");
        fs::permissions(m_dir / "runtime", fs::perms::owner_all);
        // The program's per-user files stay in the test's folder.
        ::setenv("HOME", m_dir.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (m_dir / "runtime").c_str(), 1);
        WindowLesson::WriteRoster(m_dir / "7B.csv");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The program's windows go to `display`.
    static void UseDisplay(const testing::XDisplay& display)
    {
        ASSERT_FALSE(display.Name().empty()) << display.Failure();
        ::setenv("DISPLAY", display.Name().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        // A sanitized build: what D-Bus keeps to the end is its own.
        const char* leakOptions = std::getenv("LSAN_OPTIONS");
        ::setenv("LSAN_OPTIONS",
                 (std::string("suppressions=") + OMBRIVOTE_LSAN_SUPPRESSIONS + (leakOptions ? ":" : "")
                  + (leakOptions ? leakOptions : ""))
                     .c_str(),
                 1);
    }

    // The child's lesson window, with the keyboard focus; nothing once the
    // test is skipped (no mount namespace) or has failed.
    static void FocusWindow(const testing::XDisplay& display, ChildProgram& child, std::optional<std::string>& window,
                            const std::string& title = "Ombrivote lesson")
    {
        window = display.WaitForWindow(title);
        if (!window) {
            const Finished early = child.Wait(5s);
            if (early.status == NoNamespace)
                GTEST_SKIP() << "cannot make a mount namespace here (needs root)";
            FAIL() << "awaited the window \"" << title << "\" for 20 s; the program said: " << early.err;
        }
        if (!display.Focus(*window)) {
            window.reset();
            FAIL() << "awaited the keyboard focus on the window";
        }
    }

    // The keys typed on `display`, the remotes pressed on the served base.
    testing::WindowLessonHands Hands(const testing::XDisplay& display)
    {
        return {
            [&display](const std::string& key) { return display.Key(key); },
            [this](std::uint32_t remote, char answer) { return m_base.Press(remote, answer); },
            [this] { return m_base.Polling(); },
            [this] { return m_base.OutputReports(); },
        };
    }

    sim::SimulatedBase m_base;
    std::unique_ptr<FuseHidraw> m_fixture;
    fs::path m_dir;
};

TEST_F(LessonWindowEndToEnd, TwoQuestionsFromTheKeyboardEveryVoteInTheFileAndTheCloseOnTheBase)
{
    testing::XDisplay display(OMBRIVOTE_XVFB, OMBRIVOTE_XDOTOOL);
    ASSERT_NO_FATAL_FAILURE(UseDisplay(display));
    const fs::path folder = m_dir / "lessons";
    ChildProgram child(*m_fixture, OMBRIVOTE_CLASS_PATH,
                       {"--class", "7B", "--roster", (m_dir / "7B.csv").string(), "--folder", folder.string()}, m_dir);
    std::optional<std::string> window;
    // Its title names the class.
    FocusWindow(display, child, window, "7B \u2013 Ombrivote lesson");
    if (!window)
        return;

    WindowLesson lesson(Hands(display));
    lesson.Run();
    if (HasFatalFailure()) {
        ADD_FAILURE() << "the program said: " << child.Wait(1s).err;
        return;
    }
    ASSERT_TRUE(display.Close(*window)) << "the close request could not be sent";
    const Finished finished = child.Wait(20s);
    ASSERT_EQ(finished.status, console::ExitStatus::Ok) << finished.err;

    lesson.CheckBaseReceived();
    const std::vector<fs::path> files = WindowLesson::LessonFilesIn(folder);
    ASSERT_EQ(files.size(), 1u) << "one lesson file in the folder";
    EXPECT_NE(files[0].filename().string().find("_7B.lesson"), std::string::npos) << files[0];
    lesson.CheckLessonFile(files[0]);
}

// Three questions of a question file, each with a time limit: Space opens
// the first, N and Space the second, Space after the close the third; the
// countdown closes each by itself with the votes pressed before zero.
TEST_F(LessonWindowEndToEnd, ThreeTimedQuestionsOfAFileEachClosedByItsCountdown)
{
    testing::XDisplay display(OMBRIVOTE_XVFB, OMBRIVOTE_XDOTOOL);
    ASSERT_NO_FATAL_FAILURE(UseDisplay(display));
    const fs::path questions = m_dir / "timed.csv";
    WindowLesson::WriteTimedQuestions(questions);
    const fs::path folder = m_dir / "lessons";
    ChildProgram child(*m_fixture, OMBRIVOTE_CLASS_PATH,
                       {"--class", "7B", "--roster", (m_dir / "7B.csv").string(), "--folder", folder.string(),
                        "--questions", questions.string()},
                       m_dir);
    std::optional<std::string> window;
    FocusWindow(display, child, window, "7B \u2013 Ombrivote lesson");
    if (!window)
        return;

    WindowLesson lesson(Hands(display));
    lesson.RunTimed(folder);
    if (HasFatalFailure()) {
        ADD_FAILURE() << "the program said: " << child.Wait(1s).err;
        return;
    }
    ASSERT_TRUE(display.Close(*window)) << "the close request could not be sent";
    const Finished finished = child.Wait(20s);
    ASSERT_EQ(finished.status, console::ExitStatus::Ok) << finished.err;

    const std::vector<fs::path> files = WindowLesson::LessonFilesIn(folder);
    ASSERT_EQ(files.size(), 1u) << "one lesson file in the folder";
    lesson.CheckTimedLessonFile(files[0]);
}

// Polls `done` until it holds or 30 s have passed; whether it held.
bool Awaited(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// A rehearsal with the demo's class and a real roster: the demo's remotes
// named from it (U) are kept in the demo's lesson, and the teacher's roster
// file is left exactly as it was, where it got the demo's ID codes, came
// back as UTF-8 with a byte order mark and readable by its owner only.
TEST_F(LessonWindowEndToEnd, TheDemoNeverWritesTheTeachersRoster)
{
    testing::XDisplay display(OMBRIVOTE_XVFB, OMBRIVOTE_XDOTOOL);
    ASSERT_NO_FATAL_FAILURE(UseDisplay(display));
    const fs::path roster = m_dir / "9C.csv";
    const std::string before = "Name;id_code\r\n\xC9mile;\r\nJos\xE9;\r\n";
    {
        std::ofstream(roster, std::ios::binary) << before;
    }
    fs::permissions(roster,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    const fs::path folder = m_dir / "lessons";
    ChildProgram child(*m_fixture, OMBRIVOTE_CLASS_PATH,
                       {"--demo", "--roster", roster.string(), "--class", "9C", "--folder", folder.string()}, m_dir);
    std::optional<std::string> window;
    FocusWindow(display, child, window, "9C on the demo base \u2013 Ombrivote lesson");
    if (!window)
        return;
    const auto lesson = [&folder]() -> std::optional<lesson::Lesson> {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            std::string ignored;
            if (entry.path().extension() == ".lesson")
                return lesson::LoadLessonFile(entry.path(), ignored);
        }
        return std::nullopt;
    };
    ASSERT_TRUE(display.Key("space"));
    EXPECT_TRUE(Awaited([&] {
        const std::optional<lesson::Lesson> now = lesson();
        if (!now || now->questions.empty() || now->questions[0].rounds.empty())
            return false;
        std::set<std::string> voters;
        for (const lesson::Vote& vote : now->questions[0].rounds[0].votes)
            voters.insert(vote.voter);
        return voters.size() >= 2;
    })) << "awaited the votes of two of the demo's remotes in the lesson file";
    ASSERT_TRUE(display.Key("u"));
    EXPECT_TRUE(Awaited([&] {
        const std::optional<lesson::Lesson> now = lesson();
        return now && now->roster.size() == 2 && !now->roster[0].idCode.empty() && !now->roster[1].idCode.empty();
    })) << "awaited both pupils named in the lesson file";
    ASSERT_TRUE(display.Close(*window)) << "the close request could not be sent";
    const Finished finished = child.Wait(20s);
    EXPECT_EQ(finished.status, console::ExitStatus::Ok) << finished.err;

    EXPECT_EQ(testing::FileText(roster), before);
    EXPECT_EQ(fs::status(roster).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

}  // namespace
}  // namespace ombrivote
