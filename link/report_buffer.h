// The buffer through which every command frame and every input report passes.
#pragma once

#include <array>
#include <cstdint>

namespace ombrivote {

// 66 bytes, indices 0..65, all zero when new. As a command frame the frame
// starts at index 0; after a send it holds the output report (report ID 0 at
// index 0, the frame from index 1). As an input report, index 0 holds the
// report ID and the base's data starts at index 1.
using ReportBuffer = std::array<std::uint8_t, 66>;

// Longest reports the buffer can carry, report ID byte included: a frame is
// shifted up to index OutputReportByteLength, and an input report is read
// into the buffer from index 0.
inline constexpr std::uint16_t MaxOutputReportByteLength = 65;
inline constexpr std::uint16_t MaxInputReportByteLength = 66;

}  // namespace ombrivote
