#include "classroom/class_program.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "classroom/canvas_gradebook.h"
#include "classroom/class_options.h"
#include "classroom/lesson_exports.h"
#include "classroom/lesson_lookup.h"
#include "classroom/lesson_run.h"
#include "classroom/output_file.h"
#include "lesson/lesson_files.h"
#include "lesson/lesson_store.h"
#include "votelog/exit_status.h"
#include "votelog/system_console.h"

namespace ombrivote::classroom {

namespace {

namespace fs = std::filesystem;
using votelog::ExitStatus::FileError;
using votelog::ExitStatus::Ok;

std::ostream& Complain(std::ostream& err)
{
    return err << ProgramName << ": ";
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::string_view what, std::ostream& err)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Complain(err) << "cannot read " << what << " '" << lesson::Shown(path) << "': " << std::strerror(errno) << '\n';
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        Complain(err) << "cannot read " << what << " '" << lesson::Shown(path) << "'\n";
        return std::nullopt;
    }
    return text;
}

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
    const bool grades = options.format == ExportFormat::Moodle || options.format == ExportFormat::Canvas;
    if (grades && lesson->anonymous) {
        Complain(err) << "the lesson '" << lesson::Shown(file) << "' is anonymous: it has no pupils to grade\n";
        return FileError;
    }

    // Said once the export is made: a failure stays one line.
    const auto sayStrangersLeftOut = [&] {
        const int strangers = grades ? RemotesNotOnRoster(*lesson) : 0;
        if (strangers > 0)
            Complain(err) << strangers << (strangers == 1 ? " remote" : " remotes")
                          << " not on the roster left out: add them to the roster to grade them\n";
    };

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
    case ExportFormat::Moodle: {
        MoodleExport moodle = MoodleCsv(*lesson);
        if (moodle.leftOut > 0)
            Complain(err) << moodle.leftOut << (moodle.leftOut == 1 ? " pupil" : " pupils")
                          << " left out: no student_id and no email in the roster\n";
        text = std::move(moodle.csv);
        break;
    }
    case ExportFormat::Canvas: {
        const fs::path gradebookPath = lesson::PathOfText(options.canvasPath);
        const std::optional<std::string> gradebook = ReadWholeFile(gradebookPath, "the Canvas gradebook", err);
        if (!gradebook)
            return FileError;
        CanvasFillResult filled = FillCanvasGradebook(*gradebook, CanvasGradesOf(*lesson));
        if (!filled.error.empty()) {
            Complain(err) << "the Canvas gradebook '" << lesson::Shown(gradebookPath) << "'";
            if (filled.errorLine > 0)
                err << " line " << filled.errorLine;
            err << ": " << filled.error << '\n';
            return FileError;
        }
        if (!filled.notInGradebook.empty()) {
            Complain(err) << "not in the Canvas gradebook:";
            for (const std::string& studentId : filled.notInGradebook)
                err << ' ' << studentId;
            err << '\n';
        }
        text = std::move(filled.text);
        break;
    }
    }

    if (!options.outputPath) {
        out << text << std::flush;
        if (!out)
            return FileError;
        sayStrangersLeftOut();
        return Ok;
    }
    const fs::path outputPath = lesson::PathOfText(*options.outputPath);
    // The export must not take the place of the lesson it was made from.
    std::error_code ignored;
    if (fs::equivalent(outputPath, file, ignored)) {
        Complain(err) << "the output '" << lesson::Shown(outputPath)
                      << "' is the lesson file itself; give another --output\n";
        return FileError;
    }
    error = WriteOwnerOnlyFile(outputPath, text);
    if (!error.empty()) {
        Complain(err) << "cannot write '" << lesson::Shown(outputPath) << "': " << error << '\n';
        return FileError;
    }
    sayStrangersLeftOut();
    return Ok;
}

// "2026-12-24 09:30" in local time.
std::string LocalMinute(lesson::UnixMs ms)
{
    std::string when =
        votelog::LocalTimestamp(std::chrono::system_clock::time_point(std::chrono::milliseconds(ms))).substr(0, 16);
    when[10] = ' ';
    return when;
}

