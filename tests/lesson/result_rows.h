// A lesson's results as short text rows, so that tests compare whole rows:
// the voter, per question the counted letter ("-" for none) marked + (in
// the key), x (not in the key) or o (no key), then points/answered and
// present or absent.
#pragma once

#include <string>
#include <vector>

#include "lesson/lesson_model.h"

namespace ombrivote::testing {

inline std::string RowText(const lesson::PupilResult& row)
{
    using lesson::Outcome;
    std::string text = row.voter + " ";
    for (const lesson::QuestionAnswer& answer : row.answers) {
        text += answer.code ? std::string(lesson::LetterOf(*answer.code)) : std::string("-");
        switch (answer.outcome) {
        case Outcome::NotAnswered:
            break;
        case Outcome::Correct:
            text += "+";
            break;
        case Outcome::Wrong:
            text += "x";
            break;
        case Outcome::Unscored:
            text += "o";
            break;
        }
    }
    text +=
        " " + std::to_string(row.total) + "/" + std::to_string(row.answered) + (row.present ? " present" : " absent");
    return text;
}

inline std::vector<std::string> ResultRows(const lesson::Lesson& lesson)
{
    std::vector<std::string> rows;
    for (const lesson::PupilResult& row : lesson::ComputeResults(lesson).pupils)
        rows.push_back(RowText(row));
    return rows;
}

}  // namespace ombrivote::testing
