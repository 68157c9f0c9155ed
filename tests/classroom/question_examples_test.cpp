// The question files shipped beside the User Guide, one per format: each
// reads whole, as the guide says a teacher's file of that kind does.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "classroom/question_files.h"

namespace ombrivote::classroom {
namespace {

// Reads each listed file through ReadQuestionFile and compares the result with a row of expected
// values. Every row in the table at the end becomes a test of its own, named after its file, so
// one file that stops reading fails alone. The rows share one test body, which checks the format,
// that no line was skipped, the right letters of all questions, and the text and group of the
// first.
struct Example {
    const char* file;
    QuestionFormat format;
    std::vector<std::string> keys;  // one per question, in order
    std::string firstText;
    std::string group;  // of the first question
};

class ShippedQuestionFile : public testing::TestWithParam<Example> {};

TEST_P(ShippedQuestionFile, ReadsWholeWithItsKeys)
{
    const Example& example = GetParam();
    const QuestionFileResult result = ReadQuestionFile(std::string(OMBRIVOTE_QUESTION_EXAMPLES) + "/" + example.file);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.format, example.format);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(result.skipped.empty()) << result.skipped.front().line << ": " << result.skipped.front().why;
    std::vector<std::string> keys;
    for (const FileQuestion& question : result.questions) {
        keys.push_back(question.key);
        EXPECT_GE(question.options.size(), 2u) << question.text;
        for (const std::string& option : question.options)
            EXPECT_NE(option, "") << question.text;
    }
    // Comparing whole vectors checks the number of questions too: light.gift must give exactly
    // four, the last with two right letters, AC.
    EXPECT_EQ(keys, example.keys);
    ASSERT_FALSE(result.questions.empty());
    EXPECT_EQ(result.questions.front().text, example.firstText);
    EXPECT_EQ(result.questions.front().group, example.group);
}

const std::string Mirror = "What does a plane mirror do to light that falls on it?";

INSTANTIATE_TEST_SUITE_P(
    Guides, ShippedQuestionFile,
    testing::Values(Example{"light-aiken.txt", QuestionFormat::Aiken, {"B", "D", "C"}, Mirror, ""},
                    Example{"light.csv", QuestionFormat::Csv, {"B", "D", "C"}, Mirror, ""},
                    Example{"light.gift", QuestionFormat::Gift, {"B", "D", "B", "AC"}, Mirror, "Physics/Light"},
                    Example{"light-moodle.xml",
                            QuestionFormat::MoodleXml,
                            {"B", "D", "B"},
                            "What does a plane mirror do to light that falls on it?",
                            "Physics/Light"}),
    [](const testing::TestParamInfo<Example>& info) {
        // GoogleTest takes only letters, digits and underscores here, and names must differ:
        // light-aiken.txt becomes light_aiken_txt.
        std::string name;
        for (const char c : std::string(info.param.file))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
}  // namespace ombrivote::classroom
