// The lesson strip in Win32 under Wine (or on Windows), beside the
// teacher's window on the simulated base, while another window of the test
// (the slideshow) is in front with the keyboard: W shows the strip at the
// bottom of the work area without taking the keyboard, its buttons run the
// teacher's window's buttons, the desktop's keys typed through SendInput
// reach it, and it holds them only while it is shown; each button's
// tooltip names its key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "tests/lesson/lesson_rig.h"
#include "tests/lesson/sim_lesson.h"
#include "tests/support/pump_until.h"
#include "tests/support/recorded_end.h"
#include "ui/lesson/lesson_strip_keys.h"
#include "ui/lesson/lesson_strip_layout.h"
#include "ui/lesson/lesson_window_layout.h"
#include "ui/win32/win32_desktop.h"
#include "ui/win32/win32_event_pump.h"
#include "ui/win32/win32_id_windows.h"
#include "ui/win32/win32_lesson_strip.h"
#include "ui/win32/win32_lesson_window.h"

namespace ombrivote::win32 {
namespace {

// A plain top-level window of the test's, in front with the keyboard as a
// slideshow is.
class Slideshow {
public:
    Slideshow()
    {
        static const ATOM windowClass = [] {
            WNDCLASSW registered{};
            registered.lpfnWndProc = DefWindowProcW;
            registered.hInstance = GetModuleHandleW(nullptr);
            registered.lpszClassName = L"OmbrivoteTestSlideshow";
            return RegisterClassW(&registered);
        }();
        m_window = CreateWindowExW(0, MAKEINTATOM(windowClass), L"Slideshow", WS_OVERLAPPEDWINDOW, 40, 40, 640, 480,
                                   nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ::ShowWindow(m_window, SW_SHOW);
        SetForegroundWindow(m_window);
        SetFocus(m_window);
    }
    ~Slideshow() { DestroyWindow(m_window); }
    Slideshow(const Slideshow&) = delete;
    Slideshow& operator=(const Slideshow&) = delete;

    HWND Handle() const { return m_window; }
    bool HasKeyboard() const { return GetForegroundWindow() == m_window && GetFocus() == m_window; }

private:
    HWND m_window = nullptr;
};

struct StripRig {
    bool prepared = Win32IdWindows::PrepareSystem();
    lesson::SimLesson lesson{lesson::ClassLesson(),
                             [this](const lesson::EngineEvent& event) { window->Behaviour().OnEngineEvent(event); }};
    testing::RecordedEnd end;
    Win32EventPump pump{end};
    Win32Desktop desktop{"Ombrivote lesson"};
    std::unique_ptr<Win32LessonWindow> window =
        std::make_unique<Win32LessonWindow>(*lesson.engine, desktop, lesson.Clock());
    Win32LessonStrip& strip = window->Strip();

