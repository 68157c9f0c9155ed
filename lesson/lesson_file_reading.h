// Opening and reading a lesson file, for the store and the folder's
// operations alike: the look that decides whether a file is a lesson file
// this program reads, the lock that keeps a second program off it, and the
// queries that read it back. Nothing here writes to a lesson.
#pragma once

#include <sqlite3.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "lesson/lesson_files.h"
#include "lesson/lesson_model.h"
#include "lesson/sqlite_statement.h"
#include "program/outside_file.h"
#include "program/path_text.h"

namespace ombrivote::lesson {

// PRAGMA application_id of a lesson file: "OMBL".
inline constexpr int ApplicationID = 0x4F4D424C;
// How long a read waits for a moment's lock of the program writing the
// file, and how long a write waits, so that a poll is not held up.
inline constexpr int ReadBusyMs = 2000;
inline constexpr int WriteBusyMs = 250;

// The path of the file beside `file` whose name adds `suffix` ("-wal").
std::filesystem::path Beside(const std::filesystem::path& file, const char* suffix);

// A read-only look at a lesson file. SQLite makes the -wal and -shm files
// of a WAL file for a reader too; when no program runs the lesson, those it
// made empty are removed again, so that reading leaves the folder as it was.
struct ReadOnlyLook {
    ReadOnlyLook(const std::filesystem::path& lessonFile, bool lockHeld);
    ~ReadOnlyLook();

    Database database;
    std::filesystem::path file;
    bool locked;
    bool hadWal;
    bool hadShm;
};

// How far Inspect looks: the header alone (what a listing needs), or the
// whole file as well, page by page (a lesson opened for use).
enum class Check { Header, Whole };

// Opens the file and looks whether it is a lesson file this program can
// read; its schema version then in `version`. Writes nothing. The cause
// when it is not; empty when it is.
std::string Inspect(const std::filesystem::path& file, bool readOnly, Check check, Database& database, int& version);

// "cannot open the lesson file 'x.lesson': <cause>".
std::string OpenLine(const std::filesystem::path& file, std::string_view cause);

// What a failed read of a file that Inspect let through means: one whose
// tables lack a column or a table this program reads (a byte changed in its
// schema) is damaged; SQLite's own words for it ("no such column: ended")
// tell a teacher nothing.
std::string ReadFault(sqlite3* db, int code);

// Takes the lock of a lesson file; the line when it cannot.
std::unique_ptr<FileLock> LockFile(const std::filesystem::path& file, std::string& line);

// The lesson's own row: class, times, anonymity, attendance rule and what a
// re-vote scores.
bool ReadLessonRow(sqlite3* db, int version, Lesson& lesson, int& code);
// The whole lesson of a file of schema `version`.
std::optional<Lesson> ReadLesson(sqlite3* db, int version, int& code);

// A lesson file read without its lock: looked at as far as `check` says,
// then `read` (ReadLesson, or what a listing reads); nothing with the line
// in `error` on failure.
template <typename Read>
auto ReadUnlocked(const std::filesystem::path& file, Check check, std::string& error, Read read)
    -> decltype(read(nullptr, 0, std::declval<int&>()))
{
    ReadOnlyLook look(file, false);
    int version = 0;
    const std::string cause = Inspect(file, true, check, look.database, version);
    if (!cause.empty()) {
        error = OpenLine(file, cause);
        return std::nullopt;
    }
    int code = SQLITE_OK;
    auto result = read(look.database.db, version, code);
    if (!result)
        error = "cannot read the lesson file " + QuotedFileName(Shown(file)) + ": " + ReadFault(look.database.db, code);
    return result;
}

}  // namespace ombrivote::lesson
