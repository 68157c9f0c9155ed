// The teacher's window of ombrivote-class.exe as a teacher runs it, under
// Wine against the base that the rig of tests/wine serves: the program
// started with lesson options, its window found among the desktop's, keys
// sent to the control that has its focus as the keyboard's come, the window
// closed by its system menu's Close; then the lesson file and what the base
// received are read back.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/exit_status.h"
#include "link/wide_text_windows.h"
#include "program/path_text.h"
#include "tests/classroom/window_lesson_script.h"
#include "tests/support/file_text.h"
#include "tests/support/listed_bases_windows.h"
#include "tests/support/served_bases.h"
#include "tests/support/wine_path.h"

namespace ombrivote {
namespace {

using namespace std::chrono_literals;
using testing::WindowLesson;
namespace fs = std::filesystem;
using testing::WinePath;
namespace served = testing::served;

// The program run as a child, its standard output and error into a file.
class WindowChild {
public:
    WindowChild(const std::string& arguments, const fs::path& output)
    {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE out = CreateFileW(output.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = INVALID_HANDLE_VALUE;
        startup.hStdOutput = out;
        startup.hStdError = out;
        std::wstring commandLine = win32::Widen("\"" + WinePath(OMBRIVOTE_CLASS_PATH) + "\" " + arguments);
        m_started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                   &m_process);
        CloseHandle(out);
    }
    ~WindowChild()
    {
        if (m_started && !m_ended) {
            TerminateProcess(m_process.hProcess, 0xDEAD);
            Wait(10s);
        }
    }

    bool Started() const { return m_started; }

    // The program's shown top-level window titled `title`, once it has one
    // (within `limit`).
    HWND WaitForWindow(const std::wstring& title, std::chrono::milliseconds limit) const
    {
        struct Search {
            DWORD process;
            const std::wstring& title;
            HWND found = nullptr;
        } search{m_process.dwProcessId, title};
        const auto deadline = std::chrono::steady_clock::now() + limit;
        do {
            EnumWindows(
                [](HWND window, LPARAM data) -> BOOL {
                    auto& s = *reinterpret_cast<Search*>(data);
                    DWORD process = 0;
                    GetWindowThreadProcessId(window, &process);
                    wchar_t text[64] = {};
                    GetWindowTextW(window, text, 64);
                    if (process == s.process && IsWindowVisible(window) && s.title == text)
                        s.found = window;
                    return s.found == nullptr;
                },
                reinterpret_cast<LPARAM>(&search));
            if (search.found || WaitForSingleObject(m_process.hProcess, 50) == WAIT_OBJECT_0)
                break;
        } while (std::chrono::steady_clock::now() < deadline);
        return search.found;
    }

    // Waits for the end (ending the program after `limit`); its exit status.
    DWORD Wait(std::chrono::milliseconds limit)
    {
        if (WaitForSingleObject(m_process.hProcess, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "awaited the program's end for " << limit.count() << " ms";
            TerminateProcess(m_process.hProcess, 0xFFFF);
            WaitForSingleObject(m_process.hProcess, INFINITE);
        }
        DWORD status = 0;
        GetExitCodeProcess(m_process.hProcess, &status);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
        m_ended = true;
        return status;
    }

private:
    PROCESS_INFORMATION m_process{};
    bool m_started = false;
    bool m_ended = false;
};

// The virtual key of an X key name as the script types them.
WPARAM VirtualKey(const std::string& key)
{
    if (key == "space")
        return VK_SPACE;
    if (key == "Right")
        return VK_RIGHT;
    return static_cast<WPARAM>(std::toupper(static_cast<unsigned char>(key.at(0))));
}

// A key pressed and released on the window: its messages posted to the
// control that has the keyboard's focus in the window's thread, as the
// keyboard's are (to the window itself when none has).
bool TypeKey(HWND window, const std::string& key)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    const HWND focus = GetGUIThreadInfo(thread, &info) && info.hwndFocus ? info.hwndFocus : window;
    const WPARAM virtualKey = VirtualKey(key);
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC)) << 16;
    return PostMessageW(focus, WM_KEYDOWN, virtualKey, scan | 1)
           && PostMessageW(focus, WM_KEYUP, virtualKey, scan | 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31));
}

