// Makes Windows refuse the first window of one class that the calling
// thread goes on to make, as it does when it is out of window handles: a
// CBT hook, for as long as this object lives.
#pragma once

#include <windows.h>

namespace ombrivote::testing {

class RefusedWindow {
public:
    explicit RefusedWindow(const wchar_t* className)
    {
        s_className = className;
        m_hook = SetWindowsHookExW(WH_CBT, &Hook, nullptr, GetCurrentThreadId());
    }
    ~RefusedWindow()
    {
        if (m_hook)
            UnhookWindowsHookEx(m_hook);
        s_className = nullptr;
    }
    RefusedWindow(const RefusedWindow&) = delete;
    RefusedWindow& operator=(const RefusedWindow&) = delete;

    bool Hooked() const { return m_hook != nullptr; }
    // Whether a window of the class was asked for, and refused.
    bool Refused() const { return s_className == nullptr; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND && s_className) {
            wchar_t name[64] = {};
            GetClassNameW(reinterpret_cast<HWND>(wParam), name, 64);
            if (_wcsicmp(name, s_className) == 0) {
                s_className = nullptr;
                return 1;
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline const wchar_t* s_className = nullptr;
    HHOOK m_hook = nullptr;
};

}  // namespace ombrivote::testing
