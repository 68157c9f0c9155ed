// Questions written as a question file that the readers of
// question_files.h, Moodle and other quiz tools take back:
//
// - GIFT: each question's text (its line ends as \n), then its options in
//   { }: "=" before the one right option, or, with several right options,
//   "~%50%" weights that share 100 among them; "~" before the others. The
//   characters ~ = # { } : and \ are escaped with a backslash.
// - Aiken: the text's lines, "A. text" per option, "ANSWER: B", a blank
//   line. Aiken holds one right letter and an option of text each: a
//   question with several right letters, none, or an empty option is left
//   out, and named.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "classroom/question_files.h"

namespace ombrivote::classroom {

struct WrittenQuestionFile {
    std::string text;  // UTF-8, LF line ends
    // One line per question left out: "question 3 has two right letters
    // (AC), which Aiken cannot hold: export it as GIFT".
    std::vector<std::string> leftOut;
};

// The questions are numbered 1, 2, ... in their order.
WrittenQuestionFile GiftFileOf(std::span<const FileQuestion> questions);
WrittenQuestionFile AikenFileOf(std::span<const FileQuestion> questions);

}  // namespace ombrivote::classroom
