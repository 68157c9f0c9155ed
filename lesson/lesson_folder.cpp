#include "lesson/lesson_folder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include "lesson/lesson_file_reading.h"
#include "lesson/lesson_files.h"
#include "lesson/sqlite_statement.h"
#include "program/outside_file.h"
#include "program/path_text.h"

namespace ombrivote::lesson {

namespace {

// A number that one query counts.
std::optional<int> Count(sqlite3* db, const char* sql, int& code)
{
    const std::optional<std::int64_t> count = QueryInt(db, sql, code);
    if (!count)
        return std::nullopt;
    return static_cast<int>(*count);
}

// What `list` shows, without the votes: the lesson's row and three counts.
// Without a roster the pupils are the remotes counted in each question's
// last round (or in any round, as the lesson scores re-votes), as in the
// results.
std::optional<LessonSummary> ReadSummary(sqlite3* db, int version, const std::filesystem::path& file, int& code)
{
    Lesson lesson;
    if (!ReadLessonRow(db, version, lesson, code))
        return std::nullopt;
    LessonSummary summary{file, lesson.className, lesson.started, 0, 0, lesson.anonymous};
    const std::optional<int> questions = Count(db, "SELECT COUNT(*) FROM question", code);
    const std::optional<int> pupils = Count(db, "SELECT COUNT(*) FROM pupil", code);
    if (!questions || !pupils)
        return std::nullopt;
    summary.questions = *questions;
    summary.pupils = *pupils;
    if (summary.pupils == 0) {
        // A lesson that scores the last round each pupil answered counts
        // the remotes of every round.
        const std::optional<int> voters =
            Count(db,
                  lesson.revoteScoring == RevoteScoring::LastAnswered
                      ? "SELECT COUNT(DISTINCT vote.voter) FROM vote "
                        "JOIN question ON question.number = vote.question"
                      : "SELECT COUNT(DISTINCT vote.voter) FROM vote "
                        "JOIN question ON question.number = vote.question "
                        "JOIN (SELECT question, MAX(number) AS last FROM round GROUP BY question) AS latest "
                        "ON latest.question = vote.question AND latest.last = vote.round",
                  code);
        if (!voters)
            return std::nullopt;
        summary.pupils = *voters;
    }
    return summary;
}

}  // namespace

FolderListing ListLessons(const std::filesystem::path& folder)
{
    FolderListing listing;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        listing.errors.push_back("cannot read the folder " + QuotedFileName(Shown(folder)) + ": " + error.message());
        return listing;
    }
    for (const std::filesystem::directory_entry& entry : entries) {
        if (entry.path().extension() != LessonFileExtension || !entry.is_regular_file(error))
            continue;
        // Only what the list shows is read, none of the votes, and the
        // file's pages are checked when the lesson is opened or loaded, not
        // here: a damaged file is listed as long as its summary reads.
        const std::filesystem::path& file = entry.path();
        std::string line;
        std::optional<LessonSummary> summary =
            ReadUnlocked(file, Check::Header, line,
                         [&file](sqlite3* db, int version, int& code) { return ReadSummary(db, version, file, code); });
        if (!summary) {
            listing.errors.push_back(line);
            continue;
        }
        listing.lessons.push_back(std::move(*summary));
    }
    std::sort(listing.lessons.begin(), listing.lessons.end(), [](const LessonSummary& a, const LessonSummary& b) {
        return a.started != b.started ? a.started < b.started : a.file < b.file;
    });
    return listing;
}

ForgetResult ForgetPupil(const std::filesystem::path& file, std::string_view idCodeOrStudentID)
{
    LessonStore::Result opened = LessonStore::Open(file);
    if (!opened.store) {
        ForgetResult result;
        result.error = opened.error;
        return result;
    }
    return opened.store->Forget(idCodeOrStudentID);
}

DeleteResult DeleteLessonsOlderThan(const std::filesystem::path& folder, int days, UnixMs now)
{
    DeleteResult result;
    const UnixMs before = now - static_cast<UnixMs>(days) * 24 * 60 * 60 * 1000;
    FolderListing listing = ListLessons(folder);
    result.errors = std::move(listing.errors);
    for (const LessonSummary& lesson : listing.lessons) {
        if (lesson.started >= before)
            continue;
        std::string line;
        // A lesson being run is not deleted under its program, and the file
        // goes while its lock is held: a program starting on it meanwhile
        // finds it locked, or no longer there. (Windows deletes a file whose
        // only open handle is the lock's, which shares deletion.)
        std::unique_ptr<FileLock> lock = LockFile(lesson.file, line);
        if (!lock) {
            result.errors.push_back("not deleted: " + line);
            continue;
        }
        std::error_code error;
        std::filesystem::remove(lesson.file, error);
        if (error) {
            result.errors.push_back("cannot delete the lesson file " + QuotedFileName(Shown(lesson.file)) + ": "
                                    + error.message());
            continue;
        }
        for (const char* suffix : {"-wal", "-shm"})
            std::filesystem::remove(std::filesystem::path(lesson.file) += suffix, error);
        lock.reset();
        result.deleted.push_back(lesson.file);
    }
    return result;
}

std::string LessonFileName(UnixMs started, std::string_view className, int copy)
{
    const std::tm local = LocalTimeOf(started);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    std::string name = stamp;
    if (!className.empty())
        name += '_';
    if (className.size() > LessonFileClassBytes) {
        std::size_t cut = LessonFileClassBytes;
        // Not inside a UTF-8 character: back to the start of the one cut.
        while (cut > 0 && (static_cast<unsigned char>(className[cut]) & 0xC0) == 0x80)
            --cut;
        className = className.substr(0, cut);
    }
    for (const char c : className) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Letters, digits and UTF-8 stay; what a file system or a shell
        // would take for something else becomes '-'.
        const bool safe = u >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
                          || c == '-' || c == '_' || c == '.';
        name += safe ? c : '-';
    }
    if (copy > 1)
        name += "-" + std::to_string(copy);
    return name + std::string(LessonFileExtension);
}

}  // namespace ombrivote::lesson
