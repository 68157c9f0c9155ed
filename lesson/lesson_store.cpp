/*
 * Keeps one lesson in an SQLite file and saves its changes as transactions. Make and Open take the
 * file lock before they open the database for writing, set WAL mode, bring the schema to the
 * current version and only then hand out a store. The saving methods go through Transaction, which
 * checks that the file is still in place, runs their statements and turns a failure into the line
 * in m_error. Commits only lengthen the log: a hook counts its pages until Checkpoint, called from
 * outside, copies them into the file.
 */
#include "lesson/lesson_store.h"

#include <sqlite3.h>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <system_error>
#include <utility>

#include "lesson/lesson_file_reading.h"
#include "lesson/lesson_files.h"
#include "lesson/lesson_folder.h"
#include "lesson/sqlite_statement.h"
#include "program/outside_file.h"
#include "program/path_text.h"

namespace ombrivote::lesson {

namespace {

// New files get the newest schema at once, without the steps in Migrations, so a column added here
// needs a step there too. The check on id allows one lesson row only. Votes are inserted without
// seq, which SQLite then numbers upward in the order they are written.
const char* const CreateSchema = R"sql(
CREATE TABLE lesson (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  class_name TEXT NOT NULL,
  started INTEGER NOT NULL,
  ended INTEGER,
  anonymous INTEGER NOT NULL,
  attendance_percent INTEGER NOT NULL DEFAULT 50,
  revote_scoring TEXT NOT NULL DEFAULT 'last round',
  default_seconds INTEGER
);
CREATE TABLE pupil (
  position INTEGER PRIMARY KEY,
  id_code TEXT NOT NULL,
  remote_id INTEGER NOT NULL,
  name TEXT NOT NULL,
  student_id TEXT NOT NULL,
  email TEXT NOT NULL
);
CREATE TABLE question (
  number INTEGER PRIMARY KEY,
  title TEXT NOT NULL,
  answer_key INTEGER NOT NULL,
  points INTEGER NOT NULL,
  rule TEXT NOT NULL,
  text TEXT NOT NULL DEFAULT '',
  options INTEGER NOT NULL DEFAULT 0,
  option_a TEXT NOT NULL DEFAULT '',
  option_b TEXT NOT NULL DEFAULT '',
  option_c TEXT NOT NULL DEFAULT '',
  option_d TEXT NOT NULL DEFAULT '',
  option_e TEXT NOT NULL DEFAULT '',
  option_f TEXT NOT NULL DEFAULT '',
  seconds INTEGER
);
CREATE TABLE round (
  question INTEGER NOT NULL,
  number INTEGER NOT NULL,
  opened INTEGER NOT NULL,
  closed INTEGER,
  PRIMARY KEY (question, number)
);
CREATE TABLE vote (
  seq INTEGER PRIMARY KEY,
  question INTEGER NOT NULL,
  round INTEGER NOT NULL,
  time INTEGER NOT NULL,
  remote_id INTEGER NOT NULL,
  voter TEXT NOT NULL,
  code INTEGER NOT NULL
);
)sql";

// The steps from each older schema version to the next, in order; step k
// takes a file of version k + 1 to version k + 2.
const char* const Migrations[] = {
    // 2: the attendance threshold is kept with the lesson.
    "ALTER TABLE lesson ADD COLUMN attendance_percent INTEGER NOT NULL DEFAULT 50;",
    // 3: what a question asked again scores is kept with the lesson.
    "ALTER TABLE lesson ADD COLUMN revote_scoring TEXT NOT NULL DEFAULT 'last round';",
    // 4: a question's text, its options' texts (how many, then A to F) and
    // time limits, the question's own and the lesson's.
    "ALTER TABLE lesson ADD COLUMN default_seconds INTEGER;"
    "ALTER TABLE question ADD COLUMN text TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE question ADD COLUMN options INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE question ADD COLUMN option_a TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE question ADD COLUMN option_b TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE question ADD COLUMN option_c TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE question ADD COLUMN option_d TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE question ADD COLUMN option_e TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE question ADD COLUMN option_f TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE question ADD COLUMN seconds INTEGER;",
};
// Three steps take version 1 to version 4. Raising SchemaVersion without adding its step stops the
// build here, where Open would otherwise read past the end of the array.
static_assert(std::size(Migrations) == SchemaVersion - 1);

// The pragmas of a file being written: WAL, every commit on the disk, and
// the log checkpointed by the store's caller, not in a commit.
int SetWriteMode(sqlite3* db)
{
    int code = SQLITE_OK;
    Statement journal(db, "PRAGMA journal_mode=WAL");
    if (!journal.Step())
        return journal.Code();
    // SQLite does not fail when it cannot switch to WAL; it answers with the mode that stays in
    // force, such as delete. So the answer itself is compared.
    if (journal.Text(0) != "wal")
        return SQLITE_CANTOPEN;
    // Neither the journal mode nor synchronous can be changed inside a transaction, so the callers
    // run this function before their BEGIN IMMEDIATE.
    code = Execute(db, "PRAGMA synchronous=FULL");
    if (code == SQLITE_OK)
        code = Execute(db, "PRAGMA wal_autocheckpoint=0");
    if (code == SQLITE_OK)
        code = Execute(db, "PRAGMA foreign_keys=ON");
    return code;
}

// A question's row, added or written over.
bool WriteQuestion(sqlite3* db, const Question& question)
{
    Statement upsert(db,
                     "INSERT INTO question (number, title, answer_key, points, rule, text, options, option_a, "
                     "option_b, option_c, option_d, option_e, option_f, seconds) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                     "ON CONFLICT (number) DO UPDATE SET title = excluded.title, answer_key = excluded.answer_key, "
                     "points = excluded.points, rule = excluded.rule, text = excluded.text, options = "
                     "excluded.options, option_a = excluded.option_a, option_b = excluded.option_b, option_c = "
                     "excluded.option_c, option_d = excluded.option_d, option_e = excluded.option_e, option_f = "
                     "excluded.option_f, seconds = excluded.seconds");
    const std::size_t options = std::min<std::size_t>(question.options.size(), Letters);
    upsert.Bind(1, question.number)
        .Bind(2, question.title)
        .Bind(3, question.key.Mask())
        .Bind(4, question.points)
        .Bind(5, RuleName(question.rule))
        .Bind(6, question.text)
        .Bind(7, static_cast<std::int64_t>(options));
    // Parameters 8 to 13 are option_a to option_f, with FirstCode landing on 8. Each is bound
    // whatever the number of options, since an unbound parameter would be NULL, which the columns
    // refuse.
    for (std::int16_t code = FirstCode; code <= LastCode; ++code)
        upsert.Bind(8 + code - FirstCode, question.OptionText(code));
    upsert.Bind(14, question.seconds);
    return upsert.Run();
}

}  // namespace

