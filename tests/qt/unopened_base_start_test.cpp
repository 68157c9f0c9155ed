// The program's start on the Linux backend with no base, with a base, and
// with a base that is plugged in but whose node refuses to open: then one
// line names it on standard error before any box, and the box says where
// the base is, why it cannot be opened and what to do, instead of the
// no-base box; the end is that of a start without a base.
#include <gtest/gtest.h>

#include <QApplication>

#include <cerrno>

#include "link/api_usb_linux.h"
#include "tests/support/hidraw_nodes.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/ui_rig.h"
#include "ui/qt/qt_id_windows.h"

namespace ombrivote {
namespace {

using testing::FuseHidraw;

constexpr const char* NoBaseTitle = "No Ombrivote receiver (base) found";
constexpr const char* NoBaseText =
    "An Ombrivote receiver (base) must be connected to your computer through a USB port before continuing. \r\n"
    "See the Getting Started Guide or User Guide for further instructions.";
constexpr const char* UnopenedTitle = "Ombrivote receiver (base) cannot be opened";

struct StartCase {
    const char* name;
    bool basePlugged;
    bool baseOpens;
    int openError;         // of the base's node when it does not open
    std::string line;      // on standard error, "" for none; <node> stands for the base's node
    std::string boxTitle;  // "" for no box
    std::string boxText;   // <node> as above

    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

std::string WithNode(std::string text, const std::string& node)
{
    const std::size_t at = text.find("<node>");
    if (at != std::string::npos)
        text.replace(at, 6, node);
    return text;
}

class UnopenedBaseStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(UnopenedBaseStart, TheBoxSaysWhyTheBaseCannotBeUsed)
{
    const StartCase& c = GetParam();
    sim::SimulatedBase base;
    std::vector nodes{testing::DeviceNode(0, 0x046D, 0xC31C)};
    if (c.basePlugged) {
        nodes.push_back(testing::BaseNode(2, &base));
        nodes.back().opens = c.baseOpens;
        nodes.back().openError = c.openError;
    }
    std::unique_ptr<FuseHidraw> fixture;
    MOUNT_HIDRAW_OR_SKIP(fixture, nodes);
    const std::string node = c.basePlugged ? fixture->DevicePath(1) : "";

    API_USB::LinuxHidraw backend(fixture->SysfsClassRoot(), fixture->DeviceRoot());
    testing::BaseSnapshotEnd end(base);
    testing::MessageBoxWatcher boxes;
    struct Line {
        std::string text;
        std::size_t boxesBefore;
    };
    std::vector<Line> lines;

    {
        QtIdWindows program(backend, end);
        program.Stack().link.SetDiagnosticReporter([&](const std::string& line) {
            lines.push_back({line, boxes.Shown().size()});
        });
        program.Start();
        if (c.line.empty()) {
            EXPECT_TRUE(lines.empty()) << lines.front().text;
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].text, WithNode(c.line, node));
            EXPECT_EQ(lines[0].boxesBefore, 0u);
        }
        if (c.boxTitle.empty()) {
            EXPECT_TRUE(boxes.Shown().empty());
            EXPECT_FALSE(end.Ended());
            EXPECT_TRUE(base.Polling());
        } else {
            ASSERT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(boxes.Shown()[0].title.toStdString(), c.boxTitle);
            EXPECT_EQ(boxes.Shown()[0].text.toStdString(), WithNode(c.boxText, node));
            EXPECT_EQ(boxes.Shown()[0].icon, QMessageBox::Information);
            EXPECT_EQ(end.Ends(), 1);
            // Nothing reached a base.
            EXPECT_FALSE(base.Polling());
        }
    }
    // The windows are gone before the fixture goes away.
    QApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(
    Start, UnopenedBaseStart,
    ::testing::Values(
        StartCase{"base_without_access", true, false, EACCES,
                  "the base at <node> cannot be opened: permission denied (install the udev rule "
                  "70-ombrivote-base.rules, see step 3 of the Getting Started Guide)",
                  UnopenedTitle,
                  "The Ombrivote receiver (base) at <node> cannot be opened: permission denied. \r\n"
                  "Install the udev rule 70-ombrivote-base.rules, see step 3 of the Getting Started Guide."},
        StartCase{"base_busy", true, false, EBUSY, "the base at <node> cannot be opened: Device or resource busy",
                  UnopenedTitle,
                  "The Ombrivote receiver (base) at <node> cannot be opened: Device or resource busy. \r\n"
                  "See the Getting Started Guide or User Guide for further instructions."},
        StartCase{"no_base", false, false, 0, "", NoBaseTitle, NoBaseText},
        StartCase{"base_opens", true, true, 0, "", "", ""}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ombrivote
