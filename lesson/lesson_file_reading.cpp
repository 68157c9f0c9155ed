/*
 * Opens SQLite lesson files, decides whether this program can read them, and loads them into a
 * Lesson. Inspect runs a chain of checks, each of which gives a cause as text, where empty means
 * go on; the schema version it finds then chooses the queries of ReadLesson. A ReadOnlyLook has to
 * exist before Inspect opens its database, because it notes which side files were there beforehand
 * and its destructor clears away new empty ones. Failures while reading travel as SQLite codes in
 * `code`, and ReadFault turns them into words.
 */
#include "lesson/lesson_file_reading.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <system_error>

#include "lesson/lesson_store.h"
#include "program/outside_file.h"
#include "program/path_text.h"

namespace ombrivote::lesson {

namespace fs = std::filesystem;

namespace {

// A failure to look counts as "not there" instead of throwing, which matters in ~ReadOnlyLook,
// where an exception would end the program.
bool Exists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

// The file: URI that opens `file` as a file nobody changes.
std::string ImmutableUri(const fs::path& file)
{
    std::string path = Shown(fs::absolute(file).generic_string());
    if (path.empty() || path.front() != '/')
        path.insert(path.begin(), '/');  // C:/... on Windows
    std::string uri = "file://";
    for (const char c : path) {
        // A plain char may be negative, which isalnum does not allow and %02X would print too
        // long. Other bytes are escaped, so a '?' or '#' in a file name (%3F, %23) does not end
        // the path early.
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~' || c == ':') {
            uri += c;
        } else {
            // Room for '%', two hex digits and the closing zero.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", u);
            uri += escaped;
        }
    }
    // With immutable=1 SQLite takes no locks and looks for no changes or -wal, so this URI is only
    // right for a file nobody is writing.
    return uri + "?immutable=1";
}

// Why the -wal file beside a lesson file is not one SQLite takes; empty when
// it is: missing, empty, or with a header whose magic number and checksum
// are right. SQLite passes over a -wal whose header is damaged without a
// word, and would read the lesson as it was before the votes the -wal holds
// (or, for a lesson never checkpointed, as no lesson at all). A -wal that is
// no regular file (a FIFO would hold the open) is refused unopened.
std::string WalHeaderCause(const fs::path& file)
{
    const fs::path walPath = Beside(file, "-wal");
    std::error_code error;
    if (!fs::exists(walPath, error))
        return {};
    std::string why;
    // `why` is captured by reference, so the text is the one set by the Open or Read that has just
    // failed.
    const auto unread = [&] { return "its -wal file " + QuotedFileName(Shown(walPath)) + ": " + why; };
    const std::unique_ptr<OutsideFile> wal = OutsideFile::Open(Shown(walPath), why);
    if (!wal)
        return unread();
    unsigned char header[32];
    std::size_t got = 0;
    // One Read may give fewer bytes than asked for, so reading goes on until the 32 bytes are
    // there or the file ends.
    while (got < sizeof header) {
        const std::int64_t read = wal->Read(reinterpret_cast<char*>(header) + got, sizeof header - got, why);
        if (read < 0)
            return unread();
        if (read == 0)
            break;
        got += static_cast<std::size_t>(read);
    }
    const std::string damaged = "the file is damaged (the header of its -wal file)";
    if (got == 0)
        return {};
    // Between 1 and 31 bytes is a header cut short; an empty file was let through above.
    if (got < sizeof header)
        return damaged;
    // Each byte is widened before its shift, as a byte of 0x80 or more shifted by 24 would not fit
    // an int. The bytes 37 7F 06 82 give 0x377F0682.
    const auto bigEndian = [&header](std::size_t at) {
        return static_cast<std::uint32_t>(header[at]) << 24 | static_cast<std::uint32_t>(header[at + 1]) << 16
               | static_cast<std::uint32_t>(header[at + 2]) << 8 | header[at + 3];
    };
    const std::uint32_t magic = bigEndian(0);
    if (magic != 0x377F0682 && magic != 0x377F0683)
        return damaged;
    // The checksum of the first 24 bytes, read as 32-bit words in the
    // order the magic number's last bit gives.
    std::uint32_t s0 = 0, s1 = 0;
    // Three passes, at 0, 8 and 16, take two words each. The sums feed each other, so the order of
    // the two lines counts: after the first pass s0 is word 0, and s1 is word 4 plus s0. Overflow
    // wraps at 32 bits, as the checksum expects.
    for (std::size_t at = 0; at < 24; at += 8) {
        const auto word = [&](std::size_t w) {
            return (magic & 1) ? bigEndian(w)
                               : static_cast<std::uint32_t>(header[w + 3]) << 24
                                     | static_cast<std::uint32_t>(header[w + 2]) << 16
                                     | static_cast<std::uint32_t>(header[w + 1]) << 8 | header[w];
        };
        s0 += word(at) + s1;
        s1 += word(at + 4) + s0;
    }
    // The stored sums are big-endian whichever word order the magic number chose.
    return s0 == bigEndian(24) && s1 == bigEndian(28) ? std::string() : damaged;
}

// A time limit: a positive number of seconds, or NULL for none.
std::optional<int> Seconds(const Statement& row, int column)
{
    // A value out of range reads as no limit and does not fail the lesson. The range is tested
    // before the narrowing to int.
    if (row.IsNull(column) || row.Int(column) <= 0 || row.Int(column) > MaxSeconds)
        return std::nullopt;
    return static_cast<int>(row.Int(column));
}

}  // namespace

