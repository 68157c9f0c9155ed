// The question and its options laid out for the projector, and the chart's
// bars labelled with the options, on a measure as wide as a sans-serif
// font's average character.
#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

#include "protocol/utf8.h"
#include "tests/support/longest_question.h"
#include "ui/framework/question_sheet.h"
#include "ui/lesson/projector_layout.h"

namespace ombrivote::chart {
namespace {

// A stand-alone measure, so the results do not depend on installed fonts: 55 % of the type height
// for each character, 60 % in bold. Ten characters at 20 pixels are 110 wide, or 120 in bold. It
// counts code points, not bytes, and NextCodePoint moves pos on, which is what ends the loop.
const fit::Measure Average = [](std::string_view text, int pixels, bool bold) {
    int characters = 0;
    for (std::size_t pos = 0; pos < text.size(); ++characters)
        NextCodePoint(text, pos);
    return characters * pixels * (bold ? 60 : 55) / 100;
};

// The words of a text, in order.
std::vector<std::string> WordsOf(std::string_view text)
{
    std::istringstream in{std::string(text)};
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The projector's chart area on a screen of `width` × `height`, as its
// layout scales it.
struct Area {
    int width, height;
};
// Scales the chart's place in the layout to the screen, width and height each by its own ratio and
// rounded down, so the tests follow a change of the layout. Without such a control the area is
// empty.
Area ChartArea(int width, int height)
{
    for (const ControlLayout& control : ProjectorLayout().controls)
        if (control.name == projector::chtAnswers)
            return {control.place.width * width / ProjectorLayout().clientWidth,
                    control.place.height * height / ProjectorLayout().clientHeight};
    return {0, 0};
}

void ExpectInside(const fit::TextLine& line, int width, int height)
{
    EXPECT_GE(line.left, 0) << line.text;
    EXPECT_GE(line.top, 0) << line.text;
    EXPECT_LE(line.left + line.width, width) << line.text;
    EXPECT_LE(line.top + line.height, height) << line.text;
    // The width a line claims must hold its text as measured, or the checks on its box above would
    // say nothing about the text.
    EXPECT_LE(Average(line.text, line.pixels, line.bold), line.width) << line.text;
}

// The type may shrink to fit but not below what is set for each screen, and no word may be lost on
// the way. The words are gathered from the laid-out lines and compared with those of the question
// and options.
TEST(QuestionSheet, TheLongestQuestionFitsEveryScreenWholeAndReadable)
{
    struct Case {
        int screenWidth, screenHeight;
        int readable;  // pixels: the least type height a class reads from the back
    };
    const Case cases[] = {{1024, 768, 16}, {1280, 720, 15}, {1920, 1080, 22}, {3840, 2160, 44}};
    const ChartCounts counts = testing::LongestQuestion();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight));
        const Area area = ChartArea(c.screenWidth, c.screenHeight);
        const QuestionSheet sheet = LayOutSheet(counts, area.width, area.height, Average);
        EXPECT_FALSE(sheet.cut);
        EXPECT_GE(sheet.pixels, c.readable);
        std::vector<std::string> shown;
        // The bottom of the last line of text. Letters neither move it nor are checked against it,
        // so a letter may stand at the same height as its option.
        int bottom = 0;
        for (const fit::TextLine& line : sheet.lines) {
            ExpectInside(line, area.width, area.height);
            EXPECT_EQ(line.pixels, sheet.pixels);
            if (line.bold) {
                // The brackets tell an option's letter from the same letter as a word of the text,
                // such as "A".
                shown.push_back("(" + line.text + ")");  // an option's letter
            } else {
                EXPECT_GE(line.top, bottom) << "below the line before: " << line.text;
                bottom = line.top + line.height;
                for (std::string& word : WordsOf(line.text))
                    shown.push_back(std::move(word));
            }
        }
        std::vector<std::string> expected = WordsOf(counts.question);
        for (int k = 0; k < Answers; ++k) {
            expected.push_back(std::string("(") + static_cast<char>('A' + k) + ")");
            for (std::string& word : WordsOf(counts.options[k]))
                expected.push_back(std::move(word));
        }
        // A word broken over two lines would fail here as well, as its parts would count as two
        // words.
        EXPECT_EQ(shown, expected) << "every word once, in order, each option after its letter";
    }
}