    bool PumpUntil(const std::function<bool()>& done, int limitMs = 10000)
    {
        return testing::PumpUntil(pump, done, limitMs);
    }
    void Pump(int ms)
    {
        PumpUntil([] { return false; }, ms);
    }
    // The teacher's window started, then the slideshow in front of it.
    bool StartBehindSlideshow(const Slideshow& slideshow)
    {
        if (!window->Behaviour().Start())
            return false;
        SetForegroundWindow(slideshow.Handle());
        SetFocus(slideshow.Handle());
        return PumpUntil([&] { return slideshow.HasKeyboard(); });
    }
    // The teacher's window's button "Lesson strip (W)", clicked as its
    // binding hears it, without the click's activation of that window.
    void ClickStripButton()
    {
        HWND button = window->View().Control(lesson_window::btnStrip);
        SendMessageW(window->View().Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        Pump(50);
    }
    bool ChartShown() const { return IsWindowVisible(window->View().Control(lesson_window::chtAnswers)); }
};

void Send(std::initializer_list<INPUT> inputs)
{
    std::vector<INPUT> all(inputs);
    SendInput(static_cast<UINT>(all.size()), all.data(), sizeof(INPUT));
}

INPUT KeyInput(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// Ctrl+Alt+`key` typed on the keyboard, as the user types it.
void TypeCtrlAlt(char key)
{
    const auto vk = static_cast<WORD>(key == ' ' ? VK_SPACE : key);
    Send({KeyInput(VK_CONTROL, false), KeyInput(VK_MENU, false), KeyInput(vk, false), KeyInput(vk, true),
          KeyInput(VK_MENU, true), KeyInput(VK_CONTROL, true)});
}

// A left click at the centre of `control`, through the mouse's input.
void ClickWithMouse(HWND control)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    INPUT down{};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    INPUT up = down;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    Send({down, up});
}

TEST(Win32LessonStrip, ShownByWAtTheBottomOfTheWorkAreaWithoutTakingTheKeyboard)
{
    StripRig r;
    Slideshow slideshow;
    ASSERT_TRUE(r.StartBehindSlideshow(slideshow));
    HWND strip = r.strip.Handle();
    ASSERT_FALSE(IsWindowVisible(strip));

    r.ClickStripButton();
    ASSERT_TRUE(IsWindowVisible(strip));
    EXPECT_TRUE(r.strip.Behaviour().Shown());
    EXPECT_TRUE(slideshow.HasKeyboard());
    const LONG_PTR exStyle = GetWindowLongPtrW(strip, GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_NOACTIVATE);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
    // A click on its ground neither activates it nor takes the keyboard;
    // the ground moves it as its caption does.
    EXPECT_EQ(
        SendMessageW(strip, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(strip), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
        MA_NOACTIVATE);
    const RECT outer = r.strip.OuterRect();
    RECT client{};
    GetClientRect(strip, &client);
    POINT ground{client.right - 2, client.bottom - 2};
    ClientToScreen(strip, &ground);
    EXPECT_EQ(SendMessageW(strip, WM_NCHITTEST, 0, MAKELPARAM(ground.x, ground.y)), HTCAPTION);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(r.window->View().Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    EXPECT_LE(std::abs((outer.left + outer.right) - (area.left + area.right)), 2) << outer.left << " " << outer.right;
    EXPECT_LE(outer.bottom, area.bottom);
    EXPECT_GT(outer.bottom, area.bottom - 40);

    // W again hides it; the slideshow keeps the keyboard.
    r.ClickStripButton();
    EXPECT_FALSE(IsWindowVisible(strip));
    EXPECT_TRUE(slideshow.HasKeyboard());
}

// Each of the strip's actions, by its button clicked with the mouse and by
// its desktop key typed, while the slideshow has the keyboard; and what the
// teacher's window shows after it.
TEST(Win32LessonStrip, ItsButtonsAndTheDesktopsKeysRunTheTeachersWindowAndLeaveTheKeyboard)
{
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "by the desktop's keys" : "by the buttons");
        StripRig r;
        Slideshow slideshow;
        ASSERT_TRUE(r.StartBehindSlideshow(slideshow));
        r.ClickStripButton();
        ASSERT_TRUE(IsWindowVisible(r.strip.Handle()));

        struct Step {
            StripAction action;
            std::function<bool()> done;
        };
        const Step steps[] = {
            {StripAction::OpenOrClose, [&] { return r.lesson.engine->QuestionOpen(); }},
            {StripAction::Results, [&] { return r.ChartShown(); }},
            {StripAction::OpenOrClose, [&] { return !r.lesson.engine->QuestionOpen(); }},
            {StripAction::Next, [&] { return r.lesson.engine->CurrentQuestion() == 2; }},
            {StripAction::ChartOver, [&] { return IsWindowVisible(r.window->Projector().Handle()); }},
        };
        for (const Step& step : steps) {
            const DesktopKey key = [&] {
                for (const StripKey& strip : DefaultStripKeys())
                    if (strip.action == step.action)
                        return strip.key;
                return DesktopKey{};
            }();
            SCOPED_TRACE(DesktopKeyName(key));
            ASSERT_TRUE(key.ctrl && key.alt && !key.shift);
            if (byKey)
                TypeCtrlAlt(key.key);
            else
                ClickWithMouse(r.strip.Control(StripButtonOf(step.action)));
            EXPECT_TRUE(r.PumpUntil(step.done));
            // The projector view over the teacher's only monitor takes the
            // keyboard, as it does when shown from the teacher's window.
            if (step.action != StripAction::ChartOver) {
                EXPECT_TRUE(slideshow.HasKeyboard());
            }
        }
        EXPECT_EQ(r.strip.Text(lesson_strip::btnChart), "Back to the slides");
    }
}

// Another window holds Ctrl+Alt+N: the strip names it, and the other keys
// are its own. Hidden, it lets every key go.
TEST(Win32LessonStrip, AKeyHeldElsewhereIsNamedAndTheKeysGoWhenTheStripHides)
{
    StripRig r;
    Slideshow slideshow;
    ASSERT_TRUE(r.StartBehindSlideshow(slideshow));
    ASSERT_TRUE(RegisterHotKey(slideshow.Handle(), 1, MOD_CONTROL | MOD_ALT, 'N'));
    r.ClickStripButton();
    ASSERT_TRUE(IsWindowVisible(r.strip.Handle()));
    const std::string note = r.strip.Text(lesson_strip::lblNote);
    EXPECT_TRUE(IsWindowVisible(r.strip.Control(lesson_strip::lblNote)));
    EXPECT_NE(note.find("Ctrl+Alt+N"), std::string::npos) << note;
    EXPECT_EQ(note.find("Ctrl+Alt+S"), std::string::npos) << note;
    UnregisterHotKey(slideshow.Handle(), 1);

    r.ClickStripButton();
    ASSERT_FALSE(IsWindowVisible(r.strip.Handle()));
    for (const StripKey& key : DefaultStripKeys()) {
        SCOPED_TRACE(DesktopKeyName(key.key));
        const UINT vk = key.key.key == ' ' ? VK_SPACE : static_cast<UINT>(key.key.key);
        EXPECT_TRUE(RegisterHotKey(slideshow.Handle(), 2, MOD_CONTROL | MOD_ALT, vk));
        UnregisterHotKey(slideshow.Handle(), 2);
    }
    // Typed now, the keys are not the strip's.
    TypeCtrlAlt(' ');
    r.Pump(300);
    EXPECT_FALSE(r.lesson.engine->QuestionOpen());
}

TEST(Win32LessonStrip, EachButtonsTooltipNamesItsKey)
{
    StripRig r;
    for (const StripKey& key : DefaultStripKeys())
        EXPECT_EQ(r.strip.ToolTip(StripButtonOf(key.action)), DesktopKeyName(key.key));
    EXPECT_EQ(r.strip.ToolTip(lesson_strip::lblCount), "");
}

}  // namespace
}  // namespace ombrivote::win32
