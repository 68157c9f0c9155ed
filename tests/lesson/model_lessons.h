// Lessons written out as data for the tests of counting and scoring: rounds
// of "voter:letter" votes, questions, a class of two.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "lesson/lesson_model.h"

namespace ombrivote::lesson {

inline Pupil Named(std::string idCode, std::string name)
{
    return {std::move(idCode), 0, std::move(name), "", ""};
}

// A round of "voter:letter" votes in the order they came.
inline Round RoundOf(int number, std::vector<std::string> votes)
{
    Round round;
    round.number = number;
    round.closed = 1;
    UnixMs time = 0;
    for (const std::string& vote : votes) {
        const std::size_t colon = vote.find(':');
        round.votes.push_back({++time, 0, vote.substr(0, colon), *CodeOfLetter(vote[colon + 1])});
    }
    return round;
}

inline Question QuestionOf(int number, std::string key, CountingRule rule, std::vector<Round> rounds, int points = 1)
{
    Question question;
    question.number = number;
    question.key = key.empty() ? AnswerKey() : *AnswerKey::Parse(key);
    question.rule = rule;
    question.points = points;
    question.rounds = std::move(rounds);
    return question;
}

inline Lesson ClassOf(std::vector<Question> questions,
                      std::vector<Pupil> roster = {Named("AAAAAAAA", "Ann"), Named("BBBBBBBB", "Bob")})
{
    Lesson lesson;
    lesson.className = "7b";
    lesson.roster = std::move(roster);
    lesson.questions = std::move(questions);
    return lesson;
}

}  // namespace ombrivote::lesson