// The keys typed on `window`, the remotes pressed on the rig's base.
testing::WindowLessonHands HandsOn(HWND window)
{
    return {
        [window](const std::string& key) { return TypeKey(window, key); },
        [](std::uint32_t remote, char answer) { return served::Press("base", remote, answer); },
        [] { return served::Polling("base"); },
        [] { return served::Reports("base"); },
    };
}

class LessonWindowOnServedBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!served::UnderRig())
            GTEST_SKIP() << "needs the base that served_base_rig serves to Wine";
        served::Plug("base");
        served::Unplug("base2");
        served::Clear("base");
        ASSERT_TRUE(served::WaitForListedBases(1)) << "awaited Wine's listing of the served base";
        m_dir = fs::temp_directory_path() / ("ombrivote-window-" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "lessons");
        WindowLesson::WriteRoster(m_dir / "7B.csv");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Quoted(const fs::path& path) const { return "\"" + Shown(path) + "\""; }

    fs::path m_dir;
};

TEST_F(LessonWindowOnServedBase, TwoQuestionsFromTheKeyboardEveryVoteInTheFileAndTheCloseOnTheBase)
{
    const fs::path output = m_dir / "output.txt";
    WindowChild child("--class 7B --roster " + Quoted(m_dir / "7B.csv") + " --folder " + Quoted(m_dir / "lessons"),
                      output);
    ASSERT_TRUE(child.Started()) << "cannot start " << WinePath(OMBRIVOTE_CLASS_PATH);
    // Its title names the class.
    const HWND window = child.WaitForWindow(L"7B \u2013 Ombrivote lesson", 30s);
    ASSERT_TRUE(window) << "awaited the window \"7B \u2013 Ombrivote lesson\" for 30 s; the program said: "
                        << testing::FileText(output);

    WindowLesson lesson(HandsOn(window));
    lesson.Run();
    if (HasFatalFailure()) {
        ADD_FAILURE() << "the program said: " << testing::FileText(output);
        return;
    }
    // The close box's and the system menu's Close.
    ASSERT_TRUE(PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0));
    const DWORD status = child.Wait(20s);
    ASSERT_EQ(status, static_cast<DWORD>(console::ExitStatus::Ok)) << testing::FileText(output);

    lesson.CheckBaseReceived();
    const std::vector<fs::path> files = WindowLesson::LessonFilesIn(m_dir / "lessons");
    ASSERT_EQ(files.size(), 1u) << "one lesson file in the folder";
    EXPECT_NE(files[0].filename().string().find("_7B.lesson"), std::string::npos) << Shown(files[0]);
    lesson.CheckLessonFile(files[0]);
}

// Three questions of a question file, each with a time limit: Space opens
// the first, N and Space the second, Space after the close the third; the
// countdown closes each by itself with the votes pressed before zero.
TEST_F(LessonWindowOnServedBase, ThreeTimedQuestionsOfAFileEachClosedByItsCountdown)
{
    const fs::path questions = m_dir / "timed.csv";
    WindowLesson::WriteTimedQuestions(questions);
    const fs::path output = m_dir / "output.txt";
    WindowChild child("--class 7B --roster " + Quoted(m_dir / "7B.csv") + " --folder " + Quoted(m_dir / "lessons")
                          + " --questions " + Quoted(questions),
                      output);
    ASSERT_TRUE(child.Started()) << "cannot start " << WinePath(OMBRIVOTE_CLASS_PATH);
    const HWND window = child.WaitForWindow(L"7B \u2013 Ombrivote lesson", 30s);
    ASSERT_TRUE(window) << "awaited the window \"7B \u2013 Ombrivote lesson\" for 30 s; the program said: "
                        << testing::FileText(output);

    WindowLesson lesson(HandsOn(window));
    lesson.RunTimed(m_dir / "lessons");
    if (HasFatalFailure()) {
        ADD_FAILURE() << "the program said: " << testing::FileText(output);
        return;
    }
    ASSERT_TRUE(PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0));
    const DWORD status = child.Wait(20s);
    ASSERT_EQ(status, static_cast<DWORD>(console::ExitStatus::Ok)) << testing::FileText(output);

    const std::vector<fs::path> files = WindowLesson::LessonFilesIn(m_dir / "lessons");
    ASSERT_EQ(files.size(), 1u) << "one lesson file in the folder";
    lesson.CheckTimedLessonFile(files[0]);
}

}  // namespace
}  // namespace ombrivote
