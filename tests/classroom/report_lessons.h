// A class's term of lesson files made by the store for the reports' tests:
// two lessons with a roster of three pupils (a name and a question title
// with HTML's own characters in them) and an anonymous lesson, and the
// program run on them as a teacher runs it.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "classroom/class_tool.h"
#include "lesson/lesson_model.h"
#include "program/remote_id_code.h"
#include "tests/classroom/sample_lesson.h"
#include "tests/lesson/lesson_folder.h"
#include "tests/votelog/scripted_console.h"

namespace ombrivote::testing {

// 2026-01-05 09:00 UTC, and a day.
inline constexpr lesson::UnixMs ReportMonday = 1767603600000;
inline constexpr lesson::UnixMs ReportDay = 24 * 3600 * 1000;

inline constexpr const char* OddName = "Ann <b>&amp; \"Lee\"";
inline constexpr const char* OddTitle = "Is 1 < 2 & \"true\"?";

// A lesson of three questions (keys B, A and none); `answers` holds each
// pupil's letters in question order, '-' for none.
inline lesson::Lesson ReportLesson(lesson::UnixMs started, const std::vector<std::string>& answers,
                                   bool anonymous = false)
{
    using namespace lesson;
    Lesson made;
    made.className = "7B Physics";
    made.started = started;
    made.anonymous = anonymous;
    const char* names[] = {OddName, "Bo", "Cy"};
    for (int q = 0; q < 3; ++q) {
        Question question{q + 1, q == 0 ? OddTitle : "", *AnswerKey::Parse(q == 0 ? "B" : q == 1 ? "A" : ""),
                          1,     CountingRule::Last,     {}};
        if (q == 2)
            question.key = AnswerKey();
        question.rounds = {Round{1, started + q * 60000, started + q * 60000 + 50000, {}}};
        made.questions.push_back(question);
    }
    for (std::size_t p = 0; p < answers.size(); ++p) {
        const std::int32_t remote = 0x100001 + static_cast<std::int32_t>(p);
        const std::string voter = anonymous ? "pseudonym-" + std::to_string(p) : IdCodeText(remote);
        if (!anonymous)
            made.roster.push_back({voter, remote, names[p % 3], "S-" + std::to_string(p), ""});
        for (std::size_t q = 0; q < 3; ++q)
            if (answers[p][q] != '-')
                made.questions[q].rounds[0].votes.push_back({made.questions[q].rounds[0].opened + 1000,
                                                             anonymous ? 0 : remote, voter,
                                                             *CodeOfLetter(answers[p][q])});
    }
    return made;
}

// The term of 7B Physics in `folder`: Ann right, wrong and absent; Bo and
// Cy; an anonymous lesson in between.
inline void WriteReportTerm(const LessonFolder& folder)
{
    sample::WriteLessonFile(folder / "first.lesson", ReportLesson(ReportMonday, {"BAC", "CA-", "---"}));
    sample::WriteLessonFile(folder / "anonymous.lesson", ReportLesson(ReportMonday + ReportDay, {"BBA", "DD-"}, true));
    sample::WriteLessonFile(folder / "second.lesson",
                            ReportLesson(ReportMonday + 2 * ReportDay, {"AB-", "BAE", "B--"}));
}

struct ProgramRun {
    int status = 0;
    std::string out, err;
};

inline ProgramRun RunClass(const std::vector<std::string>& words)
{
    std::ostringstream out, err;
    std::istringstream in;
    ScriptedConsole console;
    const classroom::ClassSystem system{console, [] { return nullptr; }, [] { return ReportMonday; }};
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    const int status = classroom::RunClassProgram(arguments, system, in, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace ombrivote::testing
