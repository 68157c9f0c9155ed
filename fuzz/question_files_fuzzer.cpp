// The question files' readers on any text: an Aiken, CSV, GIFT or Moodle XML
// file that a teacher typed, a spreadsheet saved or Moodle exported, or none
// of them.
//
// Input: the file's text; its first byte picks the name the reader is
// given (no extension, ".gift", ".csv"), which is a hint between formats.
//
// Properties:
// - a text gives questions and skipped questions, or one fault line
//   without either, never both;
// - every question has one to six options, a key of distinct letters in
//   order, each one of its options, and starts on a line of the text;
// - questions and skipped questions keep the file's order: their lines
//   do not fall (Moodle XML may have several on one line);
// - a fault or a reason is one line;
// - a text made plain from HTML has no white space at either end.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "classroom/question_files.h"
#include "fuzz/fuzz_check.h"

namespace {

using ombrivote::classroom::FileQuestion;
using ombrivote::classroom::MaxQuestionOptions;
using ombrivote::classroom::QuestionFileResult;

std::size_t LineCount(std::string_view text)
{
    std::size_t lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char* const names[] = {"", "bank.gift", "quiz.csv", "week.txt", "export.xml"};
    const std::string_view name = names[data[0] % 5];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const QuestionFileResult read = ombrivote::classroom::ReadQuestions(text, name);
    const std::size_t lines = LineCount(text);

    if (!read.error.empty()) {
        FUZZ_CHECK(read.questions.empty() && read.skipped.empty());
        FUZZ_CHECK(read.error.find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(read.errorLine <= lines);
    } else {
        FUZZ_CHECK(!read.questions.empty() || !read.skipped.empty());
    }
    std::size_t last = 0;
    for (const FileQuestion& question : read.questions) {
        FUZZ_CHECK(!question.options.empty() && question.options.size() <= MaxQuestionOptions);
        for (std::size_t k = 0; k < question.key.size(); ++k) {
            FUZZ_CHECK(question.key[k] >= 'A'
                       && static_cast<std::size_t>(question.key[k] - 'A') < question.options.size());
            FUZZ_CHECK(k == 0 || question.key[k - 1] < question.key[k]);
        }
        FUZZ_CHECK(question.line >= std::max<std::size_t>(last, 1) && question.line <= lines);
        last = question.line;
    }
    last = 0;
    for (const auto& skipped : read.skipped) {
        FUZZ_CHECK(skipped.line >= std::max<std::size_t>(last, 1) && skipped.line <= lines);
        FUZZ_CHECK(!skipped.why.empty() && skipped.why.find_first_of("\r\n") == std::string::npos);
        last = skipped.line;
    }

    const std::string plain = ombrivote::classroom::PlainTextOfHtml(text);
    FUZZ_CHECK(plain.empty()
               || (plain.find_first_of(" \t\r\n") != 0 && plain.find_last_of(" \t\r\n") != plain.size() - 1));
    return 0;
}
