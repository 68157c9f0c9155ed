#include "lesson/lesson_store.h"

#include <sqlite3.h>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "lesson/lesson_files.h"
#include "program/outside_file.h"

namespace ombrivote::lesson {

namespace {

namespace fs = std::filesystem;

// PRAGMA application_id of a lesson file: "OMBL".
constexpr int ApplicationID = 0x4F4D424C;
// How long a read waits for a moment's lock of the program writing the
// file, and how long a write waits, so that a poll is not held up.
constexpr int ReadBusyMs = 2000;
constexpr int WriteBusyMs = 250;

const char* const CreateSchema = R"sql(
CREATE TABLE lesson (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  class_name TEXT NOT NULL,
  started INTEGER NOT NULL,
  ended INTEGER,
  anonymous INTEGER NOT NULL,
  attendance_percent INTEGER NOT NULL DEFAULT 50,
  revote_scoring TEXT NOT NULL DEFAULT 'last round'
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
  rule TEXT NOT NULL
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
};
static_assert(std::size(Migrations) == SchemaVersion - 1);

// What a failed SQLite call means to the user.
std::string Cause(sqlite3* db, int code)
{
    switch (code & 0xFF) {
    case SQLITE_FULL:
        return "the disk is full";
    case SQLITE_READONLY:
        return "the file or its folder is read-only";
    case SQLITE_CORRUPT:
        return "the file is damaged";
    case SQLITE_NOTADB:
        return "it is not a lesson file";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "it is in use by another program";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "permission denied";
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR: {
        const int system = db ? sqlite3_system_errno(db) : 0;
        if (system != 0)
            return SystemErrorText(system);
        return code == SQLITE_CANTOPEN ? "it cannot be opened" : "the disk cannot be read or written";
    }
    default:
        return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    }
}

// What a failed read of a file that Inspect let through means: one whose
// tables lack a column or a table this program reads (a byte changed in its
// schema) is damaged; SQLite's own words for it ("no such column: ended")
// tell a teacher nothing.
std::string ReadFault(sqlite3* db, int code)
{
    if (code == SQLITE_ERROR)
        return "the file is damaged (its tables are not a lesson file's)";
    return Cause(db, code);
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : m_db(db)
    {
        m_code = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return m_code == SQLITE_OK || m_code == SQLITE_ROW || m_code == SQLITE_DONE; }
    int Code() const { return m_code; }

    Statement& Bind(int at, std::int64_t value)
    {
        Note(sqlite3_bind_int64(m_statement, at, value));
        return *this;
    }
    Statement& Bind(int at, std::string_view text)
    {
        Note(sqlite3_bind_text(m_statement, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& BindNull(int at)
    {
        Note(sqlite3_bind_null(m_statement, at));
        return *this;
    }
    // One step; true while a row is there.
    bool Step()
    {
        if (!Ok() && m_code != SQLITE_OK)
            return false;
        m_code = sqlite3_step(m_statement);
        return m_code == SQLITE_ROW;
    }
    // Runs a statement that gives no rows, ready to run again.
    bool Run()
    {
        if (!m_statement || !Ok())
            return false;
        m_code = sqlite3_step(m_statement);
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        return m_code == SQLITE_DONE;
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(m_statement, column); }
    bool IsNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    std::string Text(int column) const
    {
        const unsigned char* text = sqlite3_column_text(m_statement, column);
        return text ? std::string(reinterpret_cast<const char*>(text),
                                  static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                    : std::string();
    }

private:
    void Note(int code)
    {
        if (code != SQLITE_OK && Ok())
            m_code = code;
    }
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
    int m_code;
};

int Execute(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// One integer from a pragma or a query; nothing with the code on failure.
std::optional<std::int64_t> QueryInt(sqlite3* db, const char* sql, int& code)
{
    Statement statement(db, sql);
    if (!statement.Ok()) {
        code = statement.Code();
        return std::nullopt;
    }
    if (!statement.Step()) {
        code = statement.Code() == SQLITE_DONE ? SQLITE_OK : statement.Code();
        return std::nullopt;
    }
    return statement.Int(0);
}

struct Database {
    sqlite3* db = nullptr;
    ~Database() { Close(); }
    void Close()
    {
        sqlite3_close_v2(db);
        db = nullptr;
    }
};

fs::path Beside(const fs::path& file, const char* suffix)
{
    return fs::path(file) += suffix;
}

// A read-only look at a lesson file. SQLite makes the -wal and -shm files
// of a WAL file for a reader too; when no program runs the lesson, those it
// made empty are removed again, so that reading leaves the folder as it was.
struct ReadOnlyLook {
    ReadOnlyLook(const fs::path& lessonFile, bool lockHeld)
        : file(lessonFile), locked(lockHeld), hadWal(Exists(Beside(file, "-wal"))), hadShm(Exists(Beside(file, "-shm")))
    {
    }
    ~ReadOnlyLook()
    {
        database.Close();
        const fs::path wal = Beside(file, "-wal");
        std::error_code error;
        if (hadWal || !Exists(wal) || fs::file_size(wal, error) != 0 || error)
            return;
        std::unique_ptr<FileLock> lock;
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
    static bool Exists(const fs::path& path)
    {
        std::error_code error;
        return fs::exists(path, error);
    }

    Database database;
    fs::path file;
    bool locked;
    bool hadWal;
    bool hadShm;
};

// The file: URI that opens `file` as a file nobody changes.
std::string ImmutableUri(const fs::path& file)
{
    std::string path = Shown(fs::absolute(file).generic_string());
    if (path.empty() || path.front() != '/')
        path.insert(path.begin(), '/');  // C:/... on Windows
    std::string uri = "file://";
    for (const char c : path) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~' || c == ':') {
            uri += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", u);
            uri += escaped;
        }
    }
    return uri + "?immutable=1";
}

// How far Inspect looks: the header alone (what a listing needs), or the
// whole file as well, page by page (a lesson opened for use).
enum class Check { Header, Whole };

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
    const auto unread = [&] { return "its -wal file " + QuotedFileName(Shown(walPath)) + ": " + why; };
    const std::unique_ptr<OutsideFile> wal = OutsideFile::Open(Shown(walPath), why);
    if (!wal)
        return unread();
    unsigned char header[32];
    std::size_t got = 0;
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
    if (got < sizeof header)
        return damaged;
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
    return s0 == bigEndian(24) && s1 == bigEndian(28) ? std::string() : damaged;
}

// Opens the file and looks whether it is a lesson file this program can
// read; its schema version then in `version`. Writes nothing.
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
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    int code = sqlite3_open_v2(name.c_str(), &database.db, flags, nullptr);
    if (code != SQLITE_OK)
        return Cause(database.db, code);
    // SQLite falls back to reading a file it cannot write.
    if (!readOnly && sqlite3_db_readonly(database.db, "main") == 1)
        return Cause(database.db, SQLITE_READONLY);
    sqlite3_extended_result_codes(database.db, 1);
    sqlite3_busy_timeout(database.db, readOnly ? ReadBusyMs : WriteBusyMs);
    code = SQLITE_OK;
    std::optional<std::int64_t> application = QueryInt(database.db, "PRAGMA application_id", code);
    // A reader of a WAL file needs its -shm, which a read-only place cannot
    // hold: SQLite cannot make it (a read-only medium) or cannot write it (a
    // folder the user may read only). Without a -wal nothing is being
    // written there: the file is read as it stands.
    const int primary = code & 0xFF;
    if (!application && readOnly && (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY)
        && !fs::exists(Beside(file, "-wal"), error)) {
        database.Close();
        code = sqlite3_open_v2(ImmutableUri(file).c_str(), &database.db, flags | SQLITE_OPEN_URI, nullptr);
        if (code != SQLITE_OK)
            return Cause(database.db, code);
        sqlite3_extended_result_codes(database.db, 1);
        application = QueryInt(database.db, "PRAGMA application_id", code);
    }
    if (!application)
        return Cause(database.db, code);
    if (*application != ApplicationID)
        return "it is not a lesson file";
    const std::optional<std::int64_t> stored = QueryInt(database.db, "PRAGMA user_version", code);
    if (!stored)
        return Cause(database.db, code);
    if (*stored > SchemaVersion)
        return "it was written by a newer version of ombrivote-class (file version " + std::to_string(*stored)
               + ", this one knows up to " + std::to_string(SchemaVersion) + "); it is left as it is";
    if (*stored < 1)
        return "it is not a lesson file";
    if (check == Check::Whole) {
        Statement pages(database.db, "PRAGMA quick_check");
        if (!pages.Ok())
            return Cause(database.db, pages.Code());
        if (!pages.Step())
            return Cause(database.db, pages.Code());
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

// The lesson's own row: class, times, anonymity, attendance rule and what a
// re-vote scores.
bool ReadLessonRow(sqlite3* db, int version, Lesson& lesson, int& code)
{
    Statement row(db, version >= 3   ? "SELECT class_name, started, ended, anonymous, attendance_percent, "
                                       "revote_scoring FROM lesson"
                      : version >= 2 ? "SELECT class_name, started, ended, anonymous, attendance_percent, "
                                       "'last round' FROM lesson"
                                     : "SELECT class_name, started, ended, anonymous, 50, 'last round' FROM lesson");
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
    const std::optional<RevoteScoring> scoring = RevoteScoringOfName(row.Text(5));
    if (!scoring) {
        code = SQLITE_CORRUPT;
        return false;
    }
    lesson.revoteScoring = *scoring;
    return true;
}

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
        if (rows.Code() != SQLITE_DONE) {
            code = rows.Code();
            return std::nullopt;
        }
    }
    {
        Statement rows(db, "SELECT number, title, answer_key, points, rule FROM question ORDER BY number");
        while (rows.Step()) {
            Question question;
            question.number = static_cast<int>(rows.Int(0));
            question.title = PlainText(rows.Text(1), MaxTitleCharacters);
            question.key = AnswerKey::FromMask(static_cast<std::uint8_t>(rows.Int(2)));
            question.points = static_cast<int>(rows.Int(3));
            question.rule = RuleOfName(rows.Text(4)).value_or(CountingRule::Last);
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
            if (number == 0) {
                lesson.betweenQuestions.push_back(std::move(vote));
                continue;
            }
            Question* question = lesson.FindQuestion(number);
            if (!question)
                continue;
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

struct LessonStore::Connection {
    // The database closes before the lock is let go.
    std::unique_ptr<FileLock> lock;
    Database database;
};

LessonStore::LessonStore(std::filesystem::path file, std::unique_ptr<Connection> connection)
    : m_file(std::move(file)), m_db(std::move(connection))
{
    // Takes the place of SQLite's automatic checkpoint, which is off.
    sqlite3_wal_hook(m_db->database.db, &LessonStore::OnWalCommit, this);
}

int LessonStore::OnWalCommit(void* store, sqlite3*, const char*, int frames)
{
    auto* self = static_cast<LessonStore*>(store);
    // A log begun anew after a whole checkpoint counts from 0 again.
    const int added = frames >= self->m_walFrames ? frames - self->m_walFrames : frames;
    self->m_walFrames = frames;
    self->m_framesToCheckpoint += static_cast<std::size_t>(added);
    return SQLITE_OK;
}

void LessonStore::Checkpoint()
{
    int logged = 0;
    int copied = 0;
    if (sqlite3_wal_checkpoint_v2(m_db->database.db, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) != SQLITE_OK)
        return;
    m_framesToCheckpoint = logged > copied ? static_cast<std::size_t>(logged - copied) : 0;
}

bool LessonStore::StillThere()
{
    int moved = 0;
    // Asks the file system whether the path still names the file open
    // here. Windows does not let an open lesson file be deleted or moved.
    if (sqlite3_file_control(m_db->database.db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved)
        return true;
    m_error = "cannot write the lesson file '" + Shown(m_file)
              + "': it is no longer there (deleted or moved away while the lesson ran)";
    return false;
}

LessonStore::~LessonStore() = default;

namespace {

// Takes the lock of a lesson file; the line when it cannot.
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

// The pragmas of a file being written: WAL, every commit on the disk, and
// the log checkpointed by the store's caller, not in a commit.
int SetWriteMode(sqlite3* db)
{
    int code = SQLITE_OK;
    Statement journal(db, "PRAGMA journal_mode=WAL");
    if (!journal.Step())
        return journal.Code();
    if (journal.Text(0) != "wal")
        return SQLITE_CANTOPEN;
    code = Execute(db, "PRAGMA synchronous=FULL");
    if (code == SQLITE_OK)
        code = Execute(db, "PRAGMA wal_autocheckpoint=0");
    if (code == SQLITE_OK)
        code = Execute(db, "PRAGMA foreign_keys=ON");
    return code;
}

}  // namespace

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
    for (int copy = 1; copy <= Copies; ++copy) {
        bool taken = false;
        result = Make(folder / PathOfText(LessonFileName(lesson.started, lesson.className, copy)), lesson, taken);
        if (!taken)
            return result;
    }
    result.error = "cannot create a lesson file in '" + Shown(folder) + "': the names of " + std::to_string(Copies)
                   + " lessons of this class in this minute are taken";
    return result;
}

LessonStore::Result LessonStore::Make(const std::filesystem::path& file, const Lesson& lesson, bool& taken)
{
    Result result;
    std::string why;
    const NewFile made = CreateOwnerOnlyFile(file, why);
    taken = made == NewFile::Taken;
    if (made != NewFile::Made) {
        result.error = "cannot create the lesson file " + QuotedFileName(Shown(file)) + ": " + why;
        return result;
    }
    auto connection = std::make_unique<Connection>();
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
    int code = sqlite3_open_v2(Shown(file).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, WriteBusyMs);
        code = SetWriteMode(db);
    }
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
                         "revote_scoring) VALUES (1, ?, ?, ?, ?, ?)");
        insert.Bind(1, lesson.className)
            .Bind(2, lesson.started)
            .Bind(3, lesson.anonymous ? 1 : 0)
            .Bind(4, lesson.attendancePercent)
            .Bind(5, RevoteScoringName(lesson.revoteScoring));
        code = insert.Run() ? SQLITE_OK : insert.Code();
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
        return fail(Cause(db, code));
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
    std::string cause = Inspect(file, false, Check::Header, connection->database, version);
    sqlite3* db = connection->database.db;
    int code = SQLITE_OK;
    if (cause.empty())
        code = SetWriteMode(db);
    if (cause.empty() && code == SQLITE_OK && version < SchemaVersion) {
        code = Execute(db, "BEGIN IMMEDIATE");
        for (int from = version; code == SQLITE_OK && from < SchemaVersion; ++from)
            code = Execute(db, Migrations[from - 1]);
        if (code == SQLITE_OK)
            code = Execute(db, ("PRAGMA user_version=" + std::to_string(SchemaVersion)).c_str());
        if (code == SQLITE_OK)
            code = Execute(db, "COMMIT");
        else
            Execute(db, "ROLLBACK");
    }
    if (cause.empty() && code != SQLITE_OK)
        cause = Cause(db, code);
    if (!cause.empty()) {
        result.error = OpenLine(file, cause);
        return result;
    }
    result.store.reset(new LessonStore(file, std::move(connection)));
    return result;
}

bool LessonStore::Transaction(const char* what, const std::function<bool()>& body)
{
    if (!StillThere())
        return false;
    sqlite3* db = m_db->database.db;
    int code = Execute(db, "BEGIN IMMEDIATE");
    if (code == SQLITE_OK) {
        if (!body())
            code = sqlite3_errcode(db);
        if (code == SQLITE_OK || code == SQLITE_DONE || code == SQLITE_ROW)
            code = Execute(db, "COMMIT");
    }
    if (code == SQLITE_OK || code == SQLITE_DONE) {
        m_error.clear();
        return true;
    }
    const std::string cause = Cause(db, code);
    if (!sqlite3_get_autocommit(db))
        Execute(db, "ROLLBACK");
    m_error =
        std::string("cannot save ") + what + " to the lesson file " + QuotedFileName(Shown(m_file)) + ": " + cause;
    return false;
}

bool LessonStore::CommitVotes(std::span<const VoteRecord> votes)
{
    if (votes.empty())
        return true;
    return Transaction("the votes", [&] {
        Statement insert(m_db->database.db,
                         "INSERT INTO vote (question, round, time, remote_id, voter, code) VALUES (?, ?, ?, ?, ?, ?)");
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
    return Transaction("the question", [&] {
        Statement upsert(m_db->database.db,
                         "INSERT INTO question (number, title, answer_key, points, rule) VALUES (?, ?, ?, ?, ?) "
                         "ON CONFLICT (number) DO UPDATE SET title = excluded.title, answer_key = excluded.answer_key, "
                         "points = excluded.points, rule = excluded.rule");
        upsert.Bind(1, question.number)
            .Bind(2, question.title)
            .Bind(3, question.key.Mask())
            .Bind(4, question.points)
            .Bind(5, RuleName(question.rule));
        return upsert.Run();
    });
}

bool LessonStore::OpenRound(int question, int round, UnixMs opened)
{
    return Transaction("the opening of the question", [&] {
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
        row.Bind(1, static_cast<std::int64_t>(index));
        std::int64_t position = 0;
        if (row.Step()) {
            position = row.Int(0);
        } else {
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
        Statement update(m_db->database.db, "UPDATE lesson SET ended = ?");
        update.Bind(1, ended);
        return update.Run();
    });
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

namespace {

// A lesson file read without its lock: looked at as far as `check` says,
// then `read` (ReadLesson, ReadSummary); nothing with the line in `error`
// on failure.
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

}  // namespace

std::optional<Lesson> LoadLessonFile(const std::filesystem::path& file, std::string& error)
{
    return ReadUnlocked(file, Check::Whole, error, ReadLesson);
}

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
    ForgetResult result;
    LessonStore::Result opened = LessonStore::Open(file);
    if (!opened.store) {
        result.error = opened.error;
        return result;
    }
    sqlite3* db = opened.store->m_db->database.db;
    // Deleted rows are overwritten, not just let go, and the WAL that held
    // them is emptied afterwards.
    Execute(db, "PRAGMA secure_delete=ON");
    const bool ok = opened.store->Transaction("the removal", [&] {
        const std::string key(idCodeOrStudentID);
        std::string upper = key;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        Statement deleteVotes(db,
                              "DELETE FROM vote WHERE voter = ?1 OR voter IN "
                              "(SELECT id_code FROM pupil WHERE student_id = ?2 AND student_id <> '')");
        deleteVotes.Bind(1, upper).Bind(2, key);
        if (!deleteVotes.Run())
            return false;
        result.votes = sqlite3_changes(db);
        Statement deletePupils(db, "DELETE FROM pupil WHERE id_code = ?1 OR (student_id = ?2 AND student_id <> '')");
        deletePupils.Bind(1, upper).Bind(2, key);
        if (!deletePupils.Run())
            return false;
        result.pupils = sqlite3_changes(db);
        return true;
    });
    if (!ok) {
        result.error = opened.store->Error();
        return result;
    }
    const int code = Execute(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    if (code != SQLITE_OK) {
        result.error = "the pupil is removed from the lesson file " + QuotedFileName(Shown(file))
                       + ", but its old pages are not yet overwritten: " + Cause(db, code);
        return result;
    }
    result.ok = true;
    return result;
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
