// The Windows backend's words for a base that is listed but cannot be
// opened, under Wine or on Windows: which paths name the base, and what a
// failed open's Win32 error says to the user.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "link/api_usb_windows.h"
#include "link/usb_microchip.h"

namespace ombrivote {
namespace {

using API_USB::WindowsHid;

struct PathCase {
    const char* name;
    const char* path;
    bool namesTheBase;
};

class InterfacePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(InterfacePath, NamesTheBaseByItsIDs)
{
    EXPECT_EQ(WindowsHid::PathNames(GetParam().path, USB_Microchip::VendorID, USB_Microchip::ProductID),
              GetParam().namesTheBase);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, InterfacePath,
    ::testing::Values(
        PathCase{"lower_case", R"(\\?\hid#vid_1881&pid_0150#7&2a1b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})",
                 true},
        PathCase{"upper_case", R"(\\?\HID#VID_1881&PID_0150#7&2A1B3C4D&0&0000#{4D1E55B2-F16F-11CF-88CB-001111000030})",
                 true},
        PathCase{"other_product", R"(\\?\hid#vid_1881&pid_0151#7&1&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})",
                 false},
        PathCase{"ids_swapped", R"(\\?\hid#vid_0150&pid_1881#7&1&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})",
                 false},
        PathCase{"longer_vendor", R"(\\?\hid#vid_18810&pid_0150#7&1&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})",
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

constexpr const char* Path = R"(\\?\hid#vid_1881&pid_0150#7&2a1b3c4d&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})";

TEST(OpenFailure, AnotherProgramHoldingTheBaseIsSaidWithWhatToDo)
{
    const API_USB::UnopenedDevice device = WindowsHid::OpenFailure(Path, ERROR_SHARING_VIOLATION);
    EXPECT_EQ(device.path, Path);
    EXPECT_EQ(UnopenedBaseLine(device),
              std::string("the base at ") + Path
                  + " cannot be opened: another program is using it (close the other program (another Ombrivote "
                    "program, for example), then start this one again)");
}

// Any other error in the system's own words, with its number for the
// school's IT staff, and without the system's full stop.
TEST(OpenFailure, OtherErrorsInTheSystemsWordsWithTheirNumber)
{
    for (const DWORD error : {DWORD{ERROR_ACCESS_DENIED}, DWORD{ERROR_GEN_FAILURE}, DWORD{ERROR_FILE_NOT_FOUND}}) {
        SCOPED_TRACE(error);
        const API_USB::UnopenedDevice device = WindowsHid::OpenFailure(Path, error);
        const std::string number = " (error " + std::to_string(error) + ")";
        ASSERT_GT(device.reason.size(), number.size()) << device.reason;
        EXPECT_EQ(device.reason.substr(device.reason.size() - number.size()), number);
        const char last = device.reason[device.reason.size() - number.size() - 1];
        EXPECT_NE(last, '.') << device.reason;
        EXPECT_NE(last, '\n') << device.reason;
        EXPECT_EQ(device.reason.find('\r'), std::string::npos) << device.reason;
        EXPECT_EQ(device.remedy, "");
    }
}

// A failed open of a path that is not listed is named by nobody: the base
// is not there.
TEST(OpenFailure, APathThatIsNotListedIsNotNamed)
{
    WindowsHid backend;
    EXPECT_EQ(backend.OpenDevice(Path, API_USB::OpenMode::Synchronous), API_USB::InvalidHandle);
    EXPECT_FALSE(backend.FindUnopenedDevice(USB_Microchip::VendorID, USB_Microchip::ProductID).has_value());
}

}  // namespace
}  // namespace ombrivote
