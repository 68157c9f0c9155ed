// A window, or a part of one, that Windows could not make (out of window
// handles or GDI objects, a hook that refuses it): the program cannot run,
// and says so in a message box rather than going on without its window.
// Thrown by the windows' constructors only, which run at start, outside any
// window procedure: no exception crosses the system's frames.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include <windows.h>

namespace ombrivote::win32 {

class WindowNotMade : public std::runtime_error {
public:
    // `part` names what could not be made, as a user reads it ("the window
    // “Fobcode”"); `call` is the system call that failed, `error` its
    // GetLastError (0: none given).
    WindowNotMade(const std::string& part, const char* call, DWORD error);

    const std::string& Part() const { return m_part; }
    const char* Call() const { return m_call; }
    DWORD Error() const { return m_error; }

private:
    std::string m_part;
    const char* m_call;
    DWORD m_error;
};

// The text of the message box for `failure`, for teachers and IT staff.
std::string WindowNotMadeText(const WindowNotMade& failure);

// Runs `program` (which makes the windows and runs the message loop) and
// returns its exit code. When a window cannot be made, shows the message
// box titled `title` and returns 1.
int RunWithWindows(const std::string& title, const std::function<int()>& program);
// The same, but when a window cannot be made, `notMade` is called first,
// once what the program had made is gone, and gives the exit code.
int RunWithWindows(const std::string& title, const std::function<int(const WindowNotMade&)>& notMade,
                   const std::function<int()>& program);

}  // namespace ombrivote::win32
