// A write transaction of the lesson file: what the body says decides
// whether it is committed, and a failure leaves the file as it was.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <functional>
#include <string>

#include "lesson/sqlite_statement.h"

namespace ombrivote::lesson {
namespace {

class InTransactionTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &m_database.db), SQLITE_OK);
        ASSERT_EQ(Execute(db(), "CREATE TABLE vote (seq INTEGER PRIMARY KEY, code INTEGER NOT NULL)"), SQLITE_OK);
        ASSERT_EQ(Execute(db(), "INSERT INTO vote VALUES (1, 3)"), SQLITE_OK);
    }
    sqlite3* db() const { return m_database.db; }
    // Adds a vote; the statement's own success.
    bool AddVote(std::int64_t seq)
    {
        Statement insert(db(), "INSERT INTO vote (seq, code) VALUES (?, 5)");
        return insert.Bind(1, seq).Run();
    }
    std::int64_t Votes() const
    {
        int code = SQLITE_OK;
        return QueryInt(db(), "SELECT COUNT(*) FROM vote", code).value_or(-1);
    }

private:
    Database m_database;
};

TEST_F(InTransactionTest, TheBodysResultDecidesWhatIsCommitted)
{
    struct Case {
        const char* what;
        std::function<bool(InTransactionTest&)> body;
        bool committed;
        int code;  // primary code
        std::int64_t votes;
    };
    const Case cases[] = {
        {"a body that succeeds", [](InTransactionTest& t) { return t.AddVote(2) && t.AddVote(3); }, true, SQLITE_OK, 3},
        // Its statements all ran, so SQLite has no error to report.
        {"a body that fails without an SQLite error", [](InTransactionTest& t) { return t.AddVote(2) && false; }, false,
         SQLITE_OK, 1},
        {"a body whose statement fails", [](InTransactionTest& t) { return t.AddVote(2) && t.AddVote(1); }, false,
         SQLITE_CONSTRAINT, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Execute(db(), "DELETE FROM vote WHERE seq > 1"), SQLITE_OK);
        const TransactionOutcome outcome = InTransaction(db(), [&] { return c.body(*this); });
        EXPECT_EQ(outcome.committed, c.committed);
        EXPECT_EQ(outcome.code & 0xFF, c.code);
        EXPECT_EQ(outcome.cause.empty(), c.code == SQLITE_OK);
        EXPECT_EQ(Votes(), c.votes);
        EXPECT_TRUE(sqlite3_get_autocommit(db())) << "the transaction was left open";
    }
}

// A transaction left open on the connection (by a rollback that failed)
// refuses the next one; it is ended, so that the one after it begins.
TEST_F(InTransactionTest, ATransactionLeftOpenIsEndedAndTheNextOneRuns)
{
    ASSERT_EQ(Execute(db(), "BEGIN"), SQLITE_OK);
    ASSERT_TRUE(AddVote(2));
    bool ran = false;
    const TransactionOutcome refused = InTransaction(db(), [&] { return ran = AddVote(3); });
    EXPECT_FALSE(ran);
    EXPECT_FALSE(refused.committed);
    EXPECT_NE(refused.code, SQLITE_OK);
    EXPECT_FALSE(refused.cause.empty());
    EXPECT_TRUE(sqlite3_get_autocommit(db()));
    EXPECT_EQ(Votes(), 1);

    const TransactionOutcome next = InTransaction(db(), [&] { return AddVote(4); });
    EXPECT_TRUE(next.committed) << next.cause;
    EXPECT_EQ(Votes(), 2);
}

}  // namespace
}  // namespace ombrivote::lesson
