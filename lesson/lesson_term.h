// A class's lessons read together as one record, for the grades of a term:
// each pupil across the lessons, matched on the roster's student_id, else
// its email, else the remote's ID code, and each lesson's figures for the
// class as a whole.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lesson/lesson_model.h"

namespace ombrivote::lesson {

// A question of a lesson as the class answered it in its last round.
struct TermQuestion {
    int number = 1;
    std::string title;
    AnswerKey key;
    std::array<int, Letters> perLetter{};  // counted votes per letter A..F
    int answered = 0;
    int correct = 0;  // of them, in the key
};

// One lesson of the term, with the figures of the whole class: every voter
// counts here, pupils of the roster, unknown remotes and an anonymous
// lesson's pseudonyms alike.
struct TermLesson {
    std::filesystem::path file;
    std::string className;
    UnixMs started = 0;
    bool anonymous = false;
    int questions = 0;  // opened
    int keyed = 0;      // opened, with a key: those that score
    int maxPoints = 0;
    int voters = 0;   // answered at least one question
    int present = 0;  // voters present by the lesson's attendance rule
    int answers = 0;  // counted answers to the keyed questions
    int correct = 0;  // of them, in the key
    int rosterPupils = 0;
    std::vector<TermQuestion> questionTallies;  // the opened questions, in order
};

// A pupil in one lesson of the term.
struct TermMark {
    bool onRoster = false;  // false: not on that lesson's roster (nor anonymous)
    int points = 0;
    int correct = 0;  // keyed questions answered right
    int wrong = 0;    // keyed questions answered with a letter not in the key
    int answered = 0;
    int notAnswered = 0;  // opened questions without an answer
    bool present = false;
};

struct TermPupil {
    // As the latest lesson's roster has them.
    std::string name;
    std::string studentID;
    std::string email;
    std::string idCode;
    std::vector<TermMark> marks;  // one per lesson of the term, in its order
    int total = 0;                // points over the term
    int lessonsPresent = 0;
    int lessonsOnRoster = 0;
};

struct Term {
    std::string className;
    std::vector<TermLesson> lessons;  // oldest first
    std::vector<TermPupil> pupils;    // in the order they first appear
    int maxPoints = 0;                // over the lessons with a roster
    // One line per lesson file that could not be read, naming it and why.
    std::vector<std::string> errors;
};

// The term of lessons already read, each with its file. The pupils of each
// lesson's roster are matched to those of the lessons before: on the
// student_id where both have one, else on the email (in any case) where
// neither has a student_id the other lacks, else on the ID code where
// neither has a student_id nor an email. An anonymous lesson has no pupils;
// it counts in its own figures only.
Term BuildTerm(std::string className, std::vector<std::pair<std::filesystem::path, Lesson>> lessons);

// The days of a term, "YYYY-MM-DD", both inclusive; empty for no bound.
struct TermDays {
    std::string from;
    std::string to;
};

// Whether `text` is a day of the calendar written YYYY-MM-DD.
bool IsCalendarDay(std::string_view text);
// The local day of `time`, "YYYY-MM-DD".
std::string LocalDay(UnixMs time);

// The lessons of the class `className` (its name compared in any ASCII
// case) in `folder` that started on the days of `days`. A file that cannot
// be read is named in `errors` and left out.
Term ReadTerm(const std::filesystem::path& folder, std::string_view className, const TermDays& days = {});

}  // namespace ombrivote::lesson
