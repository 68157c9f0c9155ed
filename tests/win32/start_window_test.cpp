// The start window in Win32 under Wine (or on Windows), from the keyboard
// alone through the program's message loop: typing, Tab, Space and the
// buttons' Alt keys (the dialog manager's mnemonics), today's lessons
// chosen with the arrow keys, no base and then the demo's base, Escape (in
// the class name's box too).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <windows.h>

#include "tests/support/recorded_end.h"
#include "ui/lesson/start_window_layout.h"
#include "ui/win32/win32_desktop.h"
#include "ui/win32/win32_event_pump.h"
#include "ui/win32/win32_id_windows.h"
#include "ui/win32/win32_start_window.h"

namespace ombrivote::win32 {
namespace {

using namespace start_window;
using Outcome = StartAttempt::Outcome;

struct Win32StartRig {
    bool prepared = Win32IdWindows::PrepareSystem();
    testing::RecordedEnd end;
    Win32EventPump pump{end};
    Win32Desktop desktop{"Ombrivote lesson"};
    std::vector<LessonChoice> tried;
    std::vector<Outcome> answers;
    Win32StartWindow window;

    explicit Win32StartRig(std::vector<TodaysLesson> today = {})
        : window(desktop,
                 {.lastRoster = "C:\\r\\7b.csv", .today = std::move(today), .start = [this](const LessonChoice& c) {
                      tried.push_back(c);
                      const Outcome outcome = answers.empty() ? Outcome::Started : answers.front();
                      if (!answers.empty())
                          answers.erase(answers.begin());
                      return StartAttempt{outcome, {"No Ombrivote receiver (base) found", "Connect it."}};
                  }})
    {
    }

    HWND Control(std::string_view name) { return window.View().Control(name); }
    // Delivers the messages that come within `ms`.
    void Pump(int ms = 100)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until)
            pump.WaitForEvents(10);
    }
    // Keys as the keyboard brings them, to the control with the focus.
    void Key(WPARAM key)
    {
        PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
        PostMessageW(GetFocus(), WM_KEYUP, key, 0xC0000001);
        Pump();
    }
    void Type(const std::wstring& text)
    {
        for (const wchar_t c : text)
            PostMessageW(GetFocus(), WM_CHAR, c, 1);
        Pump();
    }
    // Alt and a letter: the character with the Alt bit (29) of lParam.
    void Alt(wchar_t letter)
    {
        PostMessageW(GetFocus(), WM_SYSCHAR, letter, LPARAM{1} << 29 | 1);
        Pump();
    }
    // Shown, and in front: other programs' windows may be (the tests of
    // one Wine prefix run side by side); its first control has the focus.
    void Show()
    {
        window.Behaviour().Show();
        SetForegroundWindow(window.View().Handle());
        Pump();
    }
};

TEST(Win32StartWindow, ANewLessonFromTheKeyboardAlone)
{
    Win32StartRig r;
    r.Show();
    ASSERT_TRUE(IsWindowVisible(r.window.View().Handle()));
    ASSERT_EQ(GetFocus(), r.Control(txtClass));
    // Empty, though it has an accessible name ("Class name").
    EXPECT_EQ(r.window.View().Text(txtClass), "");
    EXPECT_EQ(r.window.View().Text(txtRoster), "C:\\r\\7b.csv");
    r.Type(L"7b Physics");
    r.Key(VK_TAB);
    ASSERT_EQ(GetFocus(), r.Control(txtRoster));
    r.Key(VK_TAB);
    ASSERT_EQ(GetFocus(), r.Control(btnBrowse));
    r.Key(VK_TAB);
    ASSERT_EQ(GetFocus(), r.Control(chkAnonymous));
    r.Key(VK_SPACE);
    EXPECT_TRUE(r.window.View().Checked(chkAnonymous));
    EXPECT_TRUE(r.tried.empty());
    r.Alt(L's');

    ASSERT_EQ(r.tried.size(), 1u);
    EXPECT_EQ(r.tried[0], (LessonChoice{.className = "7b Physics", .rosterFile = "C:\\r\\7b.csv", .anonymous = true}));
    EXPECT_TRUE(r.window.Behaviour().Finished());
    EXPECT_FALSE(IsWindowVisible(r.window.View().Handle()));
}

