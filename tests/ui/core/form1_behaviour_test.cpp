// The start-up window's behaviour without a toolkit: which closes it takes.
#include <gtest/gtest.h>

#include "tests/support/fake_window.h"
#include "tests/support/sim_rig.h"
#include "ui/form1_behaviour.h"
#include "ui/form1_layout.h"
#include "ui/form2_behaviour.h"
#include "ui/form2_layout.h"
#include "ui/program_end.h"

namespace ombrivote {
namespace {

using testing::FakeDesktop;
using testing::FakeWindow;
using testing::SimRig;

class NeverEnds final : public ProgramEnd {
public:
    void EndNow() override {}
    bool Ended() const override { return false; }
};

struct CloseCase {
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    CloseOrigin origin;
    bool enabled;
    bool closes;
};

class Form1Closing : public ::testing::TestWithParam<CloseCase> {};

// Disabled, the window refuses the window system's close, as where
// disabling a window also disables its frame; the program's own unload of
// every loaded window closes it in any state.
TEST_P(Form1Closing, RefusesOnlyTheWindowSystemWhileDisabled)
{
    const CloseCase& c = GetParam();
    SimRig rig;
    NeverEnds end;
    FakeDesktop desktop;
    FakeWindow idView{Form2Layout()};
    Form2Behaviour idWindow{rig.api, rig.comms, rig.time, end, idView, desktop};
    FakeWindow view{Form1Layout()};
    Form1Behaviour form1{rig.api, rig.comms, end, view, desktop, [&]() -> Form2Behaviour& { return idWindow; }};
    view.Bind(form1);
    EXPECT_FALSE(view.WindowEnabled()) << "designed disabled";
    view.SetEnabled(c.enabled);
    view.ShowWindow();

    EXPECT_EQ(view.Close(c.origin), c.closes);
    EXPECT_EQ(view.Shown(), !c.closes);
}

INSTANTIATE_TEST_SUITE_P(
    Origins, Form1Closing,
    ::testing::Values(CloseCase{"WindowSystemDisabled", CloseOrigin::WindowSystem, false, false},
                      CloseCase{"WindowSystemEnabled", CloseOrigin::WindowSystem, true, true},
                      CloseCase{"ProgramDisabled", CloseOrigin::Program, false, true},
                      CloseCase{"ProgramEnabled", CloseOrigin::Program, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ombrivote