std::string Plural(int count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

int List(const ClassOptions& options, std::ostream& out, std::ostream& err)
{
    const std::optional<fs::path> folder = LessonFolder(options, err);
    if (!folder)
        return FileError;
    std::error_code missing;
    if (!fs::is_directory(*folder, missing)) {
        if (options.folder) {
            Complain(err) << "no lesson folder '" << lesson::Shown(*folder) << "'\n";
            return FileError;
        }
        out << "no lessons yet in " << lesson::Shown(*folder) << '\n' << std::flush;
        return Ok;
    }
    const lesson::FolderListing listing = lesson::ListLessons(*folder);
    for (const lesson::LessonSummary& summary : listing.lessons) {
        out << LocalMinute(summary.started) << "  " << summary.className << "  "
            << Plural(summary.questions, "question", "questions") << "  " << Plural(summary.pupils, "pupil", "pupils")
            << (summary.anonymous ? " (anonymous)" : "") << "  " << lesson::Shown(summary.file.filename()) << '\n';
    }
    if (listing.lessons.empty())
        out << "no lessons in " << lesson::Shown(*folder) << '\n';
    out << std::flush;
    for (const std::string& line : listing.errors)
        Complain(err) << line << '\n';
    return listing.errors.empty() ? Ok : FileError;
}

// Whether the lesson holds the pupil of this ID code or student_id, as
// ForgetPupil finds one: on the roster or among the voters.
bool Holds(const lesson::Lesson& lesson, std::string_view pupil)
{
    std::string upper(pupil);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const lesson::Pupil& entry : lesson.roster)
        if (entry.idCode == upper || (!entry.studentID.empty() && entry.studentID == pupil))
            return true;
    const auto votedBy = [&upper](const std::vector<lesson::Vote>& votes) {
        return std::any_of(votes.begin(), votes.end(), [&](const lesson::Vote& vote) { return vote.voter == upper; });
    };
    if (votedBy(lesson.betweenQuestions))
        return true;
    for (const lesson::Question& question : lesson.questions)
        for (const lesson::Round& round : question.rounds)
            if (votedBy(round.votes))
                return true;
    return false;
}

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

    bool failed = false;
    if (options.olderThanDays) {
        const lesson::DeleteResult deleted =
            lesson::DeleteLessonsOlderThan(*folder, *options.olderThanDays, system.now());
        for (const fs::path& file : deleted.deleted)
            out << "deleted " << lesson::Shown(file.filename()) << '\n';
        out << "deleted " << Plural(static_cast<int>(deleted.deleted.size()), "lesson", "lessons") << " older than "
            << Plural(*options.olderThanDays, "day", "days") << '\n'
            << std::flush;
        for (const std::string& line : deleted.errors)
            Complain(err) << line << '\n';
        return deleted.errors.empty() ? Ok : FileError;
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
    int unread = static_cast<int>(listing.errors.size());
    for (const lesson::LessonSummary& summary : listing.lessons) {
        const lesson::ForgetResult forgotten = lesson::ForgetPupil(summary.file, pupil);
        if (!forgotten.ok) {
            Complain(err) << forgotten.error << '\n';
            failed = true;
            std::string ignored;
            const std::optional<lesson::Lesson> held = lesson::LoadLessonFile(summary.file, ignored);
            if (!held)
                ++unread;
            else if (Holds(*held, pupil))
                ++kept;
            continue;
        }
        if (forgotten.pupils == 0 && forgotten.votes == 0)
            continue;
        ++lessons;
        out << lesson::Shown(summary.file.filename()) << ": removed " << Plural(forgotten.pupils, "name", "names")
            << " and " << Plural(forgotten.votes, "answer", "answers") << '\n';
    }
    if (lessons > 0)
        out << "removed " << pupil << " from " << Plural(lessons, "lesson", "lessons") << '\n';
    if (kept > 0)
        out << pupil << " is still in " << Plural(kept, "lesson", "lessons")
            << " that could not be changed (said above); forget again once " << (kept == 1 ? "it" : "they")
            << " can be\n";
    if (unread > 0)
        out << Plural(unread, "lesson", "lessons") << " could not be read (said above); " << pupil << " may be in "
            << (unread == 1 ? "it" : "them") << '\n';
    if (lessons == 0 && kept == 0 && unread == 0)
        out << pupil << " is in no lesson in " << lesson::Shown(*folder) << '\n';
    out << std::flush;
    return failed ? FileError : Ok;
}

}  // namespace

int RunClassProgram(std::span<const std::string_view> arguments, const ClassSystem& system, std::istream& in,
                    std::ostream& out, std::ostream& err)
{
    const ParsedClassCommandLine parsed = ParseClassCommandLine(arguments);
    switch (parsed.action) {
    case ParsedClassCommandLine::Action::Help:
        out << ClassHelpText() << std::flush;
        return Ok;
    case ParsedClassCommandLine::Action::Version:
        out << ClassVersionText() << std::flush;
        return Ok;
    case ParsedClassCommandLine::Action::UsageError:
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
