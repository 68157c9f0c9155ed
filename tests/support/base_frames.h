// The output reports a simulated base received, as command frames.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "sim/simulated_base.h"

namespace ombrivote::testing {

// Reports `from` onward, report ID dropped, each cut to `frameBytes` bytes.
inline std::vector<std::vector<std::uint8_t>> FramesReceived(const sim::SimulatedBase& base, std::size_t from,
                                                             std::size_t frameBytes)
{
    std::vector<std::vector<std::uint8_t>> frames;
    const std::vector<sim::Report> reports = base.OutputReports();
    for (std::size_t i = from; i < reports.size(); ++i) {
        const sim::Report& report = reports[i];
        frames.emplace_back(report.begin() + 1, report.begin() + 1 + std::min(frameBytes, report.size() - 1));
    }
    return frames;
}

// How many polls asked the base for its votes (01 17 01).
inline std::size_t VoteRequestsReceived(const sim::SimulatedBase& base)
{
    std::size_t requests = 0;
    for (const auto& frame : FramesReceived(base, 0, 3))
        requests += frame == std::vector<std::uint8_t>{0x01, 0x17, 0x01};
    return requests;
}

// How many LCD lines (01 13 and 01 14) the base was sent.
inline std::size_t LcdLinesReceived(const sim::SimulatedBase& base)
{
    std::size_t lines = 0;
    for (const auto& frame : FramesReceived(base, 0, 2))
        lines += frame == std::vector<std::uint8_t>{0x01, 0x13} || frame == std::vector<std::uint8_t>{0x01, 0x14};
    return lines;
}

}  // namespace ombrivote::testing
