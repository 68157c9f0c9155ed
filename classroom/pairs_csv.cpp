/*
 * Writes a CSV row for each voter of each question that PairOf finds a pair for, under a header
 * that is there even when no question has one.
 */
#include "classroom/pairs_csv.h"

#include "classroom/export_text.h"
#include "lesson/peer_pairs.h"

namespace ombrivote::classroom {

using namespace lesson;
using namespace export_text;

std::string PairsCsv(const Lesson& lesson)
{
    CsvText csv;
    for (std::string_view name : {"question", "title", "rounds", "name", "student_id", "id_code", "round_1",
                                  "round_1_time", "round_2", "round_2_time", "key", "outcome"})
        csv.Cell(name);
    csv.EndRow();
    for (const Question& question : lesson.questions) {
        const std::optional<QuestionPair> pair = PairOf(lesson, question);
        if (!pair)
            continue;
        for (const PairedVoter& voter : pair->voters) {
            csv.Cell(question.number).Cell(question.title).Cell(static_cast<long long>(question.rounds.size()));
            // Both branches write two cells, name and student ID, so the later columns stay under
            // their headers.
            if (voter.pupil)
                csv.Cell(voter.pupil->name).Cell(voter.pupil->studentID);
            else
                csv.Cell(lesson.anonymous ? "" : "(unknown)").Cell("");
            csv.Cell(voter.voter);
            // A missing answer gives two empty cells: a voter with only a last answer has round_1
            // and its time empty and round_2 filled.
            for (const std::optional<CountedAnswer>& answer : {voter.first, voter.last}) {
                csv.Cell(answer ? LetterOf(answer->code) : "");
                csv.Cell(answer ? LocalTime(answer->time) : "");
            }
            csv.Cell(question.key.Text()).Cell(PairMoveName(voter.move));
            csv.EndRow();
        }
    }
    return csv.Take();
}

}  // namespace ombrivote::classroom