struct LessonStore::Connection {
    // The database closes before the lock is let go.
    std::unique_ptr<FileLock> lock;
    // Members are destroyed in reverse order of declaration, which is what closes the database
    // first. Swapping the two would let another store lock the file while this one still has it
    // open.
    Database database;
};

// The hook is given this object's address, so a store must stay where it was made. Pages logged
// earlier, by Make or Open, are counted with the first commit after this, as m_walFrames starts at
// 0.
LessonStore::LessonStore(std::filesystem::path file, std::unique_ptr<Connection> connection)
    : m_file(std::move(file)), m_db(std::move(connection))
{
    // Takes the place of SQLite's automatic checkpoint, which is off.
    sqlite3_wal_hook(m_db->database.db, &LessonStore::OnWalCommit, this);
}

// SQLite calls this after a commit with the length of the whole log, so the new pages are the
// difference from the last call. A log that grows from 10 to 14 frames adds 4; one that then
// reports 3 has begun anew and adds 3.
int LessonStore::OnWalCommit(void* store, sqlite3*, const char*, int frames)
{
    auto* self = static_cast<LessonStore*>(store);
    // A log begun anew after a whole checkpoint counts from 0 again.
    const int added = frames >= self->m_walFrames ? frames - self->m_walFrames : frames;
    self->m_walFrames = frames;
    self->m_framesToCheckpoint += static_cast<std::size_t>(added);
    // Another code would make the statement that committed report an error, although its commit
    // stands.
    return SQLITE_OK;
}

