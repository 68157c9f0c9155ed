/*
 * Turns an export request into a file and reports how it went. LessonWindowExporter returns a
 * callable that refers to the lesson and owns a copy of its file's path; each call runs Export on
 * the lesson as it is at that moment, so the lesson must outlive the callable. Export refuses what
 * it cannot do, builds the whole text in memory and writes it last, so a refusal before that
 * leaves the output file untouched.
 */
#include "app/lesson_window_exporter.h"

#include <cstring>
#include <utility>

#include "classroom/canvas_gradebook.h"
#include "classroom/lesson_exports.h"
#include "classroom/owner_only_file.h"
#include "console/csv.h"
#include "lesson/lesson_files.h"

namespace ombrivote {

namespace {

namespace fs = std::filesystem;
using Fault = ExportOutcome::Fault;

ExportOutcome Failed(Fault fault, std::string cause = {}, std::size_t line = 0)
{
    ExportOutcome outcome;
    outcome.fault = fault;
    outcome.cause = std::move(cause);
    outcome.line = line;
    return outcome;
}

ExportOutcome Export(const lesson::Lesson& lesson, const fs::path& lessonFile, const ExportRequest& request)
{
    const bool grades = request.kind == ExportKind::Moodle || request.kind == ExportKind::Canvas;
    // Moodle and Canvas files give marks to named pupils, which an anonymous lesson cannot supply.
    // Results and scores are still exported.
    if (grades && lesson.anonymous)
        return Failed(Fault::Anonymous);
    const fs::path output = lesson::PathOfText(request.output);
    std::error_code ignored;
    // Compares the files themselves, not the spelling of the paths, so a relative path or a link
    // to the lesson file is caught too. An output that does not exist yet gives an error and
    // false, and the export goes on.
    if (fs::equivalent(output, lessonFile, ignored))
        return Failed(Fault::IsTheLessonFile);

    ExportOutcome outcome;
    std::string text;
    switch (request.kind) {
    case ExportKind::Results:
        text = classroom::ResultsCsv(lesson);
        break;
    case ExportKind::Scores:
        text = classroom::ScoresCsv(lesson);
        break;
    case ExportKind::Moodle: {
        classroom::MoodleExport moodle = classroom::MoodleCsv(lesson);
        outcome.withoutNumber = moodle.leftOut;
        text = std::move(moodle.csv);
        break;
    }
    case ExportKind::Canvas: {
        classroom::CanvasFileResult read =
            classroom::FillCanvasGradebookFile(request.gradebook, classroom::CanvasGradesOf(lesson));
        // Two separate failures: the gradebook could not be read at all, or it was read but is not
        // in Canvas's form, in which case the line at fault is passed on.
        if (!read.unread.empty())
            return Failed(Fault::GradebookUnread, std::move(read.unread));
        classroom::CanvasFillResult& filled = read.filled;
        if (!filled.error.empty())
            return Failed(Fault::GradebookNotCanvas, filled.error, filled.errorLine);
        // Pupils who could not be placed do not fail the export; they are reported with the
        // success.
        outcome.withoutNumber = static_cast<int>(filled.withoutKey);
        outcome.notInGradebook = std::move(filled.notInGradebook);
        outcome.onSeveralRows = std::move(filled.onSeveralRows);
        outcome.notWindows1252 = std::move(filled.notWindows1252);
        for (const classroom::CanvasMatches& matches : filled.matchedBy)
            outcome.matchedBy.push_back({matches.column, static_cast<int>(matches.pupils)});
        text = std::move(filled.text);
        break;
    }
    }
    if (grades)
        outcome.notOnRoster = classroom::RemotesNotOnRoster(lesson);
    // A CSV for a spreadsheet starts with the byte order mark by which Excel
    // reads it as UTF-8; a Canvas gradebook keeps what it had.
    const std::string_view lead = request.kind == ExportKind::Canvas ? std::string_view() : console::ByteOrderMark;
    // An empty string means the file was written; otherwise it holds the reason.
    if (std::string why = classroom::WriteOwnerOnlyFile(output, text, lead); !why.empty())
        return Failed(Fault::NotWritten, std::move(why));
    return outcome;
}

}  // namespace

LessonExporter LessonWindowExporter(const lesson::Lesson& lesson, fs::path lessonFile)
{
    return [&lesson, lessonFile = std::move(lessonFile)](const ExportRequest& request) {
        return Export(lesson, lessonFile, request);
    };
}

std::string ExportFileStem(const lesson::Lesson& lesson)
{
    std::string stem = classroom::LessonTitle(lesson);
    // A title "Maths 7/8: sets" becomes "Maths 7-8- sets". The cast matters for UTF-8: where char
    // is signed, the bytes of an accented letter are negative and would count as control
    // characters without it.
    for (char& c : stem)
        if (std::strchr("/\\:*?\"<>|", c) || static_cast<unsigned char>(c) < 0x20)
            c = '-';
    return stem;
}

}  // namespace ombrivote
