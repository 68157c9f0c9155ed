// Text wrapped, cut and sized to fit, on a measure of one pixel per
// character at height 1 (so that widths count characters).
#include <gtest/gtest.h>

#include "protocol/utf8.h"
#include "ui/framework/text_fit.h"

namespace ombrivote::fit {
namespace {

// Counts code points, not bytes, so that an accented letter of two bytes is one character wide.
// The loop ends because NextCodePoint moves pos forward.
int Characters(std::string_view text)
{
    int count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count)
        NextCodePoint(text, pos);
    return count;
}

// Bold adds one pixel to the whole text, not to each character. At height 1 and not bold, as the
// cases below call it, the width is the character count.
const Measure ByCharacters = [](std::string_view text, int pixels, bool bold) {
    return Characters(text) * pixels + (bold ? 1 : 0);
};

TEST(TextFit, WrapsAtSpacesBreaksLongWordsAndKeepsLineBreaks)
{
    struct Case {
        std::string_view text;
        int width;
        std::vector<std::string> lines;
    };
    // In width 4, "a bb" fits exactly and "ccc" would make it 8, so it moves to the next line.
    // Runs of spaces shrink to one, and blank lines disappear.
    const Case cases[] = {
        {"a bb ccc dd", 4, {"a bb", "ccc", "dd"}},
        {"a bb ccc dd", 100, {"a bb ccc dd"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"xy abcdefghij", 4, {"xy", "abcd", "efgh", "ij"}},
        {"one\ntwo  three", 20, {"one", "two three"}},
        {"one\n\n two ", 20, {"one", "two"}},
        {"", 10, {}},
        {"   ", 10, {}},
        {"\u00e9\u00e9 \u00e9\u00e9\u00e9", 3, {"\u00e9\u00e9", "\u00e9\u00e9\u00e9"}},
        {"\u00e9\u00e9\u00e9\u00e9", 3, {"\u00e9\u00e9\u00e9", "\u00e9"}},
        {"ab", 0, {"a", "b"}},  // at least one character a line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        EXPECT_EQ(Wrap(c.text, c.width, 1, false, ByCharacters), c.lines);
    }
}

TEST(TextFit, CutsToTheLinesGivenEndingInAnEllipsisThatFits)
{
    struct Case {
        std::vector<std::string> lines;
        std::size_t most;
        int width;
        std::vector<std::string> cut;
    };
    // The ellipsis takes one character of the width. "de fg" with it needs 6, so in width 5 the
    // last letter goes; in width 4 "de " would be left, and its space goes too.
    const Case cases[] = {
        {{"abc", "def"}, 2, 3, {"abc", "def"}},
        {{"abc", "def", "ghi"}, 2, 3, {"abc", "de\u2026"}},
        {{"abc", "de fg", "hi"}, 2, 5, {"abc", "de f\u2026"}},
        {{"abc", "de fg", "hi"}, 2, 4, {"abc", "de\u2026"}},  // no space before the ellipsis
        {{"ab\u00e9\u00e9", "x"}, 1, 4, {"ab\u00e9\u2026"}},
        {{"abc", "def"}, 0, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.most);
        EXPECT_EQ(CutTo(c.lines, c.most, c.width, 1, false, ByCharacters), c.cut);
    }
}

TEST(TextFit, TakesTheLargestSizeThatFits)
{
    struct Case {
        int smallest, largest, threshold, expected;
    };
    // With threshold 5 not even the smallest size fits, and 10 is still the answer. A threshold of
    // 100 stops at the largest, 50.
    const Case cases[] = {
        {10, 50, 30, 30}, {10, 50, 10, 10}, {10, 50, 5, 10}, {10, 50, 50, 50}, {10, 50, 100, 50}, {20, 20, 30, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        int asked = 0;
        EXPECT_EQ(LargestFitting(c.smallest, c.largest,
                                 [&](int pixels) {
                                     ++asked;
                                     return pixels <= c.threshold;
                                 }),
                  c.expected);
        // From 10 to 50 there are 41 sizes, which halving settles in about six questions.
        EXPECT_LE(asked, 8) << "a search, not a walk through every size";
    }
}

}  // namespace
}  // namespace ombrivote::fit
