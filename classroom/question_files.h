// Question files as teachers keep them, read into questions that the
// remotes can answer (options A to F):
//
// - Aiken, Moodle's letter format: the question's lines, its options as
//   "A. text" or "A) text", then "ANSWER: B"; a blank line between
//   questions.
// - CSV with a header, as a spreadsheet saves it: the columns question,
//   A to F, answer, and optionally points, seconds and category; the
//   separator and the header's titles are taken as a roster's are.
// - GIFT, its multiple-choice and true/false questions: "::title::",
//   "{=right ~wrong}", "~%50%" weights (every option of positive weight is
//   in the key), "{T}" and "{F}" (A = True, B = False), "//" comment lines,
//   "$CATEGORY:", the escapes \~ \= \# \{ \} \: and \n. "[html]" and
//   "[moodle]" texts lose their tags; untagged, "[plain]" and "[markdown]"
//   texts are kept as typed.
// - Moodle XML, as the question bank exports it: its multichoice and
//   truefalse questions, the points of their defaultgrade, the categories
//   of its category questions; texts in HTML made plain, as is Moodle's
//   default, plain_text and markdown texts as typed.
//
// A question the remotes cannot answer (short answer, numerical, essay,
// matching, more than six options) is skipped and named with its line and
// why. The kind of a file is found from its content: XML with a <quiz>, a CSV header with a
// question column, Aiken's ANSWER: lines, GIFT's answers in { }; the
// extension ".gift" decides between the last two when a file has as many
// signs of each.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ombrivote::classroom {

// The most options a question can have: the remotes' keys A to F.
inline constexpr std::size_t MaxQuestionOptions = 6;

struct FileQuestion {
    std::string text;                  // lines separated by '\n'
    std::vector<std::string> options;  // A, B, ... in order; at most six, each may be empty
    std::string key;                   // the right letters in order ("B", "AC"), or empty: none is right
    std::optional<double> points;      // where the file gives them
    std::optional<int> seconds;        // the time limit, where the file gives one
    std::string group;                 // the category, or empty
    std::size_t line = 0;              // where the question starts (from 1)

    bool operator==(const FileQuestion&) const = default;
};

// A question of the file that was left out.
struct SkippedQuestion {
    std::size_t line = 0;
    std::string why;  // "short answer: the remotes answer only A to F"

    bool operator==(const SkippedQuestion&) const = default;
};

enum class QuestionFormat { Aiken, Csv, Gift, MoodleXml };

// "Aiken", "CSV", "GIFT", "Moodle XML".
const char* QuestionFormatName(QuestionFormat format);

struct QuestionFileResult {
    // Why the file gave no questions at all (not a question file, empty,
    // unreadable), on one line; empty when it was read.
    std::string error;
    std::size_t errorLine = 0;  // the line of the fault, from 1, or 0
    QuestionFormat format = QuestionFormat::Aiken;
    std::vector<FileQuestion> questions;  // in the file's order
    std::vector<SkippedQuestion> skipped;
    // What the reader says of the file beside its questions: its text taken
    // as Windows-1252, the CSV header's columns.
    std::vector<std::string> notes;
};

// The questions of `text` (UTF-8, a byte order mark allowed). `fileName`
// may be empty; its extension ".gift" is a hint.
QuestionFileResult ReadQuestions(std::string_view text, std::string_view fileName = {});

// The questions of the file at `path` (UTF-8), read through the outside
// files' reader: a regular file of bounded size, in UTF-8, UTF-16 or
// Windows-1252. `error` then starts with the file's name quoted.
QuestionFileResult ReadQuestionFile(const std::string& path);

// HTML as plain text: tags taken out, paragraphs, list items and line
// breaks kept as line ends, entities decoded, an image named by its alt
// text, runs of white space made one space.
std::string PlainTextOfHtml(std::string_view html);

}  // namespace ombrivote::classroom