TEST(Win32StartWindow, TheFocusComesBackWhereItWasWhenTheWindowIsActivatedAgain)
{
    Win32StartRig r;
    r.Show();
    r.Key(VK_TAB);
    r.Key(VK_TAB);
    ASSERT_EQ(GetFocus(), r.Control(btnBrowse));
    // Another window in front (Alt+Tab to another program), then back.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    r.Pump();
    EXPECT_NE(GetFocus(), r.Control(btnBrowse));
    SetForegroundWindow(r.window.View().Handle());
    r.Pump();
    EXPECT_EQ(GetFocus(), r.Control(btnBrowse));
    DestroyWindow(other);
}

TEST(Win32StartWindow, ALessonOfTodayChosenWithTheArrowKeys)
{
    Win32StartRig r({{"C:\\l\\a.lesson", "7b", 0, "10:15", 1}, {"C:\\l\\b.lesson", "8a", 0, "09:00", 3}});
    r.Show();
    HWND list = r.Control(lstToday);
    ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
    wchar_t row[64] = {};
    SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(row));
    EXPECT_EQ(std::wstring(row), L"09:00  8a, 3 questions");
    // class, roster, Browse, anonymous, Start, the list.
    for (int i = 0; i < 5; ++i)
        r.Key(VK_TAB);
    ASSERT_EQ(GetFocus(), list);
    r.Key(VK_DOWN);
    EXPECT_EQ(r.window.View().SelectedRow(lstToday), 1);
    r.Alt(L'g');
    ASSERT_EQ(r.tried.size(), 1u);
    EXPECT_EQ(r.tried[0], LessonChoice{.lessonFile = "C:\\l\\b.lesson"});
}

// A Run that never returns is ended by this, after 10 s.
bool g_limitReached = false;
HWND g_limitWindow = nullptr;
void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD)
{
    g_limitReached = true;
    PostMessageW(g_limitWindow, WM_CLOSE, 0, 0);
}

TEST(Win32StartWindow, NoBaseThenTheDemoBaseAndRunReturnsWithIt)
{
    Win32StartRig r;
    r.answers = {Outcome::NoBase};
    // Run's own loop takes the keys: Alt+S finds no base, Alt+D takes the
    // demo's, which the no-base message brought up.
    PostMessageW(r.Control(txtClass), WM_SYSCHAR, L's', LPARAM{1} << 29 | 1);
    PostMessageW(r.Control(txtClass), WM_SYSCHAR, L'd', LPARAM{1} << 29 | 1);
    g_limitReached = false;
    g_limitWindow = r.window.View().Handle();
    const UINT_PTR limit = SetTimer(nullptr, 0, 10000, &GiveUp);
    const std::optional<LessonChoice> started = r.window.Run([] { return false; });
    KillTimer(nullptr, limit);
    ASSERT_FALSE(g_limitReached) << "the start window's loop went on after the demo base was chosen";
    ASSERT_EQ(r.tried.size(), 2u);
    EXPECT_FALSE(r.tried[0].demo);
    ASSERT_TRUE(started);
    EXPECT_TRUE(started->demo);
    EXPECT_TRUE(GetWindowLongW(r.Control(btnRetry), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(r.window.View().Text(lblNoBase), "No Ombrivote receiver (base) found. Connect it.");
}

TEST(Win32StartWindow, AStopRequestClosesItWithoutALesson)
{
    Win32StartRig r;
    int asked = 0;
    // Asked again and again while it runs; the third time, stop (the
    // console's Ctrl-C).
    const std::optional<LessonChoice> started = r.window.Run([&] { return ++asked == 3 || asked > 100; });
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(started);
    EXPECT_FALSE(IsWindowVisible(r.window.View().Handle()));
    EXPECT_TRUE(r.tried.empty());
}

TEST(Win32StartWindow, EscapeCancelsInTheClassNamesBoxAndOutsideTheTextBoxes)
{
    for (const bool inTheBox : {true, false}) {
        SCOPED_TRACE(inTheBox ? "in the class name's box" : "on Browse");
        Win32StartRig r;
        r.Show();
        ASSERT_EQ(GetFocus(), r.Control(txtClass));
        if (!inTheBox) {
            r.Key(VK_TAB);
            r.Key(VK_TAB);
            ASSERT_EQ(GetFocus(), r.Control(btnBrowse));
        }
        r.Key(VK_ESCAPE);
        EXPECT_TRUE(r.window.Behaviour().Finished());
        EXPECT_FALSE(r.window.Behaviour().Started());
        EXPECT_FALSE(IsWindowVisible(r.window.View().Handle()));
        EXPECT_TRUE(r.tried.empty());
    }
}

}  // namespace
}  // namespace ombrivote::win32
