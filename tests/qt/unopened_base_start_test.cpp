// The program's start on the Linux backend when the base is plugged in but
// its node refuses to open: one line names it before the no-base box, and
// the box and the end are those of a start without a base.
#include <gtest/gtest.h>

#include <QApplication>

#include "link/api_usb_linux.h"
#include "tests/support/hidraw_nodes.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/ui_rig.h"
#include "ui/qt/qt_program.h"

namespace ombrivote {
namespace {

using testing::FuseHidraw;

struct StartCase {
    const char* name;
    bool baseOpens;
    std::size_t lines;

    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

class UnopenedBaseStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(UnopenedBaseStart, TheLineComesBeforeTheBoxAndOnlyWhenTheBaseCannotBeOpened)
{
    const StartCase& c = GetParam();
    sim::SimulatedBase base;
    FuseHidraw::Node node = testing::BaseNode(2, &base);
    node.opens = c.baseOpens;
    std::unique_ptr<FuseHidraw> fixture;
    MOUNT_HIDRAW_OR_SKIP(fixture, (std::vector{testing::DeviceNode(0, 0x046D, 0xC31C), node}));

    API_USB::LinuxHidraw backend(fixture->SysfsClassRoot(), fixture->DeviceRoot());
    testing::BaseSnapshotEnd end(base);
    testing::MessageBoxWatcher boxes;
    struct Line {
        std::string text;
        std::size_t boxesBefore;
    };
    std::vector<Line> lines;

    {
        QtProgram program(backend, end);
        program.Stack().link.SetDiagnosticReporter(
            [&](const std::string& line) { lines.push_back({line, boxes.Shown().size()}); });
        program.Start();
        ASSERT_EQ(lines.size(), c.lines);
        if (c.baseOpens) {
            EXPECT_TRUE(boxes.Shown().empty());
            EXPECT_FALSE(end.Ended());
            EXPECT_TRUE(base.Polling());
        } else {
            EXPECT_EQ(lines[0].text, "the base at " + fixture->DevicePath(1) + " cannot be opened: permission denied "
                                     "(install the udev rule 70-ombrivote-base.rules, see step 3 of the "
                                     "Getting Started Guide)");
            EXPECT_EQ(lines[0].boxesBefore, 0u);
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("No Ombrivote receiver (base) found"));
            EXPECT_EQ(boxes.Shown()[0].text,
                      QStringLiteral("An Ombrivote receiver (base) must be connected to your computer through a USB "
                                     "port before continuing. \r\nSee the Getting Started Guide or User Guide for "
                                     "further instructions."));
            EXPECT_EQ(end.Ends(), 1);
        }
    }
    // The windows are gone before the fixture goes away.
    QApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(Start, UnopenedBaseStart,
                         ::testing::Values(StartCase{"base_without_access", false, 1},
                                           StartCase{"base_opens", true, 0}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ombrivote
