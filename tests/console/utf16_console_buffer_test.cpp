// Text for a UTF-16 console: names whole however the writes cut them, and
// a failed write seen by the stream.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/utf16_console_buffer.h"

namespace ombrivote::console {
namespace {

// Checks a stream buffer that turns UTF-8 bytes into UTF-16 text and hands it to a callback. Each
// case sends its writes one after another through a std::ostream, collects what the callback is
// given and compares the joined text, so the places where a character is cut must not show. A
// separate test has the callback refuse the text and looks for that in the stream's state.
struct CutCase {
    const char* name;
    std::vector<std::string> writes;  // UTF-8 bytes, as the program writes them
    std::u16string shown;
};

class ConsoleText : public ::testing::TestWithParam<CutCase> {};

TEST_P(ConsoleText, ShowsEachCharacterWholeOnce)
{
    std::u16string shown;
    Utf16ConsoleBuffer buffer([&](std::u16string_view text) {
        shown += text;
        return true;
    });
    // Nothing flushes the stream before the comparison, so the text must reach the callback during
    // the writes themselves.
    std::ostream out(&buffer);
    for (const std::string& write : GetParam().writes)
        out.write(write.data(), static_cast<std::streamsize>(write.size()));
    EXPECT_TRUE(out.good());
    EXPECT_EQ(shown, GetParam().shown);
}

// In not_utf8 the lone ff and the c3 before "(" show as one U+FFFD each; the closing e1 bb is
// still incomplete, so nothing is expected for it.
INSTANTIATE_TEST_SUITE_P(Cases, ConsoleText,
                         ::testing::Values(CutCase{"whole",
                                                   {"Se\xc3\xa1n O'Brien, J\xc3\xbcrgen M\xc3\xbcller\n"},
                                                   u"Se\u00e1n O'Brien, J\u00fcrgen M\u00fcller\n"},
                                           CutCase{"two_bytes_cut", {"J\xc3", "\xbcrgen"}, u"J\u00fcrgen"},
                                           CutCase{"three_bytes_cut_twice", {"L\xe1", "\xbb", "\x9bp"}, u"L\u1edbp"},
                                           CutCase{
                                               "outside_the_first_plane", {"\xf0\x9f", "\x98\x80!"}, u"\U0001F600!"},
                                           CutCase{"not_utf8",
                                                   {"a\xff"
                                                    "b\xc3(",
                                                    "\xe1\xbb"},
                                                   u"a\ufffdb\ufffd("},
                                           CutCase{"a_lead_byte_then_ascii", {"\xe4", "x"}, u"\ufffdx"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConsoleText, AWriteThatFailsFailsTheStream)
{
    Utf16ConsoleBuffer buffer([](std::u16string_view) { return false; });
    std::ostream out(&buffer);
    out << "Ann\n" << std::flush;
    EXPECT_TRUE(out.bad());
}

}  // namespace
}  // namespace ombrivote::console
