/*
 * Tallies the last round of each question and turns it into one row of figures; a question without
 * a round keeps its zeros and empty optionals.
 */
#include "lesson/lesson_so_far.h"

namespace ombrivote::lesson {

std::vector<QuestionSoFar> LessonSoFar(const Lesson& lesson)
{
    std::vector<QuestionSoFar> list;
    list.reserve(lesson.questions.size());
    const bool withRoster = !lesson.anonymous && !lesson.roster.empty();
    const RosterIndex roster(lesson);
    for (const Question& question : lesson.questions) {
        QuestionSoFar entry;
        entry.number = question.number;
        entry.title = question.title;
        entry.rounds = static_cast<int>(question.rounds.size());
        entry.open = question.Open();
        entry.keyed = !question.key.Empty();
        if (!question.rounds.empty()) {
            const RoundTally tally = TallyRound(lesson, roster, question, question.rounds.back());
            entry.answered = tally.answered;
            if (entry.keyed) {
                entry.correct = tally.correct;
                entry.wrong = tally.answered - tally.correct;
                // Adding half the divisor rounds half up: 2 of 3 gives 403 / 6 = 67, and 1 of 8
                // gives 208 / 16 = 13.
                if (tally.answered > 0)
                    entry.percentCorrect = (tally.correct * 200 + tally.answered) / (tally.answered * 2);
            }
            if (withRoster) {
                entry.notAnswered = tally.blank;
                // Roster size less blanks is the roster pupils who answered: 19 answers, 20 pupils
                // and 3 blank leave 19 - 17 = 2 others.
                entry.notOnRoster = tally.answered - (static_cast<int>(lesson.roster.size()) - tally.blank);
            }
        }
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace ombrivote::lesson
