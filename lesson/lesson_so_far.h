// How each question of a lesson stands so far, for the teacher's list of
// the lesson's questions: counted as the results and the scores count them
// (the last round of a question, the question's counting rule), with a
// pupil who gave no answer told apart from a wrong one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lesson/lesson_model.h"

namespace ombrivote::lesson {

struct QuestionSoFar {
    int number = 1;
    std::string title;
    int rounds = 0;     // 0: not opened yet; 2 and more: re-voted
    bool open = false;  // its last round is open now
    bool keyed = false;
    int answered = 0;  // voters counted in the last round, remotes not on the roster included
    int correct = 0;   // with a key: of them, those whose letter is in it
    int wrong = 0;     // with a key: the others
    // Roster pupils who gave no answer; nothing before the question is
    // opened, without a roster and in an anonymous lesson.
    std::optional<int> notAnswered;
    // Of those who answered, remotes not on the roster (0 without one).
    int notOnRoster = 0;
    // correct of answered, in whole percent rounded half up; nothing without
    // a key or without an answer.
    std::optional<int> percentCorrect;

    bool operator==(const QuestionSoFar&) const = default;
};

// One entry per question, in the lesson's order.
std::vector<QuestionSoFar> LessonSoFar(const Lesson& lesson);

}  // namespace ombrivote::lesson
