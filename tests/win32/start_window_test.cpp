// The start window in Win32 under Wine (or on Windows), from the keyboard
// alone through the program's message loop: the shared scenarios
// (tests/bindings/start_window_scenarios.h) through the messages the
// keyboard brings (Alt keys as the dialog manager's mnemonics), and the
// focus that comes back when the window is activated again.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "tests/bindings/start_window_scenarios.h"
#include "tests/support/pump_until.h"
#include "tests/support/recorded_end.h"
#include "ui/lesson/start_window_layout.h"
#include "ui/win32/win32_desktop.h"
#include "ui/win32/win32_event_pump.h"
#include "ui/win32/win32_id_windows.h"
#include "ui/win32/win32_start_window.h"

namespace ombrivote::win32 {
namespace {

using namespace start_window;
using testing::bindings::StartWindowDriver;

// A Run that never returns is ended by this, after 10 s.
bool g_limitReached = false;
HWND g_limitWindow = nullptr;
void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD)
{
    g_limitReached = true;
    PostMessageW(g_limitWindow, WM_CLOSE, 0, 0);
}

std::wstring Widened(std::string_view text)
{
    std::wstring wide(text.size() + 1, L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                    static_cast<int>(wide.size())));
    return wide;
}

std::string Narrowed(const std::wstring& text)
{
    std::string narrow(text.size() * 3 + 1, '\0');
    narrow.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                                      static_cast<int>(narrow.size()), nullptr, nullptr));
    return narrow;
}

class Win32StartDriver final : public StartWindowDriver {
public:
    std::string Path(std::string_view folder, std::string_view file) const override
    {
        return "C:\\" + std::string(folder) + "\\" + std::string(file);
    }
    void Make(std::vector<TodaysLesson> today) override
    {
        m_window.reset();
        m_window = std::make_unique<Win32StartWindow>(m_desktop, Parts(std::move(today)));
    }
    StartWindowBehaviour& Behaviour() override { return m_window->Behaviour(); }
    WindowView& View() override { return m_window->View(); }
    // Shown, and in front: other programs' windows may be (the tests of
    // one Wine prefix run side by side); its first control has the focus.
    void Show() override
    {
        m_window->Behaviour().Show();
        SetForegroundWindow(Handle());
        Pump();
        ASSERT_TRUE(IsWindowVisible(Handle()));
    }
    bool HasFocus(std::string_view control) const override
    {
        return GetFocus() != nullptr && GetFocus() == Control(control);
    }
    bool WindowShown() const override { return IsWindowVisible(Handle()); }
    bool ControlShown(std::string_view control) const override
    {
        return (GetWindowLongW(Control(control), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    // A control that shows no text of its own carries its accessible name
    // as its text.
    std::string AccessibleName(std::string_view control) const override
    {
        wchar_t text[256] = {};
        GetWindowTextW(Control(control), text, 256);
        return Narrowed(text);
    }
    int Rows(std::string_view list) const override
    {
        return static_cast<int>(SendMessageW(Control(list), LB_GETCOUNT, 0, 0));
    }
    std::string Row(std::string_view list, int row) const override
    {
        wchar_t text[256] = {};
        if (SendMessageW(Control(list), LB_GETTEXTLEN, row, 0) >= 256)
            return "(a row too long for the test)";
        SendMessageW(Control(list), LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
        return Narrowed(text);
    }
    void Press(Key key) override
    {
        static constexpr WPARAM keys[] = {VK_TAB, VK_SPACE, VK_DOWN, VK_ESCAPE};
        PostMessageW(GetFocus(), WM_KEYDOWN, keys[static_cast<int>(key)], 1);
        PostMessageW(GetFocus(), WM_KEYUP, keys[static_cast<int>(key)], 0xC0000001);
        Pump();
    }
    void Type(std::string_view text) override
    {
        for (const wchar_t c : Widened(text))
            PostMessageW(GetFocus(), WM_CHAR, c, 1);
        Pump();
    }
    // Alt and a letter: the character with the Alt bit (29) of lParam.
    void Alt(char letter, std::size_t tries) override
    {
        PostMessageW(GetFocus(), WM_SYSCHAR, static_cast<WPARAM>(letter), LPARAM{1} << 29 | 1);
        ASSERT_TRUE(testing::PumpUntil(
            m_pump, [&] { return this->tried.size() >= tries; }, 5000))
            << "Alt+" << letter << " started nothing";
    }
    std::optional<LessonChoice> Run(const std::function<bool()>& stop) override { return m_window->Run(stop); }
    // Run's own loop takes the keys, posted before it starts.
    std::optional<LessonChoice> RunPressing(std::string_view letters, bool& limitReached) override
    {
        for (const char letter : letters)
            PostMessageW(Control(txtClass), WM_SYSCHAR, static_cast<WPARAM>(letter), LPARAM{1} << 29 | 1);
        g_limitReached = false;
        g_limitWindow = Handle();
        const UINT_PTR limit = SetTimer(nullptr, 0, 10000, &GiveUp);
        std::optional<LessonChoice> started = m_window->Run([] { return false; });
        KillTimer(nullptr, limit);
        limitReached = g_limitReached;
        return started;
    }

    HWND Handle() const { return m_window->View().Handle(); }
    HWND Control(std::string_view name) const { return m_window->View().Control(name); }
    // Delivers the messages that come within `ms`.
    void Pump(int ms = 100)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < until)
            m_pump.WaitForEvents(10);
    }

private:
    bool m_prepared = Win32IdWindows::PrepareSystem();
    testing::RecordedEnd m_end;
    Win32EventPump m_pump{m_end};
    Win32Desktop m_desktop{"Ombrivote lesson"};
    std::unique_ptr<Win32StartWindow> m_window;
};

OMBRIVOTE_RUN_SCENARIOS(Win32, StartWindow, Win32StartDriver, testing::bindings::StartWindowScenarios,
                        testing::bindings::StartWindowToolkitOnly)

// Win32's own (see StartWindowToolkitOnly).
TEST(Win32StartWindow, TheFocusComesBackWhereItWasWhenTheWindowIsActivatedAgain)
{
    Win32StartDriver r;
    r.Make({});
    ASSERT_NO_FATAL_FAILURE(r.Show());
    r.Press(StartWindowDriver::Key::Tab);
    r.Press(StartWindowDriver::Key::Tab);
    ASSERT_TRUE(r.HasFocus(btnBrowse));
    // Another window in front (Alt+Tab to another program), then back.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    r.Pump();
    EXPECT_FALSE(r.HasFocus(btnBrowse));
    SetForegroundWindow(r.Handle());
    r.Pump();
    EXPECT_TRUE(r.HasFocus(btnBrowse));
    DestroyWindow(other);
}

}  // namespace
}  // namespace ombrivote::win32
