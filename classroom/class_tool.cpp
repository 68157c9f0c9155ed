/*
 * Reads the command line, runs the one command it names and turns the result into an exit status.
 * Texts asked for, such as an export or a listing, go to `out`, while faults and notes on what was
 * left out go to `err`, so that a redirected export stays clear of messages. A command first finds
 * its lesson file or lesson folder, does its file work, and then writes and reports. The commands
 * here share errno as hidden state: it is set to 0 just before a text goes to `out`, and
 * OutputWritten reads it for the cause of a failure.
 */
#include "classroom/class_tool.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

#include "classroom/canvas_gradebook.h"
#include "classroom/class_options.h"
#include "classroom/export_lesson.h"
#include "classroom/lesson_exports.h"
#include "classroom/lesson_lookup.h"
#include "classroom/lesson_run.h"
#include "classroom/owner_only_file.h"
#include "classroom/report_pages.h"
#include "classroom/term_exports.h"
#include "console/csv.h"
#include "console/exit_status.h"
#include "console/system_console.h"
#include "lesson/lesson_files.h"
#include "lesson/lesson_folder.h"
#include "lesson/lesson_store.h"
#include "lesson/lesson_term.h"
#include "program/catalogue.h"
#include "program/outside_file.h"
#include "program/path_text.h"
#include "roster/roster.h"