// += appends to the file name itself, where / would start a new path part: x.lesson gives
// x.lesson-wal, the name SQLite uses.
fs::path Beside(const fs::path& file, const char* suffix)
{
    return fs::path(file) += suffix;
}

// `file` is declared before the two flags, so it is set when they use it. They must be taken
// before the database is opened, since SQLite may make both files then.
ReadOnlyLook::ReadOnlyLook(const fs::path& lessonFile, bool lockHeld)
    : file(lessonFile), locked(lockHeld), hadWal(Exists(Beside(file, "-wal"))), hadShm(Exists(Beside(file, "-shm")))
{
}

ReadOnlyLook::~ReadOnlyLook()
{
    // The connection must let go of the side files before they are judged and removed.
    database.Close();
    const fs::path wal = Beside(file, "-wal");
    std::error_code error;
    // Only a -wal that appeared during this look and is still empty may go; one with content may
    // hold votes not yet in the lesson file.
    if (hadWal || !Exists(wal) || fs::file_size(wal, error) != 0 || error)
        return;
    std::unique_ptr<FileLock> lock;
    // Another program may have opened the lesson meanwhile, so the files are removed only under
    // its lock, held to the end of the destructor. A caller that holds the lock says so in
    // `locked`: a second Take in this process would report it as held elsewhere, and nothing would
    // be tidied.
    if (!locked) {
        FileLock::Outcome outcome{};
        std::string why;
        lock = FileLock::Take(file, outcome, why);
        if (!lock)
            return;
    }
    fs::remove(wal, error);
    if (!hadShm)
        fs::remove(Beside(file, "-shm"), error);
}

// `version` is set only on success. The connection stays open in `database` for the caller, and
// can also be left there after a failure.
std::string Inspect(const std::filesystem::path& file, bool readOnly, Check check, Database& database, int& version)
{
    const std::string name = Shown(file);
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return "there is no such file";
    // SQLite would wait in the open of a FIFO.
    if (std::string cause = NotARegularFile(name); !cause.empty())
        return cause;
    if (std::string cause = WalHeaderCause(file); !cause.empty())
        return cause;
    // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use it at
    // once.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    int code = sqlite3_open_v2(name.c_str(), &database.db, flags, nullptr);
    if (code != SQLITE_OK)
        return SqliteCause(database.db, code);
    // SQLite falls back to reading a file it cannot write.
    if (!readOnly && sqlite3_db_readonly(database.db, "main") == 1)
        return SqliteCause(database.db, SQLITE_READONLY);
    sqlite3_extended_result_codes(database.db, 1);
    sqlite3_busy_timeout(database.db, readOnly ? ReadBusyMs : WriteBusyMs);
    code = SQLITE_OK;
    // sqlite3_open_v2 hardly touches the file; this first query is what reads it, so a file that
    // is no database, or a -shm that cannot be made, shows up here.
    std::optional<std::int64_t> application = QueryInt(database.db, "PRAGMA application_id", code);
    // A reader of a WAL file needs its -shm, which a read-only place cannot
    // hold: SQLite cannot make it (a read-only medium) or cannot write it (a
    // folder the user may read only). Without a -wal nothing is being
    // written there: the file is read as it stands.
    const int primary = code & 0xFF;
    // Extended codes carry the primary one in their low byte: 1544 (SQLITE_READONLY_DIRECTORY) &
    // 0xFF is 8, SQLITE_READONLY.
    if (!application && readOnly && (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY)
        && !fs::exists(Beside(file, "-wal"), error)) {
        // The next open overwrites database.db, so the first connection has to be closed before
        // it.
        database.Close();
        code = sqlite3_open_v2(ImmutableUri(file).c_str(), &database.db, flags | SQLITE_OPEN_URI, nullptr);
        if (code != SQLITE_OK)
            return SqliteCause(database.db, code);
        sqlite3_extended_result_codes(database.db, 1);
        application = QueryInt(database.db, "PRAGMA application_id", code);
    }
    if (!application)
        return SqliteCause(database.db, code);
    if (*application != ApplicationID)
        return "it is not a lesson file";
    const std::optional<std::int64_t> stored = QueryInt(database.db, "PRAGMA user_version", code);
    if (!stored)
        return SqliteCause(database.db, code);
    if (*stored > SchemaVersion)
        return "it was written by a newer version of ombrivote-class (file version " + std::to_string(*stored)
               + ", this one knows up to " + std::to_string(SchemaVersion) + "); it is left as it is";
    // SQLite's default user_version is 0, so a file that never had one set ends here. Versions 1
    // to SchemaVersion pass.
    if (*stored < 1)
        return "it is not a lesson file";
    // quick_check gives the single row "ok" or a row for each problem, so the first row decides.
    if (check == Check::Whole) {
        Statement pages(database.db, "PRAGMA quick_check");
        if (!pages.Ok())
            return SqliteCause(database.db, pages.Code());
        if (!pages.Step())
            return SqliteCause(database.db, pages.Code());
        if (pages.Text(0) != "ok")
            return "the file is damaged";
    }
    version = static_cast<int>(*stored);
    return {};
}

