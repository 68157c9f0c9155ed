// The SQLite calls of the lesson file: a prepared statement, a connection
// closed with its owner, one write transaction, and the cause a teacher
// reads for a failed call.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ombrivote::lesson {

// What a failed SQLite call means to the user.
std::string SqliteCause(sqlite3* db, int code);

// A prepared statement. A failure to prepare, bind or step is kept in
// Code(); the calls after it do nothing.
class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const;
    int Code() const { return m_code; }

    Statement& Bind(int at, std::int64_t value);
    Statement& Bind(int at, std::string_view text);
    // NULL for nothing.
    Statement& Bind(int at, std::optional<int> value);
    // One step; true while a row is there.
    bool Step();
    // Runs a statement that gives no rows, ready to run again.
    bool Run();
    std::int64_t Int(int column) const;
    bool IsNull(int column) const;
    std::string Text(int column) const;

private:
    void Note(int code);
    sqlite3_stmt* m_statement = nullptr;
    int m_code;
};

// Runs SQL that gives no rows; SQLite's result code.
int Execute(sqlite3* db, const char* sql);

// One integer from a pragma or a query; nothing with the code on failure.
std::optional<std::int64_t> QueryInt(sqlite3* db, const char* sql, int& code);

// A connection, closed when its owner goes.
struct Database {
    sqlite3* db = nullptr;
    ~Database() { Close(); }
    void Close();
};

// What a write transaction came to: committed, or rolled back with the
// SQLite code of its failure and what it means to the user (SqliteCause,
// taken before the rollback): SQLITE_OK and no cause when the body failed
// without an SQLite error.
struct TransactionOutcome {
    bool committed = false;
    int code = 0;
    std::string cause;
};
// Runs `body` in one write transaction (BEGIN IMMEDIATE), committed only
// when the body returns true and rolled back otherwise. A transaction
// found open on the connection, which refuses the BEGIN, is rolled back
// too, so that the next one begins.
TransactionOutcome InTransaction(sqlite3* db, const std::function<bool()>& body);

}  // namespace ombrivote::lesson
