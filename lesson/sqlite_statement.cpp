/*
 * Wraps SQLite so that a run of calls can be checked once at the end. A Statement prepares its SQL
 * when built and holds on to its first failure, which stops later steps; Bind calls chain, then
 * Step walks the rows or Run executes once. InTransaction puts a body of such calls between BEGIN
 * IMMEDIATE and COMMIT, and rolls back whatever is left open.
 */
#include "lesson/sqlite_statement.h"

#include <sqlite3.h>

#include "lesson/lesson_files.h"

namespace ombrivote::lesson {

std::string SqliteCause(sqlite3* db, int code)
{
    // The low byte is the primary code: SQLITE_IOERR_READ, 266, becomes 10, SQLITE_IOERR.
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

Statement::Statement(sqlite3* db, const char* sql)
{
    m_code = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr);
}

Statement::~Statement()
{
    // After a failed prepare the pointer is null, which sqlite3_finalize accepts.
    sqlite3_finalize(m_statement);
}

bool Statement::Ok() const
{
    // A loop over Step() that ends with Ok() true has seen the last row; with Ok() false an error
    // cut it short.
    return m_code == SQLITE_OK || m_code == SQLITE_ROW || m_code == SQLITE_DONE;
}

Statement& Statement::Bind(int at, std::int64_t value)
{
    Note(sqlite3_bind_int64(m_statement, at, value));
    return *this;
}

Statement& Statement::Bind(int at, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end before the step.
    Note(sqlite3_bind_text(m_statement, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::Bind(int at, std::optional<int> value)
{
    if (value)
        return Bind(at, static_cast<std::int64_t>(*value));
    Note(sqlite3_bind_null(m_statement, at));
    return *this;
}

bool Statement::Step()
{
    if (!Ok())
        return false;
    m_code = sqlite3_step(m_statement);
    return m_code == SQLITE_ROW;
}

bool Statement::Run()
{
    // SQL that is empty or only a comment prepares to a null statement without an error.
    if (!m_statement || !Ok())
        return false;
    m_code = sqlite3_step(m_statement);
    sqlite3_reset(m_statement);
    // A reset keeps the bindings; clearing them makes a parameter left out of the next run NULL,
    // not the old value.
    sqlite3_clear_bindings(m_statement);
    return m_code == SQLITE_DONE;
}

std::int64_t Statement::Int(int column) const
{
    // Columns count from 0, bound parameters from 1. A NULL reads as 0 here, so IsNull must tell
    // them apart.
    return sqlite3_column_int64(m_statement, column);
}

bool Statement::IsNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

std::string Statement::Text(int column) const
{
    // The text is fetched before its byte count, so the count is that of the UTF-8 form.
    const unsigned char* text = sqlite3_column_text(m_statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                : std::string();
}

void Statement::Note(int code)
{
    if (code != SQLITE_OK && Ok())
        m_code = code;
}

int Execute(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::optional<std::int64_t> QueryInt(sqlite3* db, const char* sql, int& code)
{
    Statement statement(db, sql);
    if (!statement.Ok()) {
        code = statement.Code();
        return std::nullopt;
    }
    if (!statement.Step()) {
        // No row is not a failure: the caller gets nothing, with SQLITE_OK.
        code = statement.Code() == SQLITE_DONE ? SQLITE_OK : statement.Code();
        return std::nullopt;
    }
    return statement.Int(0);
}

void Database::Close()
{
    sqlite3_close_v2(db);
    // Lets the destructor run after an explicit Close, as closing null does nothing.
    db = nullptr;
}

TransactionOutcome InTransaction(sqlite3* db, const std::function<bool()>& body)
{
    TransactionOutcome outcome;
    // IMMEDIATE asks for the write lock now, so a busy file shows before the body has run.
    outcome.code = Execute(db, "BEGIN IMMEDIATE");
    if (outcome.code == SQLITE_OK) {
        if (body()) {
            outcome.code = Execute(db, "COMMIT");
            outcome.committed = outcome.code == SQLITE_OK;
        } else {
            // The body's result decides; the connection's latest code only
            // names the cause, where there is one.
            const int latest = sqlite3_errcode(db);
            outcome.code = latest == SQLITE_ROW || latest == SQLITE_DONE ? SQLITE_OK : latest;
        }
    }
    if (outcome.committed)
        return outcome;
    if (outcome.code != SQLITE_OK)
        outcome.cause = SqliteCause(db, outcome.code);
    // Autocommit is off while a transaction is open. Some errors make SQLite roll back by itself,
    // and then nothing is left to undo.
    if (!sqlite3_get_autocommit(db))
        Execute(db, "ROLLBACK");
    return outcome;
}

}  // namespace ombrivote::lesson
