// The report descriptor parser, and discovery on the lengths it gives.
//
// Input: byte 0 lays out the bus (bits 0..1: devices of another maker before
// the base; bit 2: a well-formed base after it; bit 3: the base does not
// answer the attributes query), byte 1 splits the rest, the descriptor D,
// into a head H and D itself. Two discoveries run, the first with the base
// serving H, the second serving D.
//
// Properties:
// - the parser reads nothing past the descriptor (the sanitizers see it:
//   the descriptor lies in a block of its own length);
// - each length is what a parse in unbounded integers gives, with no wrap:
//   bytes = ceil(bits / 8) + 1 for the longest report, 0 for none, 0xFFFF
//   when that does not fit in 16 bits;
// - lengths never shrink when items are appended (H's against D's);
// - after either discovery the link's lengths fit the buffer (65 out, 66
//   in); a base found on a parsed descriptor has exactly its lengths; a
//   base whose lengths do not fit, or that does not answer, is passed over
//   for the next base, or nothing is found;
// - writes and takes stay within those lengths.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzzed_hid_bus.h"
#include "link/hid_report_descriptor.h"
#include "link/usb_microchip.h"
#include "tests/support/hid_descriptors.h"
#include "tests/support/virtual_time.h"

namespace {

using namespace ombrivote;
using Lengths = std::optional<ReportDescriptorLengths>;

// The same grammar in unbounded arithmetic: bit sums in 128 bits cannot
// overflow for any descriptor that fits in memory.
Lengths ReferenceLengths(const std::vector<std::uint8_t>& d)
{
    struct Global {
        unsigned __int128 size = 0, count = 0, id = 0;
    } global;
    std::vector<Global> stack;
    std::map<unsigned __int128, unsigned __int128> bits[3];
    bool numbered = false;
    std::size_t at = 0;
    while (at < d.size()) {
        const unsigned prefix = d[at];
        if (prefix == 0xFE) {
            if (at + 3 > d.size() || at + 3 + d[at + 1] > d.size())
                return std::nullopt;
            at += 3 + d[at + 1];
            continue;
        }
        const std::size_t n = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (at + 1 + n > d.size())
            return std::nullopt;
        unsigned __int128 value = 0;
        for (std::size_t i = n; i > 0; --i)
            value = value * 256 + d[at + i];
        at += 1 + n;
        const unsigned type = (prefix >> 2) & 3, tag = prefix >> 4;
        if (type == 1) {
            if (tag == 7)
                global.size = value;
            else if (tag == 9)
                global.count = value;
            else if (tag == 8)
                global.id = value, numbered = true;
            else if (tag == 10)
                stack.push_back(global);
            else if (tag == 11) {
                if (stack.empty())
                    return std::nullopt;
                global = stack.back();
                stack.pop_back();
            }
        } else if (type == 0 && (tag == 8 || tag == 9 || tag == 11)) {
            bits[tag == 8 ? 0 : tag == 9 ? 1 : 2][global.id] += global.size * global.count;
        }
    }
    auto bytes = [](const std::map<unsigned __int128, unsigned __int128>& perReport) -> std::uint16_t {
        unsigned __int128 longest = 0;
        for (const auto& [id, b] : perReport)
            longest = longest > b ? longest : b;
        if (longest == 0)
            return 0;
        const unsigned __int128 n = (longest + 7) / 8 + 1;
        return n > 0xFFFF ? 0xFFFF : static_cast<std::uint16_t>(n);
    };
    ReportDescriptorLengths lengths;
    lengths.InputReportByteLength = bytes(bits[0]);
    lengths.OutputReportByteLength = bytes(bits[1]);
    lengths.FeatureReportByteLength = bytes(bits[2]);
    lengths.NumberedReports = numbered;
    return lengths;
}

Lengths Parse(const std::vector<std::uint8_t>& d)
{
    // A block of exactly the descriptor's length.
    const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[d.size()]);
    std::copy(d.begin(), d.end(), copy.get());
    const Lengths lengths = ParseReportDescriptor({copy.get(), d.size()});
    const Lengths reference = ReferenceLengths(d);
    FUZZ_CHECK(lengths.has_value() == reference.has_value());
    if (lengths) {
        FUZZ_CHECK(lengths->InputReportByteLength == reference->InputReportByteLength);
        FUZZ_CHECK(lengths->OutputReportByteLength == reference->OutputReportByteLength);
        FUZZ_CHECK(lengths->FeatureReportByteLength == reference->FeatureReportByteLength);
        FUZZ_CHECK(lengths->NumberedReports == reference->NumberedReports);
    }
    return lengths;
}

bool Fits(const Lengths& lengths)
{
    return lengths->InputReportByteLength <= MaxInputReportByteLength
           && lengths->OutputReportByteLength <= MaxOutputReportByteLength;
}

