// Watches, from a thread of its own, for the message boxes that one thread
// of the test shows, keeps what the first one showed and answers it with
// OK. It gives up after 20 seconds, so a box that never comes fails the
// test instead of hanging it.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

namespace ombrivote::testing {

struct SeenMessageBox {
    bool found = false;
    std::wstring title;
    std::wstring text;
    HICON icon = nullptr;  // the icon the box shows; null for none
    // The thread's other shown windows that took input while the box
    // stood; none for a box modal to the thread's windows.
    std::vector<HWND> enabledBeside;
};

// The dialog (a message box, a file dialog: window class "#32770") that
// `thread` shows, or null while it shows none.
inline HWND ShownDialogOf(DWORD thread)
{
    HWND dialog = nullptr;
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM found) -> BOOL {
            wchar_t className[16] = {};
            GetClassNameW(window, className, 16);
            if (std::wstring(className) == L"#32770" && IsWindowVisible(window)) {
                *reinterpret_cast<HWND*>(found) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialog));
    return dialog;
}

class MessageBoxWatcher {
public:
    // Watches the boxes of the calling thread.
    MessageBoxWatcher() : m_thread(GetCurrentThreadId()), m_watcher([this] { Watch(); }) {}
    ~MessageBoxWatcher() { Stop(); }
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    // Stops watching; what the first box showed, if one came.
    const SeenMessageBox& Stop()
    {
        m_done = true;
        if (m_watcher.joinable())
            m_watcher.join();
        return m_seen;
    }

private:
    static std::wstring TextOf(HWND window)
    {
        wchar_t text[1024] = {};
        GetWindowTextW(window, text, 1024);
        return text;
    }

    std::vector<HWND> EnabledWindowsBeside(HWND box) const
    {
        struct Search {
            HWND box;
            std::vector<HWND> enabled;
        } search{box, {}};
        EnumThreadWindows(
            m_thread,
            [](HWND window, LPARAM found) -> BOOL {
                auto& search = *reinterpret_cast<Search*>(found);
                if (window != search.box && IsWindowVisible(window) && IsWindowEnabled(window))
                    search.enabled.push_back(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.enabled;
    }

    void Watch()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!m_done && std::chrono::steady_clock::now() < deadline) {
            if (const HWND box = ShownDialogOf(m_thread)) {
                m_seen.found = true;
                m_seen.title = TextOf(box);
                // The box's text is its static control 0xFFFF; its icon a
                // static control of the icon style.
                m_seen.text = TextOf(GetDlgItem(box, 0xFFFF));
                EnumChildWindows(
                    box,
                    [](HWND child, LPARAM icon) -> BOOL {
                        if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                            *reinterpret_cast<HICON*>(icon) =
                                reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
                        return TRUE;
                    },
                    reinterpret_cast<LPARAM>(&m_seen.icon));
                m_seen.enabledBeside = EnabledWindowsBeside(box);
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    const DWORD m_thread;
    std::atomic<bool> m_done{false};
    SeenMessageBox m_seen;
    std::thread m_watcher;
};

}  // namespace ombrivote::testing
