// The DPI calls of Windows 10 version 1607 and later (GetDpiForWindow,
// GetDpiForSystem, AdjustWindowRectExForDpi, GetSystemMetricsForDpi), looked
// up in user32 at run time, so that the programs also start on Windows 7 SP1
// and 8.1, which lack them. Where a call is missing its answer is the
// system's DPI, for which the older calls are made.
#pragma once

#include <windows.h>

namespace ombrivote::win32 {

class DpiCalls {
public:
    // The calls that `user32` exports; a null module or a missing name
    // leaves the fallback.
    explicit DpiCalls(HMODULE user32);

    // Those of the running system, looked up once.
    static const DpiCalls& System();

    // The system's DPI, for which the stock fonts and GetSystemMetrics are
    // made.
    UINT ForSystem() const;
    // The DPI of the monitor that `window` is on; the system's without the
    // call.
    UINT ForWindow(HWND window) const;
    // The outer rectangle of a window of client rectangle `rect` at `dpi`.
    bool AdjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) const;
    // GetSystemMetrics at `dpi`; without the call, the system's value scaled
    // from the system's DPI.
    int SystemMetric(int index, UINT dpi) const;

private:
    using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
    using GetDpiForSystemCall = UINT(WINAPI*)();
    using AdjustWindowRectExForDpiCall = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    using GetSystemMetricsForDpiCall = int(WINAPI*)(int, UINT);

    GetDpiForWindowCall m_getDpiForWindow = nullptr;
    GetDpiForSystemCall m_getDpiForSystem = nullptr;
    AdjustWindowRectExForDpiCall m_adjustWindowRectExForDpi = nullptr;
    GetSystemMetricsForDpiCall m_getSystemMetricsForDpi = nullptr;
};

}  // namespace ombrivote::win32
