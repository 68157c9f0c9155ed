// The teacher's window of ombrivote-class as a teacher runs it: the real
// program started with lesson options in a mount namespace where a
// FUSE-served base stands at /sys and /dev, its window on an Xvfb display of
// the test's own, driven by real key events and closed as a window manager
// closes it; then the lesson file and what the base received are read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/classroom/window_lesson_script.h"
#include "tests/support/child_program.h"
#include "tests/support/hidraw_nodes.h"
#include "tests/support/x_display.h"
#include "votelog/exit_status.h"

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

    sim::SimulatedBase m_base;
    std::unique_ptr<FuseHidraw> m_fixture;
    fs::path m_dir;
};

TEST_F(LessonWindowEndToEnd, TwoQuestionsFromTheKeyboardEveryVoteInTheFileAndTheCloseOnTheBase)
{
    testing::XDisplay display(OMBRIVOTE_XVFB, OMBRIVOTE_XDOTOOL);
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

    const fs::path folder = m_dir / "lessons";
    ChildProgram child(*m_fixture, OMBRIVOTE_CLASS_PATH,
                       {"--class", "7B", "--roster", (m_dir / "7B.csv").string(), "--folder", folder.string()}, m_dir);
    // Its title names the class.
    const std::optional<std::string> window = display.WaitForWindow("7B \u2013 Ombrivote lesson");
    if (!window) {
        const Finished early = child.Wait(5s);
        if (early.status == NoNamespace)
            GTEST_SKIP() << "cannot make a mount namespace here (needs root)";
        FAIL() << "awaited the window \"7B \u2013 Ombrivote lesson\" for 20 s; the program said: " << early.err;
    }
    ASSERT_TRUE(display.Focus(*window)) << "awaited the keyboard focus on the window";

    WindowLesson lesson({
        [&display](const std::string& key) { return display.Key(key); },
        [this](std::uint32_t remote, char answer) { return m_base.Press(remote, answer); },
        [this] { return m_base.Polling(); },
        [this] { return m_base.OutputReports(); },
    });
    lesson.Run();
    if (HasFatalFailure()) {
        ADD_FAILURE() << "the program said: " << child.Wait(1s).err;
        return;
    }
    ASSERT_TRUE(display.Close(*window)) << "the close request could not be sent";
    const Finished finished = child.Wait(20s);
    ASSERT_EQ(finished.status, votelog::ExitStatus::Ok) << finished.err;

    lesson.CheckBaseReceived();
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".lesson")
            files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u) << "one lesson file in the folder";
    EXPECT_NE(files[0].filename().string().find("_7B.lesson"), std::string::npos) << files[0];
    lesson.CheckLessonFile(files[0]);
}

}  // namespace
}  // namespace ombrivote