std::string OpenLine(const std::filesystem::path& file, std::string_view cause)
{
    return "cannot open the lesson file " + QuotedFileName(Shown(file)) + ": " + std::string(cause);
}

std::string ReadFault(sqlite3* db, int code)
{
    if (code == SQLITE_ERROR)
        return "the file is damaged (its tables are not a lesson file's)";
    return SqliteCause(db, code);
}

// `line` is left untouched when the lock is taken.
std::unique_ptr<FileLock> LockFile(const std::filesystem::path& file, std::string& line)
{
    FileLock::Outcome outcome{};
    std::string why;
    std::unique_ptr<FileLock> lock = FileLock::Take(file, outcome, why);
    if (outcome == FileLock::Outcome::HeldElsewhere)
        line = OpenLine(file, "it is open in another ombrivote-class");
    else if (!lock)
        line = OpenLine(file, why);
    return lock;
}

bool ReadLessonRow(sqlite3* db, int version, Lesson& lesson, int& code)
{
    // Older schemas get constants for the columns they lack, so the indexes 0 to 6 below hold for
    // every version. Version 2, for example, yields 'last round' and no default time limit.
    Statement row(db, version >= 4   ? "SELECT class_name, started, ended, anonymous, attendance_percent, "
                                       "revote_scoring, default_seconds FROM lesson"
                      : version >= 3 ? "SELECT class_name, started, ended, anonymous, attendance_percent, "
                                       "revote_scoring, NULL FROM lesson"
                      : version >= 2 ? "SELECT class_name, started, ended, anonymous, attendance_percent, "
                                       "'last round', NULL FROM lesson"
                                     : "SELECT class_name, started, ended, anonymous, 50, 'last round', NULL "
                                       "FROM lesson");
    // A table without a row ends in SQLITE_DONE, which is no error code to report, so it is turned
    // into SQLITE_CORRUPT.
    if (!row.Step()) {
        code = row.Code() == SQLITE_DONE ? SQLITE_CORRUPT : row.Code();
        return false;
    }
    // A file made elsewhere may hold anything.
    lesson.className = PlainText(row.Text(0), MaxClassNameCharacters);
    lesson.started = row.Int(1);
    if (!row.IsNull(2))
        lesson.ended = row.Int(2);
    lesson.anonymous = row.Int(3) != 0;
    lesson.attendancePercent = static_cast<int>(row.Int(4));
    // An unknown scoring name fails the whole read, unlike an unknown counting rule of a question,
    // which falls back to Last.
    const std::optional<RevoteScoring> scoring = RevoteScoringOfName(row.Text(5));
    if (!scoring) {
        code = SQLITE_CORRUPT;
        return false;
    }
    lesson.revoteScoring = *scoring;
    lesson.defaultSeconds = Seconds(row, 6);
    return true;
}

