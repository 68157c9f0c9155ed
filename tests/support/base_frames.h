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

}  // namespace ombrivote::testing
