/*
 * Renders a lesson as CSV, as JSON or as the grades for a Canvas gradebook, leaving the lesson
 * itself unchanged. What is said per pupil comes from ComputeResults, and the counts per round
 * come from TallyRound with a RosterIndex of the same lesson. CSV columns are tied to their header
 * by position alone, so a header cell and the cell in each row must be added, moved or dropped
 * together. JSON is appended to one string, where the helpers decide on commas by looking at its
 * last character.
 */
#include "classroom/lesson_exports.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "classroom/export_text.h"
#include "console/csv.h"
#include "console/json.h"
#include "console/system_console.h"

namespace ombrivote::classroom {

namespace {

using namespace lesson;
using namespace export_text;

std::string UnknownName()
{
    return "(unknown)";
}

// Writes one array of votes, for a round or for the votes between questions. The voter's field is
// named as in the "pupils" array of LessonJson, so a reader can match the two.
void VotesJson(std::string& json, const std::vector<Vote>& votes, bool anonymous)
{
    json.push_back('[');
    for (const Vote& vote : votes) {
        OpenItem(json);
        TimeField(json, "time", vote.time);
        Field(json, anonymous ? "pseudonym" : "id_code", vote.voter);
        Field(json, "answer", LetterOf(vote.code));
        json.push_back('}');
    }
    json.push_back(']');
}

std::string OutcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::NotAnswered:
        return "not answered";
    case Outcome::Correct:
        return "correct";
    case Outcome::Wrong:
        return "wrong";
    case Outcome::Unscored:
        return "no key";
    }
    return {};
}

}  // namespace

std::string LessonTitle(const Lesson& lesson)
{
    // The first 16 characters of the ISO time reach to the minute: "2026-12-24T09:30:15+01:00"
    // gives "2026-12-24T09:30". Index 10 is then the "T", which becomes a space; a time format
    // with another layout would break both steps.
    std::string when = LocalTime(lesson.started).substr(0, 16);
    when[10] = ' ';
    return lesson.className.empty() ? when : lesson.className + " " + when;
}

std::string ResultsCsv(const Lesson& lesson)
{
    CsvText csv;
    // These 25 names are in the order in which the loop below writes its cells; the six letters
    // stand for the entries of tally.perLetter.
    for (std::string_view name :
         {"question", "round",  "title",  "key",    "points", "rule",      "opened",  "closed",  "A",
          "B",        "C",      "D",      "E",      "F",      "no_answer", "answers", "correct", "share_correct",
          "text",     "A text", "B text", "C text", "D text", "E text",    "F text"})
        csv.Cell(name);
    csv.EndRow();
    const RosterIndex roster(lesson);
    for (const Question& question : lesson.questions) {
        for (const Round& round : question.rounds) {
            const RoundTally tally = TallyRound(lesson, roster, question, round);
            csv.Cell(question.number).Cell(round.number).Cell(question.title).Cell(question.key.Text());
            csv.Cell(question.points).Cell(RuleName(question.rule));
            csv.Cell(LocalTime(round.opened)).Cell(LocalTime(round.closed));
            for (int count : tally.perLetter)
                csv.Cell(count);
            csv.Cell(tally.blank).Cell(tally.answered);
            // Without a key two empty cells are still written, or the texts after them would slide
            // two columns to the left.
            if (question.key.Empty()) {
                csv.Cell("").Cell("");
            } else {
                csv.Cell(tally.correct);
                // Share divides by its second argument, so a round that nobody answered gets an
                // empty cell. With 3 correct of 4 answered it writes "0.75".
                csv.Cell(tally.answered > 0 ? Share(tally.correct, tally.answered) : "");
            }
            csv.Cell(question.text);
            for (std::int16_t code = FirstCode; code <= LastCode; ++code)
                csv.Cell(question.OptionText(code));
            csv.EndRow();
        }
    }
    return csv.Take();
}

