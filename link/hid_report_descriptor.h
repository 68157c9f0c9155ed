// Report lengths from a HID report descriptor, as the Windows capabilities
// record gives them: the longest input, output and feature report of the
// device, each counting the report ID byte (also for a device that numbers
// no reports), or 0 when the device has no report of that kind.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace ombrivote {

struct ReportDescriptorLengths {
    std::uint16_t InputReportByteLength = 0;
    std::uint16_t OutputReportByteLength = 0;
    std::uint16_t FeatureReportByteLength = 0;
    // True when the descriptor declares report IDs: the device then sends
    // the ID as the first byte of every report.
    bool NumberedReports = false;
};

// Walks the descriptor's short and long items, following Report Size,
// Report Count and Report ID through Push and Pop, and sums the bits of
// every Input, Output and Feature main item per report ID (constant
// padding fields count too). A length that does not fit in 16 bits reads
// 0xFFFF, so it can never pass for a short report.
//
// Nothing when the descriptor is malformed: an item runs past the end, or
// a Pop has no Push before it.
std::optional<ReportDescriptorLengths> ParseReportDescriptor(std::span<const std::uint8_t> descriptor);

}  // namespace ombrivote
