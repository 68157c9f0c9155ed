// How the Win32 windows are made: each window's object gets its messages
// from WM_NCCREATE on; a window, control or timer that Windows refuses ends
// the program with a message box and exit code 1, leaving no window behind;
// and without the DPI calls of Windows 10 the system's DPI serves.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "link/wide_text_windows.h"
#include "sim/simulated_base.h"
#include "sim/simulated_hid_bus.h"
#include "tests/support/message_box_watcher_windows.h"
#include "tests/support/recorded_end.h"
#include "tests/support/refused_window_windows.h"
#include "ui/id_window/form2_layout.h"
#include "ui/win32/dpi_calls.h"
#include "ui/win32/win32_id_windows.h"
#include "ui/win32/window_not_made.h"

namespace ombrivote::win32 {
namespace {

// Windows of this thread whose class is `className`.
int WindowsOfClass(const wchar_t* className)
{
    struct Count {
        const wchar_t* className;
        int windows = 0;
    } count{className};
    const auto each = [](HWND window, LPARAM context) -> BOOL {
        auto* counting = reinterpret_cast<Count*>(context);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        counting->windows += _wcsicmp(name, counting->className) == 0;
        return TRUE;
    };
    EnumThreadWindows(GetCurrentThreadId(), each, reinterpret_cast<LPARAM>(&count));
    // Message-only windows (the timers') are not the thread's top-level
    // windows; they are found under HWND_MESSAGE.
    for (HWND found = nullptr; (found = FindWindowExW(HWND_MESSAGE, found, className, nullptr)) != nullptr;)
        count.windows += GetWindowThreadProcessId(found, nullptr) == GetCurrentThreadId();
    return count.windows;
}

// ---- the window's object from WM_NCCREATE on ----

struct DeliveredMessage {
    HWND window;
    UINT message;
    LONG_PTR attached;  // the window's object, as its user data, once the message was handled
};
std::vector<DeliveredMessage>* g_delivered = nullptr;

LRESULT CALLBACK RecordDelivered(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && g_delivered) {
        const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        g_delivered->push_back({call->hwnd, call->message, GetWindowLongPtrW(call->hwnd, GWLP_USERDATA)});
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(Win32WindowMaking, EveryMessageFromNcCreateOnReachesTheWindowsObject)
{
    std::vector<DeliveredMessage> delivered;
    g_delivered = &delivered;
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROCRET, &RecordDelivered, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    Win32Window window(Form2Layout());
    UnhookWindowsHookEx(hook);
    g_delivered = nullptr;

    bool created = false;
    bool nonClientCreated = false;
    for (const DeliveredMessage& each : delivered) {
        if (each.window != window.Handle())
            continue;
        nonClientCreated = nonClientCreated || each.message == WM_NCCREATE;
        if (!nonClientCreated)
            continue;  // WM_GETMINMAXINFO comes before the object can be known
        created = created || each.message == WM_CREATE;
        EXPECT_EQ(each.attached, reinterpret_cast<LONG_PTR>(&window)) << "message 0x" << std::hex << each.message;
    }
    EXPECT_TRUE(nonClientCreated);
    EXPECT_TRUE(created);
}

// ---- a window that cannot be made ----

TEST(Win32WindowMaking, AWindowThatCannotBeMadeIsToldAndEndsWithExitCode1)
{
    struct Case {
        const wchar_t* refusedClass;
        const char* part;  // as the message names it
    };
    // The start-up window is made first, then the ID window with its timers.
    const Case cases[] = {
        {L"OmbrivoteWindow", "the window \u201CForm1\u201D"},
        {L"Button", "the control \u201CCommand1\u201D of the window \u201CForm1\u201D"},
        {L"OmbrivotePreciseTimer", "the timer \u201CtmrShowID\u201D of the window \u201CFobcode\u201D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        sim::SimulatedBase base;
        sim::SimulatedHidBus bus;
        bus.AddBase(base);
        testing::RecordedEnd end;

        std::optional<testing::RefusedWindow> refusing(std::in_place, c.refusedClass);
        ASSERT_TRUE(refusing->Hooked());
        testing::MessageBoxWatcher watcher;
        bool started = false;
        const int exitCode = RunWithWindows("Ombrivote test", [&] {
            Win32IdWindows program(bus, end);
            started = true;
            program.Start();
            return 0;
        });
        const testing::SeenMessageBox& seen = watcher.Stop();
        const bool refused = refusing->Refused();
        refusing.reset();

        ASSERT_TRUE(refused) << "no such window was made";
        EXPECT_FALSE(started);
        EXPECT_EQ(exitCode, 1);
        ASSERT_TRUE(seen.found) << "no message box";
        EXPECT_EQ(seen.title, L"Ombrivote test");
        EXPECT_NE(seen.text.find(L"could not make " + Widen(c.part) + L"."), std::wstring::npos) << Narrow(seen.text);
        EXPECT_NE(seen.text.find(L"restart the computer"), std::wstring::npos) << Narrow(seen.text);
        EXPECT_EQ(seen.icon, LoadIconW(nullptr, IDI_ERROR));
        EXPECT_TRUE(base.OutputReports().empty()) << "nothing reaches the base";
        // What was made before the refusal is gone again.
        EXPECT_EQ(WindowsOfClass(L"OmbrivoteWindow"), 0);
        EXPECT_EQ(WindowsOfClass(L"OmbrivotePreciseTimer"), 0);
    }
}

// ---- without the DPI calls of Windows 10 ----

TEST(DpiCalls, WithoutTheCallsOfWindows10TheSystemsDpiServes)
{
    HDC screen = GetDC(nullptr);
    const UINT systemDpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);
    Win32Window window(Form2Layout());
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window.Handle(), GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(window.Handle(), GWL_EXSTYLE));

    // As on Windows 7 SP1 and 8.1 (a module without them: none), and the
    // running system's own, at the system's DPI: the same answers.
    const DpiCalls without(nullptr);
    for (const DpiCalls* calls : {&without, &DpiCalls::System()}) {
        SCOPED_TRACE(calls == &without ? "without" : "the system's");
        EXPECT_EQ(calls->ForSystem(), systemDpi);
        EXPECT_EQ(calls->ForWindow(window.Handle()), systemDpi);
        RECT outer{0, 0, 387, 215};
        RECT expected = outer;
        ASSERT_TRUE(calls->AdjustWindowRect(outer, style, exStyle, systemDpi));
        AdjustWindowRectEx(&expected, style, FALSE, exStyle);
        EXPECT_TRUE(EqualRect(&outer, &expected));
        EXPECT_EQ(calls->SystemMetric(SM_CXICON, systemDpi), GetSystemMetrics(SM_CXICON));
    }
    // Without the calls a metric at another DPI is scaled from the system's.
    EXPECT_EQ(without.SystemMetric(SM_CXICON, systemDpi * 2), 2 * GetSystemMetrics(SM_CXICON));
}

}  // namespace
}  // namespace ombrivote::win32