// One discovery with the base serving `descriptor`, then one command and
// one take if it was found.
void Discover(fuzz::FuzzedHidBus& bus, USB_Microchip& link, std::size_t base, bool baseAnswers,
              std::optional<std::size_t> secondBase, const std::vector<std::uint8_t>& descriptor,
              const Lengths& lengths)
{
    bus.DeviceAt(base).descriptor = descriptor;
    const std::uint16_t inputBefore = link.InputReportByteLength();
    const std::uint16_t outputBefore = link.OutputReportByteLength();
    const bool found = link.OpenBaseDevice();

    FUZZ_CHECK(link.InputReportByteLength() <= MaxInputReportByteLength);
    FUZZ_CHECK(link.OutputReportByteLength() <= MaxOutputReportByteLength);
    const bool baseMatches = baseAnswers && lengths && Fits(lengths);
    // A base whose descriptor cannot be read still matches: discovery is
    // True once the IDs match, whatever reading the lengths gives.
    const bool baseUnread = baseAnswers && !lengths;
    const bool basePassedOver = !baseMatches && !baseUnread;
    if (baseUnread) {
        FUZZ_CHECK(found);
        FUZZ_CHECK(link.DevicePath() == fuzz::FuzzedHidBus::PathOf(base));
        FUZZ_CHECK(link.InputReportByteLength() == inputBefore && link.OutputReportByteLength() == outputBefore);
    } else if (baseMatches) {
        FUZZ_CHECK(found);
        FUZZ_CHECK(link.DevicePath() == fuzz::FuzzedHidBus::PathOf(base));
        FUZZ_CHECK(link.InputReportByteLength() == lengths->InputReportByteLength);
        FUZZ_CHECK(link.OutputReportByteLength() == lengths->OutputReportByteLength);
    } else if (basePassedOver && secondBase) {
        FUZZ_CHECK(found);
        FUZZ_CHECK(link.DevicePath() == fuzz::FuzzedHidBus::PathOf(*secondBase));
        FUZZ_CHECK(link.InputReportByteLength() == 65 && link.OutputReportByteLength() == 65);
    } else if (basePassedOver) {
        FUZZ_CHECK(!found);
    }
    if (!found)
        return;

    ReportBuffer frame{};
    frame[0] = 0x01;
    frame[1] = 0x16;
    const std::size_t writes = bus.Writes();
    link.SendCommand(frame);
    FUZZ_CHECK(bus.Writes() == writes + 1);
    FUZZ_CHECK(bus.LastWriteLength() == link.OutputReportByteLength());
    ReportBuffer report{};
    const std::int32_t taken = link.ReadInputReport(report);
    FUZZ_CHECK(taken == 0 || taken == link.InputReportByteLength() - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t layout = data[0];
    const std::vector<std::uint8_t> descriptor(data + 2, data + size);
    const std::size_t split = descriptor.size() * data[1] / 255;
    const std::vector<std::uint8_t> head(descriptor.begin(), descriptor.begin() + static_cast<std::ptrdiff_t>(split));

    const Lengths headLengths = Parse(head);
    const Lengths lengths = Parse(descriptor);
    if (headLengths && lengths) {
        FUZZ_CHECK(lengths->InputReportByteLength >= headLengths->InputReportByteLength);
        FUZZ_CHECK(lengths->OutputReportByteLength >= headLengths->OutputReportByteLength);
        FUZZ_CHECK(lengths->FeatureReportByteLength >= headLengths->FeatureReportByteLength);
        FUZZ_CHECK(lengths->NumberedReports >= headLengths->NumberedReports);
    }

    fuzz::FuzzedHidBus bus;
    for (int i = 0; i < (layout & 3); ++i)
        bus.AddDevice({0x046D, static_cast<std::uint16_t>(0xC31C + i), testing::descriptors::BootKeyboard()});
    const bool baseAnswers = (layout & 8) == 0;
    const std::size_t base = bus.AddDevice({USB_Microchip::VendorID, USB_Microchip::ProductID, {}, baseAnswers});
    std::optional<std::size_t> secondBase;
    if (layout & 4)
        secondBase = bus.AddDevice({USB_Microchip::VendorID, USB_Microchip::ProductID, testing::descriptors::Base()});
    // A report waits after every write.
    for (int i = 0; i < 2; ++i)
        bus.AddBatch({fuzz::FuzzedHidBus::Report(descriptor.begin(), descriptor.end())});

    testing::VirtualTime time;
    USB_Microchip link(bus, time);
    Discover(bus, link, base, baseAnswers, secondBase, head, headLengths);
    Discover(bus, link, base, baseAnswers, secondBase, descriptor, lengths);
    return 0;
}