// When the checkpoint fails the count stays as it was, so the caller still sees work to do. A
// reader may hold back part of the log: with 40 frames logged and 25 copied, 15 remain counted.
void LessonStore::Checkpoint()
{
    int logged = 0;
    int copied = 0;
    if (sqlite3_wal_checkpoint_v2(m_db->database.db, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) != SQLITE_OK)
        return;
    m_framesToCheckpoint = logged > copied ? static_cast<std::size_t>(logged - copied) : 0;
}

// Transaction asks this before it writes. Where SQLite cannot answer, the file is taken to be
// there, so that a missing answer alone does not stop the saving.
bool LessonStore::StillThere()
{
    int moved = 0;
    // Asks the file system whether the path still names the file open
    // here. Windows does not let an open lesson file be deleted or moved.
    if (sqlite3_file_control(m_db->database.db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved)
        return true;
    m_error = "cannot write the lesson file " + QuotedFileName(Shown(m_file))
              + ": it is no longer there (deleted or moved away while the lesson ran)";
    return false;
}

LessonStore::~LessonStore() = default;

LessonStore::Result LessonStore::Create(const std::filesystem::path& file, const Lesson& lesson)
{
    bool taken = false;
    return Make(file, lesson, taken);
}

LessonStore::Result LessonStore::CreateIn(const std::filesystem::path& folder, const Lesson& lesson)
{
    // Far more lessons of one class than a minute holds.
    constexpr int Copies = 100;
    Result result;
    // A name is tried by making the file, not by looking for it first, which would leave time for
    // another program to take it. Only a taken name leads to the next copy; another failure is
    // returned at once.
    for (int copy = 1; copy <= Copies; ++copy) {
        bool taken = false;
        result = Make(folder / PathOfText(LessonFileName(lesson.started, lesson.className, copy)), lesson, taken);
        if (!taken)
            return result;
    }
    result.error = "cannot create a lesson file in " + QuotedFileName(Shown(folder)) + ": the names of "
                   + std::to_string(Copies) + " lessons of this class in this minute are taken";
    return result;
}

LessonStore::Result LessonStore::Make(const std::filesystem::path& file, const Lesson& lesson, bool& taken)
{
    Result result;
    std::string why;
    const NewFile made = CreateOwnerOnlyFile(file, why);
    taken = made == NewFile::Taken;
    // Returns without calling fail: a file that stands there under this name was not made by this
    // call and must not be removed.
    if (made != NewFile::Made) {
        result.error = "cannot create the lesson file " + QuotedFileName(Shown(file)) + ": " + why;
        return result;
    }
    auto connection = std::make_unique<Connection>();
    // For the failures after the file has been made. The cause comes in by value because it may be
    // drawn from the connection, which is closed before the removal: Windows does not remove a
    // file that is open.
    auto fail = [&](std::string cause) {
        connection.reset();
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        result.error = "cannot create the lesson file " + QuotedFileName(Shown(file)) + ": " + cause;
        return std::move(result);
    };
    connection->lock = LockFile(file, why);
    if (!connection->lock)
        return fail(why);
    sqlite3*& db = connection->database.db;
    // SQLITE_OPEN_CREATE is left out, as the file exists already. SQLITE_OPEN_NOMUTEX means that
    // only one thread at a time may use the connection.
    int code = sqlite3_open_v2(Shown(file).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, WriteBusyMs);
        code = SetWriteMode(db);
    }
    // From here to COMMIT each step runs only while code is SQLITE_OK, and all are one
    // transaction, so no reader finds a schema without its lesson row.
    if (code == SQLITE_OK)
        code = Execute(db, "BEGIN IMMEDIATE");
    if (code == SQLITE_OK)
        code = Execute(db, CreateSchema);
    if (code == SQLITE_OK) {
        const std::string pragmas = "PRAGMA application_id=" + std::to_string(ApplicationID)
                                    + "; PRAGMA user_version=" + std::to_string(SchemaVersion) + ";";
        code = Execute(db, pragmas.c_str());
    }
    if (code == SQLITE_OK) {
        Statement insert(db,
                         "INSERT INTO lesson (id, class_name, started, anonymous, attendance_percent, "
                         "revote_scoring, default_seconds) VALUES (1, ?, ?, ?, ?, ?, ?)");
        insert.Bind(1, lesson.className)
            .Bind(2, lesson.started)
            .Bind(3, lesson.anonymous ? 1 : 0)
            .Bind(4, lesson.attendancePercent)
            .Bind(5, RevoteScoringName(lesson.revoteScoring))
            .Bind(6, lesson.defaultSeconds);
        code = insert.Run() ? SQLITE_OK : insert.Code();
    }
    // The questions prepared for the lesson (their settings, not rounds).
    for (const Question& question : lesson.questions) {
        if (code != SQLITE_OK)
            break;
        code = WriteQuestion(db, question) ? SQLITE_OK : sqlite3_errcode(db);
    }
    // An anonymous lesson keeps no names.
    if (code == SQLITE_OK && !lesson.anonymous) {
        Statement insert(db,
                         "INSERT INTO pupil (position, id_code, remote_id, name, student_id, email) "
                         "VALUES (?, ?, ?, ?, ?, ?)");
        std::int64_t position = 0;
        for (const Pupil& pupil : lesson.roster) {
            insert.Bind(1, ++position)
                .Bind(2, pupil.idCode)
                .Bind(3, pupil.remoteID)
                .Bind(4, pupil.name)
                .Bind(5, pupil.studentID)
                .Bind(6, pupil.email);
            if (!insert.Run()) {
                code = insert.Code();
                break;
            }
        }
    }
    if (code == SQLITE_OK)
        code = Execute(db, "COMMIT");
    if (code != SQLITE_OK)
        return fail(SqliteCause(db, code));
    result.store.reset(new LessonStore(file, std::move(connection)));
    return result;
}