TEST(QuestionSheet, AShortQuestionInLargerTypeWithoutItsEmptyOptionsAndTooMuchCut)
{
    const Area area = ChartArea(1024, 768);
    ChartCounts shortOne;
    shortOne.question = "What is 7 \u00d7 8?";
    shortOne.options = {"54", "", "56", "", "", ""};
    const QuestionSheet sheet = LayOutSheet(shortOne, area.width, area.height, Average);
    const QuestionSheet longest = LayOutSheet(testing::LongestQuestion(), area.width, area.height, Average);
    // More than half as large again as the type of the longest question on the same area, so that
    // the type is seen to grow when there is room.
    EXPECT_GT(sheet.pixels, longest.pixels * 3 / 2);
    std::vector<std::string> letters;
    for (const fit::TextLine& line : sheet.lines) {
        ExpectInside(line, area.width, area.height);
        if (line.bold)
            letters.push_back(line.text);
    }
    // The second option kept is still C: leaving out an empty option does not rename those after
    // it, since the remotes' answers go by letter.
    EXPECT_EQ(letters, (std::vector<std::string>{"A", "C"}));

    // Four times the longest text: the smallest type, cut with an ellipsis
    // and still inside the area.
    ChartCounts tooMuch = testing::LongestQuestion();
    tooMuch.question = testing::Words("Which", 4000);
    const QuestionSheet cut = LayOutSheet(tooMuch, area.width, area.height, Average);
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(cut.pixels, SmallestSheetPixels(area.height));
    // Stops the test before back() is called on an empty list.
    ASSERT_FALSE(cut.lines.empty());
    for (const fit::TextLine& line : cut.lines)
        ExpectInside(line, area.width, area.height);
    EXPECT_TRUE(cut.lines.back().text.ends_with("\u2026"));
}

// Lays out the same counts with and without a measure; the chart without one has no option texts
// and is what the bars are compared with.
TEST(AnswerChartOptions, EachBarLabelledUnderItsLetterWithinItsSlot)
{
    struct Case {
        int width, height;
        bool revealed;
    };
    const Case cases[] = {{1024, 574, false}, {3840, 1616, false}, {3840, 1616, true}, {600, 300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        ChartCounts counts = testing::LongestQuestion();
        // D has no text and E has a short one, so that each chart holds an empty, a whole and a
        // cut label.
        counts.options[3] = "";
        counts.options[4] = "True";
        counts.revealed = c.revealed;
        const AnswerChart plain = LayOutChart(counts, c.width, c.height);
        const AnswerChart chart = LayOutChart(counts, c.width, c.height, Average);
        for (const ChartBar& bar : chart.bars) {
            SCOPED_TRACE(bar.letter);
            const int k = bar.letter - 'A';
            EXPECT_EQ(bar.option.empty(), counts.options[k].empty()) << "an empty option keeps only its letter";
            EXPECT_LE(bar.option.size(), OptionLines);
            // The texts take their room from the bars, so each bar must be lower than in the plain
            // chart. One without votes may have no height to give up, and the added 1 lets it be
            // equal.
            EXPECT_LT(bar.bar.height, plain.bars[k].bar.height + (bar.count == 0 ? 1 : 0)) << "room for the texts";
            // Starts at the lower edge of the letter and moves down with each line, so no line may
            // overlap the one before.
            int top = bar.letterBox.top + bar.letterBox.height;
            std::string shown;
            for (const fit::TextLine& line : bar.option) {
                EXPECT_GE(line.left, bar.letterBox.left);
                EXPECT_LE(line.left + line.width, bar.letterBox.left + bar.letterBox.width);
                EXPECT_LE(Average(line.text, line.pixels, line.bold), line.width);
                EXPECT_GE(line.top, top) << "under the letter, line after line";
                EXPECT_LE(line.top + line.height, c.height);
                EXPECT_GE(line.pixels, 12);
                // Before the reveal, a bold text would give the answer away, so bold needs both
                // the reveal and a correct bar.
                EXPECT_EQ(line.bold, c.revealed && bar.correct) << "the revealed answer's text bold";
                top = line.top + line.height;
                shown += (shown.empty() ? "" : " ") + line.text;
            }
            // "True" must stand whole even in the smallest chart, while the long options are too
            // much for their lines in the largest one.
            if (k == 4) {
                EXPECT_EQ(shown, "True");
            } else if (!bar.option.empty()) {
                EXPECT_TRUE(shown.ends_with("\u2026")) << "a long option cut: " << shown;
            }
        }
    }
    // Without texts, the chart as it always was.
    const ChartCounts counts{{4, 0, 9, 1, 0, 2}, 0b10};
    const AnswerChart plain = LayOutChart(counts, 900, 600);
    // With no option texts, giving a measure must change nothing: no room is set aside, and bars
    // and letters stand exactly where they do without it.
    const AnswerChart measured = LayOutChart(counts, 900, 600, Average);
    for (int k = 0; k < Answers; ++k) {
        EXPECT_EQ(measured.bars[k].bar, plain.bars[k].bar);
        EXPECT_EQ(measured.bars[k].letterBox, plain.bars[k].letterBox);
        EXPECT_TRUE(measured.bars[k].option.empty());
    }
}

}  // namespace
}  // namespace ombrivote::chart
