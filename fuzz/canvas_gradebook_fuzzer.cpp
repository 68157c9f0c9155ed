// The Canvas gradebook reader on any text: the lesson's column added to or
// filled in a gradebook that a teacher may have edited by hand.
//
// Input: the gradebook's text. The lesson is "Lesson 1" with grades for a
// pupil with a student ID and an email, one with a student ID only and one
// with neither (who is never matched).
//
// Properties:
// - a text gives a gradebook or a fault, never both; a fault on a line
//   names a line of the text;
// - when the column is added, every byte of the text is kept in its order
//   (the text is a subsequence of the result) and the result reads as CSV
//   with as many records as the text;
// - filling the result in again changes nothing: the column is found
//   where it was put, and every other cell stays as it was;
// - rows filled are no more than the records; each pupil who can be
//   matched is matched, missing or on several rows, and the one who cannot
//   is counted as such.
#include <cstdint>
#include <string>
#include <string_view>

#include "classroom/canvas_gradebook.h"
#include "console/csv.h"
#include "fuzz/fuzz_check.h"

namespace {

using ombrivote::classroom::CanvasFillResult;
using ombrivote::classroom::CanvasGrades;
using ombrivote::classroom::FillCanvasGradebook;

bool Subsequence(std::string_view part, std::string_view whole)
{
    std::size_t at = 0;
    for (char c : whole)
        if (at < part.size() && part[at] == c)
            ++at;
    return at == part.size();
}

// Lines end at LF, CR LF or a lone CR.
std::size_t Lines(std::string_view text)
{
    std::size_t lines = 1;
    for (std::size_t k = 0; k < text.size(); ++k)
        lines += text[k] == '\n' || (text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n'));
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CanvasGrades grades;
    grades.column = "Lesson 1";
    grades.pointsPossible = "4";
    grades.pupils = {{"Ann", "S-1", "ann@school.example", "3"}, {"Bo", "S-2", "", "0"}, {"Cy", "", "", "9"}};

    const CanvasFillResult filled = FillCanvasGradebook(text, grades);
    if (!filled.error.empty()) {
        FUZZ_CHECK(filled.text.empty());
        FUZZ_CHECK(filled.errorLine <= Lines(text));
        return 0;
    }
    FUZZ_CHECK(!filled.text.empty());
    const ombrivote::console::CsvReadResult before =
        ombrivote::console::ReadCsv(text, ombrivote::console::CsvSeparatorOf(text));
    FUZZ_CHECK(before.error.empty());
    FUZZ_CHECK(filled.rowsFilled <= before.records.size());
    FUZZ_CHECK(filled.withoutKey == 1);
    std::size_t matched = 0;
    for (const ombrivote::classroom::CanvasMatches& matches : filled.matchedBy)
        matched += matches.pupils;
    FUZZ_CHECK(matched + filled.notInGradebook.size() + filled.onSeveralRows.size() == 2);
    FUZZ_CHECK(matched <= filled.rowsFilled);
    if (filled.columnAdded) {
        FUZZ_CHECK(Subsequence(text, filled.text));
        const ombrivote::console::CsvReadResult after =
            ombrivote::console::ReadCsv(filled.text, ombrivote::console::CsvSeparatorOf(filled.text));
        FUZZ_CHECK(after.error.empty());
        FUZZ_CHECK(after.records.size() == before.records.size());
    }

    const CanvasFillResult again = FillCanvasGradebook(filled.text, grades);
    FUZZ_CHECK(again.error.empty());
    FUZZ_CHECK(!again.columnAdded);
    FUZZ_CHECK(again.text == filled.text);
    FUZZ_CHECK(again.notInGradebook == filled.notInGradebook);
    FUZZ_CHECK(again.matchedBy == filled.matchedBy);
    return 0;
}