LessonStore::Result LessonStore::Open(const std::filesystem::path& file)
{
    Result result;
    auto connection = std::make_unique<Connection>();
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        result.error = OpenLine(file, "there is no such file");
        return result;
    }
    connection->lock = LockFile(file, result.error);
    if (!connection->lock)
        return result;
    // Looked at read-only first, so that a file this program refuses is
    // left exactly as it was.
    int version = 0;
    {
        ReadOnlyLook look(file, true);
        const std::string cause = Inspect(file, true, Check::Whole, look.database, version);
        if (!cause.empty()) {
            result.error = OpenLine(file, cause);
            return result;
        }
    }
    // Only the header is checked again, on the connection that will write; the lock held since
    // before the first look keeps other stores off the file in between.
    std::string cause = Inspect(file, false, Check::Header, connection->database, version);
    sqlite3* db = connection->database.db;
    int code = SQLITE_OK;
    if (cause.empty())
        code = SetWriteMode(db);
    if (cause.empty() && code == SQLITE_OK && version < SchemaVersion) {
        code = Execute(db, "BEGIN IMMEDIATE");
        // Version 2 runs Migrations[1] to reach 3 and Migrations[2] to reach 4; a file of version
        // 4 does not come here.
        for (int from = version; code == SQLITE_OK && from < SchemaVersion; ++from)
            code = Execute(db, Migrations[from - 1]);
        // The new number is committed with the new columns. Were it written separately, a crash
        // between the two would make the next Open add the same columns again, which SQLite
        // refuses.
        if (code == SQLITE_OK)
            code = Execute(db, ("PRAGMA user_version=" + std::to_string(SchemaVersion)).c_str());
        if (code == SQLITE_OK)
            code = Execute(db, "COMMIT");
        else
            Execute(db, "ROLLBACK");
    }
    if (cause.empty() && code != SQLITE_OK)
        cause = SqliteCause(db, code);
    if (!cause.empty()) {
        result.error = OpenLine(file, cause);
        return result;
    }
    result.store.reset(new LessonStore(file, std::move(connection)));
    return result;
}

