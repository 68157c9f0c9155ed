// Whether Wine's HID bus lists the rig's base: a plug or an unplug of the
// rig reaches the programs under Wine a moment later.
#pragma once

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <thread>

#include "link/api_usb.h"

namespace ombrivote::testing::served {

// Waits up to 10 s until `backend` lists a base (1881:0150), or no longer
// lists one when `listed` is false.
inline bool WaitForBaseListed(API_USB::Backend& backend, bool listed)
{
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        bool found = false;
        for (std::string path : backend.EnumerateDevicePaths()) {
            std::transform(path.begin(), path.end(), path.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            found = found || path.find("vid_1881&pid_0150") != std::string::npos;
        }
        if (found == listed)
            return true;
        if (std::chrono::steady_clock::now() > giveUpAt)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace ombrivote::testing::served
