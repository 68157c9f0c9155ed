// Waiting for Wine's HID stack to list the bases the rig serves: a base
// plugged or unplugged there is seen by Wine a moment later, and much later
// on a loaded machine, so a test awaits it before it looks for the base.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

#include "link/api_usb_windows.h"
#include "link/usb_microchip.h"
#include "tests/support/served_bases.h"

namespace ombrivote::testing::served {

// How many bases the system lists now.
inline std::size_t ListedBases()
{
    API_USB::WindowsHid backend;
    std::size_t bases = 0;
    for (const std::string& path : backend.EnumerateDevicePaths()) {
        if (API_USB::WindowsHid::PathNames(path, USB_Microchip::VendorID, USB_Microchip::ProductID))
            ++bases;
    }
    return bases;
}

// Waits until the system lists `count` bases; false when `limit` passes
// first.
inline bool WaitForListedBases(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto giveUpAt = std::chrono::steady_clock::now() + limit;
    while (ListedBases() != count) {
        if (std::chrono::steady_clock::now() > giveUpAt)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Where every test of a served base starts: `base` alone plugged, what
// both bases received forgotten, and Wine listing it; false when Wine has
// not listed it within 20 s.
inline bool OnlyTheBasePlugged()
{
    Plug("base");
    Unplug("base2");
    Clear("base");
    Clear("base2");
    return WaitForListedBases(1);
}

}  // namespace ombrivote::testing::served
