#include "ui/win32/dpi_calls.h"

namespace ombrivote::win32 {

namespace {

// A call that user32 may lack, as its type.
template <typename Call>
Call Find(HMODULE module, const char* name)
{
    if (!module)
        return nullptr;
    // The address is a function's of the named type (the system's own
    // declaration), which GetProcAddress returns untyped.
    return reinterpret_cast<Call>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

DpiCalls::DpiCalls(HMODULE user32)
    : m_getDpiForWindow(Find<GetDpiForWindowCall>(user32, "GetDpiForWindow")),
      m_getDpiForSystem(Find<GetDpiForSystemCall>(user32, "GetDpiForSystem")),
      m_adjustWindowRectExForDpi(Find<AdjustWindowRectExForDpiCall>(user32, "AdjustWindowRectExForDpi")),
      m_getSystemMetricsForDpi(Find<GetSystemMetricsForDpiCall>(user32, "GetSystemMetricsForDpi"))
{
}

const DpiCalls& DpiCalls::System()
{
    static const DpiCalls calls(GetModuleHandleW(L"user32.dll"));
    return calls;
}

UINT DpiCalls::ForSystem() const
{
    if (m_getDpiForSystem)
        return m_getDpiForSystem();
    UINT dpi = 0;
    if (HDC screen = GetDC(nullptr)) {
        dpi = static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSX));
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

UINT DpiCalls::ForWindow(HWND window) const
{
    if (m_getDpiForWindow) {
        if (const UINT dpi = m_getDpiForWindow(window))
            return dpi;
    }
    return ForSystem();
}

bool DpiCalls::AdjustWindowRect(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) const
{
    if (m_adjustWindowRectExForDpi)
        return m_adjustWindowRectExForDpi(&rect, style, FALSE, exStyle, dpi);
    // The frame at the system's DPI, which is the window's on these systems.
    return AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

int DpiCalls::SystemMetric(int index, UINT dpi) const
{
    if (m_getSystemMetricsForDpi)
        return m_getSystemMetricsForDpi(index, dpi);
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(ForSystem()));
}

}  // namespace ombrivote::win32
