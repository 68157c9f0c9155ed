#include "link/hid_report_descriptor.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <vector>

namespace ombrivote {

namespace {

// Item types of the prefix byte (bits 2..3).
constexpr unsigned TypeMain = 0;
constexpr unsigned TypeGlobal = 1;

// Main item tags.
constexpr unsigned TagInput = 0x8;
constexpr unsigned TagOutput = 0x9;
constexpr unsigned TagFeature = 0xB;

// Global item tags.
constexpr unsigned TagReportSize = 0x7;
constexpr unsigned TagReportID = 0x8;
constexpr unsigned TagReportCount = 0x9;
constexpr unsigned TagPush = 0xA;
constexpr unsigned TagPop = 0xB;

// A long item starts with this prefix, then its data size and its tag.
constexpr std::uint8_t LongItemPrefix = 0xFE;

// Bits are summed in 64 bits and saturate here, far above any length that
// 16 bits can hold, so no descriptor can wrap a sum back to a small value.
constexpr std::uint64_t SaturatedBits = std::uint64_t{1} << 40;

struct GlobalState {
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    std::uint32_t reportID = 0;
};

enum Kind { Input, Output, Feature, KindCount };

std::uint32_t LittleEndian(std::span<const std::uint8_t> data)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < data.size(); ++i)
        value |= std::uint32_t{data[i]} << (8 * i);
    return value;
}

std::uint16_t ByteLength(const std::map<std::uint32_t, std::uint64_t>& bitsPerReport)
{
    std::uint64_t longest = 0;
    for (const auto& [id, bits] : bitsPerReport)
        longest = std::max(longest, bits);
    if (longest == 0)
        return 0;
    // Data bytes rounded up, plus the report ID byte.
    const std::uint64_t bytes = (longest + 7) / 8 + 1;
    return static_cast<std::uint16_t>(std::min<std::uint64_t>(bytes, std::numeric_limits<std::uint16_t>::max()));
}

}  // namespace

std::optional<ReportDescriptorLengths> ParseReportDescriptor(std::span<const std::uint8_t> descriptor)
{
    GlobalState global;
    std::vector<GlobalState> stack;
    std::array<std::map<std::uint32_t, std::uint64_t>, KindCount> bits;
    bool numbered = false;

    std::size_t at = 0;
    while (at < descriptor.size()) {
        const std::uint8_t prefix = descriptor[at];
        if (prefix == LongItemPrefix) {
            // No long item tags are defined; the data is skipped.
            if (descriptor.size() - at < 3)
                return std::nullopt;
            const std::size_t dataSize = descriptor[at + 1];
            if (descriptor.size() - at - 3 < dataSize)
                return std::nullopt;
            at += 3 + dataSize;
            continue;
        }

        const std::size_t sizeCode = prefix & 0x3;
        const std::size_t dataSize = sizeCode == 3 ? 4 : sizeCode;
        const unsigned type = (prefix >> 2) & 0x3;
        const unsigned tag = prefix >> 4;
        if (descriptor.size() - at - 1 < dataSize)
            return std::nullopt;
        const std::uint32_t value = LittleEndian(descriptor.subspan(at + 1, dataSize));
        at += 1 + dataSize;

        if (type == TypeGlobal) {
            switch (tag) {
            case TagReportSize:
                global.reportSize = value;
                break;
            case TagReportCount:
                global.reportCount = value;
                break;
            case TagReportID:
                global.reportID = value;
                numbered = true;
                break;
            case TagPush:
                stack.push_back(global);
                break;
            case TagPop:
                if (stack.empty())
                    return std::nullopt;
                global = stack.back();
                stack.pop_back();
                break;
            default:
                break;
            }
        } else if (type == TypeMain && (tag == TagInput || tag == TagOutput || tag == TagFeature)) {
            const Kind kind = tag == TagInput ? Input : tag == TagOutput ? Output : Feature;
            std::uint64_t& sum = bits[kind][global.reportID];
            const std::uint64_t fieldBits = std::uint64_t{global.reportSize} * global.reportCount;
            sum = std::min(sum + std::min(fieldBits, SaturatedBits), SaturatedBits);
        }
        // Collections, End Collection and local items change no length.
    }

    ReportDescriptorLengths lengths;
    lengths.InputReportByteLength = ByteLength(bits[Input]);
    lengths.OutputReportByteLength = ByteLength(bits[Output]);
    lengths.FeatureReportByteLength = ByteLength(bits[Feature]);
    lengths.NumberedReports = numbered;
    return lengths;
}

}  // namespace ombrivote
