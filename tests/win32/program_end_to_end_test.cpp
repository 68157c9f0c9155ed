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

#include "tests/support/served_bases.h"
#include "ui/form2_layout.h"
#include "ui/win32/win32_window.h"

namespace ombrivote::win32 {
namespace {

namespace served = testing::served;
using Frame = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

constexpr std::size_t FrameBytes = 18;  // 01, the command, 16 bytes of LCD text

Frame Command(std::initializer_list<std::uint8_t> bytes)
{
    Frame frame(bytes);
    frame.resize(FrameBytes, 0);
    return frame;
}

Frame LcdLine(std::uint8_t command, std::string text)
{
    text.resize(16, ' ');
    Frame frame = Command({0x01, command});
    std::copy(text.begin(), text.end(), frame.begin() + 2);
    return frame;
}

const Frame ResetVoting = Command({0x01, 0x17, 0x03});
const Frame Begin = Command({0x01, 0x17, 0x05});
const Frame Start = Command({0x01, 0x11, 0x00, 0x05});
const Frame StopPolling = Command({0x01, 0x16});

bool IsVoteRequest(const Frame& frame)
{
    return frame[1] == 0x17 && frame[2] == 0x01;
}

// The frames the base received, report ID dropped, without the vote
// requests of the polls, whose number depends on the time things took.
std::vector<Frame> FramesBesidesPolls()
{
    std::vector<Frame> frames;
    for (const std::vector<std::uint8_t>& report : served::Reports("base")) {
        Frame frame(report.begin() + 1, report.end());
        frame.resize(FrameBytes, 0);
        if (!IsVoteRequest(frame))
            frames.push_back(frame);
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
    std::wstring path = L"Z:";
    for (const char c : std::string(OMBRIVOTE_PROGRAM))
        path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return path;
}

class ProgramEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!served::UnderRig())
            GTEST_SKIP() << "needs the base that served_base_rig serves to Wine";
        served::Clear("base");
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
    ASSERT_TRUE(WaitFor([&] { return (window = FindWindowW(nullptr, L"Fobcode")) && IsWindowVisible(window); }, 30s))
        << "no window \"Fobcode\"";
    HWND startup = FindWindowW(nullptr, L"Form1");
    ASSERT_NE(startup, nullptr);
    EXPECT_FALSE(IsWindowEnabled(startup));

    // The start: the ID window's Load (its reset, the start of polling, the
    // idle prompt), then Form1's own start of polling.
    ASSERT_TRUE(WaitFor([] { return FramesBesidesPolls().size() >= 9; }, 10s));
    const std::vector<Frame> start = {ResetVoting,
                                      ResetVoting,
                                      Begin,
                                      Start,
                                      LcdLine(0x13, "Vote w/ Clicker"),
                                      LcdLine(0x14, "to show ID"),
                                      ResetVoting,
                                      Begin,
                                      Start};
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
    shown.insert(shown.end(), {StopPolling, LcdLine(0x13, "Vote = C"), LcdLine(0x14, "ID = 12ABCD74")});
    EXPECT_EQ(FramesBesidesPolls(), shown);

    // The hold of 9 s: then both fields are empty, the idle prompt is back
    // on the LCD and the base polls again.
    ASSERT_TRUE(WaitFor([&] { return TextOf(fobcode).empty(); }, 15s));
    EXPECT_EQ(TextOf(vote), L"");
    ASSERT_TRUE(WaitFor([&] { return FramesBesidesPolls().size() >= shown.size() + 5; }, 5s));
    std::vector<Frame> held = shown;
    held.insert(held.end(),
                {LcdLine(0x13, "Vote w/ Clicker"), LcdLine(0x14, "to show ID"), ResetVoting, Begin, Start});
    EXPECT_EQ(FramesBesidesPolls(), held);
    EXPECT_TRUE(served::Polling("base"));

    // The close button: the closing texts, the reset, and the program ends.
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_EQ(WaitForSingleObject(m_process.hProcess, 10000), WAIT_OBJECT_0) << "the program did not end";
    DWORD exitCode = 1;
    GetExitCodeProcess(m_process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    std::vector<Frame> closed = held;
    closed.insert(closed.end(),
                  {StopPolling, LcdLine(0x13, "Ombrivote System"), LcdLine(0x14, "    USB Base    "), ResetVoting});
    EXPECT_EQ(FramesBesidesPolls(), closed);
    EXPECT_FALSE(served::Polling("base"));
}

}  // namespace
}  // namespace ombrivote::win32
