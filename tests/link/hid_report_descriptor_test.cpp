// Report lengths read from report descriptors shaped as real devices send them.
#include <gtest/gtest.h>

#include <ostream>

#include <optional>

#include "link/hid_report_descriptor.h"
#include "tests/support/hid_descriptors.h"

namespace ombrivote {
namespace {

using testing::descriptors::Base;
using testing::descriptors::BootKeyboard;
using testing::descriptors::CompositeWithReportIDs;
using testing::descriptors::VendorDefined;

struct Lengths {
    std::uint16_t input;
    std::uint16_t output;
    std::uint16_t feature;
    bool numbered;
};

struct DescriptorCase {
    const char* name;
    std::vector<std::uint8_t> descriptor;
    std::optional<Lengths> expected;  // nothing: rejected

    friend void PrintTo(const DescriptorCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t keep)
{
    bytes.resize(keep);
    return bytes;
}

std::vector<std::uint8_t> Joined(std::vector<std::uint8_t> first, const std::vector<std::uint8_t>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class ReportDescriptorLengths_ : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(ReportDescriptorLengths_, CountReportIDByteAndRejectMalformed)
{
    const DescriptorCase& c = GetParam();
    const auto lengths = ParseReportDescriptor(c.descriptor);
    if (!c.expected) {
        EXPECT_FALSE(lengths.has_value());
        return;
    }
    ASSERT_TRUE(lengths.has_value());
    EXPECT_EQ(lengths->InputReportByteLength, c.expected->input);
    EXPECT_EQ(lengths->OutputReportByteLength, c.expected->output);
    EXPECT_EQ(lengths->FeatureReportByteLength, c.expected->feature);
    EXPECT_EQ(lengths->NumberedReports, c.expected->numbered);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptors, ReportDescriptorLengths_,
    ::testing::Values(
        // 64 data bytes each way plus the report ID byte.
        DescriptorCase{"base", Base(), Lengths{65, 65, 0, false}},
        // Constant padding counts: 1 + 1 + 6 bytes in, 5 + 3 bits out.
        DescriptorCase{"boot_keyboard_padding", BootKeyboard(), Lengths{9, 2, 0, false}},
        // Longest numbered input is the mouse (4 bytes); the feature report
        // uses the 8-bit size restored by Pop; the long item is skipped.
        DescriptorCase{"report_ids_push_pop_long_item", CompositeWithReportIDs(), Lengths{5, 0, 9, true}},
        // Without report IDs every field of a kind joins the one report:
        // 8 + 64 bytes in, 1 + 64 bytes out.
        DescriptorCase{"collections_share_unnumbered_report", Joined(BootKeyboard(), Base()),
                       Lengths{73, 66, 0, false}},
        // With report IDs each report stands alone: the longest one counts.
        DescriptorCase{"numbered_reports_stand_alone",
                       Joined(Joined({0x85, 0x01}, BootKeyboard()), Joined({0x85, 0x02}, Base())),
                       Lengths{65, 65, 0, true}},
        DescriptorCase{"no_items", {}, Lengths{0, 0, 0, false}},
        // Longer than the buffer: parsed as declared; discovery refuses it.
        DescriptorCase{"oversize_input", VendorDefined(128, 64), Lengths{129, 65, 0, false}},
        // 65535 data bytes plus the ID byte do not fit 16 bits: they must
        // not wrap to a small length.
        DescriptorCase{"length_beyond_16_bits", VendorDefined(0xFFFF, 1), Lengths{0xFFFF, 2, 0, false}},
        DescriptorCase{"huge_size_times_count",
                       {0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02, 0x81, 0x02},
                       Lengths{0xFFFF, 0, 0, false}},
        // Cut inside the 3-byte Logical Maximum item.
        DescriptorCase{"truncated_short_item", Cut(Base(), 15), std::nullopt},
        DescriptorCase{"truncated_four_byte_item", {0x75, 0x08, 0x27, 0xFF, 0xFF}, std::nullopt},
        DescriptorCase{"truncated_long_item_header", Joined(Base(), {0xFE, 0x03}), std::nullopt},
        DescriptorCase{"truncated_long_item_data", Joined(Base(), {0xFE, 0x04, 0x10, 0x01, 0x02}), std::nullopt},
        DescriptorCase{"pop_without_push", Joined({0xB4}, Base()), std::nullopt}),
    [](const ::testing::TestParamInfo<DescriptorCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ombrivote