// The order of the blocks matters: rounds are hung on questions already read, and votes on rounds
// already read.
std::optional<Lesson> ReadLesson(sqlite3* db, int version, int& code)
{
    Lesson lesson;
    if (!ReadLessonRow(db, version, lesson, code))
        return std::nullopt;
    {
        Statement rows(db, "SELECT id_code, remote_id, name, student_id, email FROM pupil ORDER BY position");
        while (rows.Step())
            lesson.roster.push_back(
                {rows.Text(0), static_cast<std::int32_t>(rows.Int(1)), rows.Text(2), rows.Text(3), rows.Text(4)});
        // Step returns false at the end of the rows and on an error alike; only SQLITE_DONE means
        // that all rows came.
        if (rows.Code() != SQLITE_DONE) {
            code = rows.Code();
            return std::nullopt;
        }
    }
    {
        Statement rows(db, version >= 4 ? "SELECT number, title, answer_key, points, rule, text, options, option_a, "
                                          "option_b, option_c, option_d, option_e, option_f, seconds FROM question "
                                          "ORDER BY number"
                                        : "SELECT number, title, answer_key, points, rule, '', 0, '', '', '', '', "
                                          "'', '', NULL FROM question ORDER BY number");
        while (rows.Step()) {
            Question question;
            question.number = static_cast<int>(rows.Int(0));
            question.title = PlainText(rows.Text(1), MaxTitleCharacters);
            question.key = AnswerKey::FromMask(static_cast<std::uint8_t>(rows.Int(2)));
            question.points = static_cast<int>(rows.Int(3));
            question.rule = RuleOfName(rows.Text(4)).value_or(CountingRule::Last);
            question.text = PlainLines(rows.Text(5), MaxQuestionTextCharacters);
            // The count comes from the file, so it is held between 0 and Letters before it drives
            // the column index. A count of 3 reads columns 7, 8 and 9.
            const std::int64_t options = std::clamp<std::int64_t>(rows.Int(6), 0, Letters);
            for (int k = 0; k < options; ++k)
                question.options.push_back(PlainText(rows.Text(7 + k), MaxOptionCharacters));
            question.seconds = Seconds(rows, 13);
            lesson.questions.push_back(std::move(question));
        }
        if (rows.Code() != SQLITE_DONE) {
            code = rows.Code();
            return std::nullopt;
        }
    }
    {
        Statement rows(db, "SELECT question, number, opened, closed FROM round ORDER BY question, number");
        while (rows.Step()) {
            Question* question = lesson.FindQuestion(static_cast<int>(rows.Int(0)));
            // A round whose question is not in the file is passed over, and the lesson still
            // loads.
            if (!question)
                continue;
            Round round;
            round.number = static_cast<int>(rows.Int(1));
            round.opened = rows.Int(2);
            if (!rows.IsNull(3))
                round.closed = rows.Int(3);
            question->rounds.push_back(std::move(round));
        }
        if (rows.Code() != SQLITE_DONE) {
            code = rows.Code();
            return std::nullopt;
        }
    }
    {
        Statement rows(db, "SELECT question, round, time, remote_id, voter, code FROM vote ORDER BY seq");
        while (rows.Step()) {
            Vote vote{rows.Int(2), static_cast<std::int32_t>(rows.Int(3)), rows.Text(4),
                      static_cast<std::int16_t>(rows.Int(5))};
            const int number = static_cast<int>(rows.Int(0));
            // Question number 0 marks a vote cast outside any question; its round is not looked
            // at.
            if (number == 0) {
                lesson.betweenQuestions.push_back(std::move(vote));
                continue;
            }
            Question* question = lesson.FindQuestion(number);
            if (!question)
                continue;
            // A vote for an unknown question or round is dropped. Since rows come by seq, the
            // votes of each round keep that order.
            const int roundNumber = static_cast<int>(rows.Int(1));
            const auto round = std::find_if(question->rounds.begin(), question->rounds.end(),
                                            [&](const Round& r) { return r.number == roundNumber; });
            if (round != question->rounds.end())
                round->votes.push_back(std::move(vote));
        }
        if (rows.Code() != SQLITE_DONE) {
            code = rows.Code();
            return std::nullopt;
        }
    }
    return lesson;
}

std::optional<Lesson> LoadLessonFile(const std::filesystem::path& file, std::string& error)
{
    // Takes no lesson lock for the read itself, and has every page checked before ReadLesson runs.
    return ReadUnlocked(file, Check::Whole, error, ReadLesson);
}

}  // namespace ombrivote::lesson
