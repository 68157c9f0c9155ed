/*
 * Renders a Term as CSV, Canvas grades and JSON without changing it; the marks and totals are
 * taken as they stand, and only shares are worked out here. The two CSV exports go through
 * ForGradedLessons once for the header and again for each pupil's cells, so both come out in the
 * same order. The JSON walks all lessons, anonymous ones included. Each pupil's marks must run
 * parallel to term.lessons, since both are read with the same index and no bounds check.
 */
#include "classroom/term_exports.h"

#include <algorithm>

#include "classroom/export_text.h"
#include "classroom/lesson_exports.h"
#include "program/path_text.h"

namespace ombrivote::classroom {

namespace {

using namespace lesson;
using namespace export_text;

// The lesson as the one lesson's exports name it.
std::string TitleOf(const TermLesson& figures)
{
    // LessonTitle takes a whole Lesson; only the class name and the start are filled in, the rest
    // keeps its defaults.
    Lesson named;
    named.className = figures.className;
    named.started = figures.started;
    return LessonTitle(named);
}

// A share of `whole` as text, empty without a whole.
std::string ShareOrEmpty(int part, int whole)
{
    return whole > 0 ? Share(part, whole) : std::string();
}

// The lessons that grade pupils.
template <typename Each>
void ForGradedLessons(const Term& term, Each each)
{
    // k is the place in term.lessons, not a count of graded lessons: with the second of three
    // anonymous, `each` gets 0 and then 2, which keeps pupil.marks[k] on the right lesson.
    for (std::size_t k = 0; k < term.lessons.size(); ++k)
        if (!term.lessons[k].anonymous)
            each(k, term.lessons[k]);
}

}  // namespace

std::string TermGradebookCsv(const Term& term)
{
    CsvText csv;
    csv.Cell("name").Cell("student_id").Cell("email").Cell("id_code");
    ForGradedLessons(term, [&](std::size_t, const TermLesson& figures) {
        const std::string title = TitleOf(figures);
        csv.Cell(title + " points (of " + std::to_string(figures.maxPoints) + ")").Cell(title + " share correct");
    });
    csv.Cell("total (of " + std::to_string(term.maxPoints) + ")")
        .Cell("share correct")
        .Cell("attended")
        .Cell("lessons");
    csv.EndRow();
    for (const TermPupil& pupil : term.pupils) {
        csv.Cell(pupil.name).Cell(pupil.studentID).Cell(pupil.email).Cell(pupil.idCode);
        // Summed over the graded lessons whose roster had the pupil, so the last share weighs
        // questions, not lessons: 3 of 4 and 1 of 2 give 4 of 6.
        int correct = 0, keyed = 0;
        ForGradedLessons(term, [&](std::size_t k, const TermLesson& figures) {
            const TermMark& mark = pupil.marks[k];
            if (!mark.onRoster) {
                // Two empty cells, as a graded lesson has two columns; fewer would shift the cells
                // after them.
                csv.Cell("").Cell("");
                return;
            }
            csv.Cell(mark.points).Cell(ShareOrEmpty(mark.correct, figures.keyed));
            correct += mark.correct;
            keyed += figures.keyed;
        });
        csv.Cell(pupil.total).Cell(ShareOrEmpty(correct, keyed)).Cell(pupil.lessonsPresent).Cell(pupil.lessonsOnRoster);
        csv.EndRow();
    }
    return csv.Take();
}

TermMoodleExport TermMoodleCsv(const Term& term)
{
    TermMoodleExport moodle;
    CsvText csv;
    csv.Cell("ID number").Cell("Email address");
    ForGradedLessons(term, [&](std::size_t, const TermLesson& figures) { csv.Cell(TitleOf(figures)); });
    csv.EndRow();
    for (const TermPupil& pupil : term.pupils) {
        // Checked before a cell is written, so a pupil left out leaves no half row. Either one of
        // the two is enough to be kept.
        if (pupil.studentID.empty() && pupil.email.empty()) {
            ++moodle.leftOut;
            continue;
        }
        csv.Cell(pupil.studentID).Cell(pupil.email);
        ForGradedLessons(term, [&](std::size_t k, const TermLesson&) {
            const TermMark& mark = pupil.marks[k];
            // A pupil on the roster without points gets '0', which is not the same as the empty
            // cell.
            csv.Cell(mark.onRoster ? std::to_string(mark.points) : std::string());
        });
        csv.EndRow();
    }
    moodle.csv = csv.Take();
    return moodle;
}

std::vector<CanvasGrades> TermCanvasGrades(const Term& term)
{
    std::vector<CanvasGrades> lessons;
    ForGradedLessons(term, [&](std::size_t k, const TermLesson& figures) {
        // The reference stays valid because nothing more is added to `lessons` until this call is
        // over.
        CanvasGrades& grades = lessons.emplace_back();
        grades.column = TitleOf(figures);
        grades.pointsPossible = std::to_string(figures.maxPoints);
        // Pupils off this lesson's roster are omitted rather than given an empty grade; the
        // lesson's entry stays even if no pupil is left.
        for (const TermPupil& pupil : term.pupils)
            if (pupil.marks[k].onRoster)
                grades.pupils.push_back(
                    {pupil.name, pupil.studentID, pupil.email, std::to_string(pupil.marks[k].points)});
    });
    return lessons;
}

std::string TermJson(const Term& term)
{
    std::string json = "{";
    Field(json, "class", term.className);
    Field(json, "max_points", term.maxPoints);
    Key(json, "lessons");
    json.push_back('[');
    for (const TermLesson& figures : term.lessons) {
        OpenItem(json);
        Field(json, "file", Shown(figures.file.filename()));
        Field(json, "title", TitleOf(figures));
        TimeField(json, "started", figures.started);
        Flag(json, "anonymous", figures.anonymous);
        Field(json, "questions", figures.questions);
        Field(json, "keyed_questions", figures.keyed);
        Field(json, "max_points", figures.maxPoints);
        Field(json, "voters", figures.voters);
        Field(json, "present", figures.present);
        Field(json, "answers", figures.answers);
        Field(json, "correct", figures.correct);
        json.push_back('}');
    }
    json.push_back(']');
    Key(json, "pupils");
    json.push_back('[');
    for (const TermPupil& pupil : term.pupils) {
        OpenItem(json);
        Field(json, "name", pupil.name);
        Field(json, "student_id", pupil.studentID);
        Field(json, "email", pupil.email);
        Field(json, "id_code", pupil.idCode);
        Field(json, "total", pupil.total);
        Field(json, "lessons_present", pupil.lessonsPresent);
        Field(json, "lessons_on_roster", pupil.lessonsOnRoster);
        Key(json, "lessons");
        json.push_back('[');
        for (std::size_t k = 0; k < pupil.marks.size(); ++k) {
            const TermMark& mark = pupil.marks[k];
            OpenItem(json);
            // The index into the "lessons" array above, counted from 0; it matches because that
            // array skips no lesson.
            Field(json, "lesson", static_cast<long long>(k));
            Flag(json, "on_roster", mark.onRoster);
            Field(json, "points", mark.points);
            Field(json, "correct", mark.correct);
            Field(json, "answered", mark.answered);
            Flag(json, "present", mark.present);
            json.push_back('}');
        }
        json += "]}";
    }
    json += "]}\n";
    return json;
}

}  // namespace ombrivote::classroom
