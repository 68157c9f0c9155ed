// ombrivote.exe as a user meets it, under Wine against a base served at the
// device interface (tests/wine/served_base_rig.cpp): the program started,
// its window found by its title, a remote's vote shown and echoed, held and
// cleared, then the close button. Everything is checked from what the
// served base received and from the window's captions.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "link/wide_text_windows.h"
#include "tests/support/command_frames.h"
#include "tests/support/listed_bases_windows.h"
#include "tests/support/served_bases.h"
#include "tests/support/wine_path.h"
#include "ui/id_window/form2_layout.h"
#include "ui/win32/win32_window.h"

namespace ombrivote::win32 {
namespace {

namespace served = testing::served;
using testing::BeginFrame;
using testing::Frame;
using testing::FramesOfReports;
using testing::IsVoteRequest;
using testing::LcdLine;
using testing::ResetVotingFrame;
using testing::StartFrame;
using testing::StopPollingFrame;
using namespace std::chrono_literals;

// The frames the base received, without the vote requests of the polls,
// whose number depends on the time things took.
std::vector<Frame> FramesBesidesPolls()
{
    std::vector<Frame> frames;
    for (Frame& frame : FramesOfReports(served::Reports("base"))) {
        if (!IsVoteRequest(frame))
            frames.push_back(std::move(frame));
    }
    return frames;
}

std::wstring TextOf(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// The program's path as Wine sees the build's file: drive Z: is the root.
std::wstring ProgramPath()
{
    return Widen(testing::WinePath(OMBRIVOTE_PROGRAM));
}

class ProgramEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!served::UnderRig())
            GTEST_SKIP() << "needs the base that served_base_rig serves to Wine";
        ASSERT_TRUE(served::OnlyTheBasePlugged()) << "Wine did not list the served base within 20 s";
    }

    void TearDown() override
    {
        if (m_process.hProcess) {
            if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(m_process.hProcess, 1);
            CloseHandle(m_process.hProcess);
            CloseHandle(m_process.hThread);
        }
    }

    void StartProgram()
    {
        std::wstring commandLine = L"\"" + ProgramPath() + L"\"";
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                   &m_process))
            << "cannot start " << OMBRIVOTE_PROGRAM;
    }

    HWND Field(HWND window, std::string_view name) const
    {
        return GetDlgItem(window, Win32Window::ControlId(Form2Layout(), name));
    }

    PROCESS_INFORMATION m_process = {};
};

TEST_F(ProgramEndToEnd, StartVoteHoldAndClose)
{
    StartProgram();
    HWND window = nullptr;
    const auto ended = [&] { return WaitForSingleObject(m_process.hProcess, 0) == WAIT_OBJECT_0; };
    ASSERT_TRUE(WaitFor(
        [&] { return ((window = FindWindowW(nullptr, L"Fobcode")) && IsWindowVisible(window)) || ended(); }, 30s))
        << "no window \"Fobcode\" within 30 s";
    ASSERT_FALSE(ended() && !window) << "the program ended before its window showed";
    HWND startup = FindWindowW(nullptr, L"Form1");
    ASSERT_NE(startup, nullptr);
    EXPECT_FALSE(IsWindowEnabled(startup));

    // The start: the ID window's Load (its reset, the start of polling, the
    // idle prompt), then Form1's own start of polling.
    ASSERT_TRUE(WaitFor([] { return FramesBesidesPolls().size() >= 9; }, 10s));
    const std::vector<Frame> start = {ResetVotingFrame,
                                      ResetVotingFrame,
                                      BeginFrame,
                                      StartFrame,
                                      LcdLine(0x13, "Vote w/ Clicker"),
                                      LcdLine(0x14, "to show ID"),
                                      ResetVotingFrame,
                                      BeginFrame,
                                      StartFrame};
    EXPECT_EQ(FramesBesidesPolls(), start);
    EXPECT_TRUE(served::Polling("base"));

    // A remote votes C: shown in the window and echoed on the LCD.
    ASSERT_TRUE(served::Press("base", 0x12ABCD, 'c'));
    HWND fobcode = Field(window, form2::lblFobcode);
    HWND vote = Field(window, form2::lblVote);
    ASSERT_TRUE(WaitFor([&] { return !TextOf(fobcode).empty(); }, 5s));
    EXPECT_EQ(TextOf(fobcode), L"12ABCD74");
    EXPECT_EQ(TextOf(vote), L"C");
    ASSERT_TRUE(WaitFor([&] { return FramesBesidesPolls().size() >= start.size() + 3; }, 5s));
    std::vector<Frame> shown = start;
    shown.insert(shown.end(), {StopPollingFrame, LcdLine(0x13, "Vote = C"), LcdLine(0x14, "ID = 12ABCD74")});
    EXPECT_EQ(FramesBesidesPolls(), shown);

    // The hold of 9 s: then both fields are empty, the idle prompt is back
    // on the LCD and the base polls again.
    ASSERT_TRUE(WaitFor([&] { return TextOf(fobcode).empty(); }, 15s));
    EXPECT_EQ(TextOf(vote), L"");
    ASSERT_TRUE(WaitFor([&] { return FramesBesidesPolls().size() >= shown.size() + 5; }, 5s));
    std::vector<Frame> held = shown;
    held.insert(held.end(), {LcdLine(0x13, "Vote w/ Clicker"), LcdLine(0x14, "to show ID"), ResetVotingFrame,
                             BeginFrame, StartFrame});
    EXPECT_EQ(FramesBesidesPolls(), held);
    EXPECT_TRUE(served::Polling("base"));

    // The close button: the closing texts, the reset, and the program ends.
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_EQ(WaitForSingleObject(m_process.hProcess, 10000), WAIT_OBJECT_0) << "the program did not end";
    DWORD exitCode = 1;
    GetExitCodeProcess(m_process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    std::vector<Frame> closed = held;
    closed.insert(closed.end(), {StopPollingFrame, LcdLine(0x13, "Ombrivote System"), LcdLine(0x14, "    USB Base    "),
                                 ResetVotingFrame});
    EXPECT_EQ(FramesBesidesPolls(), closed);
    EXPECT_FALSE(served::Polling("base"));
}

}  // namespace
}  // namespace ombrivote::win32
