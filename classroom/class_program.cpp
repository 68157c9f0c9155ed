/*
 * Runs the command that the command line asks for and gives the exit status back. RunClassProgram
 * has the arguments parsed, answers help, version and usage errors itself, and passes run to
 * RunLesson and export, list and forget to the functions here. Those three put their results on
 * `out` and their complaints on `err`, and return Ok or FileError. A failed write to standard
 * output is explained through errno, so errno has to be cleared just before the writing and
 * OutputWritten called right after it. What a Canvas export matched and what forget removed is
 * told only once that work is done.
 */
#include "classroom/class_program.h"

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
#include "classroom/lesson_exports.h"
#include "classroom/lesson_lookup.h"
#include "classroom/lesson_run.h"
#include "classroom/output_file.h"
#include "classroom/prepared_questions.h"
#include "lesson/lesson_files.h"
#include "lesson/lesson_folder.h"
#include "lesson/lesson_store.h"
#include "program/outside_file.h"
#include "votelog/exit_status.h"
#include "votelog/output_file.h"
#include "votelog/roster.h"
#include "votelog/system_console.h"

namespace ombrivote::classroom {

namespace {

namespace fs = std::filesystem;
using votelog::ExitStatus::FileError;
using votelog::ExitStatus::Ok;

// Starts a line on `err` with the program's name and returns the stream, so that the caller goes
// on with the message. The caller also ends the line with its own '\n'.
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
    // Without the flush a short text could still sit in the buffer, and a full disk would show
    // only after the exit status was chosen.
    out << std::flush;
    if (out)
        return true;
    // Copied before anything goes to `err`, as that writing may change errno itself.
    const int cause = errno;
    // EPIPE only silences the message: the result is still false, so the callers return FileError
    // for it too.
    if (cause != EPIPE) {
        Complain(err) << "cannot write to standard output";
        if (cause != 0)
            err << ": " << std::strerror(cause);
        err << '\n';
    }
    return false;
}

// Only a count of 1 takes the singular: 1 gives "1 lesson", 0 gives "0 lessons".
std::string Plural(int count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// What the Canvas export did, once it is made: which columns matched the
// pupils, who was left out and why; `gradebook` is its name as quoted.
void SayCanvasMatches(const std::string& gradebook, const CanvasFillResult& filled, std::ostream& err)
{
    Complain(err) << "Canvas gradebook " << gradebook << ": ";
    if (filled.matchedBy.empty())
        err << "no pupil matched";
    // The noun stands only in the first part: entries of 20 and 3 pupils for columns X and Y give:
    // 20 pupils matched by "X", 3 by "Y".
    for (std::size_t k = 0; k < filled.matchedBy.size(); ++k) {
        const CanvasMatches& matches = filled.matchedBy[k];
        if (k == 0)
            err << Plural(static_cast<int>(matches.pupils), "pupil", "pupils") << " matched by ";
        else
            err << ", " << matches.pupils << " by ";
        err << '"' << matches.column << '"';
    }
    err << '\n';
    if (filled.withoutKey > 0)
        Complain(err) << Plural(static_cast<int>(filled.withoutKey), "pupil", "pupils")
                      << " left out: no student_id and no email in the roster\n";
    if (!filled.notInGradebook.empty()) {
        Complain(err) << "not in the Canvas gradebook, left out:";
        for (std::size_t k = 0; k < filled.notInGradebook.size(); ++k)
            err << (k == 0 ? " " : "; ") << filled.notInGradebook[k];
        err << '\n';
    }
    for (const std::string& pupil : filled.onSeveralRows)
        Complain(err) << "left out, on the rows of several students of the Canvas gradebook: " << pupil << '\n';
    // Set only when some text of the gradebook did not fit its encoding; the message quotes that
    // text as the reason for the change to UTF-8.
    if (!filled.notWindows1252.empty())
        Complain(err) << "Canvas gradebook " << gradebook << ": Windows-1252, the file's encoding, cannot hold \""
                      << votelog::QuotedRosterText(filled.notWindows1252)
                      << "\", so the gradebook is written in UTF-8 (which Canvas and Excel read)\n";
}

// Loads the lesson, builds the whole export in `text`, and only then writes it, to standard output
// or to the --output file. Each failure while loading or building returns before any output is
// touched, so an existing output file stays as it was. Needs options.lessonPath to be set, since
// it is dereferenced even when FindLessonFile succeeds.
int Export(const ClassOptions& options, std::ostream& out, std::ostream& err)
{
    // Not found, the lesson is opened as given, to say why it cannot be.
    const fs::path file = FindLessonFile(options, err).value_or(lesson::PathOfText(*options.lessonPath));
    std::string error;
    const std::optional<lesson::Lesson> lesson = lesson::LoadLessonFile(file, error);
    if (!lesson) {
        Complain(err) << error << '\n';
        return FileError;
    }
    // Only Moodle and Canvas grade pupils by name, so only they refuse an anonymous lesson and
    // count the remotes missing from the roster; the other formats take any lesson that loads.
    const bool grades = options.format == ExportFormat::Moodle || options.format == ExportFormat::Canvas;
    if (grades && lesson->anonymous) {
        Complain(err) << "the lesson " << QuotedFileName(lesson::Shown(file))
                      << " is anonymous: it has no pupils to grade\n";
        return FileError;
    }

    // Said once the export is made: a failure stays one line.
    const auto sayStrangersLeftOut = [&] {
        const int strangers = grades ? RemotesNotOnRoster(*lesson) : 0;
        if (strangers > 0)
            Complain(err) << strangers << (strangers == 1 ? " remote" : " remotes")
                          << " not on the roster left out: add them to the roster to grade them\n";
    };

    // Starts as a function that does nothing, because both ways out below call it for every
    // format, and calling an empty std::function throws.
    std::function<void()> sayCanvasMatches = [] {};
    std::string text;
    switch (options.format) {
    case ExportFormat::Results:
        text = ResultsCsv(*lesson);
        break;
    case ExportFormat::Scores:
        text = ScoresCsv(*lesson);
        break;
    case ExportFormat::Json:
        text = LessonJson(*lesson);
        break;
    case ExportFormat::Aiken:
    // Both question formats come from one function; its flag is true for GIFT and false for Aiken.
    case ExportFormat::Gift:
        text = LessonQuestionFile(*lesson, options.format == ExportFormat::Gift, err);
        break;
    case ExportFormat::Moodle: {
        MoodleExport moodle = MoodleCsv(*lesson);
        if (moodle.leftOut > 0)
            Complain(err) << moodle.leftOut << (moodle.leftOut == 1 ? " pupil" : " pupils")
                          << " left out: no student_id and no email in the roster\n";
        text = std::move(moodle.csv);
        break;
    }
    case ExportFormat::Canvas: {
        const std::string shown = QuotedFileName(lesson::Shown(lesson::PathOfText(options.canvasPath)));
        CanvasFileResult read = FillCanvasGradebookFile(options.canvasPath, CanvasGradesOf(*lesson));
        // Two kinds of failure are told apart: `unread` says why the file could not be read, while
        // `filled.error` below is about what was in it, with a line number where that is above 0.
        if (!read.unread.empty()) {
            Complain(err) << "cannot read the Canvas gradebook " << shown << ": " << read.unread << '\n';
            return FileError;
        }
        CanvasFillResult& filled = read.filled;
        if (!filled.error.empty()) {
            Complain(err) << "the Canvas gradebook " << shown;
            if (filled.errorLine > 0)
                err << " line " << filled.errorLine;
            err << ": " << filled.error << '\n';
            return FileError;
        }
        // `shown` and `filled` are captured by copy, since `read` and `shown` end with this case
        // while the function is called after the switch. `err` outlives the call and is held by
        // reference.
        sayCanvasMatches = [&err, shown, filled] { SayCanvasMatches(shown, filled, err); };
        text = std::move(filled.text);
        break;
    }
    }

    // On standard output the text goes out as it is, without the byte order mark that a file may
    // get below.
    if (!options.outputPath) {
        errno = 0;
        out << text;
        if (!OutputWritten(out, err))
            return FileError;
        sayCanvasMatches();
        sayStrangersLeftOut();
        return Ok;
    }
    const fs::path outputPath = lesson::PathOfText(*options.outputPath);
    // The export must not take the place of the lesson it was made from.
    std::error_code ignored;
    // Compares the files themselves and not the spelling of their paths, so a link or a relative
    // path to the lesson is caught too. An output that does not exist yet gives false, and the
    // error code keeps that from throwing.
    if (fs::equivalent(outputPath, file, ignored)) {
        Complain(err) << "the output " << QuotedFileName(lesson::Shown(outputPath))
                      << " is the lesson file itself; give another --output\n";
        return FileError;
    }
    // A CSV for a spreadsheet starts with the byte order mark by which Excel
    // reads it as UTF-8, as the vote log's files do; a Canvas gradebook
    // keeps what it had.
    const bool spreadsheet = options.format == ExportFormat::Results || options.format == ExportFormat::Scores
                             || options.format == ExportFormat::Moodle;
    // An empty string back means that the file was written; otherwise it is the cause. Formats
    // other than the three spreadsheet ones pass an empty mark, so nothing is put before their
    // text.
    error = WriteOwnerOnlyFile(outputPath, text, spreadsheet ? votelog::ByteOrderMark : std::string_view());
    if (!error.empty()) {
        Complain(err) << "cannot write " << QuotedFileName(lesson::Shown(outputPath)) << ": " << error << '\n';
        return FileError;
    }
    sayCanvasMatches();
    sayStrangersLeftOut();
    return Ok;
}

// "2026-12-24 09:30" in local time.
std::string LocalMinute(lesson::UnixMs ms)
{
    // The first 16 characters are the date, 10 long, and the time to the minute, 5 long, with one
    // separator between them. That separator is at index 10, which the next line turns into a
    // space.
    std::string when =
        votelog::LocalTimestamp(std::chrono::system_clock::time_point(std::chrono::milliseconds(ms))).substr(0, 16);
    when[10] = ' ';
    return when;
}

// Prints one line for each lesson that could be read, then complains about the files that could
// not. A single unreadable file makes the status FileError even though the others are listed.
int List(const ClassOptions& options, std::ostream& out, std::ostream& err)
{
    const std::optional<fs::path> folder = LessonFolder(options, err);
    if (!folder)
        return FileError;
    std::error_code missing;
    if (!fs::is_directory(*folder, missing)) {
        // A folder the user named must exist. The default one may be missing simply because no
        // lesson was held yet, which is no failure.
        if (options.folder) {
            Complain(err) << "no lesson folder '" << lesson::Shown(*folder) << "'\n";
            return FileError;
        }
        errno = 0;
        out << "no lessons yet in " << lesson::Shown(*folder) << '\n';
        return OutputWritten(out, err) ? Ok : FileError;
    }
    const lesson::FolderListing listing = lesson::ListLessons(*folder);
    errno = 0;
    for (const lesson::LessonSummary& summary : listing.lessons) {
        out << LocalMinute(summary.started) << "  " << summary.className << "  "
            << Plural(summary.questions, "question", "questions") << "  " << Plural(summary.pupils, "pupil", "pupils")
            << (summary.anonymous ? " (anonymous)" : "") << "  " << lesson::Shown(summary.file.filename()) << '\n';
    }
    if (listing.lessons.empty())
        out << "no lessons in " << lesson::Shown(*folder) << '\n';
    // Flushed before the complaints, so that on a terminal the listing comes first and the errors
    // after it.
    const bool written = OutputWritten(out, err);
    for (const std::string& line : listing.errors)
        Complain(err) << line << '\n';
    return listing.errors.empty() && written ? Ok : FileError;
}

// Whether the lesson holds the pupil of this ID code or student_id, as
// ForgetPupil finds one: on the roster or among the voters.
bool Holds(const lesson::Lesson& lesson, std::string_view pupil)
{
    // ID codes and voters are compared in upper case, a student_id exactly as typed: "ab12" finds
    // the ID code AB12, but not the student_id "AB12".
    std::string upper(pupil);
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which the bytes of non-ASCII text can be.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Without the check for an empty student_id, an empty `pupil` would match each roster entry
    // that has none.
    for (const lesson::Pupil& entry : lesson.roster)
        if (entry.idCode == upper || (!entry.studentID.empty() && entry.studentID == pupil))
            return true;
    const auto votedBy = [&upper](const std::vector<lesson::Vote>& votes) {
        return std::any_of(votes.begin(), votes.end(), [&](const lesson::Vote& vote) { return vote.voter == upper; });
    };
    // Votes are kept in two places, those cast between questions and those in each question's
    // rounds; a voter may be in either without being on the roster.
    if (votedBy(lesson.betweenQuestions))
        return true;
    for (const lesson::Question& question : lesson.questions)
        for (const lesson::Round& round : question.rounds)
            if (votedBy(round.votes))
                return true;
    return false;
}

// Deletes whole lessons by age, or removes one pupil from each lesson of the folder. The age is
// looked at first; without it options.pupil must be set, as it is dereferenced unchecked. A file
// that fails does not stop the others: the work goes on and the status becomes FileError at the
// end.
int Forget(const ClassOptions& options, const ClassSystem& system, std::ostream& out, std::ostream& err)
{
    const std::optional<fs::path> folder = LessonFolder(options, err);
    if (!folder)
        return FileError;
    std::error_code missing;
    if (!fs::is_directory(*folder, missing)) {
        Complain(err) << "no lesson folder '" << lesson::Shown(*folder) << "'\n";
        return FileError;
    }

    // The report is written once the files are done, so that a failure to
    // write it is told with its own cause.
    std::ostringstream report;
    bool failed = false;
    if (options.olderThanDays) {
        // The present time comes from `system`, not from the clock directly, so the caller decides
        // what the age is measured against.
        const lesson::DeleteResult deleted =
            lesson::DeleteLessonsOlderThan(*folder, *options.olderThanDays, system.now());
        for (const fs::path& file : deleted.deleted)
            report << "deleted " << lesson::Shown(file.filename()) << '\n';
        report << "deleted " << Plural(static_cast<int>(deleted.deleted.size()), "lesson", "lessons") << " older than "
               << Plural(*options.olderThanDays, "day", "days") << '\n';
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
    // Starts with the files that the listing could not read, as the loop below never sees them.
    // With one such file, and two lessons that fail below of which one loads and holds the pupil
    // and the other does not load, `kept` ends at 1 and `unread` at 2.
    int unread = static_cast<int>(listing.errors.size());
    for (const lesson::LessonSummary& summary : listing.lessons) {
        const lesson::ForgetResult forgotten = lesson::ForgetPupil(summary.file, pupil);
        if (!forgotten.ok) {
            Complain(err) << forgotten.error << '\n';
            failed = true;
            std::string ignored;
            // Loaded again to learn what the failure means for the pupil. A lesson that loads and
            // does not hold the pupil adds to neither count, yet the status stays FileError.
            const std::optional<lesson::Lesson> held = lesson::LoadLessonFile(summary.file, ignored);
            if (!held)
                ++unread;
            else if (Holds(*held, pupil))
                ++kept;
            continue;
        }
        // Nothing was removed, so the pupil was not in this lesson and it gets no line in the
        // report.
        if (forgotten.pupils == 0 && forgotten.votes == 0)
            continue;
        ++lessons;
        report << lesson::Shown(summary.file.filename()) << ": removed " << Plural(forgotten.pupils, "name", "names")
               << " and " << Plural(forgotten.votes, "answer", "answers") << '\n';
    }
    if (lessons > 0)
        report << "removed " << pupil << " from " << Plural(lessons, "lesson", "lessons") << '\n';
    if (kept > 0)
        report << pupil << " is still in " << Plural(kept, "lesson", "lessons")
               << " that could not be changed (said above); forget again once " << (kept == 1 ? "it" : "they")
               << " can be\n";
    if (unread > 0)
        report << Plural(unread, "lesson", "lessons") << " could not be read (said above); " << pupil << " may be in "
               << (unread == 1 ? "it" : "them") << '\n';
    // Said only when no lesson was changed, kept or unread: with an unread file, the pupil's
    // absence could not be claimed.
    if (lessons == 0 && kept == 0 && unread == 0)
        report << pupil << " is in no lesson in " << lesson::Shown(*folder) << '\n';
    errno = 0;
    out << report.str();
    const bool written = OutputWritten(out, err);
    return failed || !written ? FileError : Ok;
}

}  // namespace

// The streams and the system are passed in, so nothing here touches the process's own. Help,
// version and usage errors return from the first switch; only the action Run reaches the second,
// which picks the command.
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
        // A usage error has its own exit status, so that a script can tell a mistyped command from
        // a file that failed.
        Complain(err) << parsed.error << " (see --help)\n" << std::flush;
        return votelog::ExitStatus::Usage;
    case ParsedClassCommandLine::Action::Run:
        break;
    }
    const ClassOptions& options = parsed.options;
    switch (options.command) {
    case ClassCommand::Run:
        return RunLesson(options, system, in, out, err);
    case ClassCommand::Export:
        return Export(options, out, err);
    case ClassCommand::List:
        return List(options, out, err);
    case ClassCommand::Forget:
        return Forget(options, system, out, err);
    }
    return Ok;
}

}  // namespace ombrivote::classroom