std::string ScoresCsv(const Lesson& lesson)
{
    const LessonResults results = ComputeResults(lesson);
    CsvText csv;
    csv.Cell("name").Cell("student_id").Cell("email").Cell("id_code");
    // Two loops, since the letters of all questions come before the points: two questions numbered
    // 1 and 2 give Q1, Q2, Q1 points, Q2 points. The rows below run through the answers twice in
    // the same way.
    for (const Question& question : lesson.questions)
        csv.Cell("Q" + std::to_string(question.number));
    for (const Question& question : lesson.questions)
        csv.Cell("Q" + std::to_string(question.number) + " points");
    csv.Cell("total").Cell("answered").Cell("attendance");
    csv.EndRow();
    for (const PupilResult& pupil : results.pupils) {
        // pupil.pupil is null for a voter without a roster entry; three cells are written either
        // way, so that id_code stays in the fourth column.
        if (pupil.pupil)
            csv.Cell(pupil.pupil->name).Cell(pupil.pupil->studentID).Cell(pupil.pupil->email);
        else
            csv.Cell(lesson.anonymous ? "" : UnknownName()).Cell("").Cell("");
        csv.Cell(pupil.voter);
        for (const QuestionAnswer& answer : pupil.answers)
            csv.Cell(answer.code ? LetterOf(*answer.code) : "");
        for (const QuestionAnswer& answer : pupil.answers) {
            // The outcome decides, not the number, because 0 points for a wrong answer must stay
            // distinct from no score at all.
            const bool scored = answer.outcome == Outcome::Correct || answer.outcome == Outcome::Wrong;
            csv.Cell(scored ? std::to_string(answer.points) : "");
        }
        csv.Cell(pupil.total).Cell(pupil.answered).Cell(pupil.present ? "present" : "absent");
        csv.EndRow();
    }
    return csv.Take();
}

MoodleExport MoodleCsv(const Lesson& lesson)
{
    const LessonResults results = ComputeResults(lesson);
    MoodleExport moodle;
    CsvText csv;
    csv.Cell("ID number").Cell("Email address").Cell(LessonTitle(lesson));
    csv.EndRow();
    for (const PupilResult& pupil : results.pupils) {
        // Voters not on the roster are skipped without being counted in leftOut; MakeExport
        // reports them through RemotesNotOnRoster.
        if (!pupil.pupil)
            continue;
        // One of the two is enough for a row; the other cell then stays empty.
        if (pupil.pupil->studentID.empty() && pupil.pupil->email.empty()) {
            ++moodle.leftOut;
            continue;
        }
        csv.Cell(pupil.pupil->studentID).Cell(pupil.pupil->email).Cell(pupil.total);
        csv.EndRow();
    }
    moodle.csv = csv.Take();
    return moodle;
}

CanvasGrades CanvasGradesOf(const Lesson& lesson)
{
    const LessonResults results = ComputeResults(lesson);
    CanvasGrades grades;
    grades.column = LessonTitle(lesson);
    grades.pointsPossible = std::to_string(results.maxPoints);
    // Pupils without a student ID and email are passed on too, unlike in MoodleCsv; the gradebook
    // filling reports them as withoutKey.
    for (const PupilResult& pupil : results.pupils)
        if (pupil.pupil)
            grades.pupils.push_back(
                {pupil.pupil->name, pupil.pupil->studentID, pupil.pupil->email, std::to_string(pupil.total)});
    return grades;
}

int RemotesNotOnRoster(const Lesson& lesson)
{
    // Computes the results afresh, so a Moodle or Canvas export computes them twice.
    const LessonResults results = ComputeResults(lesson);
    return static_cast<int>(std::count_if(results.pupils.begin(), results.pupils.end(),
                                          [](const PupilResult& pupil) { return !pupil.pupil; }));
}

