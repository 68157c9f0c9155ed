// What the question files' readers share: the lines of a text, the reasons
// for a skipped question, and one reader per format. Inside the classroom
// layer only; callers use question_files.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "classroom/question_files.h"

namespace ombrivote::classroom::question_files {

struct TextLine {
    std::string_view text;  // without its line end
    std::size_t number = 0;
};

// The lines of `text`, ended by LF, CR LF or a lone CR.
std::vector<TextLine> LinesOf(std::string_view text);

// Without spaces, tabs and line ends at either end.
std::string_view Trimmed(std::string_view text);

// Each line trimmed, its line end '\n'; blank lines at either end dropped.
std::string TrimmedLines(std::string_view text);

// The reason for a question with `count` options, more than the remotes have.
std::string TooManyOptions(std::size_t count);

// The reason for a kind of question that cannot be answered with A to F.
std::string NotAnswerable(std::string_view kind);

// The entity (XML's or HTML's) at text[i], a '&', decoded onto `out`; the
// characters it took, or 0 when it is none known.
std::size_t DecodeEntity(std::string_view text, std::size_t i, std::string& out);

// A category's path as teachers name it: "$course$/top/Algebra/Fractions"
// is "Algebra/Fractions".
std::string CategoryName(std::string_view path);

// How much each reader's signs show in `text`: 0 for none.
std::size_t AikenSigns(const std::vector<TextLine>& lines);
std::size_t GiftSigns(const std::vector<TextLine>& lines);
// Whether the first line that is not blank is a header with a question column.
bool CsvSigns(std::string_view text);
// Whether the text starts as XML and holds a <quiz>.
bool MoodleXmlSigns(std::string_view text);

void ReadAiken(const std::vector<TextLine>& lines, QuestionFileResult& result);
void ReadGift(const std::vector<TextLine>& lines, QuestionFileResult& result);
void ReadCsvQuestions(std::string_view text, QuestionFileResult& result);
void ReadMoodleXml(std::string_view text, QuestionFileResult& result);

}  // namespace ombrivote::classroom::question_files