namespace ombrivote::classroom {

namespace {

namespace fs = std::filesystem;
using console::ExitStatus::FileError;
using console::ExitStatus::Ok;

// Puts the program's name before a message and hands the stream back, so the caller goes on with
// the same line and must end it with '\n' itself.
std::ostream& Complain(std::ostream& err)
{
    return err << ProgramName << ": ";
}

// Whether standard output took all that was written to it since errno was
// last cleared. A failure (a full disk, a closed terminal) is said on `err`,
// with the cause where the system gave one; a reader that has gone (`| head`)
// is not, as in the vote log.
bool OutputWritten(std::ostream& out, std::ostream& err)
{
    // The flush comes before the test: text still in the buffer has not reached the disk or
    // terminal, and a failure to write it would otherwise show only after the exit status was
    // chosen.
    out << std::flush;
    if (out)
        return true;
    // errno is copied before anything is written to `err`, since that writing may change it.
    const int cause = errno;
    // A reader that has gone silences the message only; the result is still false, so the callers
    // here return FileError for it.
    if (cause != EPIPE) {
        Complain(err) << "cannot write to standard output";
        // With errno still 0 the system named no cause, and the line ends without one instead of
        // quoting the text for "no error".
        if (cause != 0)
            err << ": " << std::strerror(cause);
        err << '\n';
    }
    return false;
}

// Joins a count to the word that fits it. Only 1 takes `one`, so 0 gives "0 pupils", 1 gives "1
// pupil" and 2 gives "2 pupils".
std::string Plural(int count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// What an export left out, once it is written: the Canvas gradebook's
// matches (`gradebook` is its name as quoted), the pupils without a key, the
// pupils and remotes a gradebook has no row for.
void SayLeftOut(const ExportRequest& request, const std::string& gradebook, const ExportOutcome& outcome,
                std::ostream& err)
{
    const bool canvas = request.kind == ExportFormat::Canvas;
    if (canvas) {
        Complain(err) << "Canvas gradebook " << gradebook << ": ";
        if (outcome.matchedBy.empty())
            err << "no pupil matched";
        // Only the first column carries the noun and "matched by". Counts of 20 and 3 for columns
        // A and B read: 20 pupils matched by "A", 3 by "B".
        for (std::size_t k = 0; k < outcome.matchedBy.size(); ++k) {
            const ExportOutcome::Matched& matches = outcome.matchedBy[k];
            if (k == 0)
                err << Plural(matches.pupils, "pupil", "pupils") << " matched by ";
            else
                err << ", " << matches.pupils << " by ";
            err << '"' << matches.column << '"';
        }
        err << '\n';
    }
    if (outcome.withoutNumber > 0)
        Complain(err) << Plural(outcome.withoutNumber, "pupil", "pupils")
                      << " left out: no student_id and no email in the roster\n";
    if (!outcome.notInGradebook.empty()) {
        Complain(err) << "not in the Canvas gradebook, left out:";
        // The first name follows the colon after a blank, the later ones after "; ", so all of
        // them stay on one line.
        for (std::size_t k = 0; k < outcome.notInGradebook.size(); ++k)
            err << (k == 0 ? " " : "; ") << outcome.notInGradebook[k];
        err << '\n';
    }
    for (const std::string& pupil : outcome.onSeveralRows)
        Complain(err) << "left out, on the rows of several students of the Canvas gradebook: " << pupil << '\n';
    if (!outcome.notWindows1252.empty())
        Complain(err) << "Canvas gradebook " << gradebook << ": Windows-1252, the file's encoding, cannot hold \""
                      << roster::QuotedRosterText(outcome.notWindows1252)
                      << "\", so the gradebook is written in UTF-8 (which Canvas and Excel read)\n";
    for (const std::string& question : outcome.questionsLeftOut)
        Complain(err) << question << '\n';
    if (outcome.notOnRoster > 0)
        Complain(err) << outcome.notOnRoster << (outcome.notOnRoster == 1 ? " remote" : " remotes")
                      << " not on the roster left out: add them to the roster to grade them\n";
}

// An export's fault, as one line.
void SayFault(const fs::path& lessonFile, const ExportRequest& request, const std::string& gradebook,
              const ExportOutcome& outcome, std::ostream& err)
{
    using Fault = ExportOutcome::Fault;
    // The request's output is empty when the export goes to standard output; the text made here is
    // used only by the two faults that concern an output file.
    const std::string output = QuotedFileName(Shown(PathOfText(request.output)));
    switch (outcome.fault) {
    case Fault::None:
        return;
    case Fault::Anonymous:
        Complain(err) << "the lesson " << QuotedFileName(Shown(lessonFile))
                      << " is anonymous: it has no pupils to grade\n";
        return;
    case Fault::IsTheLessonFile:
        Complain(err) << "the output " << output << " is the lesson file itself; give another --output\n";
        return;
    case Fault::GradebookUnread:
        Complain(err) << "cannot read the Canvas gradebook " << gradebook << ": " << outcome.cause << '\n';
        return;
    case Fault::GradebookNotCanvas:
        Complain(err) << "the Canvas gradebook " << gradebook;
        // A line number of 0 means that the fault belongs to no single line, so none is named.
        if (outcome.line > 0)
            err << " line " << outcome.line;
        err << ": " << outcome.cause << '\n';
        return;
    case Fault::NotWritten:
        Complain(err) << "cannot write " << output << ": " << outcome.cause << '\n';
        return;
    }
}

// The Canvas gradebook of canvas:FILE, filled in by `fill`; nothing, after
// saying why, when it cannot be read or used.
template <typename Fill>
std::optional<CanvasFillResult> FilledCanvasGradebook(const ClassOptions& options, Fill fill, std::ostream& err)
{
    // `fill` does the reading and filling, so this function only sorts the result. A file that
    // could not be read is told apart from one that was read but cannot be used, and the first is
    // tested first because its cause lies in the file system, not in the gradebook's contents.
    const std::string shown = QuotedFileName(Shown(PathOfText(options.canvasPath)));
    CanvasFileResult read = fill(options.canvasPath);
    if (!read.unread.empty()) {
        Complain(err) << "cannot read the Canvas gradebook " << shown << ": " << read.unread << '\n';
        return std::nullopt;
    }
    if (!read.filled.error.empty()) {
        Complain(err) << "the Canvas gradebook " << shown;
        if (read.filled.errorLine > 0)
            err << " line " << read.filled.errorLine;
        err << ": " << read.filled.error << '\n';
        return std::nullopt;
    }
    // `filled` is a member of the local `read`, which a plain return would copy; the move hands
    // over the whole gradebook text without that.
    return std::move(read.filled);
}

// Writes an export to standard output, or to --output where it is not a
// lesson file (`isLesson`); false after saying why it could not be.
template <typename IsLesson>
bool WriteExport(const ClassOptions& options, const std::string& text, IsLesson isLesson, std::ostream& out,
                 std::ostream& err)
{
    // This branch puts no byte order mark before the text and has no file to compare with the
    // lessons. errno is cleared right before the write, so that an older value is not told as its
    // cause.
    if (!options.outputPath) {
        errno = 0;
        out << text;
        return OutputWritten(out, err);
    }
    const fs::path outputPath = PathOfText(*options.outputPath);
    // The export must not take the place of a lesson it was made from.
    if (isLesson(outputPath)) {
        Complain(err) << "the output " << QuotedFileName(Shown(outputPath))
                      << " is a lesson file itself; give another --output\n";
        return false;
    }
    // A CSV for a spreadsheet starts with the byte order mark by which Excel
    // reads it as UTF-8, as the vote log's files do; a Canvas gradebook
    // keeps what it had.
    const bool spreadsheet = options.format == ExportFormat::Results || options.format == ExportFormat::Scores
                             || options.format == ExportFormat::Moodle || options.format == ExportFormat::Gradebook;
    // Json and Canvas get an empty prefix here. The writer's result is the cause of a failure, and
    // an empty one means that the file was written.
    const std::string error =
        WriteOwnerOnlyFile(outputPath, text, spreadsheet ? console::ByteOrderMark : std::string_view());
    if (!error.empty()) {
        Complain(err) << "cannot write " << QuotedFileName(Shown(outputPath)) << ": " << error << '\n';
        return false;
    }
    return true;
}

// Exports one lesson by one of two routes that both end in an ExportOutcome: ExportLesson where an
// output file is given, MakeExport where the text goes to `out`. The lesson path must be set even
// when FindLessonFile finds the file, because the argument of value_or is worked out in either
// case.
int Export(const ClassOptions& options, std::ostream& out, std::ostream& err)
{
    // Not found, the lesson is opened as given, to say why it cannot be.
    const fs::path file = FindLessonFile(options, err).value_or(PathOfText(*options.lessonPath));
    std::string error;
    const std::optional<lesson::Lesson> lesson = lesson::LoadLessonFile(file, error);
    if (!lesson) {
        Complain(err) << error << '\n';
        return FileError;
    }
    const ExportRequest request{options.format, options.outputPath.value_or(std::string()), options.canvasPath};
    const std::string gradebook = QuotedFileName(Shown(PathOfText(options.canvasPath)));
    ExportOutcome outcome;
    if (options.outputPath) {
        outcome = ExportLesson(*lesson, file, request);
    } else {
        MadeExport made = MakeExport(*lesson, file, request);
        outcome = std::move(made.outcome);
        // Text is written only when there is no fault, so a refused export leaves standard output
        // empty. A failed write returns at once, as OutputWritten has already dealt with the
        // message.
        if (outcome.fault == ExportOutcome::Fault::None) {
            errno = 0;
            out << made.text;
            if (!OutputWritten(out, err))
                return FileError;
        }
    }
    // Both routes meet here, so a fault is told in the same words and with the same status whether
    // or not a file was asked for.
    if (outcome.fault != ExportOutcome::Fault::None) {
        SayFault(file, request, gradebook, outcome, err);
        return FileError;
    }
    // What was left out is told last, when the export has been written; a failed one has already
    // returned and gets no such notes.
    SayLeftOut(request, gradebook, outcome, err);
    return Ok;
}

// The lesson folder, where it is there; nothing, after saying why, where not.
std::optional<fs::path> ExistingLessonFolder(const ClassOptions& options, std::ostream& err)
{
    std::optional<fs::path> folder = LessonFolder(options, err);
    if (!folder)
        return std::nullopt;
    // The overload with an error code does not throw. Its code is not looked at: a path that is a
    // plain file, or whose state cannot be read, also gives false and counts as no folder.
    std::error_code missing;
    if (!fs::is_directory(*folder, missing)) {
        Complain(err) << "no lesson folder '" << Shown(*folder) << "'\n";
        return std::nullopt;
    }
    return folder;
}

// A term's report, written into the folder of --output.
int TermReportFolder(const ClassOptions& options, const lesson::Term& term, std::ostream& err)
{
    // A report is a set of pages, so it cannot go to standard output. The missing option is a
    // mistake in the command line, hence Usage and not FileError, and it is caught before any page
    // is made.
    if (!options.outputPath) {
        Complain(err) << "term --format report needs --output FOLDER, the folder of its pages\n";
        return console::ExitStatus::Usage;
    }
    const fs::path folder = PathOfText(*options.outputPath);
    const std::vector<ReportPage> pages = TermReport(term);
    if (const std::string why = WriteReportFolder(folder, pages); !why.empty()) {
        Complain(err) << "cannot write the report into " << QuotedFileName(Shown(folder)) << ": " << why << '\n';
        return FileError;
    }
    // The count is of pupils' pages only, with index.html named on its own: 24 pupils give "24
    // pupils' pages". The message goes to `err`, as the other notes on files do.
    Complain(err) << "report written: " << QuotedFileName(Shown(folder / "index.html")) << " and "
                  << Plural(static_cast<int>(term.pupils.size()), "pupil's page", "pupils' pages") << '\n';
    return Ok;
}

// The lessons of a class read together, and their export.
int Term(const ClassOptions& options, std::ostream& out, std::ostream& err)
{
    // The checks run from the cheapest to the most specific: the folder, then its lessons of the
    // class, then pupils to grade. Only after them is a text made in the format asked for,
    // written, and its Canvas matches told.
    const std::optional<fs::path> folder = ExistingLessonFolder(options, err);
    if (!folder)
        return FileError;
    // The class name must be set by now. A day that was not given is passed on as an empty text.
    const lesson::Term term =
        lesson::ReadTerm(*folder, *options.className, {options.fromDay.value_or(""), options.toDay.value_or("")});
    // Each lesson that could not be read is named; the others make the term.
    for (const std::string& line : term.errors)
        Complain(err) << line << ", left out\n";
    // This comes after the errors are told, so a class whose lessons all failed to be read names
    // each of them before it ends here. It also keeps an empty list from the any_of below, which
    // would give false and be told as "every lesson is anonymous".
    if (term.lessons.empty()) {
        Complain(err) << "no lessons of the class \"" << roster::QuotedRosterText(*options.className) << "\" in "
                      << Shown(*folder) << (options.fromDay || options.toDay ? " on those days" : "") << '\n';
        return FileError;
    }
    const bool grades = options.format == ExportFormat::Moodle || options.format == ExportFormat::Canvas;
    // One lesson with names is enough to go on; anonymous ones beside it do not stop the export.
    // The other formats are not held to this, as only Moodle and Canvas are grade lists.
    const bool graded = std::any_of(term.lessons.begin(), term.lessons.end(),
                                    [](const lesson::TermLesson& lesson) { return !lesson.anonymous; });
    if (grades && !graded) {
        Complain(err) << "every lesson of the class \"" << roster::QuotedRosterText(term.className)
                      << "\" is anonymous: there are no pupils to grade\n";
        return FileError;
    }

    if (options.format == ExportFormat::Report)
        return TermReportFolder(options, term, err);

    // Starts as a function that does nothing, not as an empty std::function, because it is called
    // for every format below and calling an empty one throws.
    std::function<void()> sayCanvasMatches = [] {};
    std::string text;
    switch (options.format) {
    case ExportFormat::Gradebook:
        text = TermGradebookCsv(term);
        break;
    case ExportFormat::Json:
        text = TermJson(term);
        break;
    case ExportFormat::Moodle: {
        TermMoodleExport moodle = TermMoodleCsv(term);
        if (moodle.leftOut > 0)
            Complain(err) << Plural(moodle.leftOut, "pupil", "pupils")
                          << " left out: no student_id and no email in the rosters\n";
        text = std::move(moodle.csv);
        break;
    }
    case ExportFormat::Canvas: {
        // The lambda may hold `lessons` by reference because FilledCanvasGradebook calls it before
        // returning and does not keep it.
        const std::vector<CanvasGrades> lessons = TermCanvasGrades(term);
        std::optional<CanvasFillResult> filled = FilledCanvasGradebook(
            options, [&lessons](const std::string& path) { return FillCanvasGradebookFile(path, lessons); }, err);
        if (!filled)
            return FileError;
        const std::string shown = QuotedFileName(Shown(PathOfText(options.canvasPath)));
        // The gradebook's text is moved out here, so from this line on it is in `text` and no
        // longer in `filled`; what follows may use only the rest of the result.
        text = std::move(filled->text);
        ExportOutcome outcome;
        TakeCanvasFill(*filled, outcome);
        // Telling the matches waits until the gradebook is written, which happens after this case
        // has ended. The closure therefore owns `shown` and `outcome`, both local to the case, and
        // refers only to `err`, which outlives it.
        sayCanvasMatches = [&err, shown, outcome = std::move(outcome)] {
            SayLeftOut({ExportFormat::Canvas}, shown, outcome, err);
        };
        break;
    }
    default:
        break;
    }
    // Compares the files themselves and not their paths, so another spelling of the path or a link
    // to a lesson is found too. An output that does not exist yet makes fs::equivalent set the
    // error code and give false, which is the right answer for a new file. Only lessons read into
    // this term are compared.
    const auto isLessonFile = [&term](const fs::path& output) {
        return std::any_of(term.lessons.begin(), term.lessons.end(), [&output](const lesson::TermLesson& lesson) {
            std::error_code ignored;
            return fs::equivalent(output, lesson.file, ignored);
        });
    };
    if (!WriteExport(options, text, isLessonFile, out, err))
        return FileError;
    sayCanvasMatches();
    return Ok;
}

// "2026-12-24 09:30" in local time.
std::string LocalMinute(lesson::UnixMs ms)
{
    // Sixteen characters are the date (10), one separator and the time to the minute (5); seconds
    // and whatever follows are cut off.
    std::string when =
        console::LocalTimestamp(std::chrono::system_clock::time_point(std::chrono::milliseconds(ms))).substr(0, 16);
    // Index 10 is the separator between date and time, which becomes a blank; the text must be
    // longer than that for this to hold.
    when[10] = ' ';
    return when;
}

// Lists the readable lessons on `out` and the unreadable files on `err`. It tests the folder
// itself instead of using ExistingLessonFolder, because a missing folder is not always a failure
// here.
int List(const ClassOptions& options, std::ostream& out, std::ostream& err)
{
    const std::optional<fs::path> folder = LessonFolder(options, err);
    if (!folder)
        return FileError;
    std::error_code missing;
    if (!fs::is_directory(*folder, missing)) {
        // A folder the user named must exist. The default one may well not be there before the
        // first lesson, so that case is an ordinary answer on `out` with status Ok.
        if (options.folder) {
            Complain(err) << "no lesson folder '" << Shown(*folder) << "'\n";
            return FileError;
        }
        errno = 0;
        out << "no lessons yet in " << Shown(*folder) << '\n';
        return OutputWritten(out, err) ? Ok : FileError;
    }
    const lesson::FolderListing listing = lesson::ListLessons(*folder);
    // Cleared only after ListLessons, whose work on files may leave errno set; a later write
    // failure would then be told with that stale cause.
    errno = 0;
    for (const lesson::LessonSummary& summary : listing.lessons) {
        out << LocalMinute(summary.started) << "  " << summary.className << "  "
            << Plural(summary.questions, "question", "questions") << "  " << Plural(summary.pupils, "pupil", "pupils")
            << (summary.anonymous ? " (anonymous)" : "") << "  " << Shown(summary.file.filename()) << '\n';
    }
    if (listing.lessons.empty())
        out << "no lessons in " << Shown(*folder) << '\n';
    // The list is flushed before the errors are told, so on a terminal they follow it.
    const bool written = OutputWritten(out, err);
    for (const std::string& line : listing.errors)
        Complain(err) << line << '\n';
    // One unreadable file makes the status FileError even though the other lessons were listed, so
    // a script can tell that the list is not whole.
    return listing.errors.empty() && written ? Ok : FileError;
}

// Whether the lesson holds the pupil of this ID code or student_id, as
// ForgetPupil finds one: on the roster or among the voters.
bool Holds(const lesson::Lesson& lesson, std::string_view pupil)
{
    // Only the ID code is compared in upper case; the student_id must match as typed. Given
    // "ab12", a pupil with ID code "AB12" is found, but one with student_id "AB12" is not.
    std::string upper(pupil);
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which bytes of UTF-8 text can be where char is signed.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // An empty student_id is passed over, or an empty search text would match every pupil who has
    // none.
    for (const lesson::Pupil& entry : lesson.roster)
        if (entry.idCode == upper || (!entry.studentID.empty() && entry.studentID == pupil))
            return true;
    const auto votedBy = [&upper](const std::vector<lesson::Vote>& votes) {
        return std::any_of(votes.begin(), votes.end(), [&](const lesson::Vote& vote) { return vote.voter == upper; });
    };
    // Votes cast between questions are kept apart from the rounds, so a voter who is in no round
    // and not on the roster can still be found here.
    if (votedBy(lesson.betweenQuestions))
        return true;
    for (const lesson::Question& question : lesson.questions)
        for (const lesson::Round& round : question.rounds)
            if (votedBy(round.votes))
                return true;
    return false;
}

// Does one of two jobs: with an age given it deletes whole lessons and returns, otherwise it
// removes one pupil from each lesson, for which `pupil` must be set. In both, a file that fails
// does not stop the others, but the status becomes FileError.
int Forget(const ClassOptions& options, const ClassSystem& system, std::ostream& out, std::ostream& err)
{
    const std::optional<fs::path> folder = ExistingLessonFolder(options, err);
    if (!folder)
        return FileError;

    // The report is written once the files are done, so that a failure to
    // write it is told with its own cause.
    std::ostringstream report;
    bool failed = false;
    if (options.olderThanDays) {
        const lesson::DeleteResult deleted =
            lesson::DeleteLessonsOlderThan(*folder, *options.olderThanDays, system.now());
        for (const fs::path& file : deleted.deleted)
            report << "deleted " << Shown(file.filename()) << '\n';
        report << "deleted " << Plural(static_cast<int>(deleted.deleted.size()), "lesson", "lessons") << " older than "
               << Plural(*options.olderThanDays, "day", "days") << '\n';
        // Cleared after the deletions, not before, so that errno from the file work is not taken
        // for the cause of a failed write.
        errno = 0;
        out << report.str();
        const bool written = OutputWritten(out, err);
        for (const std::string& line : deleted.errors)
            Complain(err) << line << '\n';
        return deleted.errors.empty() && written ? Ok : FileError;
    }

    const std::string& pupil = *options.pupil;
    const lesson::FolderListing listing = lesson::ListLessons(*folder);
    for (const std::string& line : listing.errors) {
        Complain(err) << line << '\n';
        failed = true;
    }
    int lessons = 0;
    // Lessons that could not be changed: those that hold the pupil still,
    // and those that could not even be read, which may.
    int kept = 0;
    // Files that could not even be listed start this count, as the pupil may be in them; the loop
    // adds those that fail to load later.
    int unread = static_cast<int>(listing.errors.size());
    for (const lesson::LessonSummary& summary : listing.lessons) {
        const lesson::ForgetResult forgotten = lesson::ForgetPupil(summary.file, pupil);
        if (!forgotten.ok) {
            Complain(err) << forgotten.error << '\n';
            failed = true;
            std::string ignored;
            // A failed change does not say whether the pupil is in the lesson, so the file is read
            // again to find out. If it loads without the pupil, it is counted neither as kept nor
            // as unread, but `failed` stays set.
            const std::optional<lesson::Lesson> held = lesson::LoadLessonFile(summary.file, ignored);
            if (!held)
                ++unread;
            else if (Holds(*held, pupil))
                ++kept;
            continue;
        }
        // Success with nothing removed means the pupil was not in this lesson, so it gets no line
        // and no count.
        if (forgotten.pupils == 0 && forgotten.votes == 0)
            continue;
        ++lessons;
        report << Shown(summary.file.filename()) << ": removed " << Plural(forgotten.pupils, "name", "names") << " and "
               << Plural(forgotten.votes, "answer", "answers") << '\n';
    }
    // The counts are told apart. With five lessons, three changed, one that loads but cannot be
    // changed and one unreadable, the report says removed from 3 lessons, still in 1 lesson, and 1
    // lesson could not be read.
    if (lessons > 0)
        report << "removed " << pupil << " from " << Plural(lessons, "lesson", "lessons") << '\n';
    if (kept > 0)
        report << pupil << " is still in " << Plural(kept, "lesson", "lessons")
               << " that could not be changed (said above); forget again once " << (kept == 1 ? "it" : "they")
               << " can be\n";
    if (unread > 0)
        report << Plural(unread, "lesson", "lessons") << " could not be read (said above); " << pupil << " may be in "
               << (unread == 1 ? "it" : "them") << '\n';
    // Absence is stated only when all three counts are 0; a single unread file is enough to hold
    // it back.
    if (lessons == 0 && kept == 0 && unread == 0)
        report << pupil << " is in no lesson in " << Shown(*folder) << '\n';
    errno = 0;
    out << report.str();
    const bool written = OutputWritten(out, err);
    return failed || !written ? FileError : Ok;
}

}  // namespace

// Help and version end here without touching a lesson, and a faulty command line ends with Usage
// before any command starts. Of the commands, only Run is given `in`; Forget takes just the clock
// from `system`.
int RunClassProgram(std::span<const std::string_view> arguments, const ClassSystem& system, std::istream& in,
                    std::ostream& out, std::ostream& err)
{
    const ParsedClassCommandLine parsed = ParseClassCommandLine(arguments);
    switch (parsed.action) {
    case ParsedClassCommandLine::Action::Help:
        errno = 0;
        out << ClassHelpText();
        return OutputWritten(out, err) ? Ok : FileError;
    case ParsedClassCommandLine::Action::Version:
        errno = 0;
        out << ClassVersionText();
        return OutputWritten(out, err) ? Ok : FileError;
    case ParsedClassCommandLine::Action::UsageError:
        Complain(err) << parsed.error << " (see --help)\n" << std::flush;
        return console::ExitStatus::Usage;
    case ParsedClassCommandLine::Action::Run:
        break;
    }
    const ClassOptions& options = parsed.options;
    switch (options.command) {
    case ClassCommand::Run:
        // The lesson's texts on the base's LCD in the teacher's language.
        UseLanguage(LanguageOf(options));
        return RunLesson(options, system, in, out, err);
    case ClassCommand::Export:
        return Export(options, out, err);
    case ClassCommand::List:
        return List(options, out, err);
    case ClassCommand::Forget:
        return Forget(options, system, out, err);
    case ClassCommand::Term:
        return Term(options, out, err);
    }
    // Each command listed above returns from its own case, so this is reached only by a value
    // outside them.
    return Ok;
}

}  // namespace ombrivote::classroom
