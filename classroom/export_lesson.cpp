/*
 * Makes the text of one requested export and writes it into a file. MakeExport checks the request,
 * then lets the maker of the format fill a MadeExport; ExportLesson calls it, stops at a fault and
 * otherwise hands the text to WriteOwnerOnlyFile. Faults are returned through Failed, which starts
 * from an empty result, so a fault never carries text or counts gathered before it.
 */
#include "classroom/export_lesson.h"

#include <cstring>
#include <utility>

#include "classroom/canvas_gradebook.h"
#include "classroom/lesson_exports.h"
#include "classroom/owner_only_file.h"
#include "classroom/pairs_csv.h"
#include "classroom/prepared_questions.h"
#include "classroom/report_pages.h"
#include "console/csv.h"
#include "program/path_text.h"

namespace ombrivote::classroom {

namespace {

namespace fs = std::filesystem;
using Fault = ExportOutcome::Fault;

MadeExport Failed(Fault fault, std::string cause = {}, std::size_t line = 0)
{
    MadeExport made;
    made.outcome.fault = fault;
    made.outcome.cause = std::move(cause);
    made.outcome.line = line;
    return made;
}

}  // namespace

void TakeCanvasFill(CanvasFillResult& filled, ExportOutcome& outcome)
{
    // Entries of matchedBy are appended and the other fields overwritten, so `outcome` should come
    // in with matchedBy empty.
    outcome.withoutNumber = static_cast<int>(filled.withoutKey);
    outcome.notInGradebook = std::move(filled.notInGradebook);
    outcome.onSeveralRows = std::move(filled.onSeveralRows);
    outcome.notWindows1252 = std::move(filled.notWindows1252);
    for (const CanvasMatches& matches : filled.matchedBy)
        outcome.matchedBy.push_back({matches.column, static_cast<int>(matches.pupils)});
}

MadeExport MakeExport(const lesson::Lesson& lesson, const fs::path& lessonFile, const ExportRequest& request)
{
    const ExportFormatInfo& format = InfoOf(request.kind);
    // Refused before any maker runs, so an anonymous lesson does not even get its gradebook file
    // opened.
    if (format.grades && lesson.anonymous)
        return Failed(Fault::Anonymous);
    std::error_code ignored;
    // equivalent compares the files themselves, so another spelling of the path or a link to the
    // lesson file is caught too. On an error, such as a path that does not exist, it returns false
    // and the export goes on.
    if (!request.output.empty() && fs::equivalent(PathOfText(request.output), lessonFile, ignored))
        return Failed(Fault::IsTheLessonFile);

    MadeExport made;
    ExportOutcome& outcome = made.outcome;
    switch (request.kind) {
    case ExportFormat::Results:
        made.text = ResultsCsv(lesson);
        break;
    case ExportFormat::Scores:
        made.text = ScoresCsv(lesson);
        break;
    case ExportFormat::Json:
        made.text = LessonJson(lesson);
        break;
    case ExportFormat::Moodle: {
        MoodleExport moodle = MoodleCsv(lesson);
        outcome.withoutNumber = moodle.leftOut;
        made.text = std::move(moodle.csv);
        break;
    }
    case ExportFormat::Canvas: {
        CanvasFileResult read = FillCanvasGradebookFile(request.gradebook, CanvasGradesOf(lesson));
        if (!read.unread.empty())
            return Failed(Fault::GradebookUnread, std::move(read.unread));
        CanvasFillResult& filled = read.filled;
        if (!filled.error.empty())
            return Failed(Fault::GradebookNotCanvas, filled.error, filled.errorLine);
        // Moves the lists out of `filled` but not its text, which the next line takes.
        TakeCanvasFill(filled, outcome);
        made.text = std::move(filled.text);
        break;
    }
    case ExportFormat::Aiken:
    case ExportFormat::Gift: {
        WrittenQuestionFile written = LessonQuestionFile(lesson, request.kind == ExportFormat::Gift);
        outcome.questionsLeftOut = std::move(written.leftOut);
        made.text = std::move(written.text);
        break;
    }
    case ExportFormat::Report:
        made.text = LessonReportHtml(lesson);
        break;
    case ExportFormat::Pairs:
        made.text = PairsCsv(lesson);
        break;
    case ExportFormat::Gradebook:
        // A term's export: `term` makes it from several lessons.
        return Failed(Fault::NotWritten, "the gradebook is made of a term's lessons, not of one");
    }
    // Faults have returned by now, so this runs for Moodle and Canvas only.
    if (format.grades)
        outcome.notOnRoster = RemotesNotOnRoster(lesson);
    return made;
}

ExportOutcome ExportLesson(const lesson::Lesson& lesson, const fs::path& lessonFile, const ExportRequest& request)
{
    MadeExport made = MakeExport(lesson, lessonFile, request);
    if (made.outcome.fault != Fault::None)
        return made.outcome;
    // A CSV for a spreadsheet starts with the byte order mark by which Excel
    // reads it as UTF-8, as the vote log's files do; a Canvas gradebook
    // keeps what it had.
    const std::string_view lead = InfoOf(request.kind).byteOrderMark ? console::ByteOrderMark : std::string_view();
    // A failed write gives up the whole outcome made so far: the caller gets NotWritten and the
    // cause, without the left-out pupils or questions.
    if (std::string why = WriteOwnerOnlyFile(PathOfText(request.output), made.text, lead); !why.empty())
        return Failed(Fault::NotWritten, std::move(why)).outcome;
    return made.outcome;
}

std::string ExportFileStem(const lesson::Lesson& lesson)
{
    std::string stem = LessonTitle(lesson);
    // The cast matters where char is signed: the bytes of a UTF-8 letter such as "é" would be
    // negative, count as below 0x20 and turn into dashes. A class "7A/B" becomes "7A-B".
    for (char& c : stem)
        if (std::strchr("/\\:*?\"<>|", c) || static_cast<unsigned char>(c) < 0x20)
            c = '-';
    return stem;
}

}  // namespace ombrivote::classroom
