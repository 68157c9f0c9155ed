// The program ombrivote as a user meets it: started in a mount namespace
// where a FUSE-served base stands at /sys and /dev, its windows on an Xvfb
// display of the test's own (no window manager, so nothing but the program
// gives a window the keyboard), typed to with real key events.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim/simulated_base.h"
#include "tests/support/base_frames.h"
#include "tests/support/child_program.h"
#include "tests/support/hidraw_nodes.h"
#include "tests/support/x_display.h"

namespace ombrivote {
namespace {

using namespace std::chrono_literals;
using testing::ChildProgram;
using testing::Finished;
using testing::FuseHidraw;
using testing::NoNamespace;
namespace fs = std::filesystem;

// Waits up to 10 s for `done`.
template <typename Condition>
bool Eventually(Condition done)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// At start the ID window has the keyboard, not the disabled test panel
// shown after it: Space, typed before anything is clicked, clears its check
// box, which writes the idle prompt to the LCD again (ticking it while
// polling would write nothing).
TEST(IdWindowEndToEnd, TheIdWindowHasTheKeyboardAtStart)
{
    sim::SimulatedBase base;
    std::unique_ptr<FuseHidraw> fixture;
    MOUNT_HIDRAW_OR_SKIP(fixture, (std::vector{testing::DeviceNode(0, 0x046D, 0xC31C), testing::BaseNode(2, &base)}));
    testing::XDisplay display(OMBRIVOTE_XVFB, OMBRIVOTE_XDOTOOL);
    ASSERT_FALSE(display.Name().empty()) << display.Failure();
    ::setenv("DISPLAY", display.Name().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    const fs::path dir = fs::temp_directory_path() / ("ombrivote-id-window-e2e-" + std::to_string(::getpid()));
    fs::create_directories(dir / "runtime");
    fs::permissions(dir / "runtime", fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);

    ChildProgram child(*fixture, OMBRIVOTE_PROGRAM_PATH, {}, dir);
    const std::optional<std::string> idWindow = display.WaitForWindow("Fobcode");
    const std::optional<std::string> panel = idWindow ? display.WaitForWindow("Form1") : std::nullopt;
    if (!panel) {
        const Finished early = child.Wait(5s);
        fs::remove_all(dir);
        if (early.status == NoNamespace)
            GTEST_SKIP() << "cannot make a mount namespace here (needs root)";
        FAIL() << "awaited the windows \"Fobcode\" and \"Form1\" for 20 s; the program said: " << early.err;
    }
    EXPECT_TRUE(display.HasFocus(*idWindow)) << "awaited the keyboard focus on the ID window";
    ASSERT_TRUE(Eventually([&] { return base.Polling() && base.LcdLines()[1] == "to show ID      "; }))
        << "awaited the idle prompt";

    const std::size_t lines = testing::LcdLinesReceived(base);
    ASSERT_TRUE(display.Key("space"));
    EXPECT_TRUE(Eventually([&] { return testing::LcdLinesReceived(base) == lines + 2; }))
        << "awaited the idle prompt written again by the cleared check box";
    ASSERT_TRUE(display.Close(*idWindow));
    const Finished finished = child.Wait(20s);
    fs::remove_all(dir);
    EXPECT_EQ(finished.status, 0) << finished.err;
    EXPECT_EQ(base.LcdLines()[0], "Ombrivote System");
}

}  // namespace
}  // namespace ombrivote
