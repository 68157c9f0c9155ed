// One full poll (GetVotes: flush, vote request, the 50 ms pause, the
// collection of up to 55 reports) through the Windows backend and Windows'
// HID stack, against a base that the rig of tests/wine serves to Wine, with
// no vote and with one; and discovery of that base among the rig's devices.
// Plain program, real time; run it under the rig (as root):
//
//   cd build-windows && wine-rig/served_base_rig --wine wine
//       --preload wine-rig/sysfs_magic.so bench/served_poll_windows_bench.exe
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "link/api_usb_windows.h"
#include "link/usb_microchip.h"
#include "program/base_stack.h"
#include "protocol/base_communications.h"
#include "protocol/base_interface.h"
#include "protocol/monotonic_clock.h"
#include "tests/support/real_time_pump.h"
#include "tests/support/served_bases.h"

namespace {

using namespace ombrivote;
using Clock = std::chrono::steady_clock;

constexpr int Polls = 40;
constexpr int Discoveries = 20;

void Print(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double m : ms)
        sum += m;
    std::printf("%-34s mean %8.3f ms  min %8.3f  median %8.3f  max %8.3f  (%zu runs)\n", what, sum / ms.size(),
                ms.front(), ms[ms.size() / 2], ms.back(), ms.size());
}

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main()
{
    if (!testing::served::UnderRig()) {
        std::fprintf(stderr, "run this under served_base_rig, which serves the base\n");
        return 2;
    }
    API_USB::WindowsHid backend;
    testing::RealTimePump pump;
    BaseStack stack(backend, pump);

    // Wine adds the served devices shortly after its session starts.
    const auto giveUpAt = Clock::now() + std::chrono::seconds(10);
    while (!stack.api.FindBase()) {
        if (Clock::now() > giveUpAt) {
            std::fprintf(stderr, "no base listed\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    std::vector<double> discovery;
    for (int i = 0; i < Discoveries; ++i) {
        const auto start = Clock::now();
        stack.api.FindBase();
        discovery.push_back(MsSince(start));
    }
    const std::string what = "FindBase among " + std::to_string(backend.EnumerateDevicePaths().size()) + " HID devices";
    Print(what.c_str(), discovery);

    stack.comms.ResetVoting();
    stack.api.StartPolling();
    for (const bool withVote : {false, true}) {
        std::vector<double> polls;
        for (int i = 0; i < Polls; ++i) {
            if (withVote)
                testing::served::Press("base", 0x100000 + i, 'a');
            const auto start = Clock::now();
            const auto votes = stack.api.GetVotes();
            polls.push_back(MsSince(start));
            if (votes != (withVote ? 1 : 0)) {
                std::fprintf(stderr, "poll %d stored %d votes\n", i, votes ? *votes : -1);
                return 1;
            }
            stack.comms.Votes.VoteCount = 0;
        }
        Print(withVote ? "GetVotes, one vote" : "GetVotes, no vote", polls);
    }
    return 0;
}
