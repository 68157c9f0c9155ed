// The lesson strip's desktop keys on an X server of the test's own: while
// another window (the slideshow) has the keyboard, the keys typed through
// the server's test extension reach the strip, which clicks the teacher's
// window's buttons, and the slideshow keeps the focus, also once the strip
// is shown.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/forked_child.h"
#include "tests/support/x_display.h"

namespace ombrivote {
namespace {

using namespace std::chrono_literals;

// A plain X window titled `title`, mapped; it takes the focus as any
// program's window does.
class PlainWindow {
public:
    PlainWindow(const std::string& display, const std::string& title)
        : m_connection(xcb_connect(display.c_str(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const xcb_window_t window = xcb_generate_id(m_connection);
        const std::uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_FOCUS_CHANGE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 800, 600, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(title.size()), title.data());
        xcb_map_window(m_connection, window);
        xcb_flush(m_connection);
    }
    ~PlainWindow() { xcb_disconnect(m_connection); }
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;

private:
    xcb_connection_t* m_connection;
};

// The strip's probe program on `display`, its standard output read line by
// line as it comes.
class Probe {
public:
    explicit Probe(const std::string& display)
    {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0)
            return;
        const std::string assignment = "DISPLAY=" + display;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::putenv(const_cast<char*>(assignment.c_str()));
            ::setenv("QT_QPA_PLATFORM", "xcb", 1);
            ::execl(OMBRIVOTE_STRIP_PROBE, OMBRIVOTE_STRIP_PROBE, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        m_out = out[0];
        ::fcntl(m_out, F_SETFL, O_NONBLOCK);
    }
    ~Probe()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            testing::WaitForChild(m_pid, 10s);
        }
        if (m_out >= 0)
            ::close(m_out);
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    // Waits (within 20 s) until the probe has said `line`; everything said
    // up to it is taken, so that the next wait sees only what follows.
    bool Said(const std::string& line)
    {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        for (;;) {
            const std::size_t at = m_said.find(line + "\n");
            if (at != std::string::npos) {
                m_said.erase(0, at + line.size() + 1);
                return true;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd readable{m_out, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char chunk[1024];
            const ssize_t n = ::read(m_out, chunk, sizeof chunk);
            if (n <= 0)
                return false;
            m_said.append(chunk, static_cast<std::size_t>(n));
        }
    }
    const std::string& Rest() const { return m_said; }

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_said;
};

TEST(LessonStripDesktopKeys, ReachTheStripWhileTheSlideshowHasTheKeyboard)
{
    testing::XDisplay display(OMBRIVOTE_XVFB, OMBRIVOTE_XDOTOOL);
    ASSERT_FALSE(display.Name().empty()) << display.Failure();
    PlainWindow slideshow(display.Name(), "Slideshow");
    const std::optional<std::string> slides = display.WaitForWindow("Slideshow");
    ASSERT_TRUE(slides) << "the slideshow's window";
    ASSERT_TRUE(display.Focus(*slides));

    Probe strip(display.Name());
    ASSERT_TRUE(strip.Said("shown")) << strip.Rest();
    EXPECT_EQ(strip.Rest(), "") << "a note that the keys cannot be had";
    ASSERT_TRUE(display.WaitForWindow("Ombrivote lesson strip")) << "the strip's window";
    EXPECT_TRUE(display.HasFocus(*slides)) << "the strip took the keyboard when shown";

    const struct {
        const char* key;
        const char* clicks;  // the lines the strip says, in order, split by ", "
    } cases[] = {
        {"ctrl+alt+space", "click btnOpen"},
        {"ctrl+alt+n", "click btnNext"},
        {"ctrl+alt+s", "click btnResults"},
        // The chart over the slides: the results shown, then the projector view.
        {"ctrl+alt+c", "click btnResults, click btnProjector"},
        // Caps Lock on changes nothing.
        {"Caps_Lock ctrl+alt+n", "click btnNext"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        std::istringstream keys(c.key);
        for (std::string key; keys >> key;)
            ASSERT_TRUE(display.Key(key));
        std::string clicks = c.clicks;
        for (std::size_t at; !clicks.empty(); clicks.erase(0, at == std::string::npos ? at : at + 2)) {
            at = clicks.find(", ");
            EXPECT_TRUE(strip.Said(clicks.substr(0, at))) << strip.Rest();
        }
        EXPECT_TRUE(display.HasFocus(*slides));
    }
}

}  // namespace
}  // namespace ombrivote