std::string LessonJson(const Lesson& lesson)
{
    const LessonResults results = ComputeResults(lesson);
    // Key leaves out the comma right after "{", and OpenItem right after "[". Each bracket must
    // therefore be appended directly before its first entry, with no space or line break between,
    // or a stray comma follows.
    std::string json = "{";
    Field(json, "class", lesson.className);
    Field(json, "title", LessonTitle(lesson));
    TimeField(json, "started", lesson.started);
    TimeField(json, "ended", lesson.ended);
    Flag(json, "anonymous", lesson.anonymous);
    Field(json, "attendance_percent", lesson.attendancePercent);
    Field(json, "max_points", results.maxPoints);
    Seconds(json, "default_seconds", lesson.defaultSeconds);

    Key(json, "roster");
    json.push_back('[');
    for (const Pupil& pupil : lesson.roster) {
        OpenItem(json);
        Field(json, "id_code", pupil.idCode);
        Field(json, "name", pupil.name);
        Field(json, "student_id", pupil.studentID);
        Field(json, "email", pupil.email);
        json.push_back('}');
    }
    json.push_back(']');

    Key(json, "questions");
    json.push_back('[');
    const RosterIndex roster(lesson);
    for (const Question& question : lesson.questions) {
        OpenItem(json);
        Field(json, "number", question.number);
        Field(json, "title", question.title);
        Field(json, "key", question.key.Text());
        Field(json, "points", question.points);
        Field(json, "rule", RuleName(question.rule));
        Field(json, "text", question.text);
        Key(json, "options");
        json.push_back('[');
        for (const std::string& option : question.options) {
            // Options are bare strings, not objects, so OpenItem does not fit and the comma is set
            // here by the same test.
            if (json.back() != '[')
                json.push_back(',');
            console::AppendJsonString(json, option);
        }
        json.push_back(']');
        Seconds(json, "seconds", question.seconds);
        Key(json, "rounds");
        json.push_back('[');
        for (const Round& round : question.rounds) {
            const RoundTally tally = TallyRound(lesson, roster, question, round);
            OpenItem(json);
            Field(json, "round", round.number);
            TimeField(json, "opened", round.opened);
            TimeField(json, "closed", round.closed);
            Key(json, "counted");
            json.push_back('{');
            // perLetter starts at FirstCode, so that code reads index 0 and LastCode the last one
            // used.
            for (std::int16_t code = FirstCode; code <= LastCode; ++code)
                Field(json, LetterOf(code), tally.perLetter[code - FirstCode]);
            json.push_back('}');
            Field(json, "answers", tally.answered);
            // Written with or without a key, where ResultsCsv leaves the cell empty; a reader has
            // to look at the question's "key" before using it.
            Field(json, "correct", tally.correct);
            Field(json, "no_answer", tally.blank);
            Key(json, "votes");
            VotesJson(json, round.votes, lesson.anonymous);
            json.push_back('}');
        }
        // Closes the rounds and then the question.
        json += "]}";
    }
    json.push_back(']');

    Key(json, "between_questions");
    VotesJson(json, lesson.betweenQuestions, lesson.anonymous);

    Key(json, "pupils");
    json.push_back('[');
    for (const PupilResult& pupil : results.pupils) {
        OpenItem(json);
        Field(json, lesson.anonymous ? "pseudonym" : "id_code", pupil.voter);
        // A voter without a roster entry gets no name, student_id or email fields at all, rather
        // than empty ones; "on_roster" is there for both.
        if (pupil.pupil) {
            Field(json, "name", pupil.pupil->name);
            Field(json, "student_id", pupil.pupil->studentID);
            Field(json, "email", pupil.pupil->email);
        }
        Flag(json, "on_roster", pupil.pupil != nullptr);
        Key(json, "answers");
        json.push_back('[');
        // Answers are matched to questions by index, so pupil.answers must follow the order of
        // lesson.questions and be no longer.
        for (std::size_t k = 0; k < pupil.answers.size(); ++k) {
            const QuestionAnswer& answer = pupil.answers[k];
            OpenItem(json);
            Field(json, "question", lesson.questions[k].number);
            Field(json, "answer", answer.code ? LetterOf(*answer.code) : "");
            Field(json, "outcome", OutcomeName(answer.outcome));
            // Points are written for every outcome here, while ScoresCsv blanks the unscored ones;
            // "outcome" tells a wrong answer from a missing one.
            Field(json, "points", answer.points);
            json.push_back('}');
        }
        json.push_back(']');
        Field(json, "total", pupil.total);
        Field(json, "answered", pupil.answered);
        Flag(json, "present", pupil.present);
        json.push_back('}');
    }
    json += "]}\n";
    return json;
}

}  // namespace ombrivote::classroom
