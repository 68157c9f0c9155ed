#include <cstdio>

#include <gtest/gtest.h>

#include "program/program_end.h"
#include "tests/support/ui_rig.h"

namespace ombrivote {
namespace {

// The child of a death test starts the binary afresh, so that it makes its
// own QApplication rather than sharing the parent's forked one.
class ProcessEndDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ProcessEndDeathTest, EndsTheProcessAtOnceWithSuccess)
{
    EXPECT_EXIT(
        {
            std::fputs("before the end", stderr);
            ProcessEnd end;
            end.EndNow();
            std::fputs("after the end", stderr);
        },
        ::testing::ExitedWithCode(0), "before the end$");
}

// The real end from the window: closing it ends the process with success,
// after the closing text went to the LCD, and nothing after the close runs.
TEST_F(ProcessEndDeathTest, ClosingTheWindowEndsTheProcess)
{
    EXPECT_EXIT(
        {
            testing::UiRig rig;
            ProcessEnd end;
            Form2 form(rig.api, rig.comms, rig.pump, end);
            form.MakeVisible();
            // The LCD as the base holds it at the moment of the end goes to
            // standard error from a watcher on the last command.
            rig.backend.onWrite = [&](const std::vector<std::uint8_t>& frame) {
                if (frame[1] == 0x17 && frame[2] == 0x03)
                    std::fprintf(stderr, "[%s|%s]", rig.base.LcdLines()[0].c_str(), rig.base.LcdLines()[1].c_str());
            };
            form.close();
            std::fputs("after the close", stderr);
        },
        ::testing::ExitedWithCode(0), "\\[Ombrivote System\\|    USB Base    \\]$");
}

}  // namespace
}  // namespace ombrivote
