// A display of its own for a test that drives a program's window as a user
// would: an Xvfb server on a display number that no one else uses, real key
// events from the X server's test extension (through xdotool, as a keyboard
// types them to the focused window), and the close request that a window
// manager sends when the user clicks the window's close box. Every wait is
// bounded; a failure says what was awaited.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/forked_child.h"

namespace ombrivote::testing {

struct ToolRun {
    int status = -1;  // exit status, or -1 when it did not end by itself
    std::string out;
};

// Reads `fd` until it ends, `enough` says the text read suffices or
// `deadline` passes, then closes it; the text read.
inline std::string ReadUntil(int fd, std::chrono::steady_clock::time_point deadline,
                             const std::function<bool(const std::string&)>& enough)
{
    std::string text;
    while (!enough(text)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0)
            break;
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0)
            break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// Runs `argv` to its end with DISPLAY set to `display` (killed after
// `limit`), its standard output read.
inline ToolRun RunTool(const std::vector<std::string>& argv, const std::string& display,
                       std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    ToolRun run;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return run;
    std::vector<std::string> words = argv;
    std::vector<char*> args;
    for (std::string& word : words)
        args.push_back(word.data());
    args.push_back(nullptr);
    const std::string assignment = "DISPLAY=" + display;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::putenv(const_cast<char*>(assignment.c_str()));
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    run.out = ReadUntil(out[0], deadline, [](const std::string&) { return false; });
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class XDisplay {
public:
    // Starts `xvfb` (the Xvfb program), which picks a free display number
    // and says which; Failure() says why when it did not come up within
    // `limit`. `xdotool` is the program that types the keys.
    XDisplay(std::string xvfb, std::string xdotool, std::chrono::seconds limit = std::chrono::seconds(10))
        : m_xdotool(std::move(xdotool))
    {
        if (xvfb.empty() || ::access(xvfb.c_str(), X_OK) != 0 || m_xdotool.empty()
            || ::access(m_xdotool.c_str(), X_OK) != 0) {
            m_failure = "Xvfb and xdotool are needed (scripts/install-deps installs them)";
            return;
        }
        int number[2];
        if (::pipe(number) != 0) {
            m_failure = "pipe failed";
            return;
        }
        const std::string fd = std::to_string(number[1]);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(number[0]);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execl(xvfb.c_str(), xvfb.c_str(), "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                    "1280x800x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(number[1]);
        const std::string said =
            ReadUntil(number[0], std::chrono::steady_clock::now() + limit,
                      [](const std::string& text) { return text.find('\n') != std::string::npos; });
        if (said.find('\n') == std::string::npos) {
            m_failure = "Xvfb did not say its display number within " + std::to_string(limit.count()) + " s";
            return;
        }
        m_name = ":" + said.substr(0, said.find('\n'));
    }

    ~XDisplay()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            WaitForChild(m_pid, std::chrono::seconds(5));
        }
    }

    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& Name() const { return m_name; }
    const std::string& Failure() const { return m_failure; }

    // The shown top-level window titled exactly `title`, once there is one
    // (within `limit`).
    std::optional<std::string> WaitForWindow(const std::string& title,
                                             std::chrono::milliseconds limit = std::chrono::seconds(20)) const
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        do {
            const ToolRun found = Xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
            std::istringstream ids(found.out);
            if (std::string id; found.status == 0 && ids >> id)
                return id;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }

    // Gives `window` the keyboard focus, as a click on it would, and waits
    // until the server says it has it.
    bool Focus(const std::string& window) const { return AwaitFocus(window, true); }

    // Waits until the server says that `window` has the keyboard focus,
    // given by the program itself (within 10 s).
    bool HasFocus(const std::string& window) const { return AwaitFocus(window, false); }

    // Types `key` (an X key name: "space", "Right", "n") on the keyboard:
    // pressed and released, to whichever window has the focus.
    bool Key(const std::string& key) const { return Xdotool({"key", "--clearmodifiers", key}).status == 0; }

    // What a window manager sends when the user clicks the close box:
    // WM_PROTOCOLS with WM_DELETE_WINDOW.
    bool Close(const std::string& window) const
    {
        xcb_connection_t* connection = xcb_connect(m_name.c_str(), nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return false;
        }
        const auto atom = [connection](const char* name) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                nullptr);
            const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
            std::free(reply);
            return value;
        };
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = static_cast<xcb_window_t>(std::stoul(window));
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        bool sent = false;
        if (message.type != XCB_ATOM_NONE && message.data.data32[0] != XCB_ATOM_NONE) {
            // Checked, so that the server has taken it before the connection
            // ends (an unchecked one can be lost with the connection).
            xcb_generic_error_t* error = xcb_request_check(
                connection, xcb_send_event_checked(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                                                   reinterpret_cast<const char*>(&message)));
            sent = error == nullptr;
            std::free(error);
        }
        xcb_disconnect(connection);
        return sent;
    }

private:
    bool AwaitFocus(const std::string& window, bool give) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            if (give)
                Xdotool({"windowfocus", window});
            const ToolRun focused = Xdotool({"getwindowfocus"});
            if (focused.status == 0 && focused.out.substr(0, focused.out.find('\n')) == window)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    ToolRun Xdotool(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), m_xdotool);
        return RunTool(arguments, m_name);
    }

    std::string m_xdotool;
    pid_t m_pid = -1;
    std::string m_name;
    std::string m_failure;
};

}  // namespace ombrivote::testing