bool LessonStore::Transaction(const char* what, const std::function<bool()>& body)
{
    // On systems that let an open file be deleted, a commit to it could succeed and the data be
    // lost, so this comes before the transaction.
    if (!StillThere())
        return false;
    TransactionOutcome outcome = InTransaction(m_db->database.db, body);
    if (outcome.committed) {
        m_error.clear();
        return true;
    }
    if (outcome.cause.empty())
        outcome.cause = "the change was not made";
    m_error = std::string("cannot save ") + what + " to the lesson file " + QuotedFileName(Shown(m_file)) + ": "
              + outcome.cause;
    return false;
}

bool LessonStore::CommitVotes(std::span<const VoteRecord> votes)
{
    if (votes.empty())
        return true;
    return Transaction("the votes", [&] {
        Statement insert(m_db->database.db,
                         "INSERT INTO vote (question, round, time, remote_id, voter, code) VALUES (?, ?, ?, ?, ?, ?)");
        // One statement serves all the votes. The first that fails returns false, and none of the
        // poll's votes are then kept.
        for (const VoteRecord& record : votes) {
            insert.Bind(1, record.question)
                .Bind(2, record.round)
                .Bind(3, record.vote.time)
                .Bind(4, record.vote.remoteID)
                .Bind(5, record.vote.voter)
                .Bind(6, record.vote.code);
            if (!insert.Run())
                return false;
        }
        return true;
    });
}

bool LessonStore::SaveQuestion(const Question& question)
{
    return Transaction("the question", [&] { return WriteQuestion(m_db->database.db, question); });
}

bool LessonStore::OpenRound(int question, int round, UnixMs opened)
{
    return Transaction("the opening of the question", [&] {
        // closed stays NULL while the round is open. Opening the same round twice breaks the
        // primary key and fails.
        Statement insert(m_db->database.db, "INSERT INTO round (question, number, opened) VALUES (?, ?, ?)");
        insert.Bind(1, question).Bind(2, round).Bind(3, opened);
        return insert.Run();
    });
}

bool LessonStore::CloseRound(int question, int round, UnixMs closed)
{
    return Transaction("the closing of the question", [&] {
        Statement update(m_db->database.db, "UPDATE round SET closed = ? WHERE question = ? AND number = ?");
        update.Bind(1, closed).Bind(2, question).Bind(3, round);
        return update.Run();
    });
}

bool LessonStore::SavePupil(std::size_t index, const Pupil& pupil)
{
    return Transaction("the pupil", [&] {
        // The pupil's row is the index-th in the order the lesson is read
        // in, not the row at index + 1: forgetting a pupil leaves a gap in
        // the positions. A pupil past the last row is added after it.
        Statement row(m_db->database.db, "SELECT position FROM pupil ORDER BY position LIMIT 1 OFFSET ?");
        // With positions 1, 2 and 4 left after a removal, index 2 finds position 4, while index 3
        // finds no row and is added at 5.
        row.Bind(1, static_cast<std::int64_t>(index));
        std::int64_t position = 0;
        if (row.Step()) {
            position = row.Int(0);
        } else {
            // Step returns false both at the end of the rows and on an error; only the first means
            // that the pupil is new.
            if (!row.Ok())
                return false;
            Statement after(m_db->database.db, "SELECT COALESCE(MAX(position), 0) + 1 FROM pupil");
            if (!after.Step())
                return false;
            position = after.Int(0);
        }
        Statement upsert(m_db->database.db,
                         "INSERT INTO pupil (position, id_code, remote_id, name, student_id, email) "
                         "VALUES (?, ?, ?, ?, ?, ?) "
                         "ON CONFLICT (position) DO UPDATE SET id_code = excluded.id_code, remote_id = "
                         "excluded.remote_id, name = excluded.name, student_id = excluded.student_id, "
                         "email = excluded.email");
        upsert.Bind(1, position)
            .Bind(2, pupil.idCode)
            .Bind(3, pupil.remoteID)
            .Bind(4, pupil.name)
            .Bind(5, pupil.studentID)
            .Bind(6, pupil.email);
        return upsert.Run();
    });
}

bool LessonStore::EndLesson(UnixMs ended)
{
    return Transaction("the end of the lesson", [&] {
        // No WHERE is needed, as the table holds one row at most.
        Statement update(m_db->database.db, "UPDATE lesson SET ended = ?");
        update.Bind(1, ended);
        return update.Run();
    });
}

ForgetResult LessonStore::Forget(std::string_view idCodeOrStudentID)
{
    ForgetResult result;
    sqlite3* db = m_db->database.db;
    // Deleted rows are overwritten, not just let go, and the WAL that held
    // them is emptied afterwards.
    Execute(db, "PRAGMA secure_delete=ON");
    const bool ok = Transaction("the removal", [&] {
        // Compared as typed with student IDs, and in upper case with ID codes: ab12 finds the ID
        // code AB12, but only a student ID written ab12.
        const std::string key(idCodeOrStudentID);
        std::string upper = key;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // The votes go first, because a student ID leads to their voter through the pupil rows
        // that the next statement deletes. The test for an empty student_id keeps an empty
        // argument from matching every pupil who has none.
        Statement deleteVotes(db,
                              "DELETE FROM vote WHERE voter = ?1 OR voter IN "
                              "(SELECT id_code FROM pupil WHERE student_id = ?2 AND student_id <> '')");
        deleteVotes.Bind(1, upper).Bind(2, key);
        if (!deleteVotes.Run())
            return false;
        // sqlite3_changes tells of the latest statement only, so each count is read before the
        // next one runs.
        result.votes = sqlite3_changes(db);
        Statement deletePupils(db, "DELETE FROM pupil WHERE id_code = ?1 OR (student_id = ?2 AND student_id <> '')");
        deletePupils.Bind(1, upper).Bind(2, key);
        if (!deletePupils.Run())
            return false;
        result.pupils = sqlite3_changes(db);
        return true;
    });
    if (!ok) {
        result.error = m_error;
        return result;
    }
    // Comes after the commit, because a checkpoint cannot run inside a transaction. TRUNCATE asks
    // for the log to be cut to nothing, which the passive kind in Checkpoint does not do.
    const int code = Execute(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    if (code != SQLITE_OK) {
        result.error = "the pupil is removed from the lesson file " + QuotedFileName(Shown(m_file))
                       + ", but its old pages are not yet overwritten: " + SqliteCause(db, code);
        return result;
    }
    result.ok = true;
    return result;
}

std::optional<Lesson> LessonStore::Load()
{
    int code = SQLITE_OK;
    std::optional<Lesson> lesson = ReadLesson(m_db->database.db, SchemaVersion, code);
    if (!lesson)
        m_error =
            "cannot read the lesson file " + QuotedFileName(Shown(m_file)) + ": " + ReadFault(m_db->database.db, code);
    return lesson;
}

}  // namespace ombrivote::lesson
